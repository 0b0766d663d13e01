/*
 * Keeps the datasets in one vector in the order they were added, which gives both the order of
 * names() and the reverse order of destruction; lookup is a plain scan.
 */
#include "DocumentRows.h"

namespace report {

DocumentRows::~DocumentRows() {
    // A detail goes before the master it reads from.
    while (!sets_.empty())
        sets_.pop_back();
}

DataSet& DocumentRows::add(const QString& name, std::unique_ptr<DataSet> dataSet) {
    sets_.emplace_back(name, std::move(dataSet));
    return *sets_.back().second;
}

// When two names differ only in case, the one added first is found.
DataSet* DocumentRows::find(const QString& name) const {
    for (const auto& [n, set] : sets_)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return set.get();
    return nullptr;
}

QStringList DocumentRows::names() const {
    QStringList out;
    for (const auto& entry : sets_)
        out << entry.first;
    return out;
}

} // namespace report
