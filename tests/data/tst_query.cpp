/*
 * Runs statements through Query on a Database and compares the results with rows that TestDb
 * prepared. Text is gathered with add(), values are bound by name, then open() runs a reading
 * statement and exec() a writing one; rows are read until eof(), and clear() makes room for the
 * next statement. TestDb works beside the tested connection and does not see its uncommitted
 * writes, so the tests use it as the outside observer. Tests with a _data slot run per engine row,
 * the others on the file alone. Refusals arrive as DbError.
 */
#include "Database.h"
#include "DbError.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "Query.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QFile>
#include <QTest>

// Each test declares its TestDb first, then the Database, then the Query. Destruction runs in
// reverse, so the query goes before the connection it uses, and the connection before the database
// under it.
class TstQuery : public QObject {
    Q_OBJECT
private slots:
    void notOpenedUntilFirstStatement() {
        TestDb t;
        QFile::remove(t.path());
        Database db(t.path());
        QVERIFY(!db.isConnected());
        Query q(db);
        // This statement needs no table, so a missing table cannot be what makes open() fail.
        q.add("select 1 as x");
        // The file is gone: the first statement fails and nothing is created.
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
        QVERIFY(!QFile::exists(t.path()));
    }

    // Qt Test calls the slot with the _data suffix first and then runs the test once for each row
    // it added. FETCH_ENGINE takes the row's engine into `server`, which decides what TestDb sets
    // up.
    void readsColumnsByNameWithoutCase_data() { addEngineRows(); }
    void readsColumnsByNameWithoutCase() {
        FETCH_ENGINE(server);
        TestDb t(server);
        const int f = t.addFirm("Alfa");
        const int b = t.addBank("Banka");
        t.addCheque(f, -1, b, 1234.5, "2018-01-01", "2018-02-01", "S1");
        Database db;
        t.open(db);
        Query q(db);
        // Closing and clearing a query that has neither text nor rows must do no harm.
        q.close();
        q.clear();
        // Two lines: the first ends with an alias, the second starts the from clause.
        q.add("select *,(select naziv from firme where id=C.id_firme) as Firma");
        q.add("from cekovi C");
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.asDouble("Iznos"), 1234.5);
        QCOMPARE(q.asText("FIRMA"), QStringLiteral("Alfa"));
        QCOMPARE(q.asDate("d_prijema"), QDate(2018, 1, 1));
        // realizovano was not written: the column's default is false.
        QCOMPARE(q.asBool("realizovano"), false);
        // NULL reads as 0, an empty text and day 0.
        QCOMPARE(q.asInt("id_spec"), 0);
        QCOMPARE(q.asText("d_realizacije"), QString());
        QCOMPARE(q.asDate("d_realizacije"), QDate(1899, 12, 30));
        // An unknown column must not pass for a NULL one, which would read as empty text and hide
        // a misspelt name.
        QVERIFY_THROWS_EXCEPTION(DbError, q.asText("no_such_column"));
        q.next();
        QVERIFY(q.eof());
    }

    void bindsByNameAndType_data() { addEngineRows(); }
    // Of the two cheques only the first meets the conditions, so the count is 1 and the sum 10.
    // The date range and the pattern each shut out the second one.
    void bindsByNameAndType() {
        FETCH_ENGINE(server);
        TestDb t(server);
        const int f = t.addFirm("Alfa");
        t.addCheque(f, -1, 1, 10, "2018-01-01", "2018-01-10", "X'1%");
        t.addCheque(f, -1, 1, 20, "2018-01-02", "2018-01-20", "Y2");
        Database db;
        t.open(db);
        Query q(db);
        q.add("select count(*) as n, sum(iznos) as s from cekovi where realizovano=false");
        q.add("and d_prijema>=:dod and d_prijema<=:ddo and ser_br like :ser_br");
        q.bindDate("dod", QDate(2018, 1, 1));
        q.bindDate("DDO", QDate(2018, 1, 1)); // inclusive, names without regard to case
        // The quote belongs to the value: pasted into the statement's text it would end the
        // literal, but bound it needs no escaping. As a LIKE pattern this asks for '1 anywhere in
        // the text, which X'1% has and Y2 has not.
        q.bindText("ser_br", "%'1%%");
        q.open();
        QCOMPARE(q.asInt("n"), 1);
        QCOMPARE(q.asDouble("s"), 10.0);

        // A parameter left without a value, or one the statement lacks, is refused.
        q.clear();
        q.add("select * from cekovi where id=:id");
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
        q.clear();
        q.add("select * from cekovi");
        // Binding itself does not complain about a name the statement lacks; the refusal comes at
        // open().
        q.bindInt("id", 1);
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());
    }

    // What the report datasets read: every column in its type and by
    // position.
    void valuesInTheirTypes_data() { addEngineRows(); }
    // Two cheques are read in order of id: the first has a firm and its dates as numbers, the
    // second has no firm and, on the file, its date as text. Both must give the same QVariant
    // types, whatever form is stored.
    void valuesInTheirTypes() {
        FETCH_ENGINE(server);
        TestDb t(server);
        const int f = t.addFirm("Alfa");
        const int c = t.addCheque(f, -1, 1, 1234.5, "2018-01-01", "2018-02-01", "S1");
        t.exec(QStringLiteral("update cekovi set realizovano=true where id=%1").arg(c));
        // The file may hold a date as ISO text; a server holds the number.
        t.exec(QStringLiteral("insert into cekovi (iznos,d_prijema) values (7,%1)")
                   .arg(server ? QString::number(julian::fromDate(QDate(2024, 1, 15)), 'f', 1)
                               : QStringLiteral("'2024-01-15'")));
        Database db;
        t.open(db);
        Query q(db);
        q.add("select id, iznos, d_prijema, realizovano, ser_br, d_realizacije,");
        q.add("5000000000 as big, (select naziv from firme where id=C.id_firme) as Firma");
        q.add("from cekovi C order by id");
        q.open();
        QCOMPARE(q.columnCount(), 8);
        // A server folds the unquoted alias to lower case.
        QCOMPARE(q.columnName(7), server ? QStringLiteral("firma") : QStringLiteral("Firma"));
        QCOMPARE(q.value(0).typeId(), int(QMetaType::Int));
        QCOMPARE(q.value(0).toInt(), c);
        QCOMPARE(q.value(1).typeId(), int(QMetaType::Double));
        QCOMPARE(q.value(1).toDouble(), 1234.5);
        QCOMPARE(q.value(2), QVariant(QDate(2018, 1, 1)));
        QCOMPARE(q.value(3), QVariant(true));
        QCOMPARE(q.value(4), QVariant(QStringLiteral("S1")));
        QVERIFY(q.value(5).isNull()); // an empty date is no date
        // 5000000000 is beyond the 32-bit limit of 2147483647, so it must arrive as LongLong,
        // while the small id above arrives as Int.
        QCOMPARE(q.value(6).typeId(), int(QMetaType::LongLong));
        QCOMPARE(q.value(6).toLongLong(), 5000000000LL);
        QCOMPARE(q.value(7), QVariant(QStringLiteral("Alfa")));
        q.next();
        // The same column held a number in the first row; the ISO text the file has here must
        // still become a QDate.
        QCOMPARE(q.value(2), QVariant(QDate(2024, 1, 15)));
        QVERIFY(q.value(7).isNull());
        // The columns belong to the open result, so none are left after close().
        q.close();
        QCOMPARE(q.columnCount(), 0);
    }

    // A statement's columns and parameters before it runs; binding a name
    // again replaces its value.
    void shapeAndRebinding_data() { addEngineRows(); }
    void shapeAndRebinding() {
        FETCH_ENGINE(server);
        TestDb t(server);
        const int f = t.addFirm("Alfa");
        const int c = t.addCheque(f, -1, 1, 10, "2018-01-01", "2018-01-10", "S1");
        Database db;
        t.open(db);
        Query q(db);
        q.add("select id, iznos as Iznos from cekovi");
        q.add("where id=:id and d_prijema>=:dod");
        // shape() learns the columns and parameters without values being bound and without leaving
        // the query open.
        const Query::Shape shape = q.shape();
        QCOMPARE(shape.columns, (QStringList{"id", server ? "iznos" : "Iznos"}));
        QCOMPARE(shape.parameters, (QStringList{"id", "dod"}));
        QVERIFY(!q.isOpen());
        QVERIFY(!q.isBound("ID"));
        // No cheque has this id. If the second binding, spelt in capitals, did not replace the
        // first, the query would find no row and the eof() check below would fail.
        q.bindInt("id", c + 100);
        q.bindInt("ID", c);
        q.bindDate("dod", QDate(2018, 1, 1));
        QVERIFY(q.isBound("id"));
        q.open();
        QVERIFY(!q.eof());
        QCOMPARE(q.asInt("id"), c);
        q.clear();
        QVERIFY(!q.isBound("id"));
        q.add("select * from nema_tabele");
        // shape() has the engine look at the statement, so an unknown table is already refused
        // here, before any open().
        QVERIFY_THROWS_EXCEPTION(DbError, q.shape());
    }

    // Each engine runs its own text: the lines for a server alone are not in
    // the file's, and a line written two ways is each engine's own; clear()
    // starts both afresh.
    void linesOfOneEngine_data() { addEngineRows(); }
    void linesOfOneEngine() {
        FETCH_ENGINE(server);
        TestDb t(server);
        for (const char* name : {"A", "B", "C"})
            t.addBank(name);
        Database db;
        t.open(db);
        Query q(db);
        q.add("select naziv,");
        // With two arguments the first is the file's line and the second the server's; a line
        // given once, as above, goes to both.
        q.add("'file' as engine", "'server' as engine");
        q.add("from banke where naziv<>'B'");
        q.addOnServer("order by id desc");
        // Both texts can be asked for whichever engine is connected, so these two checks are the
        // same in each row.
        QCOMPARE(q.text(),
                 QStringLiteral("select naziv,\n'file' as engine\nfrom banke where naziv<>'B'"));
        QCOMPARE(q.serverText(),
                 QStringLiteral("select naziv,\n'server' as engine\nfrom banke where "
                                "naziv<>'B'\norder by id desc"));
        q.open();
        QStringList rows;
        for (; !q.eof(); q.next())
            rows << q.asText("naziv") + " " + q.asText("engine");
        q.close();
        // B is filtered out on both engines. The server alone has the descending order, so it
        // gives C before A, and the second word shows which text really ran.
        const QStringList expected =
            server ? QStringList{"C server", "A server"} : QStringList{"A file", "C file"};
        QCOMPARE(rows, expected);
        q.clear();
        q.add("select count(*) from banke");
        // Equal texts show that clear() also dropped the server's own order line, not only the
        // shared ones.
        QCOMPARE(q.serverText(), q.text());
        q.open();
        QCOMPARE(q.asInt(0), 3);
    }

    void emptyIdListMatchesNothing_data() { addEngineRows(); }
    // PostgreSQL's grammar has no empty list, though SQLite accepts one. On both engines "in ()"
    // must match no row, so the delete leaves the firm, and "not in ( )" must match every row, so
    // the count is still 1. The second spelling has a space between the brackets, which must make
    // no difference.
    void emptyIdListMatchesNothing() {
        FETCH_ENGINE(server);
        TestDb t(server);
        t.addFirm("Alfa");
        Database db;
        t.open(db);
        Query q(db);
        q.add("delete from firme where id in (" + QString() + ")");
        q.exec();
        q.clear();
        q.add("select count(*) as n from firme");
        q.open();
        QCOMPARE(q.asInt("n"), 1);
        q.clear();
        q.add("select count(*) as n from firme where id not in ( )");
        q.open();
        QCOMPARE(q.asInt("n"), 1);
    }

    void newIdIsTheHighest_data() { addEngineRows(); }
    // The banks get ids 1 and 2, and 1 is deleted. The next insert must get 3 and not fill the
    // gap, since max(id) finds the new row only if new ids are the highest.
    void newIdIsTheHighest() {
        FETCH_ENGINE(server);
        TestDb t(server);
        t.addBank("A");
        t.addBank("B");
        t.exec("delete from banke where id=1");
        Database db;
        t.open(db);
        Query q(db);
        q.add("INSERT INTO banke (naziv,mesto,br_rn) VALUES (:naziv,:mesto,:br_rn)");
        q.bindText("naziv", "C");
        q.bindText("mesto", "");
        q.bindText("br_rn", "x");
        q.exec();
        // Without the commit the scalar() check at the end, made from outside this connection,
        // would not see bank C.
        db.commitRetain();
        q.clear();
        q.add("select max(id) as br from banke");
        q.open();
        QCOMPARE(q.asInt("br"), 3);
        QCOMPARE(t.scalar("select naziv from banke where id=3").toString(), QStringLiteral("C"));
    }

    void lookupOfDeletedRowIsEmpty_data() { addEngineRows(); }
    // The cheque keeps the id of a firm that is deleted and names a 77 in id_radnje that was never
    // added. Each subquery then yields NULL, which reads as empty text, and the cheque's row is
    // still returned.
    void lookupOfDeletedRowIsEmpty() {
        FETCH_ENGINE(server);
        TestDb t(server);
        const int f = t.addFirm("Alfa");
        t.addCheque(f, 77, 1, 10, "2018-01-01", "2018-01-10");
        t.exec(QStringLiteral("delete from firme where id=%1").arg(f));
        Database db;
        t.open(db);
        Query q(db);
        q.add("select (select naziv from firme where id=C.id_firme) as firma,");
        q.add("(select oznaka from radnje where id=C.id_radnje) as oznaka from cekovi C");
        q.open();
        QCOMPARE(q.asText("firma"), QString());
        QCOMPARE(q.asText("oznaka"), QString());
    }

    // One row mixes an ISO text and a day count, 43101 for 1 January 2018. It runs on the file
    // alone, as a server's date columns hold numbers.
    void oddStoredDateForms() {
        TestDb t;
        t.exec("insert into cekovi (iznos,d_prijema,d_dospeca) values (1,'2024-01-15',43101)");
        Database db(t.path());
        Query q(db);
        q.add("select d_prijema, d_dospeca from cekovi");
        q.open();
        QCOMPARE(q.asDate("d_prijema"), QDate(2024, 1, 15));
        QCOMPARE(q.asDate("d_dospeca"), QDate(2018, 1, 1));
    }

    // Nothing reaches the file before a commit; a rollback drops it for good.
    void commitAndRollback_data() { addEngineRows(); }
    void commitAndRollback() {
        FETCH_ENGINE(server);
        TestDb t(server);
        Database db;
        t.open(db);
        Query q(db);
        q.add("insert into banke (naziv) values ('prva')");
        q.exec();
        QCOMPARE(t.scalar("select count(*) from banke").toInt(), 0);
        db.commitRetain();
        QCOMPARE(t.scalar("select count(*) from banke").toInt(), 1);
        q.exec(); // the same text again, uncommitted
        db.rollback();
        // The commit after the rollback must have nothing left to write; a count of 2 would mean
        // the second insert had survived.
        db.commitRetain();
        QCOMPARE(t.scalar("select count(*) from banke").toInt(), 1);
    }

    // A statement kept compiled between runs reads with the values bound
    // for each run, sees what others committed meanwhile (also a changed
    // table), holds no lock while closed, and does not outlive its
    // connection.
    void keptStatementRunsAgain_data() { addEngineRows(); }
    void keptStatementRunsAgain() {
        FETCH_ENGINE(server);
        TestDb t(server);
        const int alfa = t.addFirm("Alfa");
        const int beta = t.addFirm("Beta");
        Database db;
        t.open(db);
        Query q(db);
        q.setKeepPrepared(true);
        // Each call clears the query and adds the same text, so the kept statement can serve again
        // with a new value. It closes before returning, so that no open result holds up the writes
        // made from outside further on.
        auto nameOf = [&q](int id) {
            q.clear();
            q.add("select naziv from firme where id=:id");
            q.bindInt("id", id);
            q.open();
            const QString name = q.eof() ? QStringLiteral("-") : q.asText("naziv");
            q.close();
            return name;
        };
        QCOMPARE(nameOf(alfa), QStringLiteral("Alfa"));
        QCOMPARE(nameOf(beta), QStringLiteral("Beta"));
        // An id without a firm must end at once, not show Beta left over from the run before.
        QCOMPARE(nameOf(999), QStringLiteral("-"));

        // Closed, it blocks no other writer once the reading transaction ends.
        db.releaseIdle();
        t.exec("update firme set naziv='Alfa 2' where id=" + QString::number(alfa));
        // The changed table makes the kept statement's compiled form stale; the next run must cope
        // with that and still find naziv.
        t.exec("alter table firme add column napomena text");
        QCOMPARE(nameOf(alfa), QStringLiteral("Alfa 2"));

        // A parameter left without a value is refused, not taken from the
        // last run.
        q.clear();
        q.add("select naziv from firme where id=:id");
        QVERIFY_THROWS_EXCEPTION(DbError, q.open());

        db.releaseIdle();
        db.disconnect();
        t.exec("update firme set naziv='Alfa 3' where id=" + QString::number(alfa));
        // No explicit reconnect is needed: open() connects again. The statement kept from the
        // closed connection cannot be used on the new one and has to be compiled afresh.
        QCOMPARE(nameOf(alfa), QStringLiteral("Alfa 3"));

        // Another text compiles anew.
        q.clear();
        q.add("select count(*) as n from firme");
        q.open();
        QCOMPARE(q.asInt("n"), 2);
    }

    void foreignFileReportsTheEngine() {
        TestDb t;
        QFile f(t.path());
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // SQLite expects its own signature in the first bytes of a file and looks for it when it
        // first reads, so the error comes with the first statement.
        f.write(QByteArray(4096, 'x'));
        f.close();
        Database db(t.path());
        Query q(db);
        q.add("select * from firme");
        // The macro used elsewhere checks only the exception's type; here the engine's own wording
        // must reach the message.
        try {
            q.open();
            QFAIL("a foreign file must not open as a database");
        } catch (const DbError& e) {
            QVERIFY2(e.message().contains("not a database"), qPrintable(e.message()));
        }
    }
};

TALIRO_TEST(TstQuery)
#include "tst_query.moc"
