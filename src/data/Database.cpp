#include "Database.h"

#include "DbError.h"
#include "Query.h"

#include <sqlite3.h>

Database::~Database() { disconnect(); }

void Database::setPath(const QString& path) {
    disconnect();
    path_ = path;
}

QString Database::engineMessage() const {
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QString();
}

void Database::execRaw(const char* sql) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : engineMessage();
        sqlite3_free(err);
        throw DbError(msg, sqlite3_extended_errcode(db_));
    }
}

sqlite3* Database::handle() {
    if (!db_) {
        if (path_.isEmpty())
            throw DbError(QStringLiteral("Nije zadata putanja baze podataka."));
        sqlite3* db = nullptr;
        // Never create the file: the database is supplied ready-made.
        const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            const QString msg = db ? QString::fromUtf8(sqlite3_errmsg(db))
                                   : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close(db);
            throw DbError(msg, rc);
        }
        sqlite3_extended_result_codes(db, 1);
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        db_ = db;
    }
    if (sqlite3_get_autocommit(db_))
        execRaw("BEGIN");
    return db_;
}

void Database::commitRetain() {
    handle();
    execRaw("COMMIT");
    changesAtStart_ = sqlite3_total_changes64(db_);
    execRaw("BEGIN");
}

void Database::rollback() {
    if (!db_)
        return;
    closeQueries();
    if (!sqlite3_get_autocommit(db_)) {
        // A failed rollback leaves nothing better to do than drop the
        // connection: closing it discards the open transaction as well.
        if (sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
            disconnect();
    }
    if (db_)
        changesAtStart_ = sqlite3_total_changes64(db_);
}

bool Database::anotherQueryReading(const Query* self) const {
    for (const Query* q : queries_)
        if (q != self && q->stmt_ && sqlite3_stmt_busy(q->stmt_))
            return true;
    return false;
}

void Database::beginWrite(const Query* self) {
    sqlite3* db = handle();
    if (sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE)
        return;
    // A transaction that has read cannot wait for the write lock (the engine
    // refuses at once to avoid a deadlock), so it is ended first; with a
    // statement still reading it is left as it is and simply tried.
    if (anotherQueryReading(self))
        return;
    execRaw("ROLLBACK");
    execRaw("BEGIN IMMEDIATE");
    changesAtStart_ = sqlite3_total_changes64(db);
}

bool Database::hasUncommittedWrites() const {
    return db_ && !sqlite3_get_autocommit(db_) &&
           sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_WRITE &&
           sqlite3_total_changes64(db_) != changesAtStart_;
}

void Database::endIdleTransaction() noexcept {
    if (!db_ || sqlite3_get_autocommit(db_) || hasUncommittedWrites() ||
        anotherQueryReading(nullptr))
        return;
    if (sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK)
        disconnect();
}

void Database::releaseIdle() noexcept {
    if (!db_)
        return;
    closeQueries();
    endIdleTransaction();
}

void Database::closeQueries() {
    for (Query* q : queries_)
        q->close();
}

void Database::disconnect() {
    if (!db_)
        return;
    for (Query* q : queries_) {
        q->close();
        q->dropKept(); // compiled on this connection
    }
    sqlite3_close_v2(db_); // rolls back an open transaction
    db_ = nullptr;
    changesAtStart_ = 0;
}
