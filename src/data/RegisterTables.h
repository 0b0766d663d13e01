#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

class Database;

// The register's tables beyond the first five. A feature that needs storage
// adds a table of its own to both schema files and names it in added(); the
// existing tables and columns never change, so a program built before still
// opens the register. A register made before an addition gains the table
// when a run starts (addMissingTables()).
namespace registertables {

// The tables added since the first five, in the order they came.
const QStringList& added();

// The statements of the program's built-in schema of the file
// (resources/schema.sql) or of a server (resources/schema-pg.sql).
QStringList schemaStatements(bool server);
// Of those, the ones that make `table`: the table and its indexes.
QStringList statementsOf(const QString& table, bool server);

// Whether the register has the table. Throws DbError.
bool hasTable(Database& db, const QString& table);

// Reads the register once (the number of its firms), so that one that cannot
// be read (a server not reached, a password refused, a table missing) is told
// now: throws DbError. Leaves no statement open.
void checkReadable(Database& db);

// What the start made of the added tables.
struct Completion {
    QStringList created; // added to the register at this start
    // The tables the register lacks, with the reason (a Serbian sentence).
    std::map<QString, QString> missing;

    bool has(const QString& table) const { return missing.find(table) == missing.end(); }
    // Empty when the register has the table.
    QString whyMissing(const QString& table) const;
};

// Creates the added tables the register lacks, with their indexes, in one
// transaction. Only when one is missing, `copyFirst` runs before (the day's
// backup copy); an error it returns (a Serbian sentence) leaves the register
// as it is. Where the register cannot take a table (a read-only file, a
// server user without the right to create tables) or cannot be read at all,
// the tables stay missing with the reason, and the program works without
// them. Never throws; no transaction is left open.
Completion addMissingTables(Database& db, const std::function<QString()>& copyFirst = {});

} // namespace registertables
