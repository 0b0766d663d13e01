#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace report {

// A source of rows, as a template names it ("specifications", "cheques",
// "orders"). The program adapts its query objects to it; tests and
// benchmarks use ListDataSet.
class DataSet {
public:
    virtual ~DataSet() = default;
    // Positions on the first row. A detail dataset re-reads its rows here for
    // the current row of its master (the adapter binds its parameters from the
    // master's columns).
    virtual void first() = 0;
    virtual bool eof() const = 0;
    virtual void next() = 0;
    // Column names are compared without regard to case.
    virtual bool hasColumn(const QString& name) const = 0;
    // The current row's value; a null column and a position past the last
    // row give QVariant().
    virtual QVariant value(const QString& name) const = 0;
};

// Rows held in memory. The columns are those given, or else every key of
// the rows. With a master link, first() keeps only the rows whose
// detailColumn equals the master's current masterColumn, as a query whose
// parameter is bound from its master would.
class ListDataSet : public DataSet {
public:
    ListDataSet() = default;
    explicit ListDataSet(const QList<QVariantMap>& rows, const QStringList& columns = {});

    void setRows(const QList<QVariantMap>& rows, const QStringList& columns = {});
    void setMasterLink(const DataSet* master, const QString& masterColumn,
                       const QString& detailColumn);

    QStringList columns() const { return columns_; }
    qsizetype rowCount() const { return rows_.size(); }
    // How often first() ran: a detail is re-read once per master row.
    int firstCalls() const { return firstCalls_; }

    void first() override;
    bool eof() const override;
    void next() override;
    bool hasColumn(const QString& name) const override;
    QVariant value(const QString& name) const override;

private:
    int columnIndex(const QString& name) const;

    QStringList columns_;
    QHash<QString, int> index_; // by the name as given and in lower case
    QList<QVariantList> rows_;
    QList<int> visible_; // rows of the current master (all rows without a link)
    qsizetype pos_ = 0;
    int firstCalls_ = 0;
    const DataSet* master_ = nullptr;
    QString masterColumn_;
    QString detailColumnName_;
    int detailColumn_ = -1;
};

} // namespace report
