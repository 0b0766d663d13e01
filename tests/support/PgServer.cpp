/*
 * Runs one private PostgreSQL server per test process and hands out databases on it. The first
 * instance() starts it through the sandbox script and the destructor stops it; start() and stop()
 * reach that script through run(). newDatabase(), emptyDatabase() and copyOf() each create a
 * database under a new number and return the settings to reach it over the socket. The SQL that
 * creates them goes through query(), which opens and closes a connection of its own; without libpq
 * it does nothing and returns no rows.
 */
#include "PgServer.h"

#include "Database.h"
#include "RegisterCopy.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifdef TALIRO_WITH_POSTGRESQL
#include <libpq-fe.h>
#endif

namespace {
const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

#ifdef TALIRO_WITH_POSTGRESQL
// Gives an open connection that the caller must close with PQfinish(). For this server the host is
// a folder: libpq takes a host that begins with a slash as the directory of a Unix socket. The
// values are not quoted, so none may contain a space.
PGconn* connectTo(const ConnectionSettings& s) {
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                .arg(s.host)
                                .arg(s.port)
                                .arg(s.database, s.user)
                                .toUtf8();
    PGconn* c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // Copied before PQfinish(), which frees the text.
        const std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error(msg);
    }
    return c;
}
// Runs `sql` and gives its result; throws when the server refuses it.
PGresult* runSql(PGconn* c, const QString& sql) {
    // Several statements in one PQexec() run as one transaction, unless they hold a BEGIN or
    // COMMIT of their own, and give the last one's result; the first that fails ends the run.
    PGresult* r = PQexec(c, sql.toUtf8().constData());
    const auto status = PQresultStatus(r);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string msg = PQresultErrorMessage(r);
        PQclear(r);
        throw std::runtime_error(msg);
    }
    return r;
}
#endif
} // namespace

void addEngineRows() {
    QTest::addColumn<bool>("server");
    QTest::newRow("file") << false;
    QTest::newRow("server") << true;
}

QTestData& engineRow(const char* name, bool server) {
    if (!server)
        return QTest::newRow(name) << false;
    return QTest::addRow("%s (server)", name) << true;
}

bool PgServer::installed() {
#ifndef TALIRO_WITH_POSTGRESQL
    return false;
#else
    return QFileInfo(kBin + QStringLiteral("pg_ctl")).isExecutable();
#endif
}

QString PgServer::skipReason() {
#ifndef TALIRO_WITH_POSTGRESQL
    return QStringLiteral("built without libpq (TALIRO_WITH_POSTGRESQL is off)");
#else
    return QStringLiteral("PostgreSQL 15 is not installed (scripts/install-deps.sh)");
#endif
}

PgServer* PgServer::instance() {
    // Runs once per process, so a failed start is remembered as null and not tried again. `s` is
    // static too, so its destructor runs at exit.
    static PgServer* server = []() -> PgServer* {
        if (!installed())
            return nullptr;
        static PgServer s;
        if (!s.dir_.isValid() || !s.start())
            return nullptr;
        s.started_ = true;
        return &s;
    }();
    return server;
}

PgServer::~PgServer() {
    // At the end of the process, after the application object: no QProcess.
    if (started_) {
        // The quotes keep a path with spaces one word for the shell. The folder is still there:
        // dir_ is destroyed only after this body.
        const QByteArray command =
            QByteArray("'") + TALIRO_PG_SANDBOX + "' stop '" + dir_.path().toUtf8() + "'";
        if (std::system(command.constData()) != 0)
            std::fputs("the private PostgreSQL server did not stop\n", stderr);
    }
}

// True only when the script ends normally with code 0 within two minutes. A line "PGPORT=5433"
// sets port_ to 5433; output without such a line leaves it as it was.
bool PgServer::run(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(TALIRO_PG_SANDBOX), args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return false;
    // A start says on which port it listens.
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("PGPORT="))
            port_ = line.mid(7).trimmed().toInt();
    return true;
}

bool PgServer::start() {
    QStringList args{QStringLiteral("start")};
    if (loopback_)
        args << QStringLiteral("--tcp");
    // A restart keeps the port the clients were given.
    args << dir_.path() << QString::number(port_)
         << QString::number(QCoreApplication::applicationPid());
    if (!run(args))
        return false;
    // A restart finds the password already set and keeps it, so settings handed out by
    // overLoopback() stay valid.
    if (loopback_ && password_.isEmpty()) {
        // Over TCP the server takes SCRAM logins only: taliro gets a
        // password, stored by the server as SCRAM.
        password_ = QStringLiteral("t%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
        try {
            query({dir_.path(), port_, QStringLiteral("postgres"), QStringLiteral("taliro"), {}},
                  QStringLiteral("ALTER ROLE taliro PASSWORD '%1'").arg(password_));
        } catch (const std::exception&) {
            return false;
        }
    }
    return true;
}

// Database and user stay those of `s`. The password is empty unless listenOnLoopback() came before
// the first start.
ConnectionSettings PgServer::overLoopback(ConnectionSettings s) const {
    s.host = QStringLiteral("127.0.0.1");
    s.port = port_;
    s.password = password_;
    return s;
}

bool PgServer::restart() {
    return stop() && start();
}

bool PgServer::stop() {
    return run({QStringLiteral("stop"), dir_.path(), QStringLiteral("immediate")});
}

ConnectionSettings PgServer::emptyDatabase() {
    ConnectionSettings s{
        dir_.path(), port_, QStringLiteral("postgres"), QStringLiteral("taliro"), {}};
    const QString name = QStringLiteral("prazna_%1").arg(++emptyDatabases_);
    // Sent alone, since PostgreSQL refuses CREATE DATABASE inside a transaction, which several
    // statements in one call would be.
    query(s, QStringLiteral("CREATE DATABASE ") + name);
    s.database = name;
    return s;
}

ConnectionSettings PgServer::copyOf(const QString& path) {
    const ConnectionSettings s = emptyDatabase();
    Database from(path), to(s);
    copyRegister(from, to);
    return s;
}

ConnectionSettings PgServer::newDatabase() {
    ConnectionSettings s{
        dir_.path(), port_, QStringLiteral("postgres"), QStringLiteral("taliro"), {}};
    const QString name = QStringLiteral("registar_%1").arg(++databases_);
    // The schema goes once into a template; each register is a copy of it.
    const QString model = QStringLiteral("registar_model");
    // The first call builds registar_model and copies it to registar_1; the second only makes
    // registar_2. PostgreSQL refuses to copy a template that others are connected to, and query()
    // has closed its connection by then.
    if (databases_ == 1) {
        query(s, QStringLiteral("CREATE DATABASE ") + model);
        QFile schema(QStringLiteral(TALIRO_SCHEMA_PG_PATH));
        if (!schema.open(QIODevice::ReadOnly))
            throw std::runtime_error("schema-pg.sql not found");
        ConnectionSettings m = s;
        m.database = model;
        query(m, QString::fromUtf8(schema.readAll()));
    }
    query(s, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(name, model));
    s.database = name;
    return s;
}

QList<QVariantList> PgServer::query(const ConnectionSettings& s, const QString& sql) {
    QList<QVariantList> out;
#ifdef TALIRO_WITH_POSTGRESQL
    PGconn* c = connectTo(s);
    PGresult* r = nullptr;
    // runSql() has cleared its result when it throws, so only the connection is left to close.
    try {
        r = runSql(c, sql);
    } catch (...) {
        PQfinish(c);
        throw;
    }
    // The values as the file gives them: integers (booleans as 0 and 1),
    // doubles, texts, NULL as an invalid value.
    for (int row = 0; row < PQntuples(r); ++row) {
        QVariantList values;
        for (int col = 0; col < PQnfields(r); ++col) {
            if (PQgetisnull(r, row, col)) {
                values << QVariant();
                continue;
            }
            // Values arrive as text, so a boolean is "t" or "f", and a numeric such as 12345.67 is
            // parsed into a double.
            const QByteArray v(PQgetvalue(r, row, col), PQgetlength(r, row, col));
            switch (PQftype(r, col)) {
            case 16: // bool
                values << QVariant(qlonglong(v == "t" ? 1 : 0));
                break;
            case 20: // int8, int2, int4
            case 21:
            case 23:
                values << QVariant(v.toLongLong());
                break;
            case 700: // float4, float8, numeric
            case 701:
            case 1700:
                values << QVariant(v.toDouble());
                break;
            default:
                values << QVariant(QString::fromUtf8(v));
            }
        }
        out << values;
    }
    PQclear(r);
    PQfinish(c);
#else
    Q_UNUSED(s);
    Q_UNUSED(sql);
#endif
    return out;
}
