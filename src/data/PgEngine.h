#pragma once

#include "Database.h"
#include "Engine.h"

// The register on a PostgreSQL server, through libpq. Built when the build
// has libpq (TALIRO_WITH_POSTGRESQL); otherwise connecting says so.
namespace engine {

// Connects. Throws DbError naming the server when it cannot be reached,
// refuses the user, or does not give the protection the settings ask for.
// `wait` is told when a statement waits long (ServerWait), from the
// connection's first statement on.
std::unique_ptr<Connection> openPostgres(const ConnectionSettings& settings,
                                         ServerWait* wait = nullptr);

} // namespace engine
