#include "ReportDataSet.h"

namespace report {

ListDataSet::ListDataSet(const QList<QVariantMap>& rows, const QStringList& columns) {
    setRows(rows, columns);
}

void ListDataSet::setRows(const QList<QVariantMap>& rows, const QStringList& columns) {
    m_columns = columns;
    if (m_columns.isEmpty()) {
        for (const QVariantMap& row : rows)
            for (auto it = row.keyBegin(); it != row.keyEnd(); ++it)
                if (!m_columns.contains(*it, Qt::CaseInsensitive))
                    m_columns.append(*it);
    }
    m_index.clear();
    for (int i = 0; i < m_columns.size(); ++i) {
        m_index.insert(m_columns[i], i);
        m_index.insert(m_columns[i].toLower(), i);
    }
    m_rows.clear();
    m_rows.reserve(rows.size());
    for (const QVariantMap& row : rows) {
        QVariantList values(m_columns.size());
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            const int c = columnIndex(it.key());
            if (c >= 0)
                values[c] = it.value();
        }
        m_rows.append(values);
    }
    m_visible.clear();
    m_pos = 0;
    if (!m_master) {
        for (int i = 0; i < m_rows.size(); ++i)
            m_visible.append(i);
    }
    m_detailColumn = m_master ? columnIndex(m_detailColumnName) : -1;
}

void ListDataSet::setMasterLink(const DataSet* master, const QString& masterColumn,
                                const QString& detailColumn) {
    m_master = master;
    m_masterColumn = masterColumn;
    m_detailColumnName = detailColumn;
    m_detailColumn = master ? columnIndex(detailColumn) : -1;
    m_visible.clear();
    m_pos = 0;
}

int ListDataSet::columnIndex(const QString& name) const {
    auto it = m_index.constFind(name);
    if (it == m_index.cend())
        it = m_index.constFind(name.toLower());
    return it == m_index.cend() ? -1 : it.value();
}

void ListDataSet::first() {
    ++m_firstCalls;
    m_pos = 0;
    m_visible.clear();
    if (!m_master) {
        for (int i = 0; i < m_rows.size(); ++i)
            m_visible.append(i);
        return;
    }
    if (m_master->eof() || m_detailColumn < 0)
        return;
    const QVariant key = m_master->value(m_masterColumn);
    if (key.isNull())
        return;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i][m_detailColumn] == key)
            m_visible.append(i);
}

bool ListDataSet::eof() const {
    return m_pos >= m_visible.size();
}

void ListDataSet::next() {
    if (m_pos < m_visible.size())
        ++m_pos;
}

bool ListDataSet::hasColumn(const QString& name) const {
    return columnIndex(name) >= 0;
}

QVariant ListDataSet::value(const QString& name) const {
    if (m_pos >= m_visible.size())
        return {};
    const int c = columnIndex(name);
    return c < 0 ? QVariant() : m_rows[m_visible[m_pos]][c];
}

} // namespace report
