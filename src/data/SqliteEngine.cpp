/*
 * Puts SQLite behind the engine's connection and statement interfaces: openSqlite() gives a
 * connection, whose prepare() hands out statements to bind, step and read column by column. A
 * statement owns its compiled handle but borrows the connection's. After a commit the connection
 * opens the next transaction at once, and beginWrite() exchanges one that has only read for one
 * holding the write lock. Engine errors leave as DbError, with extended result codes once the
 * connection is set up.
 */
#include "SqliteEngine.h"

#include "DbError.h"

#include <QDir>

#include <sqlite3.h>

namespace engine {
namespace {

// A refusal of the engine as the user reads it. A register that can only be
// read (the file, or the folder where the engine must make its journal,
// protected from writing) is told in the program's words, naming the file;
// the engine's English text stays a detail. `writing`: the statement
// changes the file, so a journal it cannot make means the same.
DbError engineError(sqlite3* db, int rc, bool writing, const QString& text = {}) {
    const QString engineText = text.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(db)) : text;
    const int primary = rc & 0xff;
    if (primary == SQLITE_READONLY || (writing && primary == SQLITE_CANTOPEN)) {
        const char* file = sqlite3_db_filename(db, "main");
        return DbError(QStringLiteral("Izmena nije sačuvana: baza %1 može samo da se čita "
                                      "(datoteka ili folder u kome je zaštićeni su od upisa).")
                           .arg(QDir::toNativeSeparators(QString::fromUtf8(file ? file : ""))),
                       rc, DbError::Kind::ReadOnly, {}, engineText);
    }
    return DbError(engineText, rc);
}

class SqliteStatement final : public Statement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {
        // SQLite numbers parameters from 1 and names them with their prefix, so :id is listed as
        // id. An unnamed one keeps an empty entry, so that list position i stays parameter i + 1.
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt_); ++i) {
            const char* name = sqlite3_bind_parameter_name(stmt_, i);
            parameters_ << (name && name[0] ? QString::fromUtf8(name + 1) : QString());
        }
    }
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }

    const QStringList& parameters() const override { return parameters_; }

    // The engine refuses to bind while a statement is part-way through its rows, so a reused one
    // must be reset() first.
    void bind(int index, const Value& value) override {
        int rc = SQLITE_OK;
        if (const auto* i = std::get_if<qint32>(&value))
            rc = sqlite3_bind_int(stmt_, index + 1, *i);
        else if (const auto* d = std::get_if<double>(&value))
            rc = sqlite3_bind_double(stmt_, index + 1, *d);
        else {
            const QByteArray utf8 = std::get<QString>(value).toUtf8();
            // SQLITE_TRANSIENT makes the engine copy the bytes, as utf8 is gone before the
            // statement is stepped.
            rc = sqlite3_bind_text(stmt_, index + 1, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(db_)), rc);
    }

    bool isReadOnly() const override { return sqlite3_stmt_readonly(stmt_); }

    bool step() override {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw engineError(db_, rc, !isReadOnly());
    }

    void reset() noexcept override {
        // The result is ignored, as it only repeats the error of the last step, which step() has
        // already thrown. Bindings survive a reset, so they are cleared separately.
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }

    bool isReading() const override { return sqlite3_stmt_busy(stmt_); }

    int columnCount() const override { return sqlite3_column_count(stmt_); }
    QString columnName(int col) const override {
        return QString::fromUtf8(sqlite3_column_name(stmt_, col));
    }

    Type type(int col) const override {
        // Ask this before reading the value: the type is undefined once the engine has converted
        // it. A blob counts as Text.
        switch (sqlite3_column_type(stmt_, col)) {
        case SQLITE_NULL:
            return Type::Null;
        case SQLITE_INTEGER:
            return Type::Integer;
        case SQLITE_FLOAT:
            return Type::Float;
        default:
            return Type::Text;
        }
    }

    Declared declared(int col) const override {
        // An expression such as max(datum) has no declared type, so it gives Other and is read by
        // how it is stored. TIMESTAMP counts as a date because it contains TIME.
        if (const char* declared = sqlite3_column_decltype(stmt_, col)) {
            const QByteArray type = QByteArray(declared).toUpper();
            if (type.contains("DATE") || type.contains("TIME"))
                return Declared::Date;
            if (type.contains("BOOL"))
                return Declared::Bool;
        }
        return Declared::Other;
    }

    qint64 toInt64(int col) const override { return sqlite3_column_int64(stmt_, col); }
    double toDouble(int col) const override { return sqlite3_column_double(stmt_, col); }
    QString toText(int col) const override {
        // The text is fetched first, since that call may convert the value and the byte count is
        // right only afterwards.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col));
    }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
    QStringList parameters_;
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    // While statements remain, close_v2 keeps the handle allocated until the last is finalized, so
    // one may be destroyed after the connection.
    ~SqliteConnection() override { sqlite3_close_v2(db_); } // rolls back an open transaction

    std::unique_ptr<Statement> prepare(const QByteArray& sql, bool) override {
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, &tail) != SQLITE_OK)
            throw DbError(message(), sqlite3_extended_errcode(db_));
        // Blank text or a lone comment compiles without error but gives no statement.
        if (!stmt)
            throw DbError(QStringLiteral("Prazna SQL naredba."));
        // The engine compiles only the first statement and points tail at the rest. Trailing
        // blanks pass, but select 1; select 2 is refused, as its second part would not run.
        // Nothing owns the handle yet, so it is finalized by hand.
        if (tail && QByteArray(tail).trimmed().size() > 0) {
            sqlite3_finalize(stmt);
            throw DbError(QStringLiteral("Naredba sadrži više od jedne SQL komande."));
        }
        return std::make_unique<SqliteStatement>(db_, stmt);
    }

    Query::Shape shape(const QByteArray& sql) override {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
            throw DbError(message(), sqlite3_extended_errcode(db_));
        if (!stmt)
            throw DbError(QStringLiteral("Prazna SQL naredba."));
        Query::Shape shape;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i)
            shape.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
        // Unlike in SqliteStatement, unnamed parameters are left out, so positions in this list
        // are not bind positions.
        for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
            const char* name = sqlite3_bind_parameter_name(stmt, i);
            if (name && name[0])
                shape.parameters << QString::fromUtf8(name + 1);
        }
        sqlite3_finalize(stmt);
        return shape;
    }

    void begin() override {
        if (sqlite3_get_autocommit(db_))
            exec("BEGIN");
    }

    void commit() override {
        // COMMIT outside a transaction is an error, so one is opened if needed.
        begin();
        exec("COMMIT");
        changesAtStart_ = sqlite3_total_changes64(db_);
        // A plain BEGIN takes no lock until a statement reads or writes, so this transaction can
        // stay open while idle.
        exec("BEGIN");
    }

    bool rollback() noexcept override {
        // With no transaction open, ROLLBACK would fail although there is nothing to undo, so that
        // case counts as success.
        if (!sqlite3_get_autocommit(db_) &&
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        changesAtStart_ = sqlite3_total_changes64(db_);
        return true;
    }

    bool inTransaction() const override { return !sqlite3_get_autocommit(db_); }

    void beginWrite(bool anotherReading) override {
        begin();
        // Already writing: ending the transaction here would throw away its changes.
        if (sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE)
            return;
        // A transaction that has read cannot wait for the write lock (the
        // engine refuses at once to avoid a deadlock), so it is ended first;
        // with a statement still reading it is left as it is and simply tried.
        if (anotherReading)
            return;
        // Nothing was written so far, so nothing is lost. BEGIN IMMEDIATE waits for the write lock
        // up to the busy timeout; if it fails, no transaction is open and the next begin() starts
        // one.
        exec("ROLLBACK");
        exec("BEGIN IMMEDIATE");
        changesAtStart_ = sqlite3_total_changes64(db_);
    }

    bool hasUncommittedWrites() const override {
        // The write lock alone proves no change, as BEGIN IMMEDIATE takes it in advance. With a
        // count of 10 at the start, the answer is false at 10 and true once two inserted rows make
        // it 12.
        return !sqlite3_get_autocommit(db_) &&
               sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE &&
               sqlite3_total_changes64(db_) != changesAtStart_;
    }

    bool lockKey(qint32, qint32, bool) override { return false; }
    bool isBroken() const override { return false; }
    QString message() const override { return QString::fromUtf8(sqlite3_errmsg(db_)); }
    sqlite3* sqliteHandle() override { return db_; }

private:
    void exec(const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
        if (rc != SQLITE_OK) {
            const QString msg = err ? QString::fromUtf8(err) : message();
            sqlite3_free(err);
            throw engineError(db_, sqlite3_extended_errcode(db_), false, msg);
        }
    }

    sqlite3* db_;
    // The connection's count of changed rows when the running transaction
    // began (or last committed or rolled back).
    long long changesAtStart_ = 0;
};

} // namespace

std::unique_ptr<Connection> openSqlite(const QString& path, int busyTimeoutMs) {
    sqlite3* db = nullptr;
    // Never create the file: the database is supplied ready-made.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
    // A failed open usually still gives a handle, which holds the message and must be closed. It
    // is null when memory ran out, and then the code's general text serves.
    if (rc != SQLITE_OK) {
        const QString msg =
            db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_close(db);
        throw DbError(msg, rc);
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, busyTimeoutMs);
    return std::make_unique<SqliteConnection>(db);
}

bool opensReadOnly(const QString& path) {
    sqlite3* db = nullptr;
    // The engine opens the file as it is asked to and falls back to reading
    // where the system refuses writing; only what it then says counts.
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    // A file that cannot be opened at all gives false too.
    const bool readOnly = rc == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1;
    sqlite3_close(db);
    return readOnly;
}

} // namespace engine
