#include "Database.h"
#include "DatabaseBackup.h"
#include "DbError.h"
#include "JulianDate.h"
#include "Query.h"
#include "RegisterCopy.h"
#include "TestDb.h"
#include "TestMain.h"
#include "PgServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sqlite3.h>
#include <sys/types.h>

namespace {

const QStringList kTables{"firme", "radnje", "banke", "cekovi", "specifikacije"};

// Every row of a table as the program reads it, in the order of the ids.
QList<QVariantList> rowsOf(Database& db, const QString& table) {
    QList<QVariantList> rows;
    Query q(db);
    q.add("select * from " + table + " order by id");
    for (q.open(); !q.eof(); q.next()) {
        QVariantList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        rows << row;
    }
    db.releaseIdle();
    return rows;
}

void compareRegisters(Database& a, Database& b) {
    for (const QString& table : kTables) {
        const QList<QVariantList> left = rowsOf(a, table), right = rowsOf(b, table);
        QCOMPARE(right.size(), left.size());
        for (qsizetype i = 0; i < left.size(); ++i)
            QCOMPARE(right[i], left[i]);
    }
}

// The id the program's next insert into `table` gets.
int nextId(Database& db, const QString& table) {
    Query q(db);
    q.add("insert into " + table + " default values returning id");
    q.open();
    const int id = q.asInt(0);
    db.rollback();
    return id;
}

QByteArray fileHash(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
               : QByteArray();
}

struct Run {
    int code = -1;
    QString out, err;
};
Run runTool(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(TALIRO_BAZA), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// A copy of the demo register with `extra` more cheques, made in one
// statement; empty when it could not be made.
QString bigRegister(const QTemporaryDir& dir, int extra) {
    const QString path = dir.filePath(QStringLiteral("velika.db"));
    if (!QFile::copy(QStringLiteral(TALIRO_DEMO_DB), path))
        return {};
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    const QByteArray sql =
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<%1) "
                       "INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,d_dospeca,"
                       "ser_br,br_rn,realizovano) SELECT 1,1,1,1000+i,2460000,2460030,'S'||i,"
                       "'160-0000000123456-54',false FROM n")
            .arg(extra)
            .toUtf8();
    ok = ok && sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok ? path : QString();
}

QString uriOf(const ConnectionSettings& s) {
    return QStringLiteral("postgresql://%1@/%2?host=%3&port=%4")
        .arg(s.user, s.database, s.host)
        .arg(s.port);
}

} // namespace

// A whole register moved between the file and a server.
class TstCopy : public QObject {
    Q_OBJECT
private slots:
    // The demo register to a server and back into a new file: every row of
    // every table reads the same on all three, and new ids follow the
    // highest.
    void demoThroughServerAndBack() {
        FETCH_SERVER();
        QTemporaryDir dir;
        Database demo(QStringLiteral(TALIRO_DEMO_DB));
        Database server(PgServer::instance()->emptyDatabase());
        QString summary;
        copyRegister(demo, server, &summary);
        QVERIFY2(summary.startsWith("Kopirano: 3 firme, "), qPrintable(summary));
        compareRegisters(demo, server);

        Database back(dir.filePath("baza.db"));
        copyRegister(server, back);
        compareRegisters(demo, back);

        const int banks = rowsOf(demo, "banke").size();
        QCOMPARE(nextId(server, "banke"), banks + 1);
        QCOMPARE(nextId(back, "banke"), banks + 1);
    }

    // In server mode the day's copy is still a plain .db file named after
    // the register, made from the server, that the program opens as any
    // register.
    void backupOfServerIsAFile() {
        FETCH_SERVER();
        QTemporaryDir dir;
        Database demo(QStringLiteral(TALIRO_DEMO_DB));
        Database server(PgServer::instance()->emptyDatabase());
        copyRegister(demo, server);
        const DatabaseBackup backup(server, dir.filePath("backup"));
        const DatabaseBackup::Result r = backup.make(QDate(2026, 12, 15), 3);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        const QString file = dir.filePath("backup/" + backup.fileName(QDate(2026, 12, 15)));
        QVERIFY2(file.endsWith("_" + QString::number(server.server()->port) + "-2026-12-15.db"),
                 qPrintable(file));
        QCOMPARE(r.file, file);
        QVERIFY(QFile::exists(file));
        Database copy(file);
        compareRegisters(demo, copy);
    }

    // A file that exists and a server database with tables are refused,
    // and left as they were.
    void nonEmptyTargetRefused_data() { addEngineRows(); }
    void nonEmptyTargetRefused() {
        FETCH_ENGINE(server);
        TestDb source;
        source.addFirm("Alfa");
        Database from(source.path());
        TestDb target(server);
        target.addBank("Postojeća");
        const QByteArray before = server ? QByteArray() : fileHash(target.path());
        Database to;
        target.open(to);
        try {
            copyRegister(from, to);
            QFAIL("a register is copied only into an empty target");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(server ? "već ima tabele" : "već postoji"),
                     qPrintable(e.message()));
        }
        QCOMPARE(target.scalar("select count(*) from firme").toInt(), 0);
        QCOMPARE(target.scalar("select count(*) from banke").toInt(), 1);
        if (!server)
            QCOMPARE(fileHash(target.path()), before);
    }

    // Dates stored as ISO text, as day counts or with a time of day arrive on
    // the server as the Julian numbers of the days the program reads; an
    // empty or missing realizovano arrives as false; empty values stay
    // empty; an id once given and deleted is not given again.
    void oddStoredFormsArriveAsRead_data() {
        QTest::addColumn<bool>("withoutRealised");
        QTest::newRow("empty realizovano") << false;
        QTest::newRow("no realizovano column") << true;
    }
    void oddStoredFormsArriveAsRead() {
        FETCH_SERVER();
        QFETCH(bool, withoutRealised);
        TestDb file;
        file.exec(
            "insert into banke (naziv) values ('A'),('B'),('C'); delete from banke where id=3;"
            "insert into cekovi (id,iznos,d_prijema,d_dospeca,realizovano,d_realizacije,"
            "id_spec) values (5,12.5,'2024-01-15',43101,NULL,NULL,NULL),"
            "(9,0.1,'2024-02-29 13:45:10',2458119.75,1,'x',7)");
        if (withoutRealised)
            file.exec("alter table cekovi drop column realizovano");
        Database from(file.path());
        Database to(PgServer::instance()->emptyDatabase());
        copyRegister(from, to);

        Query q(to);
        q.add("select id, iznos, d_prijema, d_dospeca, realizovano, d_realizacije, id_spec");
        q.add("from cekovi where realizovano=false order by id");
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.asInt("id"), 5);
        QCOMPARE(q.asDouble("iznos"), 12.5);
        QCOMPARE(q.asDouble("d_prijema"), julian::fromDate(QDate(2024, 1, 15)));
        QCOMPARE(q.asDouble("d_dospeca"), 2458119.5);
        QVERIFY(q.isNull("d_realizacije"));
        QVERIFY(q.isNull("id_spec"));
        q.next();
        if (withoutRealised) {
            QCOMPARE(q.asInt("id"), 9);
            q.next();
        }
        QVERIFY(q.eof());
        q.close();

        q.clear();
        q.add("select iznos, d_prijema, d_dospeca, realizovano, d_realizacije, id_spec");
        q.add("from cekovi where id=9");
        q.open();
        QCOMPARE(q.asDouble("iznos"), 0.1);
        QCOMPARE(q.asDouble("d_prijema"), julian::fromDate(QDate(2024, 2, 29)));
        QCOMPARE(q.asDouble("d_dospeca"), 2458119.5);
        QCOMPARE(q.value(q.column("realizovano")), QVariant(!withoutRealised));
        // Text that is no date reads as the zero day, and is copied as one.
        QCOMPARE(q.asDouble("d_realizacije"), julian::fromDate(julian::zeroDay()));
        QCOMPARE(q.asInt("id_spec"), 7);
        q.close();
        to.releaseIdle();
        QCOMPARE(nextId(to, "banke"), 4);
        QCOMPARE(nextId(to, "cekovi"), 10);
    }

    // The check after a copy finds a register that reads differently: in a
    // sum or only in the content of a row.
    void checkFindsDifference_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        QTest::newRow("amount") << "update cekovi set iznos=iznos+0.01 where id=(select max(id) "
                                   "from cekovi)"
                                << "tabela cekovi u izvoru ima";
        QTest::newRow("text") << "update banke set naziv=naziv||'x' where id=1"
                              << "redovi tabele banke se razlikuju";
        QTest::newRow("day") << "update specifikacije set dospece=dospece+1 where id=(select "
                                "min(id) from specifikacije)"
                             << "tabela specifikacije u izvoru ima";
    }
    void checkFindsDifference() {
        QFETCH(QString, change);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString copyPath = dir.filePath("baza.db");
        Database demo(QStringLiteral(TALIRO_DEMO_DB)), copy(copyPath);
        copyRegister(demo, copy);
        checkSameRegister(readFingerprint(demo), readFingerprint(copy));
        copy.disconnect();
        TestDb::rowsIn(copyPath, change);
        try {
            checkSameRegister(readFingerprint(demo), readFingerprint(copy));
            QFAIL("a changed copy must not pass the check");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains(message), qPrintable(e.message()));
        }
    }

    // The kept due dates travel with the register; a register made before
    // their table was added is copied all the same (by the program and by
    // taliro-baza), and the copy has the table, empty.
    void addedTableAndOlderRegisters_data() { addEngineRows(); }
    void addedTableAndOlderRegisters() {
        FETCH_ENGINE(server);
        QTemporaryDir dir;
        const QString kept = "select id_ceka,d_dospeca from cekovi_izvorno_dospece order by id";
        TestDb newer;
        const int cheque = newer.addCheque(newer.addFirm("Alfa"), -1, newer.addBank("Banka"), 10,
                                           "2025-01-10", "2025-04-02");
        newer.exec(QStringLiteral("insert into cekovi_izvorno_dospece (id_ceka,d_dospeca) values "
                                  "(%1,2460736.5)")
                       .arg(cheque));
        TestDb older;
        older.addFirm("Beta");
        older.exec("drop table cekovi_izvorno_dospece");

        int n = 0;
        const auto target = [&](Database& to) {
            if (server)
                to.openServer(PgServer::instance()->emptyDatabase());
            else
                to.openFile(dir.filePath(QStringLiteral("kopija%1.db").arg(++n)));
        };
        Database fromNewer(newer.path()), toNewer;
        target(toNewer);
        QString summary;
        copyRegister(fromNewer, toNewer, &summary);
        QCOMPARE(summary, "Kopirano: 1 firma, 0 jedinica, 1 banka, 1 ček, 0 specifikacija, 1 "
                          "zapamćen datum dospeća.");
        Database back(dir.filePath("nazad.db"));
        copyRegister(toNewer, back);
        QCOMPARE(TestDb::rowsIn(back.path(), kept),
                 (QList<QVariantList>{{qlonglong(cheque), 2460736.5}}));
        QCOMPARE(nextId(back, "cekovi_izvorno_dospece"), 2);

        Database fromOlder(older.path()), toOlder;
        target(toOlder);
        copyRegister(fromOlder, toOlder, &summary);
        QCOMPARE(summary, "Kopirano: 1 firma, 0 jedinica, 0 banaka, 0 čekova, 0 specifikacija.");
        QCOMPARE(rowsOf(toOlder, "cekovi_izvorno_dospece").size(), 0);
        QCOMPARE(rowsOf(toOlder, "firme").size(), 1);

        const QString copied = dir.filePath("stara.db");
        const Run r = runTool({"kopiraj", older.path(), copied});
        QCOMPARE(r.code, 0);
        QCOMPARE(TestDb::rowsIn(copied, "select count(*) from cekovi_izvorno_dospece"),
                 (QList<QVariantList>{{qlonglong(0)}}));
    }

    void summaryWords_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("words");
        QTest::newRow("1") << 1 << "1 firma, 1 jedinica, 1 banka, 1 ček, 1 specifikacija";
        QTest::newRow("3") << 3 << "3 firme, 3 jedinice, 3 banke, 3 čeka, 3 specifikacije";
        QTest::newRow("0") << 0 << "0 firmi, 0 jedinica, 0 banaka, 0 čekova, 0 specifikacija";
        QTest::newRow("12") << 12
                            << "12 firmi, 12 jedinica, 12 banaka, 12 čekova, 12 specifikacija";
        QTest::newRow("21") << 21 << "21 firma, 21 jedinica, 21 banka, 21 ček, 21 specifikacija";
        QTest::newRow("114")
            << 114 << "114 firmi, 114 jedinica, 114 banaka, 114 čekova, 114 specifikacija";
        QTest::newRow("1002")
            << 1002 << "1002 firme, 1002 jedinice, 1002 banke, 1002 čeka, 1002 specifikacije";
    }
    void summaryWords() {
        QFETCH(int, n);
        QFETCH(QString, words);
        RegisterFingerprint copied;
        for (const QString& t : kTables) {
            TableFingerprint fp;
            fp.table = t;
            fp.rows = n;
            copied.push_back(fp);
        }
        QCOMPARE(copySummary(copied), "Kopirano: " + words + ".");
    }

    // The program itself: wrong arguments, a copy to a new file and to a
    // server with its summary line, and the refusals with their messages.
    void commandLine() {
        QTemporaryDir dir;
        Run r = runTool({"kopiraj", TALIRO_DEMO_DB});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith("Upotreba: taliro-baza kopiraj IZVOR CILJ"), qPrintable(r.err));

        const int cheques =
            TestDb::rowsIn(TALIRO_DEMO_DB, "select count(*) from cekovi")[0][0].toInt();
        const QRegularExpression summary(
            QStringLiteral("^Kopirano: 3 firme, \\d+ \\S+, \\d+ \\S+, %1 \\S+, \\d+ \\S+\\.\\n$")
                .arg(cheques));
        const QString target = dir.filePath("kopija.db");
        r = runTool({"kopiraj", TALIRO_DEMO_DB, target});
        QCOMPARE(r.code, 0);
        QVERIFY2(summary.match(r.out).hasMatch(), qPrintable(r.out));
        QCOMPARE(TestDb::rowsIn(target, "select count(*) from cekovi")[0][0].toInt(), cheques);

        r = runTool({"kopiraj", TALIRO_DEMO_DB, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("već postoji"), qPrintable(r.err));
        r = runTool({"kopiraj", dir.filePath("nema.db"), dir.filePath("druga.db")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("ne postoji"), qPrintable(r.err));
        QVERIFY(!QFile::exists(dir.filePath("druga.db")));

        FETCH_SERVER();
        ConnectionSettings s = PgServer::instance()->emptyDatabase();
        r = runTool({"kopiraj", target, uriOf(s)});
        QCOMPARE(r.code, 0);
        QVERIFY2(summary.match(r.out).hasMatch(), qPrintable(r.out));
        r = runTool({"kopiraj", target, uriOf(s)});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("već ima tabele"), qPrintable(r.err));
        s.port = 1; // nobody listens there
        r = runTool({"kopiraj", uriOf(s), dir.filePath("treca.db")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("nije dostupan"), qPrintable(r.err));
        QVERIFY(!QFile::exists(dir.filePath("treca.db")));
    }

    // No message shows the password of an address, however it is written
    // and whatever is wrong with it.
    void passwordNeverShown_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("port out of range") << "postgresql://user:SECRET@host:99999/db";
        QTest::newRow("port not a number") << "postgresql://user:SECRET@host:abc/db";
        QTest::newRow("unclosed bracket") << "postgresql://user:SECRET@[::1/db";
        QTest::newRow("blank in the host") << "postgresql://user:SECRET@ho st/db";
        QTest::newRow("at sign in the password") << "postgresql://user:SE@CRET@host:99999/db";
        QTest::newRow("percent-encoded") << "postgresql://user:SE%43RET@host:99999/db";
        QTest::newRow("parameter") << "postgresql://user@host/db?password=SECRET&port=99999";
        QTest::newRow("unknown parameter") << "postgresql://user:SECRET@host/db?nesto=1";
        QTest::newRow("no server there") << "postgresql://user:SECRET@/db?host=/nema&port=5999";
    }
    void passwordNeverShown() {
        QFETCH(QString, address);
        QTemporaryDir dir;
        for (const QStringList& args :
             {QStringList{"kopiraj", TALIRO_DEMO_DB, address},
              QStringList{"kopiraj", address, dir.filePath("kopija.db")}}) {
            const Run r = runTool(args);
            QCOMPARE(r.code, 1);
            QVERIFY2(!r.err.isEmpty(), "no message at all");
            for (const char* secret : {"SECRET", "SE@CRET", "SE%43RET"})
                QVERIFY2(!(r.out + r.err).contains(QLatin1String(secret)), qPrintable(r.err));
            QVERIFY(!QFile::exists(dir.filePath("kopija.db")));
        }
    }

    // A copy into a file stopped halfway (Ctrl+C, kill) leaves nothing: not
    // under the target's name, nor the part it was writing.
    void interruptedCopyLeavesNothing_data() {
        QTest::addColumn<int>("signal");
        QTest::newRow("Ctrl+C") << int(SIGINT);
        QTest::newRow("kill -TERM") << int(SIGTERM);
    }
    void interruptedCopyLeavesNothing() {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const QString source = bigRegister(dir, 200000);
        QVERIFY(!source.isEmpty());
        QProcess p;
        const QString target = dir.filePath(QStringLiteral("kopija.db"));
        p.start(QStringLiteral(TALIRO_BAZA), {"kopiraj", source, target});
        QVERIFY(p.waitForStarted());
        // The copy is being written under its temporary name.
        const auto inTheMaking = [&] {
            return QDir(dir.path())
                .entryList({QStringLiteral(".kopija.db.kopiranje-*")}, QDir::Files | QDir::Hidden);
        };
        QTRY_VERIFY_WITH_TIMEOUT(!inTheMaking().isEmpty(), 30000);
        QVERIFY(p.state() == QProcess::Running);
        ::kill(pid_t(p.processId()), signal);
        QVERIFY(p.waitForFinished(30000));
        QCOMPARE(p.exitCode(), 128 + signal);
        QVERIFY(!QFile::exists(target));
        QVERIFY2(inTheMaking().isEmpty(), qPrintable(inTheMaking().join(' ')));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("velika.db")});

        // The next run copies whole.
        const Run r = runTool({"kopiraj", source, target});
        QCOMPARE(r.code, 0);
        QCOMPARE(TestDb::rowsIn(target, "select count(*) from cekovi"),
                 TestDb::rowsIn(source, "select count(*) from cekovi"));
    }

    // A source that is no register: a Serbian message naming it, and
    // nothing written.
    void badSourceNamed_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("says");
        QTest::newRow("folder") << "folder" << "je folder, a ne datoteka registra";
        QTest::newRow("text file") << "text" << "nije baza podataka";
        QTest::newRow("truncated") << "truncated" << "oštećena ili nepotpuna";
    }
    void badSourceNamed() {
        QFETCH(QString, kind);
        QFETCH(QString, says);
        QTemporaryDir dir;
        QString source = dir.filePath(QStringLiteral("izvor.db"));
        if (kind == QStringLiteral("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("izvor.db")));
        } else if (kind == QStringLiteral("text")) {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("firma;banka;iznos\n").repeated(400));
        } else {
            const QString big = bigRegister(dir, 20000);
            QFile f(big);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray whole = f.readAll();
            QFile cut(source);
            QVERIFY(cut.open(QIODevice::WriteOnly));
            cut.write(whole.left(whole.size() / 2));
        }
        const QString target = dir.filePath(QStringLiteral("kopija.db"));
        const Run r = runTool({"kopiraj", source, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(source) && r.err.contains(says), qPrintable(r.err));
        QVERIFY(!QFile::exists(target));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral(".kopija*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // On a terminal the copier says how far it is, table by table; into a
    // file or a pipe it prints only the summary.
    void progressOnATerminalOnly() {
        QTemporaryDir dir;
        const QString source = bigRegister(dir, 12000);
        QVERIFY(!source.isEmpty());
        Run r = runTool({"kopiraj", source, dir.filePath("a.db")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        QVERIFY(r.out.startsWith("Kopirano: "));

        QProcess p;
        const QString command = QStringLiteral("'%1' kopiraj '%2' '%3'")
                                    .arg(QStringLiteral(TALIRO_BAZA), source, dir.filePath("b.db"));
        p.start(QStringLiteral("script"), {"-qec", command, "/dev/null"});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const QString shown = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(shown.contains("cekovi: 10000 redova") && shown.contains("Kopirano: "),
                 qPrintable(shown));
    }
};

TALIRO_TEST(TstCopy)
#include "tst_copy.moc"
