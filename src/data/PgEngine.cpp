#include "PgEngine.h"

#include "DbError.h"
#include "PgStatementText.h"
#include "PqLibrary.h"
#include "ServerWait.h"

#ifdef TALIRO_WITH_POSTGRESQL

#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <cstdlib>
#include <libpq-fe.h>
#include <optional>
#include <thread>
#include <vector>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <poll.h>
#include <sys/socket.h>
#endif

namespace engine {
namespace {

// Type ids of the server's built-in types (pg_type.oid).
constexpr Oid kBool = 16, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kNumeric = 1700;

const QString kLost = QStringLiteral(
    "Veza sa serverom baze je prekinuta. Izmene koje nisu bile sačuvane nisu upisane. "
    "Pokušajte ponovo; veza se ponovo uspostavlja.");
const QString kCommitUnknown = QStringLiteral(
    "Veza sa serverom baze je prekinuta dok se izmena snimala, pa program ne može da zna da li "
    "je izmena snimljena.");
const QString kConflict = QStringLiteral(
    "Drugi korisnik upravo menja iste podatke. Izmena nije sačuvana; pokušajte ponovo.");
// How long a connection may take to be made, in all.
constexpr int kConnectTimeoutMs = 10000;

const QString kStopped = QStringLiteral(
    "Čekanje na server baze je prekinuto na vaš zahtev. Započeta izmena nije sačuvana; "
    "pokušajte ponovo kasnije.");
const QString kStillWaiting = QStringLiteral(
    "Program još čeka odgovor servera baze na prethodnu radnju. Pokušajte ponovo kada se ona "
    "završi.");

// Waits up to `ms` for the socket to have something to read (or room to
// write); true when it has.
bool waitSocket(int socket, int ms, bool write = false) {
    if (socket < 0)
        return true; // nothing to wait on: libpq says what went wrong
#ifdef Q_OS_WIN
    fd_set set;
    FD_ZERO(&set);
    FD_SET(SOCKET(socket), &set);
    timeval limit{0, ms * 1000};
    return select(0, write ? nullptr : &set, write ? &set : nullptr, nullptr, &limit) > 0;
#else
    pollfd p{socket, short(write ? POLLOUT : POLLIN), 0};
    return ::poll(&p, 1, ms) > 0;
#endif
}

void waitReadable(int socket, int ms) {
    waitSocket(socket, ms);
}

// libpq, loaded with the first server opened.
const PqLibrary& pq() { return PqLibrary::require(); }

class PgConnection;

class PgStatement final : public Statement {
public:
    PgStatement(PgConnection& conn, PgStatementText text, bool keep)
        : conn_(conn), text_(std::move(text)), keep_(keep),
          values_(size_t(text_.parameters.size())) {}
    ~PgStatement() override;

    const QStringList& parameters() const override { return text_.parameters; }
    void bind(int index, const Value& value) override { values_[size_t(index)] = value; }
    // The server takes row locks itself; nothing to prepare for a write.
    bool isReadOnly() const override { return false; }
    bool step() override;
    void reset() noexcept override {
        pq().PQclear(result_);
        result_ = nullptr;
        rows_ = row_ = 0;
        for (auto& v : values_)
            v.reset();
    }
    // The rows arrive whole; nothing is held on the server while reading.
    bool isReading() const override { return false; }

    int columnCount() const override { return result_ ? pq().PQnfields(result_) : 0; }
    QString columnName(int col) const override { return QString::fromUtf8(pq().PQfname(result_, col)); }
    Type type(int col) const override {
        if (pq().PQgetisnull(result_, row_, col))
            return Type::Null;
        switch (pq().PQftype(result_, col)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return Type::Integer;
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return Type::Float;
        case kBool:
            return Type::Bool;
        default:
            return Type::Text;
        }
    }
    Declared declared(int col) const override;
    qint64 toInt64(int col) const override {
        const char* v = pq().PQgetvalue(result_, row_, col);
        if (pq().PQftype(result_, col) == kBool)
            return v[0] == 't' ? 1 : 0;
        if (type(col) == Type::Float)
            return qint64(toDouble(col));
        return std::strtoll(v, nullptr, 10);
    }
    double toDouble(int col) const override {
        const char* v = pq().PQgetvalue(result_, row_, col);
        if (pq().PQftype(result_, col) == kBool)
            return v[0] == 't' ? 1.0 : 0.0;
        bool ok = false;
        const double d = QByteArray(v).toDouble(&ok);
        return ok ? d : 0.0;
    }
    QString toText(int col) const override {
        return QString::fromUtf8(pq().PQgetvalue(result_, row_, col), pq().PQgetlength(result_, row_, col));
    }

private:
    PgConnection& conn_;
    PgStatementText text_;
    bool keep_;
    std::vector<std::optional<Value>> values_;
    // The name of the server's prepared statement (kept ones only) and the
    // types it was prepared with.
    QByteArray name_;
    std::vector<Oid> preparedTypes_;
    PGresult* result_ = nullptr;
    int rows_ = 0;
    int row_ = 0;
};

class PgConnection final : public Connection {
public:
    PgConnection(PGconn* conn) : conn_(conn) {}
    ~PgConnection() override { pq().PQfinish(conn_); }

    void setServerWait(ServerWait* wait) override { wait_ = wait; }

    // Sends a statement with `send` (one of libpq's PQsend calls) and waits
    // for its answer as PQexec would, but never blindly: a statement that
    // takes longer than a moment shows the ServerWait window, whose stop
    // cancels it on the server (PQcancel); a server that does not answer
    // the cancel either has the connection dropped. Returns what PQexec
    // would (null when nothing came back); never throws, so it serves
    // rollback() too. check() turns a stopped wait into DbError::isStopped().
    template <typename Send> PGresult* run(Send send) {
        if (waiting_) {
            // A timer's work reached here while the window of a wait was up.
            reentered_ = true;
            return nullptr;
        }
        stopped_ = false;
        if (!send(conn_))
            return nullptr;
        waiting_ = true;
        QElapsedTimer clock;
        clock.start();
        bool shown = false;
        qint64 stopAt = -1;
        PGresult* result = nullptr;
        bool failed = false;
        for (;;) {
            bool dropped = false;
            while (pq().PQisBusy(conn_)) {
                waitReadable(pq().PQsocket(conn_), 100);
                if (!pq().PQconsumeInput(conn_))
                    break; // the connection broke; PQgetResult says how
                if (!wait_ || !pq().PQisBusy(conn_))
                    continue;
                const qint64 waited = clock.elapsed();
                if (!shown && waited >= ServerWait::kPatienceMs) {
                    wait_->waitStarted();
                    shown = true;
                }
                if (!shown)
                    continue;
                if (wait_->stopAsked() && stopAt < 0) {
                    cancel();
                    stopped_ = true;
                    stopAt = waited;
                }
                if (stopAt >= 0 && waited - stopAt >= ServerWait::kCancelGraceMs) {
                    drop();
                    dropped = true;
                    break;
                }
            }
            if (dropped) {
                pq().PQclear(result);
                result = nullptr;
                break;
            }
            PGresult* r = pq().PQgetResult(conn_);
            if (!r)
                break;
            const ExecStatusType s = pq().PQresultStatus(r);
            const bool error = s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK;
            // As PQexec: the last result, or the first error.
            if (failed) {
                pq().PQclear(r);
            } else {
                pq().PQclear(result);
                result = r;
                failed = error;
            }
        }
        waiting_ = false;
        if (shown)
            wait_->waitEnded();
        return result;
    }

    PGresult* exec(const char* sql) {
        return run([sql](PGconn* c) { return pq().PQsendQuery(c, sql); });
    }

    std::unique_ptr<Statement> prepare(const QByteArray& sql, bool keep) override {
        PgStatementText text = PgStatementText::from(QString::fromUtf8(sql));
        if (text.text.trimmed().isEmpty())
            throw DbError(QStringLiteral("Prazna SQL naredba."));
        return std::make_unique<PgStatement>(*this, std::move(text), keep);
    }

    Query::Shape shape(const QByteArray& sql) override {
        const PgStatementText text = PgStatementText::from(QString::fromUtf8(sql));
        if (text.text.trimmed().isEmpty())
            throw DbError(QStringLiteral("Prazna SQL naredba."));
        pq().PQclear(check(run([&](PGconn* c) {
            return pq().PQsendPrepare(c, "", text.text.constData(), 0, nullptr);
        })));
        PGresult* described =
            check(run([](PGconn* c) { return pq().PQsendDescribePrepared(c, ""); }));
        Query::Shape shape;
        for (int i = 0; i < pq().PQnfields(described); ++i)
            shape.columns << QString::fromUtf8(pq().PQfname(described, i));
        pq().PQclear(described);
        shape.parameters = text.parameters;
        return shape;
    }

    void begin() override {
        if (pq().PQtransactionStatus(conn_) == PQTRANS_IDLE) {
            pq().PQclear(check(exec("BEGIN")));
            writes_ = locks_ = false;
        }
    }

    void commit() override {
        const auto status = pq().PQtransactionStatus(conn_);
        if (status == PQTRANS_IDLE)
            return;
        if (status == PQTRANS_INERROR) {
            // The server would answer COMMIT with a rollback: say so.
            rollback();
            throw DbError(QStringLiteral("Naredba u ovoj izmeni nije uspela, pa izmena nije "
                                         "sačuvana. Pokušajte ponovo."));
        }
        if (pq().PQstatus(conn_) != CONNECTION_OK) {
            // Known lost before COMMIT went out: nothing was stored.
            broken_ = true;
            throw DbError(kLost, 0, DbError::Kind::ConnectionLost, {},
                          QString::fromUtf8(pq().PQerrorMessage(conn_)).simplified());
        }
        try {
            pq().PQclear(check(exec("COMMIT")));
        } catch (const DbError& e) {
            // COMMIT went out and no answer came back: the server may have
            // stored the change before the connection went, or not. Saying
            // "try again" could store a new row twice. The same when the
            // user stopped the wait for COMMIT's answer: a commit cannot be
            // called back once the server has begun it.
            if (!e.isConnectionLost() && !e.isStopped())
                throw;
            throw DbError(kCommitUnknown, 0, DbError::Kind::CommitUnknown, e.sqlState(),
                          e.detail());
        }
        writes_ = locks_ = false;
    }

    bool rollback() noexcept override {
        if (isBroken())
            return false;
        writes_ = locks_ = false;
        if (pq().PQtransactionStatus(conn_) == PQTRANS_IDLE)
            return true;
        PGresult* r = exec("ROLLBACK");
        const bool ok = r && pq().PQresultStatus(r) == PGRES_COMMAND_OK;
        pq().PQclear(r);
        return ok;
    }

    bool inTransaction() const override {
        const auto status = pq().PQtransactionStatus(conn_);
        return status == PQTRANS_INTRANS || status == PQTRANS_INERROR;
    }

    // Rows are locked by the statements that change them.
    void beginWrite(bool) override {}
    bool hasUncommittedWrites() const override { return writes_ && !isBroken(); }

    bool lockKey(qint32 space, qint32 key, bool shared) override {
        begin();
        const QByteArray a = QByteArray::number(space), b = QByteArray::number(key);
        const char* values[] = {a.constData(), b.constData()};
        const Oid types[] = {kInt4, kInt4};
        pq().PQclear(check(run([&](PGconn* c) {
            return pq().PQsendQueryParams(c,
                                          shared ? "SELECT pg_advisory_xact_lock_shared($1, $2)"
                                                 : "SELECT pg_advisory_xact_lock($1, $2)",
                                          2, types, values, nullptr, nullptr, 0);
        })));
        locks_ = true;
        return true;
    }

    bool isBroken() const override { return broken_ || pq().PQstatus(conn_) != CONNECTION_OK; }
    QString message() const override { return QString::fromUtf8(pq().PQerrorMessage(conn_)).trimmed(); }

    QString encryption() const override {
        if (!pq().PQsslInUse(conn_))
            return {};
        const char* protocol = pq().PQsslAttribute(conn_, "protocol");
        return protocol ? QString::fromUtf8(protocol) : QStringLiteral("TLS");
    }

    QString setting(const QByteArray& keyword) const override {
        QString value;
        PQconninfoOption* options = pq().PQconninfo(conn_);
        for (PQconninfoOption* o = options; o && o->keyword; ++o)
            if (keyword == o->keyword && o->val)
                value = QString::fromUtf8(o->val);
        pq().PQconninfoFree(options);
        return value;
    }

    PGconn* raw() const { return conn_; }
    int nextName() { return ++names_; }

    // The result when the statement succeeded (and notes a change it made);
    // otherwise throws DbError. A failed statement spoils the server's
    // transaction; one that has changed and locked nothing is ended, so the
    // next statement goes on as it would on baza.db.
    PGresult* check(PGresult* r) {
        const ExecStatusType status = r ? pq().PQresultStatus(r) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) {
            noteChange(r);
            return r;
        }
        if (!r && reentered_) {
            reentered_ = false;
            throw DbError(kStillWaiting, 0, DbError::Kind::Conflict);
        }
        const QString state =
            r ? QString::fromLatin1(pq().PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
        QString text =
            QString::fromUtf8(r ? pq().PQresultErrorMessage(r) : pq().PQerrorMessage(conn_)).trimmed();
        if (status == PGRES_EMPTY_QUERY)
            text = QStringLiteral("Prazna SQL naredba.");
        pq().PQclear(r);
        // An error without an SQLSTATE is libpq's own: the statement never
        // got an answer (the server died or the network dropped; libpq may
        // not have marked the connection bad yet). The server also ends a
        // session that sat too long inside a transaction (25P03) or idle
        // (57P05).
        const bool lost = broken_ || pq().PQstatus(conn_) != CONNECTION_OK ||
                          (state.isEmpty() && status != PGRES_EMPTY_QUERY) ||
                          state.startsWith(QLatin1String("08")) ||
                          state == QLatin1String("57P01") || state == QLatin1String("57P02") ||
                          state == QLatin1String("57P03") || state == QLatin1String("25P03") ||
                          state == QLatin1String("57P05");
        if (lost)
            broken_ = true;
        // The user stopped the wait: the server cancelled the statement
        // (57014), or did not answer and the connection was dropped.
        if (stopped_ && (lost || state == QLatin1String("57014"))) {
            stopped_ = false;
            if (!lost && !writes_ && !locks_)
                rollback();
            throw DbError(kStopped, 0, DbError::Kind::Stopped, state);
        }
        if (lost)
            throw DbError(kLost, 0, DbError::Kind::ConnectionLost, state, text.simplified());
        if (!writes_ && !locks_)
            rollback();
        if (state == QLatin1String("40001") || state == QLatin1String("40P01") ||
            state == QLatin1String("55P03"))
            throw DbError(kConflict, 0, DbError::Kind::Conflict, state);
        throw DbError(text, 0, DbError::Kind::Engine, state);
    }

    // What a column of a table is declared as (its type's name).
    Declared declared(Oid table, int column) {
        if (table == InvalidOid || column <= 0)
            return Declared::Other;
        auto it = declared_.constFind(table);
        if (it == declared_.constEnd()) {
            // A side look-up must not spoil the transaction: after a failed
            // statement it is not asked.
            if (pq().PQtransactionStatus(conn_) == PQTRANS_INERROR)
                return Declared::Other;
            const QByteArray t = QByteArray::number(table);
            const char* values[] = {t.constData()};
            const Oid types[] = {kOid};
            PGresult* r = run([&](PGconn* c) {
                return pq().PQsendQueryParams(c,
                                              "SELECT a.attnum, t.typname FROM pg_attribute a "
                                              "JOIN pg_type t ON t.oid = a.atttypid "
                                              "WHERE a.attrelid = $1 AND a.attnum > 0",
                                              1, types, values, nullptr, nullptr, 0);
            });
            QHash<int, Declared> columns;
            if (r && pq().PQresultStatus(r) == PGRES_TUPLES_OK) {
                for (int i = 0; i < pq().PQntuples(r); ++i) {
                    const QByteArray name = QByteArray(pq().PQgetvalue(r, i, 1)).toLower();
                    Declared d = Declared::Other;
                    if (name.contains("date") || name.contains("datum") || name.contains("time"))
                        d = Declared::Date;
                    else if (name.contains("bool"))
                        d = Declared::Bool;
                    columns.insert(std::atoi(pq().PQgetvalue(r, i, 0)), d);
                }
            }
            pq().PQclear(r);
            it = declared_.insert(table, columns);
        }
        return it->value(column, Declared::Other);
    }

private:
    // Asks the server to stop the running statement. The request is a
    // connection of its own, which may hang as the server does: it is made
    // on a thread of its own, and the wait gives up after kCancelGraceMs
    // whether or not it got through.
    void cancel() {
        PGcancel* request = pq().PQgetCancel(conn_);
        if (!request)
            return;
        std::thread([request] {
            char error[256];
            pq().PQcancel(request, error, int(sizeof error));
            pq().PQfreeCancel(request);
        }).detach();
    }

    // Ends the connection from this side at once: libpq then fails what it
    // waits for, and the next statement connects again.
    void drop() {
        const int socket = pq().PQsocket(conn_);
        if (socket >= 0) {
#ifdef Q_OS_WIN
            ::shutdown(SOCKET(socket), SD_BOTH);
#else
            ::shutdown(socket, SHUT_RDWR);
#endif
        }
        broken_ = true;
    }

    void noteChange(PGresult* r) {
        const QByteArray command = pq().PQcmdStatus(r);
        if (command.startsWith("INSERT") || command.startsWith("UPDATE") ||
            command.startsWith("DELETE") || command.startsWith("MERGE")) {
            if (std::atoll(pq().PQcmdTuples(r)) > 0)
                writes_ = true;
        } else if (command.startsWith("CREATE") || command.startsWith("ALTER") ||
                   command.startsWith("DROP") || command.startsWith("TRUNCATE")) {
            writes_ = true;
        }
    }

    PGconn* conn_;
    ServerWait* wait_ = nullptr;
    bool broken_ = false;
    // A statement is waiting for its answer (run()); the user stopped it;
    // another statement was asked for meanwhile.
    bool waiting_ = false;
    bool stopped_ = false;
    bool reentered_ = false;
    // The running transaction has changed rows / holds a lock it took.
    bool writes_ = false;
    bool locks_ = false;
    int names_ = 0;
    QHash<Oid, QHash<int, Declared>> declared_;
};

PgStatement::~PgStatement() {
    pq().PQclear(result_);
    // A prepared statement outlives transactions; let the server forget it
    // when that can spoil nothing.
    if (!name_.isEmpty() && !conn_.isBroken() &&
        pq().PQtransactionStatus(conn_.raw()) != PQTRANS_INERROR)
        pq().PQclear(conn_.exec(("DEALLOCATE " + name_).constData()));
}

bool PgStatement::step() {
    if (result_) {
        if (row_ < rows_)
            ++row_;
        return row_ < rows_;
    }
    const int n = int(values_.size());
    std::vector<Oid> types(size_t(n), kText);
    std::vector<QByteArray> texts(static_cast<size_t>(n));
    std::vector<const char*> pointers(size_t(n), nullptr);
    for (int i = 0; i < n; ++i) {
        const Value& v = *values_[size_t(i)];
        if (const auto* x = std::get_if<qint32>(&v)) {
            types[size_t(i)] = kInt4;
            texts[size_t(i)] = QByteArray::number(*x);
        } else if (const auto* d = std::get_if<double>(&v)) {
            types[size_t(i)] = kFloat8;
            texts[size_t(i)] = QByteArray::number(*d, 'g', 17);
        } else {
            texts[size_t(i)] = std::get<QString>(v).toUtf8();
        }
        pointers[size_t(i)] = texts[size_t(i)].constData();
    }
    PGresult* r = nullptr;
    if (keep_) {
        if (name_.isEmpty() || types != preparedTypes_) {
            if (!name_.isEmpty())
                pq().PQclear(conn_.check(conn_.exec(("DEALLOCATE " + name_).constData())));
            name_.clear();
            const QByteArray name = "taliro_" + QByteArray::number(conn_.nextName());
            pq().PQclear(conn_.check(conn_.run([&](PGconn* c) {
                return pq().PQsendPrepare(c, name.constData(), text_.text.constData(), n,
                                          types.data());
            })));
            name_ = name;
            preparedTypes_ = types;
        }
        r = conn_.run([&](PGconn* c) {
            return pq().PQsendQueryPrepared(c, name_.constData(), n, pointers.data(), nullptr,
                                            nullptr, 0);
        });
    } else {
        r = conn_.run([&](PGconn* c) {
            return pq().PQsendQueryParams(c, text_.text.constData(), n, types.data(),
                                          pointers.data(), nullptr, nullptr, 0);
        });
    }
    result_ = conn_.check(r);
    rows_ = pq().PQntuples(result_);
    row_ = 0;
    return rows_ > 0;
}

Declared PgStatement::declared(int col) const {
    if (pq().PQftype(result_, col) == kBool)
        return Declared::Bool;
    return conn_.declared(pq().PQftable(result_, col), pq().PQftablecol(result_, col));
}

QString serverName(const ConnectionSettings& s) {
    return QStringLiteral("%1:%2/%3").arg(s.host).arg(s.port).arg(s.database);
}

QString unreachable(const ConnectionSettings& s) {
    return QStringLiteral("Server baze %1 nije dostupan. Proverite da li server radi i da li je "
                          "računar povezan sa njim, pa pokušajte ponovo.")
        .arg(serverName(s));
}

// A dead peer (a PC or server switched off, a cable pulled) is noticed
// within about 20 seconds on Linux: an idle connection is probed after 10
// seconds, then every 2 seconds, and given up after 5 probes unanswered;
// data that is not acknowledged for 20 seconds ends the connection too.
// Windows sends 10 probes whatever is asked: 10 + 10 * 2 = 30 seconds.
const char* const kKeepalivesIdle = "10";
const char* const kKeepalivesInterval = "2";
const char* const kKeepalivesCount = "5";
const char* const kTcpUserTimeoutMs = "20000";

// Why the server was not accepted, when it is that it does not give the
// protection the settings ask for; empty otherwise. libpq says why in
// English (its Windows build has no translations); its text stays the
// detail under this message.
QString protectionRefused(const ConnectionSettings& s, const QString& mode, const QString& detail) {
    const QString where = QStringLiteral(
        "SslMode u odeljku [Baza] datoteke Opcije.ini (kartica \"Opcije\", grupa \"Baza\"; "
        "za taliro-baza parametar sslmode u adresi servera)");
    QString why;
    if (detail.contains(QLatin1String("SSL support is not compiled in")))
        why = QStringLiteral("Biblioteka libpq na ovom računaru ne podržava šifrovanu vezu (TLS), "
                             "a podešavanja je traže (SslMode=%1), pa se program nije povezao sa "
                             "serverom baze %2. Instalirajte libpq sa podrškom za TLS. Samo za "
                             "server na ovom računaru može se podesiti disable: %3.")
                  .arg(mode, serverName(s), where);
    else if (detail.contains(QLatin1String("server does not support SSL")))
        why = QStringLiteral("Server baze %1 ne podržava šifrovanu vezu (TLS), a podešavanja je "
                             "traže (SslMode=%2), pa mu program nije poslao ni lozinku ni podatke. "
                             "Na serveru uključite ssl (ssl = on u postgresql.conf, sa sertifikatom "
                             "servera: ssl_cert_file i ssl_key_file). Samo za server na ovom "
                             "računaru može se podesiti disable: %3.")
                  .arg(serverName(s), mode, where);
    else if (detail.contains(QLatin1String("certificate")))
        why = QStringLiteral("Sertifikat servera baze %1 nije potvrđen (SslMode=%2, SslRootCert=%3), "
                             "pa mu program nije poslao ni lozinku ni podatke: server nije onaj "
                             "koji sertifikat izdavaoca (CA) potvrđuje, ili datoteka tog "
                             "sertifikata nije prava. U SslRootCert upišite datoteku sertifikata "
                             "izdavaoca (CA) kojim je potpisan sertifikat servera, ili podesite %4.")
                  .arg(serverName(s), mode,
                       s.sslRootCert.isEmpty() ? QStringLiteral("prazno") : s.sslRootCert, where);
    else if (detail.contains(QLatin1String("channel binding")))
        why = QStringLiteral("Server baze %1 ne prijavljuje korisnika %2 lozinkom na način "
                             "SCRAM vezan za šifrovanu vezu, a podešavanja to traže (SslMode=%3), "
                             "pa mu program nije poslao lozinku. Na serveru za ovog korisnika u "
                             "pg_hba.conf podesite način scram-sha-256 i zadajte mu lozinku iznova "
                             "(uz password_encryption = scram-sha-256).")
                  .arg(serverName(s), s.user, mode);
    return why;
}

bool isSocketFolder(const QString& host) {
#ifdef Q_OS_WIN
    // libpq on Windows takes an empty host for localhost.
    if (host.isEmpty())
        return false;
#endif
    return host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.startsWith(QLatin1Char('@'));
}

QString effectiveSslMode(const ConnectionSettings& s) {
    if (isSocketFolder(s.host))
        return QStringLiteral("disable");
    const QString mode = s.sslMode.trimmed();
    return mode.isEmpty() ? QStringLiteral("require") : mode;
}

std::vector<std::pair<QByteArray, QByteArray>> connectionParameters(const ConnectionSettings& s) {
    std::vector<std::pair<QByteArray, QByteArray>> p{
        {"host", s.host.toUtf8()},
        {"port", QByteArray::number(s.port)},
        {"dbname", s.database.toUtf8()},
        {"user", s.user.toUtf8()},
        {"client_encoding", "UTF8"},
        {"connect_timeout", "10"},
        {"application_name", "TALIRO"},
        {"keepalives", "1"},
        {"keepalives_idle", kKeepalivesIdle},
        {"keepalives_interval", kKeepalivesInterval},
        {"keepalives_count", kKeepalivesCount},
        {"tcp_user_timeout", kTcpUserTimeoutMs},
    };
    const QString mode = effectiveSslMode(s);
    p.emplace_back("sslmode", mode.toUtf8());
    const bool verifies = mode == QLatin1String("verify-ca") || mode == QLatin1String("verify-full");
    if (verifies && !s.sslRootCert.isEmpty())
        p.emplace_back("sslrootcert", s.sslRootCert.toUtf8());
    if (!s.channelBinding.isEmpty())
        p.emplace_back("channel_binding", s.channelBinding.toUtf8());
    else if (verifies || mode == QLatin1String("require"))
        p.emplace_back("channel_binding", "require");
    if (!s.password.isEmpty())
        p.emplace_back("password", s.password.toUtf8());
    return p;
}

} // namespace

std::unique_ptr<Connection> openPostgres(const ConnectionSettings& settings, ServerWait* wait) {
    const auto parameters = connectionParameters(settings);
    std::vector<const char*> keys, values;
    for (const auto& [key, value] : parameters) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // Connected step by step, so that a server that takes long to answer
    // (a name or address that does not answer, a hung server) shows the
    // window with "Prekini" as a long statement does, and gives up after
    // kConnectTimeoutMs in all.
    PGconn* conn = pq().PQconnectStartParams(keys.data(), values.data(), 0);
    if (!conn)
        throw DbError(unreachable(settings), 0, DbError::Kind::Unreachable);
    if (pq().PQstatus(conn) != CONNECTION_BAD) {
        QElapsedTimer clock;
        clock.start();
        bool shown = false, stopped = false, timedOut = false;
        PostgresPollingStatusType step = PGRES_POLLING_WRITING;
        while (step != PGRES_POLLING_OK && step != PGRES_POLLING_FAILED) {
            if (waitSocket(pq().PQsocket(conn), 100, step == PGRES_POLLING_WRITING)) {
                step = pq().PQconnectPoll(conn);
                continue;
            }
            const qint64 waited = clock.elapsed();
            if (waited >= kConnectTimeoutMs) {
                timedOut = true;
                break;
            }
            if (wait && !shown && waited >= ServerWait::kPatienceMs) {
                wait->waitStarted();
                shown = true;
            }
            if (shown && wait->stopAsked()) {
                stopped = true;
                break;
            }
        }
        if (shown)
            wait->waitEnded();
        if (stopped || timedOut) {
            pq().PQfinish(conn);
            if (stopped)
                throw DbError(kStopped, 0, DbError::Kind::Stopped);
            throw DbError(unreachable(settings), 0, DbError::Kind::Unreachable, {},
                          QStringLiteral("server did not answer within %1 s")
                              .arg(kConnectTimeoutMs / 1000));
        }
    }
    if (pq().PQstatus(conn) != CONNECTION_OK) {
        // libpq's text is English, with the system's own words (in its
        // language and script) for a failed call; it stays a detail under
        // the program's message.
        const QString detail = QString::fromUtf8(pq().PQerrorMessage(conn)).simplified();
        // Never a quiet step down to less protection: the user is told what
        // to change.
        if (const QString refused =
                protectionRefused(settings, effectiveSslMode(settings), detail);
            !refused.isEmpty()) {
            pq().PQfinish(conn);
            throw DbError(refused, 0, DbError::Kind::Unprotected, {}, detail);
        }
        QString message;
        DbError::Kind kind = DbError::Kind::Password;
        // A failed connection has no SQLSTATE: the server's own words tell
        // a missing database or user from a refused password (a server
        // that answers in another language gets the general messages
        // below). The name is the one the server refused.
        static const QRegularExpression kNoDatabase(
            QStringLiteral("database \"(.*?)\" does not exist"));
        static const QRegularExpression kNoRole(QStringLiteral("role \"(.*?)\" does not exist"));
        static const QRegularExpression kPasswordRefused(
            QStringLiteral("password authentication failed for user \"(.*?)\""));
        const QString place = QStringLiteral("%1:%2").arg(settings.host).arg(settings.port);
        if (const auto m = kNoDatabase.match(detail); m.hasMatch()) {
            // Not the password's fault: the start offers the settings to
            // correct the name.
            message = QStringLiteral("Na serveru baze %1 ne postoji baza %2.")
                          .arg(place, m.captured(1));
            kind = DbError::Kind::Unreachable;
        } else if (const auto r = kNoRole.match(detail); r.hasMatch()) {
            message = QStringLiteral("Na serveru baze %1 ne postoji korisnik %2.")
                          .arg(place, r.captured(1));
            kind = DbError::Kind::Unreachable;
        } else if (const auto p = kPasswordRefused.match(detail); p.hasMatch())
            // With a password login the server answers a user it does not
            // have just so, not to tell who exists.
            message = QStringLiteral("Server baze %1 nije prihvatio lozinku korisnika %2: lozinka "
                                     "nije tačna, ili na serveru nema tog korisnika.")
                          .arg(serverName(settings), p.captured(1));
        else if (pq().PQconnectionNeedsPassword(conn))
            message = QStringLiteral("Server baze %1 traži lozinku korisnika %2.")
                          .arg(serverName(settings), settings.user);
        else if (pq().PQconnectionUsedPassword(conn))
            message = QStringLiteral("Server baze %1 nije prihvatio korisnika %2 i lozinku.")
                          .arg(serverName(settings), settings.user);
        else {
            message = unreachable(settings);
            kind = DbError::Kind::Unreachable;
        }
        pq().PQfinish(conn);
        throw DbError(message, 0, kind, {}, detail);
    }
    auto connection = std::make_unique<PgConnection>(conn);
    // A lock another office PC holds is waited for a few seconds, then the
    // statement fails with the conflict message. A session of a PC that
    // stopped inside a transaction is ended by the server, so its locks do
    // not hold up the office (its program then reports a lost connection).
    // Floats travel exactly.
    const QByteArray setup =
        "SET lock_timeout = '5s'; SET extra_float_digits = 3; "
        "SET idle_in_transaction_session_timeout = " +
        QByteArray::number(qMax(0, settings.idleInTransactionTimeoutMs));
    connection->setServerWait(wait);
    pq().PQclear(connection->check(connection->exec(setup.constData())));
    return connection;
}

} // namespace engine

#else

namespace engine {

std::unique_ptr<Connection> openPostgres(const ConnectionSettings& settings, ServerWait*) {
    throw DbError(QStringLiteral("Ovo izdanje programa ne radi sa serverom baze (%1); "
                                 "koristi se datoteka baza.db.")
                      .arg(settings.host),
                  0, DbError::Kind::Unreachable);
}

} // namespace engine

#endif
