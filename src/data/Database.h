#pragma once

#include <QString>
#include <set>

struct sqlite3;
class Query;

// The one connection to baza.db and its transaction.
//
// Nothing is opened until the first statement runs; a transaction begins with
// the first statement of an operation. commitRetain() makes everything since
// the last commit permanent and goes on in a new transaction. rollback()
// throws away what the running operation has written so far; the error
// boundary calls it after a failed statement so that a later commit can never
// store half of an operation.
//
// Other programs may use the same file (a second copy of this one, a backup,
// another office PC), so locks are held only while an operation runs: a
// statement waits up to kBusyTimeoutMs for a lock another program holds; a
// change takes the write lock before its first statement, so it waits for a
// brief lock instead of failing at once; and releaseIdle() ends a transaction
// that has written nothing once the operation is over.
class Database {
public:
    Database() = default;
    explicit Database(const QString& path) : path_(path) {}
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void setPath(const QString& path);
    const QString& path() const { return path_; }
    bool isConnected() const { return db_ != nullptr; }

    // The open connection inside a running transaction; connects and begins
    // on first use. Throws DbError.
    sqlite3* handle();

    void commitRetain();
    void rollback();
    void disconnect();

    // Makes sure the running transaction may write: one that has only read
    // (and has no statement still reading) is ended and a new one begins with
    // the write lock, waiting for it as for any lock. `self` is the statement
    // about to write.
    void beginWrite(const Query* self = nullptr);
    // Ends the running transaction when it has written nothing and no
    // statement is reading, so no lock is kept while the user is idle.
    // Never throws.
    void endIdleTransaction() noexcept;
    // The end of an operation: every statement is closed and a transaction
    // that wrote nothing is ended. Never throws.
    void releaseIdle() noexcept;
    // Whether the running transaction holds changes not yet committed: rows
    // inserted, updated or deleted since it took the write lock. A write
    // transaction that has changed no row holds nothing to lose.
    bool hasUncommittedWrites() const;

    static constexpr int kBusyTimeoutMs = 3000;

    // The engine's message for the last failure on this connection.
    QString engineMessage() const;

private:
    friend class Query;
    void attach(Query* q) { queries_.insert(q); }
    void detach(Query* q) { queries_.erase(q); }
    void closeQueries();
    void execRaw(const char* sql);
    bool anotherQueryReading(const Query* self) const;

    QString path_;
    sqlite3* db_ = nullptr;
    std::set<Query*> queries_;
    // The connection's count of changed rows when the running transaction
    // began (or last committed or rolled back).
    long long changesAtStart_ = 0;
};
