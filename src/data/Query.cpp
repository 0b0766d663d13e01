/*
 * Builds SQL text in two parallel versions, compiles the one the open engine takes, binds named
 * values and converts the current row to the program's types. Both open() and exec() go through
 * prepare(), which reuses a kept compiled statement when the text is unchanged, and then step().
 * The value readers share the open statement and the end-of-rows flag, and give an empty value
 * when there is no current row. A failed bind or step closes the query before the error goes on.
 */
#include "Query.h"

#include "Database.h"
#include "DbError.h"
#include "Engine.h"
#include "JulianDate.h"

#include <limits>

using engine::Declared;
using engine::Type;

Query::Query(Database& db) : db_(db) {
    db_.attach(this);
}

Query::~Query() {
    close();
    dropKept();
    db_.detach(this);
}

void Query::close() {
    if (stmt_) {
        if (keepPrepared_ && !kept_) {
            // A reset statement holds no lock and reads nothing.
            stmt_->reset();
            kept_ = std::move(stmt_);
        }
        stmt_.reset();
    }
    // With no current row and no column names, the readers give empty values and column() throws
    // until the next open().
    eof_ = true;
    columns_.clear();
}

void Query::setKeepPrepared(bool keep) {
    keepPrepared_ = keep;
    if (!keep)
        dropKept();
}

void Query::dropKept() {
    kept_.reset();
    keptSql_.clear();
}

void Query::clear() {
    // The kept statement survives this, so writing the same text again still reuses it.
    close();
    lines_.clear();
    serverLines_.clear();
    params_.clear();
}

void Query::add(const QString& line) {
    lines_.append(line);
    serverLines_.append(line);
}

void Query::addOnServer(const QString& line) {
    serverLines_.append(line);
}

void Query::add(const QString& line, const QString& serverLine) {
    lines_.append(line);
    serverLines_.append(serverLine);
}

void Query::setParameter(const QString& name, const Value& value) {
    // Names are compared without case, as in prepare(), so binding Id after id replaces the value
    // instead of adding a second entry.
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
void Query::bindMoney(const QString& name, Money value) {
    setParameter(name, value.stored());
}
void Query::bindDate(const QString& name, const QDate& value) {
    setParameter(name, julian::fromDate(value));
}
void Query::bindDateTime(const QString& name, const QDate& value) {
    bindDate(name, value);
}
void Query::bindText(const QString& name, const QString& value) {
    setParameter(name, value);
}

bool Query::isBound(const QString& name) const {
    for (const auto& param : params_)
        if (param.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray Query::engineText() const {
    return (db_.isServer() ? serverText() : text()).toUtf8();
}

Query::Shape Query::shape() {
    return db_.connection().shape(engineText());
}

void Query::prepare() {
    // Comes first: with keeping on, a statement still open goes to kept_ here and can be taken
    // back below if the text is the same.
    close();
    engine::Connection& conn = db_.connection();
    const QByteArray sql = engineText();
    if (kept_ && sql == keptSql_) {
        stmt_ = std::move(kept_);
    } else {
        dropKept();
        stmt_ = conn.prepare(sql, keepPrepared_);
        if (keepPrepared_)
            keptSql_ = sql;
    }

    const QStringList& names = stmt_->parameters();
    std::vector<bool> bound(size_t(names.size()), false);
    for (const auto& [name, value] : params_) {
        int index = -1;
        for (int i = 0; i < names.size(); ++i) {
            // An unnamed parameter has an empty name and cannot be matched, so a plain ? fails in
            // the check below, which reports it by position: index 1 as 2.
            if (!names[i].isEmpty() && names[i].compare(name, Qt::CaseInsensitive) == 0) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            close();
            throw DbError(QStringLiteral("Parametar %1 ne postoji u naredbi.").arg(name));
        }
        try {
            stmt_->bind(index, value);
        } catch (...) {
            close();
            throw;
        }
        bound[size_t(index)] = true;
    }
    for (int i = 0; i < names.size(); ++i) {
        if (!bound[size_t(i)]) {
            const QString n =
                names[i].isEmpty() ? QString::number(i + 1) : QLatin1Char(':') + names[i];
            close();
            throw DbError(QStringLiteral("Parametar %1 nema vrednost.").arg(n));
        }
    }
}

void Query::step() {
    try {
        eof_ = !stmt_->step();
    } catch (...) {
        close();
        throw;
    }
}

void Query::open() {
    prepare();
    // A write that returns rows (INSERT ... RETURNING) takes the write lock
    // as exec() does.
    if (!stmt_->isReadOnly())
        db_.beginWrite(this);
    step();
    // Walking backwards lets the earlier column replace the later one: for id, naziv, id the key
    // id first gets 2 and ends as 0.
    const int n = stmt_->columnCount();
    for (int i = n - 1; i >= 0; --i) // the first of equal names wins
        columns_.insert(stmt_->columnName(i).toLower(), i);
}

void Query::exec() {
    prepare();
    if (!stmt_->isReadOnly())
        db_.beginWrite(this);
    step();
    close();
}

void Query::next() {
    // SQLite starts a finished statement over when it is stepped again, so nothing is stepped past
    // the end.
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
    // Does not look at eof_, so the columns of a result without rows can still be listed.
    return stmt_ ? stmt_->columnCount() : 0;
}

QString Query::columnName(int col) const {
    return stmt_ ? stmt_->columnName(col) : QString();
}

QVariant Query::value(int col) const {
    if (isNull(col))
        return {};
    // The declared type is asked first, because a date or a boolean may be stored as a plain
    // number and would otherwise come out as one.
    switch (stmt_->declared(col)) {
    case Declared::Date:
        return asDate(col);
    case Declared::Bool:
        return asBool(col);
    case Declared::Other:
        break;
    }
    switch (stmt_->type(col)) {
    case Type::Integer: {
        const qint64 v = stmt_->toInt64(col);
        // 2147483647 still gives an int, while 3000000000 stays 64-bit.
        if (v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max())
            return QVariant(qint32(v));
        return QVariant(qlonglong(v));
    }
    case Type::Float:
        return stmt_->toDouble(col);
    case Type::Bool:
        return asBool(col);
    default:
        return asText(col);
    }
}

bool Query::isNull(int col) const {
    return !stmt_ || eof_ || stmt_->type(col) == Type::Null;
}

qint32 Query::asInt(int col) const {
    if (isNull(col))
        return 0;
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (stmt_->type(col) == Type::Float)
        return qint32(stmt_->toDouble(col));
    return qint32(stmt_->toInt64(col));
}

double Query::asDouble(int col) const {
    return isNull(col) ? 0.0 : stmt_->toDouble(col);
}

Money Query::asMoney(int col) const {
    return Money::fromStored(asDouble(col));
}

bool Query::asBool(int col) const {
    return asInt(col) != 0;
}

QDate Query::asDate(int col) const {
    if (isNull(col))
        return julian::zeroDay();
    // The stored type of this very value decides whether it is parsed as text or taken as a day
    // number.
    if (stmt_->type(col) == Type::Text)
        return julian::fromText(asText(col));
    return julian::fromNumber(stmt_->toDouble(col));
}

QString Query::asText(int col) const {
    if (isNull(col))
        return QString();
    switch (stmt_->type(col)) {
    case Type::Integer:
    case Type::Bool:
        return QString::number(stmt_->toInt64(col));
    case Type::Float:
        // Fifteen significant digits hide binary rounding: the sum of 0.1 and 0.2 comes out as
        // 0.3.
        return QString::number(stmt_->toDouble(col), 'g', 15);
    default:
        return stmt_->toText(col);
    }
}
