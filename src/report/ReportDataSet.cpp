/*
 * Keeps rows in memory and walks them, either whole or only those matching the current row of a
 * master dataset. setRows() turns each map into a list of values in column order, and the walk
 * goes through visible_, the indexes of the rows to show. With a master, nothing is visible until
 * first() is called, and it must be called again whenever the master moves, since the matching is
 * done only there.
 */
#include "ReportDataSet.h"

namespace report {

ListDataSet::ListDataSet(const QList<QVariantMap>& rows, const QStringList& columns) {
    setRows(rows, columns);
}

void ListDataSet::setRows(const QList<QVariantMap>& rows, const QStringList& columns) {
    columns_ = columns;
    // Without given columns, they are gathered from the rows in order of appearance, names
    // differing only in case counting once.
    if (columns_.isEmpty()) {
        for (const QVariantMap& row : rows)
            for (auto it = row.keyBegin(); it != row.keyEnd(); ++it)
                if (!columns_.contains(*it, Qt::CaseInsensitive))
                    columns_.append(*it);
    }
    index_.clear();
    for (int i = 0; i < columns_.size(); ++i) {
        index_.insert(columns_[i], i);
        index_.insert(columns_[i].toLower(), i);
    }
    rows_.clear();
    rows_.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        QVariantList values(columns_.size());
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            const int c = columnIndex(it.key());
            // Values under keys that are not among the columns are dropped; columns missing from a
            // row stay null.
            if (c >= 0)
                values[c] = it.value();
        }
        rows_.append(values);
    }
    visible_.clear();
    pos_ = 0;
    if (!master_) {
        for (int i = 0; i < rows_.size(); ++i)
            visible_.append(i);
    }
    // The link column is looked up again because its position may differ in the new columns.
    detailColumn_ = master_ ? columnIndex(detailColumnName_) : -1;
}

void ListDataSet::setMasterLink(const DataSet* master, const QString& masterColumn,
                                const QString& detailColumn) {
    master_ = master;
    masterColumn_ = masterColumn;
    detailColumnName_ = detailColumn;
    detailColumn_ = master ? columnIndex(detailColumn) : -1;
    visible_.clear();
    pos_ = 0;
}

int ListDataSet::columnIndex(const QString& name) const {
    auto it = index_.constFind(name);
    if (it == index_.cend())
        it = index_.constFind(name.toLower());
    return it == index_.cend() ? -1 : it.value();
}

void ListDataSet::first() {
    ++firstCalls_;
    pos_ = 0;
    visible_.clear();
    if (!master_) {
        for (int i = 0; i < rows_.size(); ++i)
            visible_.append(i);
        return;
    }
    // A master past its end, an unknown link column or a null key leaves the detail empty.
    if (master_->eof() || detailColumn_ < 0)
        return;
    const QVariant key = master_->value(masterColumn_);
    if (key.isNull())
        return;
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i][detailColumn_] == key)
            visible_.append(i);
}

bool ListDataSet::eof() const {
    return pos_ >= visible_.size();
}

void ListDataSet::next() {
    if (pos_ < visible_.size())
        ++pos_;
}

bool ListDataSet::hasColumn(const QString& name) const {
    return columnIndex(name) >= 0;
}

QVariant ListDataSet::value(const QString& name) const {
    if (pos_ >= visible_.size())
        return {};
    const int c = columnIndex(name);
    return c < 0 ? QVariant() : rows_[visible_[pos_]][c];
}

} // namespace report
