#pragma once

#include <QString>
#include <set>

struct sqlite3;
class Query;

// The one connection to baza.db and its one long transaction.
//
// Nothing is opened until the first statement runs; the transaction begins
// with that statement and stays open for the life of the program.
// commitRetain() makes everything since the last commit permanent and goes on
// in a new transaction. rollback() throws away what the running operation has
// written so far; the error boundary calls it after a failed statement so that
// a later commit can never store half of an operation.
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

    // The engine's message for the last failure on this connection.
    QString engineMessage() const;

private:
    friend class Query;
    void attach(Query* q) { queries_.insert(q); }
    void detach(Query* q) { queries_.erase(q); }
    void closeQueries();
    void execRaw(const char* sql);

    QString path_;
    sqlite3* db_ = nullptr;
    std::set<Query*> queries_;
};
