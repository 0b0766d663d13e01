#pragma once

#include <QString>
#include <memory>
#include <optional>
#include <set>

struct sqlite3;
class ServerWait;
class Query;
namespace engine {
class Connection;
}

// Where a register on a PostgreSQL server is.
struct ConnectionSettings {
    // The server's name or address, or the folder of its socket.
    QString host;
    int port = 5432;
    QString database;
    QString user;
    // Empty: none, or the one libpq finds in its password file (~/.pgpass,
    // %APPDATA%\postgresql\pgpass.conf). Never stored in Opcije.ini.
    QString password;
    // How the connection to a host on the network is protected, in libpq's
    // words (sslmode: disable, require, verify-ca, verify-full). Empty: the
    // default, "require". Whenever TLS is required, the login must be SCRAM
    // bound to the TLS channel (channel_binding=require), so a stand-in
    // server gets no password, neither in clear text nor as an answer it
    // could use. A socket folder (on this PC) needs neither.
    QString sslMode{};
    // The CA's certificate that must have signed the server's (verify-ca,
    // verify-full); empty: libpq's own root.crt.
    QString sslRootCert{};
    // libpq's channel_binding when given; empty: "require" whenever TLS is
    // required.
    QString channelBinding{};
    // The server ends a session that stays inside a transaction longer
    // than this (a PC that stopped in the middle of an operation), and
    // with it the locks it held.
    int idleInTransactionTimeoutMs = 60000;
};

// The one connection to the register (baza.db, or a PostgreSQL server) and
// its transaction.
//
// Nothing is opened until the first statement runs; a transaction begins with
// the first statement of an operation. commitRetain() makes everything since
// the last commit permanent and goes on in a new transaction. rollback()
// throws away what the running operation has written so far; the error
// boundary calls it after a failed statement so that a later commit can never
// store half of an operation.
//
// Other programs may use the same register (a second copy of this one, a
// backup, another office PC), so locks are held only while an operation runs:
// a statement waits up to kBusyTimeoutMs for a lock another program holds on
// the file (a few seconds on a server, then DbError::isConflict()); a change
// takes the write lock before its first statement, so it waits for a brief
// lock instead of failing at once; and releaseIdle() ends a transaction that
// has written nothing once the operation is over.
//
// On a server a lost connection fails the running statement
// (DbError::isConnectionLost(): what the transaction held is gone, nothing of
// it is committed) and the next statement connects again. A connection found
// lost as a transaction begins (the server restarted while the program was
// idle) held nothing: it is made again at once and the statement runs.
class Database {
public:
    Database();
    explicit Database(const QString& path);
    explicit Database(const ConnectionSettings& server);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The register is the file `path` (never created here) ...
    void openFile(const QString& path);
    // ... or on a server. Either closes what is open; the connection is made
    // by the next statement.
    void openServer(const ConnectionSettings& server);
    void setPath(const QString& path) { openFile(path); }
    // The file; empty when the register is on a server.
    const QString& path() const { return path_; }
    bool isServer() const { return server_.has_value(); }
    const std::optional<ConnectionSettings>& server() const { return server_; }
    bool isConnected() const { return conn_ != nullptr; }

    // The open file connection inside a running transaction; connects and
    // begins on first use. Throws DbError (also on a server, which has none).
    sqlite3* handle();

    void commitRetain();
    void rollback();
    void disconnect();

    // Makes sure the running transaction may write: on the file, one that
    // has only read (and has no statement still reading) is ended and a new
    // one begins with the write lock, waiting for it as for any lock. `self`
    // is the statement about to write. A server locks rows as they change.
    void beginWrite(const Query* self = nullptr);
    // Where a read decides a write (the next number of a firm's
    // specifications, the check for a cheque entered twice): no other
    // connection may take the same lock until this transaction ends. On a
    // server the lock of the pair (space, key) (pg_advisory_xact_lock),
    // other pairs go on; on the file the write lock (beginWrite()). Waits
    // as for any lock. Throws DbError.
    void lockForUpdate(qint32 space, qint32 key = 0);
    // The same lock taken together with other programs that take it shared,
    // and against one that takes it for update (pg_advisory_xact_lock_shared);
    // on the file the write lock as above.
    void lockShared(qint32 space, qint32 key = 0);
    // Ends the running transaction when it has written nothing and no
    // statement is reading, so no lock is kept while the user is idle.
    // Never throws.
    void endIdleTransaction() noexcept;
    // The end of an operation: every statement is closed and a transaction
    // that wrote nothing is ended. Never throws.
    void releaseIdle() noexcept;
    // Whether the running transaction holds changes not yet committed: rows
    // inserted, updated or deleted since it took the write lock (the file)
    // or began (a server). A transaction that has changed no row holds
    // nothing to lose.
    bool hasUncommittedWrites() const;

    static constexpr int kBusyTimeoutMs = 3000;

    // Whether the register file `path` can be changed: the file itself may
    // be protected from writing, or lie in a folder where the engine cannot
    // make the journal every change needs. Reading works in all three.
    enum class WriteAccess { Writable, FileReadOnly, FolderReadOnly };
    static WriteAccess writeAccess(const QString& path);

    // The engine's message for the last failure on this connection.
    QString engineMessage() const;

    // How the open connection to a server travels: the TLS version
    // ("TLSv1.3") when encrypted, empty when in clear. No value when no
    // server connection is open.
    std::optional<QString> serverEncryption() const;
    // A libpq setting of the open server connection as it was made (for
    // example "sslmode" or "keepalives_idle"); empty when unset or when no
    // server connection is open.
    QString serverSetting(const QByteArray& keyword) const;

    // Who is told when a statement waits for the server longer than a
    // moment (the window with a way to stop it); none by default. Kept for
    // every connection made later.
    void setServerWait(ServerWait* wait);

private:
    friend class Query;
    void attach(Query* q) { queries_.insert(q); }
    void detach(Query* q) { queries_.erase(q); }
    // The open connection inside a running transaction; connects (again,
    // after a lost one) and begins on first use. Throws DbError.
    engine::Connection& connection();
    void closeQueries();
    bool anotherQueryReading(const Query* self) const;

    QString path_;
    std::optional<ConnectionSettings> server_;
    std::unique_ptr<engine::Connection> conn_;
    ServerWait* serverWait_ = nullptr;
    std::set<Query*> queries_;
};
