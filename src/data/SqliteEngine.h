#pragma once

#include "Engine.h"

// baza.db through SQLite's C API.
namespace engine {

// Opens the file (never creates it). Throws DbError.
std::unique_ptr<Connection> openSqlite(const QString& path, int busyTimeoutMs);

// Whether the engine opens the existing file `path` only for reading (the
// file is protected from writing). False also when it cannot be opened.
bool opensReadOnly(const QString& path);

} // namespace engine
