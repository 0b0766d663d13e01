/*
 * Gives tests a throwaway register on either engine: a file, or a database on a private PostgreSQL
 * server. One server is started on first use and shared by the whole test executable, and each
 * server register gets a numbered database of its own on it, so tests do not see each other's
 * rows. The engine is chosen once, in the constructor; after that the helpers either pass the call
 * to the file object or send SQL through libpq. The insert helpers go through scalar(), which
 * hands back the new id.
 */
#include "TestRegister.h"

#include "JulianDate.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#ifdef TALIRO_WITH_POSTGRESQL
#include <libpq-fe.h>
#endif

namespace {
const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// Doubles each apostrophe, so O'Neil becomes 'O''Neil' and does not end the SQL literal early.
QString quoted(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}
QString julianOf(const QString& iso) {
    // Midnight falls on .5 in Julian day numbers, so one decimal is exact: 2024-01-15 gives
    // 2460324.5.
    return QString::number(julian::fromDate(QDate::fromString(iso, Qt::ISODate)), 'f', 1);
}

#ifdef TALIRO_WITH_POSTGRESQL
PGconn* connectTo(const ConnectionSettings& s) {
    // libpq takes a host that starts with a slash as a socket folder, so the server's temporary
    // folder can stand here.
    const QByteArray info = QStringLiteral("host=%1 port=%2 dbname=%3 user=%4")
                                .arg(s.host)
                                .arg(s.port)
                                .arg(s.database, s.user)
                                .toUtf8();
    PGconn* c = PQconnectdb(info.constData());
    if (PQstatus(c) != CONNECTION_OK) {
        // The message belongs to the connection, so it is copied before PQfinish frees it;
        // runSql() does the same with its result.
        const std::string msg = PQerrorMessage(c);
        PQfinish(c);
        throw std::runtime_error(msg);
    }
    return c;
}
// Runs `sql` and gives its result; throws when the server refuses it.
PGresult* runSql(PGconn* c, const QString& sql) {
    // On success the caller owns the result and must PQclear it, also after a command that returns
    // no rows.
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
    // The initialiser runs once, so a failed start is remembered as null and not tried again. The
    // object inside is built only when PostgreSQL is installed, and lives until the process exits.
    static PgServer* server = []() -> PgServer* {
        if (!installed())
            return nullptr;
        static PgServer s;
        if (!s.dir_.isValid() ||
            !s.run({QStringLiteral("start"), s.dir_.path(), QString::number(kPort),
                    QString::number(QCoreApplication::applicationPid())}))
            return nullptr;
        s.started_ = true;
        return &s;
    }();
    return server;
}

PgServer::~PgServer() {
    // At the end of the process, after the application object: no QProcess.
    if (started_) {
        // dir_ is destroyed after this body, so the stop command runs while the folder still
        // exists.
        const QByteArray command =
            QByteArray("'") + TALIRO_PG_SANDBOX + "' stop '" + dir_.path().toUtf8() + "'";
        if (std::system(command.constData()) != 0)
            std::fputs("the private PostgreSQL server did not stop\n", stderr);
    }
}

bool PgServer::run(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(QStringLiteral(TALIRO_PG_SANDBOX), args);
    // False also when the script cannot be started or takes over two minutes; the exit code means
    // something only after a normal exit.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

bool PgServer::restart() {
    // Folder and port stay the same, so settings given out earlier still fit. A failed stop means
    // no start is tried.
    return run({QStringLiteral("stop"), dir_.path()}) &&
           run({QStringLiteral("start"), dir_.path(), QString::number(kPort),
                QString::number(QCoreApplication::applicationPid())});
}

ConnectionSettings PgServer::emptyDatabase() {
    ConnectionSettings s{
        dir_.path(), kPort, QStringLiteral("postgres"), QStringLiteral("taliro"), {}};
#ifdef TALIRO_WITH_POSTGRESQL
    // The counter goes up before the attempt, so names run registar_1, registar_2 and none is
    // tried twice.
    const QString name = QStringLiteral("registar_%1").arg(++databases_);
    PGconn* c = connectTo(s);
    PQclear(runSql(c, QStringLiteral("CREATE DATABASE ") + name));
    PQfinish(c);
    s.database = name;
#endif
    return s;
}

ConnectionSettings PgServer::newDatabase() {
    ConnectionSettings s = emptyDatabase();
#ifdef TALIRO_WITH_POSTGRESQL
    QFile schema(QStringLiteral(TALIRO_SCHEMA_PG_PATH));
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema-pg.sql not found");
    PGconn* c = connectTo(s);
    PQclear(runSql(c, QString::fromUtf8(schema.readAll())));
    PQfinish(c);
#endif
    return s;
}

TestRegister::TestRegister(bool server) : server_(server) {
    if (!server_) {
        file_ = std::make_unique<TestDb>();
        return;
    }
#ifdef TALIRO_WITH_POSTGRESQL
    // instance() must not be null here, so a test runs FETCH_ENGINE or FETCH_SERVER before it
    // builds a server register.
    settings_ = PgServer::instance()->newDatabase();
#endif
}

TestRegister::~TestRegister() {
#ifdef TALIRO_WITH_POSTGRESQL
    PQfinish(pg_);
#endif
}

void TestRegister::open(Database& db) const {
    if (server_)
        db.openServer(settings_);
    else
        db.openFile(file_->path());
}

void TestRegister::exec(const QString& sql) {
    if (!server_)
        return file_->exec(sql);
#ifdef TALIRO_WITH_POSTGRESQL
    // A connection per statement: the server may have been restarted.
    PQfinish(pg_);
    pg_ = connectTo(settings_);
    PQclear(runSql(pg_, sql));
#endif
}

QVariant TestRegister::scalar(const QString& sql) {
    if (!server_)
        return file_->scalar(sql);
    QVariant value;
#ifdef TALIRO_WITH_POSTGRESQL
    PQfinish(pg_);
    pg_ = connectTo(settings_);
    PGresult* r = runSql(pg_, sql);
    // No row and SQL NULL both give an invalid QVariant; other values arrive as text, which the
    // add helpers turn into a number.
    if (PQntuples(r) > 0 && !PQgetisnull(r, 0, 0))
        value = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
#endif
    return value;
}

int TestRegister::addFirm(const QString& name) {
    if (!server_)
        return file_->addFirm(name);
    return scalar(QStringLiteral("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) "
                                 "VALUES (%1,'Adresa 1','Beograd','','',-1) RETURNING id")
                      .arg(quoted(name)))
        .toInt();
}

int TestRegister::addBank(const QString& name) {
    if (!server_)
        return file_->addBank(name);
    return scalar(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn) "
                                 "VALUES (%1,'Beograd','908-16001-87') RETURNING id")
                      .arg(quoted(name)))
        .toInt();
}

int TestRegister::addCheque(int firm, int unit, int bank, double amount, const QString& received,
                            const QString& due, const QString& serial) {
    if (!server_)
        return file_->addCheque(firm, unit, bank, amount, received, due, serial);
    // The three integers are filled in first, then the four texts in a single pass, so a %1 inside
    // a serial number is not replaced. Seventeen digits keep a double exact: 0.1 is sent as
    // 0.10000000000000001.
    return scalar(QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                                 "d_dospeca,ser_br,br_rn) VALUES (%1,%2,%3,%4,%5,%6,%7,"
                                 "'160-0000000123456-54') RETURNING id")
                      .arg(firm)
                      .arg(unit)
                      .arg(bank)
                      .arg(QString::number(amount, 'g', 17), julianOf(received), julianOf(due),
                           quoted(serial)))
        .toInt();
}
