#pragma once

#include "Database.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QVariantList>

// The private PostgreSQL server of this test executable
// (tests/support/pg-sandbox.sh): started at the first use, stopped at the
// end. It listens on its socket in a temporary folder and, only when asked,
// on 127.0.0.1 too.
class PgServer {
public:
    // Before the first instance(): the server also listens on TCP at
    // 127.0.0.1, port() (for a client that cannot use the socket, such as
    // a Windows program under Wine). Never on another address.
    static void listenOnLoopback() { loopback_ = true; }
    // The running server; null when it is not installed (skipReason() says
    // why) or did not start.
    static PgServer* instance();
    static bool installed();
    static QString skipReason();

    // A fresh database made from resources/schema-pg.sql ...
    ConnectionSettings newDatabase();
    // ... or without any table ...
    ConnectionSettings emptyDatabase();
    // ... or holding the whole register of the file `path` (copyRegister).
    // Throws DbError when the copy fails.
    ConnectionSettings copyOf(const QString& path);
    // Runs `sql` (several statements allowed) on a connection of its own
    // and gives the last one's rows, typed as the file's would be. Throws
    // std::runtime_error when the server refuses it.
    static QList<QVariantList> query(const ConnectionSettings& s, const QString& sql);
    // Stops the server at once, as a crash would, and starts it again:
    // connections are cut, and no statement they were running commits.
    bool restart();
    // Stops the server the same way and leaves it down until start() (a
    // test that stops it starts it again however it ends: ServerDown).
    bool stop();
    bool start();
    QString socketFolder() const { return dir_.path(); }
    int port() const { return port_; }
    // With listenOnLoopback(): `s` reached over TCP at 127.0.0.1, as an
    // office PC reaches its server: TLS, and the user taliro logs in with a
    // password (made at the start, known only to this process) by SCRAM.
    ConnectionSettings overLoopback(ConnectionSettings s) const;
    QString loopbackPassword() const { return password_; }
    // The CA that signed the server's certificate (for 127.0.0.1 and
    // localhost), and another that signed nothing.
    QString caCertificate() const { return dir_.filePath(QStringLiteral("tls/ca.crt")); }
    QString otherCaCertificate() const { return dir_.filePath(QStringLiteral("tls/other-ca.crt")); }

    ~PgServer();

private:
    PgServer() : dir_(QDir::tempPath() + QStringLiteral("/taliro-pg-XXXXXX")) {}
    bool run(const QStringList& args);
    static constexpr int kPort = 5433;
    static inline bool loopback_ = false;
    QTemporaryDir dir_;
    // With TCP, the port the sandbox found free.
    int port_ = kPort;
    bool started_ = false;
    QString password_;
    int databases_ = 0;
    int emptyDatabases_ = 0;
};

// The private server down while the object lives: started again when it
// goes, also when the test fails half-way.
class ServerDown {
public:
    ServerDown() : stopped_(PgServer::instance()->stop()) {}
    ~ServerDown() { end(); }
    ServerDown(const ServerDown&) = delete;
    ServerDown& operator=(const ServerDown&) = delete;
    bool stopped() const { return stopped_; }
    // Starts it again now; true when it runs.
    bool end() {
        if (!stopped_)
            return true;
        stopped_ = false;
        return PgServer::instance()->start();
    }

private:
    bool stopped_;
};

// In a test of the server: skipped only where PostgreSQL is not installed.
#define FETCH_SERVER()                                                                             \
    if (!PgServer::installed())                                                                    \
        QSKIP(qPrintable(PgServer::skipReason()));                                                 \
    QVERIFY2(PgServer::instance(), "the private PostgreSQL server did not start");

// The engines as rows of a data-driven test: a bool column "server".
void addEngineRows();
// The engines of a data-driven test whose rows run on both: the column
// "server" first, then each row once per engine, e.g.
//   for (bool server : kEngines)
//       engineRow("quotes", server) << text;
inline constexpr bool kEngines[] = {false, true};
// A new row with its engine's value streamed; the server's name ends in
// " (server)".
QTestData& engineRow(const char* name, bool server);
// In a test of addEngineRows(): skips the server row where no server runs.
#define FETCH_ENGINE(server)                                                                       \
    QFETCH(bool, server);                                                                          \
    if (server) {                                                                                  \
        FETCH_SERVER();                                                                            \
    }
