/*
 * Tests that a register copied between a file and a PostgreSQL database reads the same afterwards,
 * and that a copy is refused when the target already holds something. Most checks read both sides
 * through the program's own Query class and compare rows, or compare fingerprints that sum up a
 * register. Others run the command line tool as a separate process and judge its exit code, output
 * and messages. Each test works in a fresh temporary folder or a newly created database, and the
 * demo register serves only as a source. Tests that need the server fetch it before they use its
 * instance.
 */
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
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The kept due dates table is not in this list, so compareRegisters() does not cover it and
// addedTableAndOlderRegisters() reads it separately. The order is also that of the words in the
// expected summaries.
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

// Pairs rows by position, which works because rowsOf() sorts by id. The sizes are compared first:
// a failed QCOMPARE leaves the function, so the loop does not read past the end of the right list.
// It leaves only this function, though; the calling test is marked failed but runs on.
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
    // Inserts a real row to learn its id, then rolls it back so the table keeps its content.
    // PostgreSQL does not roll back a sequence, so there a second call can give a higher number;
    // ask once per table.
    Query q(db);
    q.add("insert into " + table + " default values returning id");
    q.open();
    const int id = q.asInt(0);
    db.rollback();
    return id;
}

// Gives an empty array when the file cannot be opened.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1)
               : QByteArray();
}

struct Run {
    // Stays -1 when the tool did not start, ran out of time or crashed, so such a run cannot match
    // the expected codes 0, 1 and 2.
    int code = -1;
    QString out, err;
};
Run runTool(const QStringList& args) {
    QProcess p;
    // The arguments go to the program as a list, without a shell, so paths with spaces need no
    // quoting.
    p.start(QStringLiteral(TALIRO_BAZA), args);
    Run r;
    if (!p.waitForFinished(120000))
        return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// The host goes into the query part because it is a folder path, whose slashes would end the host
// part of a URI.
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

        // The temporary folder is new, so this file does not exist yet and counts as an empty
        // target.
        Database back(dir.filePath("baza.db"));
        copyRegister(server, back);
        // Compares with the demo and not with the server, so the whole round trip is judged
        // against the source.
        compareRegisters(demo, back);

        // The row count stands in for the highest id, which holds while the bank ids of the demo
        // register run from 1 without a gap.
        const int banks = rowsOf(demo, "banke").size();
        QCOMPARE(nextId(server, "banke"), banks + 1);
        QCOMPARE(nextId(back, "banke"), banks + 1);
    }

    // In server mode the day's copy is still a plain baza-....db, made from
    // the server, that the program opens as any register.
    void backupOfServerIsAFile() {
        FETCH_SERVER();
        QTemporaryDir dir;
        Database demo(QStringLiteral(TALIRO_DEMO_DB));
        Database server(PgServer::instance()->emptyDatabase());
        copyRegister(demo, server);
        // Nothing here creates the backup folder, so make() has to see to it; the date given to
        // make() appears in the file name.
        const DatabaseBackup backup(server, dir.filePath("backup"));
        const DatabaseBackup::Result r = backup.make(QDate(2026, 12, 15), 3);
        QVERIFY2(r.ok(), qPrintable(r.message()));
        const QString file = dir.filePath("backup/baza-2026-12-15.db");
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
        // The source has a firm and the target a bank, so the counts at the end tell a row that
        // slipped in from one that was there before.
        source.addFirm("Alfa");
        Database from(source.path());
        TestDb target(server);
        target.addBank("Postojeća");
        // Taken before the target is opened, so the later comparison also covers changes made by
        // opening it. The server has no file to hash; there the two counts are the check.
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
        // Bank 3 is added and deleted, which leaves 2 as the highest id while 3 has already been
        // given. Cheque 5 holds an ISO date, a day count and NULLs; cheque 9 holds a date with a
        // time, a Julian number with a time and a text that is no date.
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
        // A NULL would not match this condition, so finding cheque 5 shows that its empty
        // realizovano became a real false.
        q.add("from cekovi where realizovano=false order by id");
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.asInt("id"), 5);
        QCOMPARE(q.asDouble("iznos"), 12.5);
        QCOMPARE(q.asDouble("d_prijema"), julian::fromDate(QDate(2024, 1, 15)));
        // The day count is added to 2415018.5, the Julian number of 1899-12-30: 2415018.5 + 43101
        // = 2458119.5, which is 2018-01-01. Cheque 9 stores 2458119.75, six in the morning of the
        // same day, and must arrive as the same number.
        QCOMPARE(q.asDouble("d_dospeca"), 2458119.5);
        QVERIFY(q.isNull("d_realizacije"));
        QVERIFY(q.isNull("id_spec"));
        q.next();
        // Without the column every cheque counts as not realised, so cheque 9 turns up here too.
        // With it, its stored 1 keeps it out of this result.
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
        // Next is 4 and not 3, so the copy must carry over the last id given, not just the highest
        // one present. For cheques both are 9, hence 10.
        QCOMPARE(nextId(to, "banke"), 4);
        QCOMPARE(nextId(to, "cekovi"), 10);
    }

    // The check after a copy finds a register that reads differently: in a
    // sum or only in the content of a row.
    void checkFindsDifference_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        // Changes to an amount or a day alter a total, so the message speaks of what the table has
        // in the source. The longer bank name alters no count or number, so only the comparison of
        // row contents can find it.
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
        // The untouched copy must pass first; otherwise the error expected below could come from
        // the copy itself and not from the change.
        checkSameRegister(readFingerprint(demo), readFingerprint(copy));
        // The program lets go of the file before the change is written to it from outside.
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
        // No unit is added, which is why the summary below counts 0 jedinica.
        const int cheque = newer.addCheque(newer.addFirm("Alfa"), -1, newer.addBank("Banka"), 10,
                                           "2025-01-10", "2025-04-02");
        // The kept day, 2460736.5, is 2025-03-02, while the cheque is due on 2025-04-02. Because
        // they differ, a copy that took the day from the cheque would be noticed.
        newer.exec(QStringLiteral("insert into cekovi_izvorno_dospece (id_ceka,d_dospeca) values "
                                  "(%1,2460736.5)")
                       .arg(cheque));
        TestDb older;
        older.addFirm("Beta");
        older.exec("drop table cekovi_izvorno_dospece");

        int n = 0;
        // Gives an empty target on each call: a new database, or the next of kopija1.db,
        // kopija2.db. A name used twice would be refused as an existing file.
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
        // Copying back into a file lets rowsIn(), which takes a path, check the result for both
        // engines. The kept row names its cheque by id, so the ids must survive both copies.
        Database back(dir.filePath("nazad.db"));
        copyRegister(toNewer, back);
        QCOMPARE(TestDb::rowsIn(back.path(), kept),
                 (QList<QVariantList>{{qlonglong(cheque), 2460736.5}}));
        QCOMPARE(nextId(back, "cekovi_izvorno_dospece"), 2);

        Database fromOlder(older.path()), toOlder;
        target(toOlder);
        copyRegister(fromOlder, toOlder, &summary);
        // With no kept dates the summary leaves that part out instead of counting 0.
        QCOMPARE(summary, "Kopirano: 1 firma, 0 jedinica, 0 banaka, 0 čekova, 0 specifikacija.");
        QCOMPARE(rowsOf(toOlder, "cekovi_izvorno_dospece").size(), 0);
        QCOMPARE(rowsOf(toOlder, "firme").size(), 1);

        const QString copied = dir.filePath("stara.db");
        const Run r = runTool({"kopiraj", older.path(), copied});
        QCOMPARE(r.code, 0);
        QCOMPARE(TestDb::rowsIn(copied, "select count(*) from cekovi_izvorno_dospece"),
                 (QList<QVariantList>{{qlonglong(0)}}));
    }

    // The rows cover the Serbian plural rules. The last digit decides: 1 takes the singular (21
    // firma), 2 to 4 the second form (1002 firme), the rest the third. Numbers ending in 11 to 14
    // are the exception and take the third form, so 12 and 114 read firmi.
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
        // Built by hand, with no register behind it; table name and row count are all this test
        // fills in.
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
        // The target is missing: wrong usage ends with code 2, while the refused copies below end
        // with 1.
        Run r = runTool({"kopiraj", TALIRO_DEMO_DB});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.startsWith("Upotreba: taliro-baza kopiraj IZVOR CILJ"), qPrintable(r.err));

        const int cheques =
            TestDb::rowsIn(TALIRO_DEMO_DB, "select count(*) from cekovi")[0][0].toInt();
        // Only the firms and the cheques have fixed counts; the other numbers and the word forms
        // are left open. The anchors and the line end make sure that the summary is the whole
        // output.
        const QRegularExpression summary(
            QStringLiteral("^Kopirano: 3 firme, \\d+ \\S+, \\d+ \\S+, %1 \\S+, \\d+ \\S+\\.\\n$")
                .arg(cheques));
        const QString target = dir.filePath("kopija.db");
        r = runTool({"kopiraj", TALIRO_DEMO_DB, target});
        QCOMPARE(r.code, 0);
        QVERIFY2(summary.match(r.out).hasMatch(), qPrintable(r.out));
        QCOMPARE(TestDb::rowsIn(target, "select count(*) from cekovi")[0][0].toInt(), cheques);

        // The same command again: the file made by the first run is now in the way.
        r = runTool({"kopiraj", TALIRO_DEMO_DB, target});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("već postoji"), qPrintable(r.err));
        r = runTool({"kopiraj", dir.filePath("nema.db"), dir.filePath("druga.db")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("ne postoji"), qPrintable(r.err));
        // A failed copy must not leave a new file behind, since the next attempt would then be
        // refused because of it.
        QVERIFY(!QFile::exists(dir.filePath("druga.db")));

        // Stands after the file checks because a skip leaves the function: where PostgreSQL is not
        // installed, everything above has still run.
        FETCH_SERVER();
        ConnectionSettings s = PgServer::instance()->emptyDatabase();
        // The source is the copy made above, so the same summary pattern fits.
        r = runTool({"kopiraj", target, uriOf(s)});
        QCOMPARE(r.code, 0);
        QVERIFY2(summary.match(r.out).hasMatch(), qPrintable(r.out));
        r = runTool({"kopiraj", target, uriOf(s)});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("već ima tabele"), qPrintable(r.err));
        s.port = 1; // nobody listens there
        // Here the server is the source, and its failure must not leave a target file either.
        r = runTool({"kopiraj", uriOf(s), dir.filePath("treca.db")});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("nije dostupan"), qPrintable(r.err));
        QVERIFY(!QFile::exists(dir.filePath("treca.db")));
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
TALIRO_TEST(TstCopy)
#include "tst_copy.moc"
