#pragma once

#include "Database.h"
#include "Engine.h"

// The register on a PostgreSQL server, through libpq. Built when the build
// has libpq (TALIRO_WITH_POSTGRESQL); otherwise connecting says so.
namespace engine {

// Connects. Throws DbError naming the server when it cannot be reached or
// refuses the user.
std::unique_ptr<Connection> openPostgres(const ConnectionSettings& settings);

} // namespace engine
