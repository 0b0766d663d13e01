/*
 * Reads a query's whole result into memory, so that rows can be walked again without running it
 * again. Without a master there is one group of rows. With a master, first() takes the values of
 * the unbound parameters from the master's current row, and each distinct set of values gets a
 * group that later rows with the same values share. group_ picks the group that eof(), next() and
 * value() work on, so first() must run after each move of the master.
 */
#include "QueryDataSet.h"

#include "Query.h"

namespace report {

namespace {

// Binds a master's value as the parameter's type.
void bindValue(Query& query, const QString& name, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Bool:
        query.bindInt(name, qint32(value.toLongLong()));
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        query.bindDouble(name, value.toDouble());
        break;
    case QMetaType::QDate:
        query.bindDate(name, value.toDate());
        break;
    case QMetaType::QDateTime:
        query.bindDateTime(name, value.toDateTime().date());
        break;
    default:
        // first() stops at a null master value, so none arrives here.
        query.bindText(name, value.toString());
        break;
    }
}

// Closes the statement however reading it ends.
class CloseAtEnd {
public:
    explicit CloseAtEnd(Query& q) : q_(q) {}
    ~CloseAtEnd() { q_.close(); }
    CloseAtEnd(const CloseAtEnd&) = delete;
    CloseAtEnd& operator=(const CloseAtEnd&) = delete;

private:
    Query& q_;
};

} // namespace

QueryDataSet::QueryDataSet(Query& query) : query_(query) {}

QueryDataSet::~QueryDataSet() {
    query_.close();
}

void QueryDataSet::setMaster(const DataSet* master) {
    master_ = master;
    groups_.clear();
    groupOf_.clear();
    group_ = -1;
    pos_ = 0;
}

void QueryDataSet::setColumns(const QStringList& names) const {
    columns_ = names;
    // Names are stored as written and in lower case. With columns "Iznos" and "IZNOS", the exact
    // "IZNOS" finds the second, while any other spelling finds the first.
    index_.clear();
    for (int i = int(names.size()) - 1; i >= 0; --i) { // the first of equal names wins
        index_.insert(names[i], i);
        index_.insert(names[i].toLower(), i);
    }
}

void QueryDataSet::learnShape() const {
    // The list is made once and before first() binds anything, or parameters bound for one master
    // row would no longer count as the master's.
    if (shaped_)
        return;
    const Query::Shape shape = query_.shape();
    if (!read_)
        setColumns(shape.columns);
    // Parameters the caller gave no value are the master's to fill, now and
    // for every later row.
    linked_.clear();
    for (const QString& p : shape.parameters)
        if (!query_.isBound(p) && !linked_.contains(p, Qt::CaseInsensitive))
            linked_ << p;
    shaped_ = true;
}

QueryDataSet::Rows QueryDataSet::read() {
    Rows rows;
    // Stands before open(), so the query is closed also when opening or reading throws.
    const CloseAtEnd closer(query_);
    query_.open();
    ++runs_;
    const int n = query_.columnCount();
    QStringList names;
    names.reserve(n);
    for (int c = 0; c < n; ++c)
        names << query_.columnName(c);
    if (names != columns_)
        setColumns(names);
    for (; !query_.eof(); query_.next()) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(query_.value(c));
        rows.append(std::move(row));
    }
    return rows;
}

void QueryDataSet::open() {
    groups_.clear();
    groupOf_.clear();
    group_ = -1;
    pos_ = 0;
    groups_.push_back(read());
    read_ = true;
    group_ = 0;
}

QStringList QueryDataSet::columns() {
    if (!read_)
        learnShape();
    return columns_;
}

const QueryDataSet::Rows* QueryDataSet::current() const {
    return group_ >= 0 && group_ < int(groups_.size()) ? &groups_[size_t(group_)] : nullptr;
}

qsizetype QueryDataSet::rowCount() const {
    const Rows* rows = current();
    return rows ? rows->size() : 0;
}

void QueryDataSet::first() {
    pos_ = 0;
    if (!master_) {
        if (!read_)
            open();
        group_ = 0;
        return;
    }
    learnShape();
    // Stays -1 on the early returns below: no master row, a missing column or a null value gives
    // an empty detail, without a query run.
    group_ = -1;
    if (master_->eof())
        return;
    QVariantList values;
    QString key;
    for (const QString& p : std::as_const(linked_)) {
        if (!master_->hasColumn(p))
            return;
        const QVariant v = master_->value(p);
        if (v.isNull())
            return;
        values << v;
        // The type id keeps the number 5 apart from the text "5", and the separator keeps "ab",
        // "c" apart from "a", "bc". With no linked parameters the key is empty, so one run serves
        // all master rows.
        key += QString::number(v.typeId()) + QLatin1Char(':') + v.toString() + QChar(0x1f);
    }
    if (const auto it = groupOf_.constFind(key); it != groupOf_.cend()) {
        group_ = it.value();
        return;
    }
    for (int i = 0; i < int(linked_.size()); ++i)
        bindValue(query_, linked_[i], values[i]);
    groups_.push_back(read());
    group_ = int(groups_.size()) - 1;
    // Stored after the read has returned, so a run that throws is tried again the next time.
    groupOf_.insert(key, group_);
}

bool QueryDataSet::eof() const {
    return pos_ >= rowCount();
}

void QueryDataSet::next() {
    if (pos_ < rowCount())
        ++pos_;
}

bool QueryDataSet::hasColumn(const QString& name) const {
    if (!read_)
        learnShape();
    return index_.contains(name) || index_.contains(name.toLower());
}

QVariant QueryDataSet::value(const QString& name) const {
    const Rows* rows = current();
    // Without a current group, or past its last row, the value is an invalid QVariant.
    if (!rows || pos_ >= rows->size())
        return {};
    auto it = index_.constFind(name);
    if (it == index_.cend())
        it = index_.constFind(name.toLower());
    return it == index_.cend() ? QVariant() : rows->at(pos_).value(it.value());
}

} // namespace report
