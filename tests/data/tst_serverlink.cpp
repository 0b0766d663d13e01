#include "Database.h"
#include "DbError.h"
#include "PgServer.h"
#include "Query.h"
#include "ServerWait.h"
#include "StandInServer.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The server's own word on the connection: the TLS version it travels in,
// empty when in clear.
QString tlsSeenByServer(Database& db) {
    Query q(db);
    q.add("select case when ssl then version else '' end as v from pg_stat_ssl "
          "where pid = pg_backend_pid()");
    q.open();
    return q.asText("v");
}

// The message of a connection that is not made; empty when it is.
QString failureOf(Database& db) {
    try {
        Query q(db);
        q.add("select 1 as x");
        q.open();
        return {};
    } catch (const DbError& e) {
        return e.message();
    }
}

struct Run {
    int code = -1;
    QString said;
};
// taliro-baza with the password in libpq's environment, not in the address.
Run copier(const QStringList& args, const QString& password) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PGPASSWORD"), password);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TALIRO_BAZA), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.said = QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
    return r;
}

const QString kPassword = QStringLiteral("Tajna-lozinka-77");

// A "server" on 127.0.0.1 that takes connections (the system completes them)
// and never says a word, as a hung server or a wrong machine would.
struct SilentServer {
    int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    int port = 0;
    SilentServer() {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(socket, reinterpret_cast<sockaddr*>(&a), size) != 0 || ::listen(socket, 8) != 0 ||
            ::getsockname(socket, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            qFatal("no listening socket");
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { ::close(socket); }
};

// The user before the window of a long wait: stops it at once, or never;
// notes how long the program went without asking (without looking at its
// window's events).
struct WaitingUser : ServerWait {
    bool stops = true;
    int started = 0, ended = 0, asked = 0;
    QElapsedTimer sinceAsked;
    qint64 longestGap = 0;
    void waitStarted() override {
        ++started;
        sinceAsked.start();
    }
    bool stopAsked() override {
        ++asked;
        longestGap = qMax(longestGap, sinceAsked.restart());
        return stops;
    }
    void waitEnded() override { ++ended; }
};

} // namespace

// How the connection to a server on the network is protected, and how a
// connection to a dead or stopped peer ends.
class TstServerLink : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { PgServer::listenOnLoopback(); }

    // A host on the network is reached by default over TLS, the login must
    // be SCRAM bound to it, and a dead peer is noticed within half a minute
    // (keepalives, tcp_user_timeout); the session gives up its locks when
    // left inside a transaction. On its socket the server is reached as
    // before, in clear, on this PC.
    void defaultProtection() {
        FETCH_SERVER();
        TestDb t(true);
        Database db(PgServer::instance()->overLoopback(t.settings()));
        QVERIFY(!db.serverEncryption());
        const QString tls = tlsSeenByServer(db);
        QVERIFY2(tls.startsWith("TLSv1."), qPrintable(tls));
        QCOMPARE(db.serverEncryption(), std::optional<QString>(tls));
        QCOMPARE(db.serverSetting("sslmode"), QStringLiteral("require"));
        QCOMPARE(db.serverSetting("channel_binding"), QStringLiteral("require"));
        QCOMPARE(db.serverSetting("keepalives"), QStringLiteral("1"));
        const int idle = db.serverSetting("keepalives_idle").toInt();
        const int interval = db.serverSetting("keepalives_interval").toInt();
        const int probes = db.serverSetting("keepalives_count").toInt();
        QVERIFY(idle > 0 && interval > 0 && probes > 0);
        QVERIFY2(idle + interval * probes <= 30, "a dead peer noticed within half a minute");
        const int userTimeout = db.serverSetting("tcp_user_timeout").toInt();
        QVERIFY(userTimeout > 0 && userTimeout <= 30000);
        Query q(db);
        q.add("select current_setting('idle_in_transaction_session_timeout') as idle,");
        q.add("current_setting('lock_timeout') as lock");
        q.open();
        QCOMPARE(q.asText("idle"), QStringLiteral("1min"));
        QCOMPARE(q.asText("lock"), QStringLiteral("5s"));
        q.close();

        Database local;
        t.open(local);
        QCOMPARE(tlsSeenByServer(local), QString());
        QCOMPARE(local.serverEncryption(), std::optional<QString>(QString()));
        QCOMPARE(local.serverSetting("sslmode"), QStringLiteral("disable"));
    }

    // With verify-ca or verify-full the server's certificate must be signed
    // by the CA of SslRootCert: the server's own CA connects (by address and
    // by name); another CA, or none at all, is refused before the password
    // leaves, with a Serbian message that says what to change.
    // A server that takes the connection and never answers: after a
    // moment the window of the wait is shown and asked about several times
    // a second; the user's stop ends the connecting at once, and without
    // one the program gives up after ten seconds, as unreachable.
    void silentServer_data() {
        QTest::addColumn<bool>("stops");
        QTest::newRow("the user stops") << true;
        QTest::newRow("nobody stops") << false;
    }
    void silentServer() {
        QFETCH(bool, stops);
        SilentServer silent;
        ConnectionSettings s;
        s.host = QStringLiteral("127.0.0.1");
        s.port = silent.port;
        s.database = s.user = QStringLiteral("taliro");
        Database db(s);
        WaitingUser user;
        user.stops = stops;
        db.setServerWait(&user);
        QElapsedTimer clock;
        clock.start();
        try {
            Query q(db);
            q.add("select 1 as x");
            q.open();
            QFAIL("a silent server cannot give a connection");
        } catch (const DbError& e) {
            QVERIFY2(stops ? e.isStopped() : e.isUnreachable(), qPrintable(e.userText()));
        }
        QCOMPARE(user.started, 1);
        QCOMPARE(user.ended, 1);
        QVERIFY(stops ? user.asked == 1 : user.asked > 10);
        qInfo("given up after %lld ms; the window went unasked for at most %lld ms",
              clock.elapsed(), user.longestGap);
    }

    void certificateVerified_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("ca"); // the server's, another, missing
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("connects");
        QTest::newRow("verify-full, the server's CA") << "verify-full"
                                                      << "server"
                                                      << "127.0.0.1" << true;
        QTest::newRow("verify-full by name") << "verify-full"
                                             << "server"
                                             << "localhost" << true;
        QTest::newRow("verify-ca, the server's CA") << "verify-ca"
                                                    << "server"
                                                    << "127.0.0.1" << true;
        QTest::newRow("verify-full, another CA") << "verify-full"
                                                 << "other"
                                                 << "127.0.0.1" << false;
        QTest::newRow("verify-ca, another CA") << "verify-ca"
                                               << "other"
                                               << "localhost" << false;
        QTest::newRow("verify-full, no such file") << "verify-full"
                                                   << "missing"
                                                   << "127.0.0.1" << false;
    }
    void certificateVerified() {
        FETCH_SERVER();
        QFETCH(QString, mode);
        QFETCH(QString, ca);
        QFETCH(QString, host);
        QFETCH(bool, connects);
        TestDb t(true);
        PgServer& server = *PgServer::instance();
        ConnectionSettings s = server.overLoopback(t.settings());
        s.host = host;
        s.sslMode = mode;
        s.sslRootCert = ca == "server"  ? server.caCertificate()
                        : ca == "other" ? server.otherCaCertificate()
                                        : t.dir() + "/nema-ca.crt";
        Database db(s);
        const QString failure = failureOf(db);
        if (connects) {
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
            QVERIFY(tlsSeenByServer(db).startsWith("TLSv1."));
            QCOMPARE(db.serverSetting("sslmode"), mode);
            QCOMPARE(db.serverSetting("sslrootcert"), s.sslRootCert);
            return;
        }
        QVERIFY2(failure.startsWith(QStringLiteral("Sertifikat servera baze %1:%2/%3 nije potvrđen")
                                        .arg(host)
                                        .arg(s.port)
                                        .arg(s.database)),
                 qPrintable(failure));
        QVERIFY2(failure.contains("SslRootCert=" + s.sslRootCert) && failure.contains("SslMode") &&
                     failure.contains("Opcije.ini"),
                 qPrintable(failure));
        QVERIFY(!failure.contains(s.password));
        QVERIFY(!db.isConnected());
    }

    // A server that asks for the password in clear text (no SCRAM) is
    // refused, inside TLS as well: the password is never sent.
    void loginWithoutScramRefused() {
        FETCH_SERVER();
        TestDb t(true);
        PgServer::query(t.settings(),
                        "do $$ begin if not exists (select from pg_roles where rolname = "
                        "'taliro_bez_scram') then create role taliro_bez_scram login password '" +
                            kPassword + "'; end if; end $$");
        ConnectionSettings s = PgServer::instance()->overLoopback(t.settings());
        s.user = QStringLiteral("taliro_bez_scram");
        s.password = kPassword;
        Database db(s);
        const QString failure = failureOf(db);
        QVERIFY2(failure.startsWith(
                     QStringLiteral("Server baze 127.0.0.1:%1/%2 ne prijavljuje korisnika "
                                    "taliro_bez_scram lozinkom na način SCRAM")
                         .arg(s.port)
                         .arg(s.database)),
                 qPrintable(failure));
        QVERIFY2(failure.contains("scram-sha-256"), qPrintable(failure));
        QVERIFY(!failure.contains(kPassword));
    }

    // A stand-in "server" that refuses TLS and asks for the password in
    // clear text gets nothing by default, whether the password was given
    // or is in libpq's password file; the start says what to change. Only
    // SslMode=disable, set on purpose, lets the password go.
    void standInGetsNoPassword_data() {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("fromPasswordFile");
        QTest::addColumn<bool>("passwordSent");
        QTest::newRow("default") << "" << false << false;
        QTest::newRow("default, password file") << "" << true << false;
        QTest::newRow("require") << "require" << false << false;
        QTest::newRow("verify-full") << "verify-full" << false << false;
        QTest::newRow("disable, set on purpose") << "disable" << false << true;
        QTest::newRow("disable, password file") << "disable" << true << true;
    }
    void standInGetsNoPassword() {
        QFETCH(QString, mode);
        QFETCH(bool, fromPasswordFile);
        QFETCH(bool, passwordSent);
        StandInServer standIn;
        QVERIFY(standIn.isListening());
        QTemporaryDir dir;
        ConnectionSettings s{QStringLiteral("127.0.0.1"),
                             standIn.port(),
                             QStringLiteral("cekovi"),
                             QStringLiteral("kancelarija"),
                             {}};
        s.sslMode = mode;
        const QString passFile = dir.filePath("pgpass");
        if (fromPasswordFile) {
            QFile f(passFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QStringLiteral("*:*:*:*:%1\n").arg(kPassword).toUtf8());
            f.close();
            f.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            qputenv("PGPASSFILE", QFile::encodeName(passFile));
        } else {
            s.password = kPassword;
        }
        QString failure;
        {
            Database db(s);
            failure = failureOf(db);
        }
        qunsetenv("PGPASSFILE");
        QVERIFY(!failure.isEmpty());
        QVERIFY(!failure.contains(kPassword));
        QCOMPARE(standIn.received().contains(kPassword.toUtf8()), passwordSent);
        if (passwordSent)
            return;
        QVERIFY(standIn.tlsRequests() > 0);
        QVERIFY2(failure.startsWith(QStringLiteral("Server baze 127.0.0.1:%1/cekovi ne podržava "
                                                   "šifrovanu vezu (TLS)")
                                        .arg(standIn.port())),
                 qPrintable(failure));
        QVERIFY2(failure.contains("ssl = on") && failure.contains("SslMode") &&
                     failure.contains("[Baza]"),
                 qPrintable(failure));
    }

    // taliro-baza: a host on the network by default over TLS with SCRAM (a
    // stand-in gets no password); the address's own sslmode and
    // sslrootcert ask for more or less on purpose.
    void copierProtection_data() {
        QTest::addColumn<bool>("toStandIn");
        QTest::addColumn<QString>("parameters");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("says");
        QTest::newRow("stand-in, default") << true << "" << 1 << "ne podržava šifrovanu vezu";
        QTest::newRow("stand-in, sslmode=disable") << true << "?sslmode=disable" << 1 << "";
        QTest::newRow("server, default") << false << "" << 0 << "Kopirano:";
        QTest::newRow("server, verify-full with its CA")
            << false << "?sslmode=verify-full&sslrootcert={ca}" << 0 << "Kopirano:";
        QTest::newRow("server, verify-full with another CA")
            << false << "?sslmode=verify-full&sslrootcert={other}" << 1 << "nije potvrđen";
        QTest::newRow("server, channel_binding=disable")
            << false << "?channel_binding=disable" << 0 << "Kopirano:";
    }
    void copierProtection() {
        QFETCH(bool, toStandIn);
        QFETCH(QString, parameters);
        QFETCH(int, code);
        QFETCH(QString, says);
        StandInServer standIn;
        QVERIFY(standIn.isListening());
        int port = standIn.port();
        QString database = QStringLiteral("cekovi"), password = kPassword;
        if (!toStandIn) {
            FETCH_SERVER();
            PgServer& server = *PgServer::instance();
            parameters.replace("{other}", server.otherCaCertificate())
                .replace("{ca}", server.caCertificate());
            port = server.port();
            database = server.emptyDatabase().database;
            password = server.loopbackPassword();
        }
        const Run r = copier({"kopiraj", TALIRO_DEMO_DB,
                              QStringLiteral("postgresql://taliro@127.0.0.1:%1/%2%3")
                                  .arg(port)
                                  .arg(database, parameters)},
                             password);
        QVERIFY2(r.code == code, qPrintable(r.said));
        QVERIFY2(r.said.contains(says), qPrintable(r.said));
        QVERIFY(!r.said.contains(password));
        if (toStandIn)
            QCOMPARE(standIn.received().contains(password.toUtf8()),
                     parameters.contains("disable"));
    }

    // taliro-baza: a database or a user the server does not have, and a
    // password it refuses, each said in their own words with the name the
    // server refused, on the socket (where users are trusted) and over
    // the network (SCRAM, where the server answers an unknown user as a
    // wrong password, so as not to tell who exists). Never the password.
    void copierLoginRefusals_data() {
        QTest::addColumn<bool>("network");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("database"); // empty: a fresh one
        QTest::addColumn<QString>("password"); // empty: the right one
        QTest::addColumn<QString>("says");
        const QString noDatabase = QStringLiteral("ne postoji baza nema_baze.");
        const QString noUser = QStringLiteral("ne postoji korisnik nema_korisnika.");
        const QString refused = QStringLiteral("nije prihvatio lozinku korisnika %1: lozinka nije "
                                               "tačna, ili na serveru nema tog korisnika.");
        QTest::newRow("socket, no database") << false << "taliro" << "nema_baze" << "" << noDatabase;
        QTest::newRow("socket, no user") << false << "nema_korisnika" << "" << "" << noUser;
        QTest::newRow("network, no database") << true << "taliro" << "nema_baze" << "" << noDatabase;
        QTest::newRow("network, wrong password")
            << true << "taliro" << "" << "Pogresna-77" << refused.arg("taliro");
        QTest::newRow("network, no user")
            << true << "nema_korisnika" << "" << "" << refused.arg("nema_korisnika");
    }
    void copierLoginRefusals() {
        FETCH_SERVER();
        QFETCH(bool, network);
        QFETCH(QString, user);
        QFETCH(QString, database);
        QFETCH(QString, password);
        QFETCH(QString, says);
        PgServer& server = *PgServer::instance();
        ConnectionSettings s = server.emptyDatabase();
        if (network)
            s = server.overLoopback(s);
        if (!database.isEmpty())
            s.database = database;
        if (password.isEmpty())
            password = network ? server.loopbackPassword() : QString();
        const QString address =
            network ? QStringLiteral("postgresql://%1@127.0.0.1:%2/%3").arg(user).arg(s.port).arg(s.database)
                    : QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
                          .arg(user, s.database, s.host)
                          .arg(s.port);
        QTemporaryDir dir;
        const Run r = copier({"kopiraj", address, dir.filePath("kopija.db")}, password);
        QVERIFY2(r.code == 1, qPrintable(r.said));
        QVERIFY2(r.said.contains(says) && !r.said.contains("nije dostupan"), qPrintable(r.said));
        if (!password.isEmpty())
            QVERIFY(!r.said.contains(password));
        QVERIFY(!QFile::exists(dir.filePath("kopija.db")));
    }
};

TALIRO_TEST(TstServerLink)
#include "tst_serverlink.moc"
