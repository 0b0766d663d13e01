#include "Database.h"

#include "DbError.h"
#include "Engine.h"
#include "PgEngine.h"
#include "Query.h"
#include "SqliteEngine.h"

#include <QFileInfo>
#include <QTemporaryFile>

Database::Database() = default;
Database::Database(const QString& path) : path_(path) {}
Database::Database(const ConnectionSettings& server) : server_(server) {}
Database::~Database() {
    disconnect();
}

void Database::openFile(const QString& path) {
    disconnect();
    server_.reset();
    path_ = path;
}

void Database::openServer(const ConnectionSettings& server) {
    disconnect();
    path_.clear();
    server_ = server;
}

QString Database::engineMessage() const {
    return conn_ ? conn_->message() : QString();
}

std::optional<QString> Database::serverEncryption() const {
    if (!server_ || !conn_ || conn_->isBroken())
        return std::nullopt;
    return conn_->encryption();
}

QString Database::serverSetting(const QByteArray& keyword) const {
    if (!server_ || !conn_ || conn_->isBroken())
        return {};
    return conn_->setting(keyword);
}

engine::Connection& Database::connection() {
    if (conn_ && conn_->isBroken())
        disconnect();
    if (!conn_) {
        if (server_) {
            conn_ = engine::openPostgres(*server_, serverWait_);
        } else if (path_.isEmpty())
            throw DbError(QStringLiteral("Nije zadata putanja baze podataka."));
        else
            conn_ = engine::openSqlite(path_, kBusyTimeoutMs);
    }
    try {
        conn_->begin();
    } catch (const DbError& e) {
        // Lost before a transaction began (the server restarted, or the
        // network dropped, while the user was idle): nothing was held, so
        // nothing is lost by connecting again, and the operation goes on as
        // if the connection had never broken. A server still down says so.
        if (!e.isConnectionLost() || !server_)
            throw;
        disconnect();
        conn_ = engine::openPostgres(*server_, serverWait_);
        conn_->begin();
    }
    return *conn_;
}

sqlite3* Database::handle() {
    sqlite3* db = connection().sqliteHandle();
    if (!db)
        throw DbError(QStringLiteral("Baza je na serveru, a ne u datoteci."));
    return db;
}

void Database::commitRetain() {
    connection().commit();
}

void Database::rollback() {
    if (!conn_)
        return;
    closeQueries();
    // A failed rollback leaves nothing better to do than drop the
    // connection: closing it discards the open transaction as well.
    if (!conn_->rollback())
        disconnect();
}

bool Database::anotherQueryReading(const Query* self) const {
    for (const Query* q : queries_)
        if (q != self && q->stmt_ && q->stmt_->isReading())
            return true;
    return false;
}

void Database::beginWrite(const Query* self) {
    connection().beginWrite(anotherQueryReading(self));
}

void Database::lockForUpdate(qint32 space, qint32 key) {
    if (!connection().lockKey(space, key, false))
        beginWrite();
}

void Database::lockShared(qint32 space, qint32 key) {
    if (!connection().lockKey(space, key, true))
        beginWrite();
}

bool Database::hasUncommittedWrites() const {
    return conn_ && conn_->hasUncommittedWrites();
}

void Database::endIdleTransaction() noexcept {
    if (!conn_ || !conn_->inTransaction() || conn_->hasUncommittedWrites() ||
        anotherQueryReading(nullptr))
        return;
    if (!conn_->rollback())
        disconnect();
}

void Database::releaseIdle() noexcept {
    if (!conn_)
        return;
    closeQueries();
    endIdleTransaction();
}

void Database::closeQueries() {
    for (Query* q : queries_)
        q->close();
}

void Database::disconnect() {
    if (!conn_)
        return;
    for (Query* q : queries_) {
        q->close();
        q->dropKept(); // compiled on this connection
    }
    conn_.reset();
}

Database::WriteAccess Database::writeAccess(const QString& path) {
    if (engine::opensReadOnly(path))
        return WriteAccess::FileReadOnly;
    // A change writes its journal beside the file: a file made there and
    // removed at once tells whether the folder lets it (whoever runs the
    // program, whatever the system's rights are made of).
    QTemporaryFile probe(QFileInfo(path).absolutePath() + QStringLiteral("/baza.db-XXXXXX"));
    if (!probe.open())
        return WriteAccess::FolderReadOnly;
    return WriteAccess::Writable;
}

void Database::setServerWait(ServerWait* wait) {
    serverWait_ = wait;
    if (conn_)
        conn_->setServerWait(wait);
}
