#pragma once

#include "Engine.h"

// baza.db through SQLite's C API.
namespace engine {

// Opens the file (never creates it). Throws DbError.
std::unique_ptr<Connection> openSqlite(const QString& path, int busyTimeoutMs);

} // namespace engine
