#pragma once

#include "Database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantList>

struct sqlite3;

// A temporary program directory with a fresh register: baza.db in it made
// from resources/schema.sql, or (`server`) a fresh database made from
// resources/schema-pg.sql on the test executable's private PostgreSQL server
// (PgServer). The helpers read and write through a connection of their own,
// so a test sees only what the program committed; rows come typed as the
// file gives them (integers, booleans as 0 and 1, doubles, texts).
class TestDb {
public:
    explicit TestDb(bool server = false);
    ~TestDb();

    QString dir() const { return dir_.path(); }
    // baza.db in dir(); on a server it is not made.
    QString path() const;
    bool isServer() const { return server_; }
    // The server's database (server only).
    const ConnectionSettings& settings() const { return settings_; }
    // Points a connection at this register.
    void open(Database& db) const;

    // Runs statements (several allowed) and commits them. lastId() is not
    // set on a server.
    void exec(const QString& sql);
    // The first column of the first row, or an invalid value with no row.
    QVariant scalar(const QString& sql) const;
    // Every row, every column.
    QList<QVariantList> rows(const QString& sql) const;
    qint64 lastId() const { return lastId_; }

    // Inserts one row (one INSERT statement) and gives its id.
    int insert(const QString& sql);
    // Small insert helpers; they return the new id. Dates as yyyy-mm-dd.
    int addFirm(const QString& name, const QString& town = "Beograd");
    int addUnit(int firm, const QString& name, const QString& code = {}, const QString& wings = {});
    int addBank(const QString& name, const QString& account = "908-16001-87");
    int addCheque(int firm, int unit, int bank, double amount, const QString& received,
                  const QString& due, const QString& serial = "A1",
                  const QString& account = "160-0000000123456-54");

    static QString schemaPath();
    // Whether a statement of the program's connection is still reading or
    // writing: once a store has handed out its rows, none is. A server sends
    // whole results, so none reads on there.
    static bool statementRunning(Database& db);
    // The rows of a query on any database file (an end-to-end test's copy).
    static QList<QVariantList> rowsIn(const QString& dbPath, const QString& sql);

private:
    sqlite3* openFile() const;
    QTemporaryDir dir_; // a path without blanks: taliro-XXXXXX
    bool server_;
    ConnectionSettings settings_;
    qint64 lastId_ = 0;
};
