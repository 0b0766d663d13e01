#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "JulianDate.h"

#include <limits>
#include <sqlite3.h>

Query::Query(Database& db) : db_(db) { db_.attach(this); }

Query::~Query() {
    close();
    dropKept();
    db_.detach(this);
}

void Query::close() {
    if (stmt_) {
        if (keepPrepared_ && !kept_) {
            // A reset statement holds no lock and reads nothing.
            sqlite3_reset(stmt_);
            sqlite3_clear_bindings(stmt_);
            kept_ = stmt_;
        } else {
            sqlite3_finalize(stmt_);
        }
        stmt_ = nullptr;
    }
    eof_ = true;
    columns_.clear();
}

void Query::setKeepPrepared(bool keep) {
    keepPrepared_ = keep;
    if (!keep)
        dropKept();
}

void Query::dropKept() {
    if (kept_) {
        sqlite3_finalize(kept_);
        kept_ = nullptr;
    }
    keptSql_.clear();
}

void Query::clear() {
    close();
    lines_.clear();
    params_.clear();
}

void Query::add(const QString& line) { lines_.append(line); }

void Query::setParameter(const QString& name, const Value& value) {
    for (auto& [n, v] : params_) {
        if (n.compare(name, Qt::CaseInsensitive) == 0) {
            v = value;
            return;
        }
    }
    params_.emplace_back(name, value);
}

void Query::bindInt(const QString& name, qint32 value) {
    setParameter(name, value);
}
void Query::bindDouble(const QString& name, double value) {
    setParameter(name, value);
}
void Query::bindDate(const QString& name, const QDate& value) {
    setParameter(name, julian::fromDate(value));
}
void Query::bindDateTime(const QString& name, const QDate& value) { bindDate(name, value); }
void Query::bindText(const QString& name, const QString& value) {
    setParameter(name, value);
}

bool Query::isBound(const QString& name) const {
    for (const auto& param : params_)
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

Query::Shape Query::shape() {
    sqlite3* db = db_.handle();
    const QByteArray sql = text().toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        throw DbError(db_.engineMessage(), sqlite3_extended_errcode(db));
    if (!stmt)
        throw DbError(QStringLiteral("Prazna SQL naredba."));
    Shape shape;
    for (int i = 0; i < sqlite3_column_count(stmt); ++i)
        shape.columns << QString::fromUtf8(sqlite3_column_name(stmt, i));
    for (int i = 1; i <= sqlite3_bind_parameter_count(stmt); ++i) {
        const char* name = sqlite3_bind_parameter_name(stmt, i);
        if (name && name[0])
            shape.parameters << QString::fromUtf8(name + 1);
    }
    sqlite3_finalize(stmt);
    return shape;
}

void Query::prepare() {
    close();
    sqlite3* db = db_.handle();
    const QByteArray sql = text().toUtf8();
    if (kept_ && sql == keptSql_) {
        stmt_ = kept_;
        kept_ = nullptr;
    } else {
        dropKept();
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt_, &tail) != SQLITE_OK) {
            const QString msg = db_.engineMessage();
            stmt_ = nullptr;
            throw DbError(msg, sqlite3_extended_errcode(db));
        }
        if (!stmt_)
            throw DbError(QStringLiteral("Prazna SQL naredba."));
        if (tail && QByteArray(tail).trimmed().size() > 0) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw DbError(QStringLiteral("Naredba sadrži više od jedne SQL komande."));
        }
        if (keepPrepared_)
            keptSql_ = sql;
    }

    const int count = sqlite3_bind_parameter_count(stmt_);
    std::vector<bool> bound(size_t(count) + 1, false);
    for (const auto& [name, value] : params_) {
        int index = 0;
        for (int i = 1; i <= count; ++i) {
            const char* pn = sqlite3_bind_parameter_name(stmt_, i);
            if (pn && pn[0] && QString::fromUtf8(pn + 1).compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
        if (index == 0) {
            close();
            throw DbError(QStringLiteral("Parametar %1 ne postoji u naredbi.").arg(name));
        }
        int rc = SQLITE_OK;
        if (const auto* i = std::get_if<qint32>(&value))
            rc = sqlite3_bind_int(stmt_, index, *i);
        else if (const auto* d = std::get_if<double>(&value))
            rc = sqlite3_bind_double(stmt_, index, *d);
        else {
            const QByteArray utf8 = std::get<QString>(value).toUtf8();
            rc = sqlite3_bind_text(stmt_, index, utf8.constData(), int(utf8.size()),
                                   SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) {
            const QString msg = db_.engineMessage();
            close();
            throw DbError(msg, rc);
        }
        bound[size_t(index)] = true;
    }
    for (int i = 1; i <= count; ++i) {
        if (!bound[size_t(i)]) {
            const char* pn = sqlite3_bind_parameter_name(stmt_, i);
            const QString n = pn ? QString::fromUtf8(pn) : QString::number(i);
            close();
            throw DbError(QStringLiteral("Parametar %1 nema vrednost.").arg(n));
        }
    }
}

void Query::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        eof_ = false;
    } else if (rc == SQLITE_DONE) {
        eof_ = true;
    } else {
        const QString msg = db_.engineMessage();
        close();
        throw DbError(msg, rc);
    }
}

void Query::open() {
    prepare();
    const int n = sqlite3_column_count(stmt_);
    for (int i = n - 1; i >= 0; --i) // the first of equal names wins
        columns_.insert(QString::fromUtf8(sqlite3_column_name(stmt_, i)).toLower(), i);
    step();
}

void Query::exec() {
    prepare();
    if (!sqlite3_stmt_readonly(stmt_))
        db_.beginWrite(this);
    step();
    close();
}

void Query::next() {
    if (stmt_ && !eof_)
        step();
}

int Query::column(const QString& name) const {
    const auto it = columns_.constFind(name.toLower());
    if (it == columns_.constEnd())
        throw DbError(QStringLiteral("Kolona %1 ne postoji u rezultatu.").arg(name));
    return *it;
}

int Query::columnCount() const {
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Query::columnName(int col) const {
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, col)) : QString();
}

QVariant Query::value(int col) const {
    if (isNull(col))
        return {};
    if (const char* declared = sqlite3_column_decltype(stmt_, col)) {
        const QByteArray type = QByteArray(declared).toUpper();
        if (type.contains("DATE") || type.contains("TIME"))
            return asDate(col);
        if (type.contains("BOOL"))
            return asBool(col);
    }
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(stmt_, col);
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return QVariant(qint32(v));
        return QVariant(qlonglong(v));
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(stmt_, col);
    default:
        return asText(col);
    }
}

bool Query::isNull(int col) const {
    return !stmt_ || eof_ || sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

qint32 Query::asInt(int col) const {
    if (isNull(col))
        return 0;
    if (sqlite3_column_type(stmt_, col) == SQLITE_FLOAT)
        return qint32(sqlite3_column_double(stmt_, col));
    return sqlite3_column_int(stmt_, col);
}

double Query::asDouble(int col) const {
    return isNull(col) ? 0.0 : sqlite3_column_double(stmt_, col);
}

bool Query::asBool(int col) const { return asInt(col) != 0; }

QDate Query::asDate(int col) const {
    if (isNull(col))
        return julian::zeroDay();
    if (sqlite3_column_type(stmt_, col) == SQLITE_TEXT)
        return julian::fromText(asText(col));
    return julian::fromNumber(sqlite3_column_double(stmt_, col));
}

QString Query::asText(int col) const {
    if (isNull(col))
        return QString();
    switch (sqlite3_column_type(stmt_, col)) {
    case SQLITE_INTEGER:
        return QString::number(sqlite3_column_int64(stmt_, col));
    case SQLITE_FLOAT:
        return QString::number(sqlite3_column_double(stmt_, col), 'g', 15);
    default: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return QString::fromUtf8(p, sqlite3_column_bytes(stmt_, col));
    }
    }
}
