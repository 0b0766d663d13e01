#pragma once

#include "Database.h"
#include "TestDb.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

struct pg_conn;

// The private PostgreSQL server of this test executable
// (tests/support/pg-sandbox.sh): started at the first use, stopped at the
// end. It listens only on its socket in a temporary folder.
class PgServer {
public:
    // The running server; null when it is not installed (skipReason() says
    // why) or did not start.
    static PgServer* instance();
    static bool installed();
    static QString skipReason();

    // A fresh database made from resources/schema-pg.sql ...
    ConnectionSettings newDatabase();
    // ... or without any table.
    ConnectionSettings emptyDatabase();
    // Stops and starts the server (connections are cut).
    bool restart();
    QString socketFolder() const { return dir_.path(); }
    int port() const { return kPort; }

    ~PgServer();

private:
    PgServer() : dir_(QDir::tempPath() + QStringLiteral("/taliro-pg-XXXXXX")) {}
    bool run(const QStringList& args);
    static constexpr int kPort = 5433;
    QTemporaryDir dir_;
    bool started_ = false;
    int databases_ = 0;
};

// A fresh register on the file or on the private server, for tests that
// hold for both engines. The helpers write through a connection of their
// own and commit, so a test sees only what the program committed.
class TestRegister {
public:
    explicit TestRegister(bool server);
    ~TestRegister();

    bool isServer() const { return server_; }
    void open(Database& db) const;
    const ConnectionSettings& settings() const { return settings_; }
    // The file; empty on the server.
    QString path() const { return file_ ? file_->path() : QString(); }

    void exec(const QString& sql);
    QVariant scalar(const QString& sql);
    int addFirm(const QString& name);
    int addBank(const QString& name);
    int addCheque(int firm, int unit, int bank, double amount, const QString& received,
                  const QString& due, const QString& serial = "A1");

private:
    bool server_;
    std::unique_ptr<TestDb> file_;
    ConnectionSettings settings_;
    pg_conn* pg_ = nullptr;
};

// In a test of the server: skipped only where PostgreSQL is not installed.
#define FETCH_SERVER()                                                                             \
    if (!PgServer::installed())                                                                    \
        QSKIP(qPrintable(PgServer::skipReason()));                                                 \
    QVERIFY2(PgServer::instance(), "the private PostgreSQL server did not start");

// The engines as rows of a data-driven test: a bool column "server".
void addEngineRows();
// In a test of addEngineRows(): skips the server row where no server runs.
#define FETCH_ENGINE(server)                                                                       \
    QFETCH(bool, server);                                                                          \
    if (server) {                                                                                  \
        FETCH_SERVER();                                                                            \
    }
