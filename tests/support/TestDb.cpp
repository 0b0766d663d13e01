/*
 * Creates a throwaway register and gives tests direct SQL access to it, on a SQLite file or a
 * PostgreSQL database. server_ is fixed at construction and selects the branch in open(), exec(),
 * rows() and insert(); the add helpers build SQL text and go through insert(). On a file, each
 * helper call opens and closes its own connection, so nothing stays open between calls. Failures
 * of the SQLite calls that are checked come out as std::runtime_error.
 */
#include "TestDb.h"

#include "JulianDate.h"
#include "PgServer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <sqlite3.h>
#include <stdexcept>

QString TestDb::schemaPath() {
    return QStringLiteral(TALIRO_SCHEMA_PATH);
}

// On a server only the connection settings are filled in and the temporary directory stays without
// baza.db. Otherwise the whole schema file is run as one script on a newly created file. If this
// throws, dir_ is already built, so its destructor still removes the directory.
TestDb::TestDb(bool server)
    : dir_(QDir::tempPath() + QStringLiteral("/taliro-XXXXXX")), server_(server) {
    if (server_) {
        PgServer* pg = PgServer::instance();
        if (!pg)
            throw std::runtime_error("the private PostgreSQL server did not start");
        settings_ = pg->newDatabase();
        return;
    }
    QFile schema(schemaPath());
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("schema.sql not found");
    sqlite3* db = nullptr;
    sqlite3_open_v2(path().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    nullptr);
    char* err = nullptr;
    if (sqlite3_exec(db, schema.readAll().constData(), nullptr, nullptr, &err) != SQLITE_OK) {
        // Copied into a std::string first, because sqlite3_free() releases the text that err
        // points to.
        const std::string msg = err ? err : "schema failed";
        sqlite3_free(err);
        sqlite3_close(db);
        throw std::runtime_error(msg);
    }
    sqlite3_close(db);
}

// QTemporaryDir deletes the directory with its contents here, so connections to baza.db should be
// closed by then.
TestDb::~TestDb() = default;

QString TestDb::path() const {
    return QDir(dir_.path()).filePath(QStringLiteral("baza.db"));
}

void TestDb::open(Database& db) const {
    if (server_)
        db.openServer(settings_);
    else
        db.openFile(path());
}

// Opens without SQLITE_OPEN_CREATE, so a missing baza.db is an error instead of a new empty
// database. The caller owns the handle and must close it.
sqlite3* TestDb::openFile() const {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK)
        throw std::runtime_error("cannot open test database");
    // Waits up to 5 seconds for a lock held by the program's connection before a statement fails
    // as busy.
    sqlite3_busy_timeout(db, 5000);
    return db;
}

void TestDb::exec(const QString& sql) {
    if (server_) {
        PgServer::query(settings_, sql);
        return;
    }
    sqlite3* db = openFile();
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &err);
    // The row id belongs to this connection, so it has to be read before the close. As the
    // connection is new, a script without an INSERT leaves lastId_ at 0.
    lastId_ = sqlite3_last_insert_rowid(db);
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        const std::string msg = err ? err : "exec failed";
        sqlite3_free(err);
        throw std::runtime_error(msg);
    }
}

QList<QVariantList> TestDb::rows(const QString& sql) const {
    return server_ ? PgServer::query(settings_, sql) : rowsIn(path(), sql);
}

// On a server the id comes from the appended RETURNING clause, so `sql` must be a single INSERT
// without a closing semicolon, into a table with an id column. On a file it is the rowid that
// exec() noted.
int TestDb::insert(const QString& sql) {
    if (server_)
        return PgServer::query(settings_, sql + QStringLiteral(" RETURNING id"))
            .value(0)
            .value(0)
            .toInt();
    exec(sql);
    return int(lastId_);
}

QList<QVariantList> TestDb::rowsIn(const QString& dbPath, const QString& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails, and it must be closed too;
        // closing null does nothing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open database");
    }
    sqlite3_busy_timeout(db, 5000);
    sqlite3_stmt* st = nullptr;
    QList<QVariantList> out;
    // Compiles only the first statement of `sql`; text after it is not run.
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        const std::string msg = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(msg);
    }
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVariantList row;
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            switch (sqlite3_column_type(st, i)) {
            case SQLITE_INTEGER:
                row << QVariant(qlonglong(sqlite3_column_int64(st, i)));
                break;
            case SQLITE_FLOAT:
                row << QVariant(sqlite3_column_double(st, i));
                break;
            case SQLITE_NULL:
                row << QVariant();
                break;
            // Texts and blobs both end up here and are read as UTF-8; the byte count keeps zeros
            // inside the value.
            default:
                row << QVariant(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                      sqlite3_column_bytes(st, i)));
            }
        }
        out << row;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
}

// An invalid QVariant can mean no row or, on a file, an SQL NULL. The whole query is run even
// though one value is used.
QVariant TestDb::scalar(const QString& sql) const {
    const auto r = rows(sql);
    return r.isEmpty() || r.first().isEmpty() ? QVariant() : r.first().first();
}

namespace {
// Makes an SQL text literal by doubling inner quotes: O'Neil becomes 'O''Neil'.
QString quoted(const QString& s) {
    QString q = s;
    q.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + q + QLatin1Char('\'');
}
// Takes yyyy-mm-dd and writes the day number with one decimal; the 'f' format keeps exponents out
// of the SQL.
QString julianOf(const QString& iso) {
    return QString::number(julian::fromDate(QDate::fromString(iso, Qt::ISODate)), 'f', 1);
}
} // namespace

int TestDb::addFirm(const QString& name, const QString& town) {
    return insert(QStringLiteral("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) "
                                 "VALUES (%1,'Adresa 1',%2,'','',-1)")
                      .arg(quoted(name), quoted(town)));
}

// The first arg() call fills %1 and %2 together, and each later one fills the lowest marker left:
// firm goes to %3, wings to %4. The calls must keep that order.
int TestDb::addUnit(int firm, const QString& name, const QString& code, const QString& wings) {
    return insert(
        QStringLiteral("INSERT INTO radnje (naziv,adresa,mesto,oznaka,id_firme,ozn_wings) "
                       "VALUES (%1,'Ulica 2','Beograd',%2,%3,%4)")
            .arg(quoted(name), quoted(code))
            .arg(firm)
            .arg(quoted(wings)));
}

int TestDb::addBank(const QString& name, const QString& account) {
    return insert(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn) VALUES (%1,'Beograd',%2)")
                      .arg(quoted(name), quoted(account)));
}

int TestDb::addCheque(int firm, int unit, int bank, double amount, const QString& received,
                      const QString& due, const QString& serial, const QString& account) {
    return insert(QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                                 "d_dospeca,ser_br,br_rn) VALUES (%1,%2,%3,%4,%5,%6,%7,%8)")
                      .arg(firm)
                      .arg(unit)
                      .arg(bank)
                      .arg(QString::number(amount, 'g', 17), julianOf(received), julianOf(due),
                           quoted(serial), quoted(account)));
}

// Walks all prepared statements of the connection. One counts as busy when it has been stepped but
// neither run to its end nor reset, as with a query left after its first row.
bool TestDb::statementRunning(Database& db) {
    if (!db.isConnected() || db.isServer())
        return false;
    sqlite3* h = db.handle();
    for (sqlite3_stmt* st = sqlite3_next_stmt(h, nullptr); st; st = sqlite3_next_stmt(h, st))
        if (sqlite3_stmt_busy(st))
            return true;
    return false;
}
