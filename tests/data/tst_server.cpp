#include "Database.h"
#include "DbError.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "PgStatementText.h"
#include "Query.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QTest>

namespace {

int count(Database& db, const QString& sql) {
    Query q(db);
    q.add(sql);
    q.open();
    return q.asInt(0);
}

void addBank(Database& db, const QString& name) {
    Query q(db);
    q.add("insert into banke (naziv,mesto,br_rn) values (:naziv,'','1')");
    q.bindText("naziv", name);
    q.exec();
}

// The first statement after the server went away fails, saying so.
void expectLost(Database& db) {
    try {
        count(db, "select count(*) from banke");
        QFAIL("a statement on a lost connection must fail");
    } catch (const DbError& e) {
        QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        QVERIFY2(e.message().startsWith("Veza sa serverom baze je prekinuta."),
                 qPrintable(e.message()));
    }
}

} // namespace

// What only the register on a PostgreSQL server does.
class TstServer : public QObject {
    Q_OBJECT
private slots:
    void statementText_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("parameters");
        QTest::newRow("numbered by first use, repeated name once")
            << "where d>=:dod and d<=:DDO or e=:Dod"
            << "where d>=$1 and d<=$2 or e=$1" << QStringList{"dod", "DDO"};
        QTest::newRow("quoted texts and names untouched")
            << "select ':a', 'it''s :b', \"x:c\", E'\\' :d', :e"
            << "select ':a', 'it''s :b', \"x:c\", E'\\' :d', $1" << QStringList{"e"};
        QTest::newRow("dollar quote, comments, cast")
            << "select $q$ :a $q$, x::int, :b -- :c\n/* :d /* :e */ */ + :f"
            << "select $q$ :a $q$, x::int, $1 -- :c\n/* :d /* :e */ */ + $2"
            << QStringList{"b", "f"};
        QTest::newRow("empty id lists")
            << "a in () or b not in ( ) or c in (1,2) or 'in ()'"
            << "a = any('{}') or b <> all('{}') or c in (1,2) or 'in ()'" << QStringList{};
        QTest::newRow("like: a backslash is no escape")
            << "a like :p or b not LIKE 'x\\%' or c like :q escape '!' or d like e"
            << "a like $1 escape '' or b not LIKE 'x\\%' escape '' or c like $2 escape '!' or d "
               "like e"
            << QStringList{"p", "q"};
    }
    void statementText() {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, parameters);
        const PgStatementText t = PgStatementText::from(sql);
        QCOMPARE(QString::fromUtf8(t.text), expected);
        QCOMPARE(t.parameters, parameters);
    }

    // A name used twice takes one value; a literal that looks like a
    // parameter stays a literal; ints, doubles and texts keep their types.
    void parametersOnTheServer() {
        FETCH_SERVER();
        TestDb t(true);
        Database db;
        t.open(db);
        Query q(db);
        q.add("select :a + :n as s, ':a' as lit, :A * 2 as again, :t || '!' as txt,");
        q.add("pg_typeof(:n)::text as type_n");
        q.bindDouble("a", 1.25);
        q.bindInt("n", 2);
        q.bindText("t", "x:y");
        q.open();
        QCOMPARE(q.asDouble("s"), 3.25);
        QCOMPARE(q.asText("lit"), QStringLiteral(":a"));
        QCOMPARE(q.asDouble("again"), 2.5);
        QCOMPARE(q.asText("txt"), QStringLiteral("x:y!"));
        QCOMPARE(q.asText("type_n"), QStringLiteral("integer"));
    }

    // A date goes in as the Julian number and comes back as the same day,
    // by asDate() and by value(), the stored number exact.
    void julianDatesRoundTrip() {
        FETCH_SERVER();
        TestDb t(true);
        Database db;
        t.open(db);
        const QList<QDate> days{QDate(1899, 12, 30), QDate(2018, 1, 1), QDate(2024, 2, 29),
                                QDate(2099, 12, 31)};
        Query q(db);
        for (const QDate& d : days) {
            q.clear();
            q.add("insert into cekovi (iznos,d_prijema) values (1,:d)");
            q.bindDate("d", d);
            q.exec();
        }
        db.commitRetain();
        QCOMPARE(t.scalar("select d_prijema from cekovi where id=2").toString(),
                 QStringLiteral("2458119.5"));
        q.clear();
        q.add("select d_prijema, d_realizacije from cekovi order by id");
        q.open();
        for (const QDate& d : days) {
            QVERIFY(!q.eof());
            QCOMPARE(q.asDate("d_prijema"), d);
            QCOMPARE(q.value(0), QVariant(d));
            QCOMPARE(q.asDate("d_realizacije"), julian::zeroDay());
            q.next();
        }
        QVERIFY(q.eof());
    }

    // The server restarts between two statements: the next one fails with
    // the Serbian message, the one after it connects again; what was
    // committed is there, what was not is gone and never committed later.
    void lostConnection_data() {
        QTest::addColumn<bool>("uncommittedWrite");
        QTest::newRow("reading") << false;
        QTest::newRow("uncommitted write") << true;
    }
    void lostConnection() {
        FETCH_SERVER();
        QFETCH(bool, uncommittedWrite);
        TestDb t(true);
        Database db;
        t.open(db);
        addBank(db, "Sačuvana");
        db.commitRetain();
        QCOMPARE(count(db, "select count(*) from banke"), 1);
        if (uncommittedWrite) {
            addBank(db, "Nesačuvana");
            QVERIFY(db.hasUncommittedWrites());
        }
        QVERIFY(PgServer::instance()->restart());
        expectLost(db);
        QVERIFY(!db.hasUncommittedWrites());
        QCOMPARE(count(db, "select count(*) from banke"), 1);
        db.commitRetain();
        QCOMPARE(t.scalar("select string_agg(naziv, ',') from banke").toString(),
                 QStringLiteral("Sačuvana"));
    }

    // The server restarts while the program is idle (its last operation
    // over, no transaction open): the next operation, reading or writing,
    // connects again and runs as if nothing had happened.
    void restartWhileIdle_data() {
        QTest::addColumn<bool>("writeFirst");
        QTest::newRow("a read comes first") << false;
        QTest::newRow("a write comes first") << true;
    }
    void restartWhileIdle() {
        FETCH_SERVER();
        QFETCH(bool, writeFirst);
        TestDb t(true);
        Database db;
        t.open(db);
        addBank(db, "Prva");
        db.commitRetain();
        QCOMPARE(count(db, "select count(*) from banke"), 1);
        db.releaseIdle(); // the end of an operation
        QVERIFY(PgServer::instance()->restart());
        try {
            if (writeFirst) {
                addBank(db, "Druga");
                db.commitRetain();
            }
            QCOMPARE(count(db, "select count(*) from banke"), writeFirst ? 2 : 1);
        } catch (const DbError& e) {
            QFAIL(qPrintable("the operation after the restart failed: " + e.message()));
        }
        QCOMPARE(t.scalar("select count(*) from banke").toInt(), writeFirst ? 2 : 1);
    }

    // A statement that fails after a write spoils the whole change: it can
    // no longer be committed. One that fails while only reading leaves the
    // next statement to go on, as on the file.
    void failedStatement() {
        FETCH_SERVER();
        TestDb t(true);
        Database db;
        t.open(db);
        QVERIFY_THROWS_EXCEPTION(DbError, count(db, "select count(*) from nema_tabele"));
        QCOMPARE(count(db, "select count(*) from banke"), 0);
        addBank(db, "Prva");
        QVERIFY_THROWS_EXCEPTION(DbError, count(db, "select count(*) from nema_tabele"));
        QVERIFY_THROWS_EXCEPTION(DbError, db.commitRetain());
        db.rollback();
        db.commitRetain();
        QCOMPARE(t.scalar("select count(*) from banke").toInt(), 0);
    }

    // Where a read decides a write, a second office PC waits for the first
    // one's lock of the same key (other keys go on) and, after a few
    // seconds, is told to try again; once the first commits it may.
    void lockForUpdate() {
        FETCH_SERVER();
        TestDb t(true);
        Database first, second;
        t.open(first);
        t.open(second);
        first.lockForUpdate(1, 7);
        second.lockForUpdate(1, 8);
        try {
            second.lockForUpdate(1, 7);
            QFAIL("the same key must be locked");
        } catch (const DbError& e) {
            QVERIFY(e.isConflict());
            QCOMPARE(e.message(), QStringLiteral("Drugi korisnik upravo menja iste podatke. "
                                                 "Izmena nije sačuvana; pokušajte ponovo."));
        }
        second.rollback();
        first.commitRetain();
        second.lockForUpdate(1, 7);
        second.rollback();
    }

    void unreachableServer() {
        FETCH_SERVER();
        ConnectionSettings s{PgServer::instance()->socketFolder(), 5499, "registar", "taliro", {}};
        Database db(s);
        try {
            count(db, "select 1");
            QFAIL("no server listens there");
        } catch (const DbError& e) {
            // The program's own words lead; libpq's (English, with the
            // system's text in its own language) only follow as the detail.
            QVERIFY2(e.message().startsWith(
                         QStringLiteral("Server baze %1:5499/registar nije dostupan").arg(s.host)),
                     qPrintable(e.message()));
            QVERIFY2(!e.message().contains("connection to server") &&
                         !e.message().contains("Is the server running"),
                     qPrintable(e.message()));
            QVERIFY2(e.detail().contains("connection to server"), qPrintable(e.detail()));
            QVERIFY(e.isUnreachable());
            QCOMPARE(e.userText(), e.message() + "\n\nDetalji: " + e.detail());
        }
        QVERIFY(!db.isConnected());
    }
};

TALIRO_TEST(TstServer)
#include "tst_server.moc"
