#pragma once

#include "Query.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <variant>

struct sqlite3;
class ServerWait;

// What Database and Query ask of an engine (the baza.db file or a
// PostgreSQL server). Only the data layer sees these classes.
namespace engine {

using Value = std::variant<qint32, double, QString>;

// How a column's value is stored in the current row.
enum class Type { Null, Integer, Float, Text, Bool };
// What the column is declared as, where the engine says: a date (a Julian
// number or an ISO text), a boolean, or anything else.
enum class Declared { Other, Date, Bool };

// One compiled statement on its connection. The connection outlives it.
class Statement {
public:
    virtual ~Statement() = default;

    // The named parameters without their colon, each once, by number.
    virtual const QStringList& parameters() const = 0;
    // index: a position in parameters(). Throws DbError.
    virtual void bind(int index, const Value& value) = 0;
    // Whether running it cannot change the database.
    virtual bool isReadOnly() const = 0;
    // Runs the statement at the first call and stands on its first row;
    // later calls move to the next row. False past the last row. Throws
    // DbError.
    virtual bool step() = 0;
    // Ready to run again: the values and the rows are let go, no lock held.
    virtual void reset() noexcept = 0;
    // Stands on a row the engine still reads from (so holds a read lock).
    virtual bool isReading() const = 0;

    virtual int columnCount() const = 0;
    virtual QString columnName(int col) const = 0;
    virtual Type type(int col) const = 0;
    virtual Declared declared(int col) const = 0;
    virtual qint64 toInt64(int col) const = 0;
    virtual double toDouble(int col) const = 0;
    virtual QString toText(int col) const = 0;
};

// One open connection.
class Connection {
public:
    virtual ~Connection() = default;

    // `keep`: the statement will be run again (Query::setKeepPrepared).
    // Throws DbError.
    virtual std::unique_ptr<Statement> prepare(const QByteArray& sql, bool keep) = 0;
    virtual Query::Shape shape(const QByteArray& sql) = 0;

    // Begins a transaction when none is open. Throws DbError.
    virtual void begin() = 0;
    // Makes the transaction permanent; the next one begins at once (file)
    // or with the next statement (server). Throws DbError.
    virtual void commit() = 0;
    // Throws the open transaction away; false when that failed and the
    // connection should be dropped.
    virtual bool rollback() noexcept = 0;
    virtual bool inTransaction() const = 0;
    // Database::beginWrite on this engine.
    virtual void beginWrite(bool anotherReading) = 0;
    virtual bool hasUncommittedWrites() const = 0;
    // Takes the transaction-scoped lock (space, key), exclusive or shared
    // with other shared holders; false when the engine has no such locks
    // (the caller takes the write lock instead).
    virtual bool lockKey(qint32 space, qint32 key, bool shared) = 0;
    // The connection is gone and must be dropped.
    virtual bool isBroken() const = 0;
    virtual QString message() const = 0;
    virtual sqlite3* sqliteHandle() { return nullptr; }
    // A server connection's TLS version; empty when it travels in clear
    // (and on the file).
    virtual QString encryption() const { return {}; }
    // A server connection's libpq setting as it was made; empty otherwise.
    virtual QString setting(const QByteArray&) const { return {}; }
    // Told when a statement waits for the server longer than a moment (a
    // file's statements never wait on another machine).
    virtual void setServerWait(ServerWait*) {}
};

} // namespace engine
