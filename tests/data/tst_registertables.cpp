// The tables and indexes a register gains at the start, and what a program
// built before them sees of a register that has them. tests/data/older holds
// the schema as it was before the returned cheques' table was added.

#include "Database.h"
#include "PgServer.h"
#include "Query.h"
#include "RegisterTables.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <sqlite3.h>

namespace {

QString olderSchema(bool server) {
    QFile f(QStringLiteral(TALIRO_TESTS_DIR "/data/older/") +
            (server ? "schema-pg.sql" : "schema.sql"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A register made by the schema of the program before: a file in `dir`, or a
// database of the private server.
struct OlderRegister {
    explicit OlderRegister(bool server) : server(server) {
        const QString schema = olderSchema(server);
        if (schema.isEmpty())
            throw std::runtime_error("tests/data/older is missing");
        if (server) {
            settings = PgServer::instance()->emptyDatabase();
            PgServer::query(settings, schema);
            return;
        }
        path = QDir(dir.path()).filePath("baza.db");
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        const int rc = sqlite3_exec(db, schema.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (rc != SQLITE_OK)
            throw std::runtime_error("the older schema does not run");
    }
    void open(Database& db) const {
        if (server)
            db.openServer(settings);
        else
            db.openFile(path);
    }
    void exec(const QString& sql) const {
        if (server) {
            PgServer::query(settings, sql);
            return;
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    bool server;
    QTemporaryDir dir;
    QString path;
    ConnectionSettings settings;
};

// The definitions of a register's tables and indexes as the engine keeps
// them, one line each: on the file the text the engine stores, on a server
// the columns with their types and defaults and the indexes' definitions.
QStringList definitions(Database& db, const QStringList& tables = {}) {
    Query q(db);
    if (db.isServer()) {
        q.add("select table_name || '.' || column_name || ' ' || data_type || ' ' || "
              "coalesce(domain_name,'') || ' ' || coalesce(column_default,'') || ' ' || "
              "coalesce(collation_name,'') from information_schema.columns "
              "where table_schema = current_schema()");
        q.add("union all select indexdef from pg_catalog.pg_indexes where schemaname = "
              "current_schema()");
    } else {
        q.add("select tbl_name || ': ' || coalesce(sql, name) from sqlite_master "
              "where name not like 'sqlite_%'");
    }
    q.open();
    QStringList out;
    for (; !q.eof(); q.next()) {
        const QString line = q.asText(0);
        bool wanted = tables.isEmpty();
        for (const QString& t : tables)
            wanted = wanted || line.startsWith(t + ".") || line.startsWith(t + ": ") ||
                     line.contains(" ON public." + t + " ");
        if (wanted)
            out << line;
    }
    q.close();
    db.releaseIdle();
    out.sort();
    return out;
}

QStringList tablesOf(Database& db) {
    Query q(db);
    if (db.isServer())
        q.add("select tablename from pg_catalog.pg_tables where schemaname = current_schema()");
    else
        q.add("select name from sqlite_master where type = 'table' and name not like 'sqlite_%'");
    q.open();
    QStringList out;
    for (; !q.eof(); q.next())
        out << q.asText(0);
    q.close();
    db.releaseIdle();
    out.sort();
    return out;
}

} // namespace

class TstRegisterTables : public QObject {
    Q_OBJECT
private slots:
    // A register of the program before, which also lacks two indexes (as
    // firms' older files do), gains the returned cheques' table after the
    // day's copy, and the indexes beside it; then it is what a new register
    // is. The next start finds nothing to add and copies nothing.
    void olderRegisterGainsTablesAndIndexes_data() { addEngineRows(); }
    void olderRegisterGainsTablesAndIndexes() {
        FETCH_ENGINE(server);
        OlderRegister older(server);
        older.exec("drop index cekovi_ser_br; drop index specifikacije_datum");
        Database db;
        older.open(db);
        int copies = 0;
        bool tableBeforeCopy = true;
        const auto copy = [&] {
            ++copies;
            tableBeforeCopy = registertables::hasTable(db, "cekovi_vraceni");
            db.releaseIdle();
            return QString();
        };
        const registertables::Completion c = registertables::addMissingTables(db, copy);
        QCOMPARE(c.created, QStringList{"cekovi_vraceni"});
        QVERIFY(c.missing.empty());
        QCOMPARE(c.indexesCreated, (QStringList{"specifikacije_datum", "cekovi_ser_br"}));
        QVERIFY(c.indexesMissing.empty());
        QCOMPARE(copies, 1);
        QVERIFY(!tableBeforeCopy);
        QVERIFY(!db.hasUncommittedWrites());

        Database fresh;
        TestDb current(server);
        current.open(fresh);
        const QStringList made = definitions(fresh);
        QVERIFY(made.contains(server ? "CREATE INDEX cekovi_ser_br ON public.cekovi USING btree "
                                       "(replace(upper(ser_br), ' '::text, ''::text))"
                                     : "cekovi: CREATE INDEX cekovi_ser_br ON cekovi "
                                       "(replace(upper(ser_br),' ',''))"));
        QCOMPARE(definitions(db), made);

        const registertables::Completion again = registertables::addMissingTables(db, copy);
        QVERIFY(again.created.isEmpty() && again.indexesCreated.isEmpty());
        QCOMPARE(copies, 1);
        db.disconnect();
        fresh.disconnect();
    }

    // An index alone changes no row: it is made without a copy first.
    void indexAloneNeedsNoCopy_data() { addEngineRows(); }
    void indexAloneNeedsNoCopy() {
        FETCH_ENGINE(server);
        TestDb made(server);
        made.exec("drop index cekovi_ser_br");
        Database db;
        made.open(db);
        int copies = 0;
        const registertables::Completion c = registertables::addMissingTables(db, [&] {
            ++copies;
            return QString();
        });
        QCOMPARE(c.indexesCreated, QStringList{"cekovi_ser_br"});
        QVERIFY(c.created.isEmpty());
        QCOMPARE(copies, 0);
        QVERIFY(registertables::hasIndex(db, "cekovi_ser_br"));
        db.disconnect();
    }

    // A server user who may create tables but owns none of the first five
    // cannot index them: the table is added all the same, and the index
    // stays missing with the reason.
    void indexesApartFromTables() {
        FETCH_SERVER();
        OlderRegister older(true);
        older.exec("drop index cekovi_ser_br;"
                   "do $$ begin if not exists (select from pg_roles where rolname = "
                   "'taliro_poslovodja') then create role taliro_poslovodja login; end if; end $$;"
                   "grant select,insert,update,delete on all tables in schema public to "
                   "taliro_poslovodja; grant usage on all sequences in schema public to "
                   "taliro_poslovodja; grant create on schema public to taliro_poslovodja");
        ConnectionSettings manager = older.settings;
        manager.user = "taliro_poslovodja";
        Database db(manager);
        const registertables::Completion c = registertables::addMissingTables(db);
        QCOMPARE(c.created, QStringList{"cekovi_vraceni"});
        QVERIFY(c.indexesCreated.isEmpty());
        const QString why = c.indexesMissing.at("cekovi_ser_br");
        QVERIFY2(why.startsWith("Indeks cekovi_ser_br ne može da se doda u registar ("),
                 qPrintable(why));
        QVERIFY(!db.hasUncommittedWrites());
        db.disconnect();
    }

    // A program built before the returned cheques finds, in a register that
    // has them, every table and index it knows exactly as its own schema
    // makes them (so each of its statements reads and writes as before), and
    // nothing it would add at its start; the one table more is a table of
    // its own, which none of its tables refers to.
    void olderProgramOpensTheRegister_data() { addEngineRows(); }
    void olderProgramOpensTheRegister() {
        FETCH_ENGINE(server);
        OlderRegister older(server);
        TestDb current(server);
        current.exec(
            "insert into cekovi_vraceni (id_ceka,kljuc_rn,stanje) values (1,'x','otvoren')");
        Database olderDb, currentDb;
        older.open(olderDb);
        current.open(currentDb);
        const QStringList olderTables = tablesOf(olderDb);
        QStringList expected = olderTables;
        expected << "cekovi_vraceni";
        expected.sort();
        QCOMPARE(tablesOf(currentDb), expected);
        const QStringList known = definitions(olderDb, olderTables);
        QVERIFY2(known.size() >= 15, qPrintable(known.join(", "))); // six tables, nine indexes
        QCOMPARE(definitions(currentDb, olderTables), known);
        // What the older program adds at its start: the tables added before
        // the returned cheques, all there.
        for (const QString& t : registertables::added())
            if (t != "cekovi_vraceni")
                QVERIFY(registertables::hasTable(currentDb, t));
        if (!server) {
            // The file's format: what the older program's engine reads.
            const auto header = [](const QString& path) {
                QFile f(path);
                return f.open(QIODevice::ReadOnly) ? f.read(100) : QByteArray();
            };
            olderDb.disconnect();
            currentDb.disconnect();
            const QByteArray a = header(older.path), b = header(current.path());
            QCOMPARE(b.mid(18, 2), a.mid(18, 2)); // file format read and write versions
            QCOMPARE(b.mid(44, 4), a.mid(44, 4)); // schema format number
        }
        olderDb.disconnect();
        currentDb.disconnect();
    }
};

TALIRO_TEST(TstRegisterTables)
#include "tst_registertables.moc"
