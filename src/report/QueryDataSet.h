#pragma once

#include "ReportDataSet.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class Query;

namespace report {

// A report dataset over one of the program's statement objects: the stores'
// tool for the rows they hand to the printed documents (DocumentRows).
//
// The statement is run, its rows are read whole and kept, and it is closed
// at once: no statement stays open and no lock on baza.db is held while the
// user looks at the preview, and the pages printed after the preview show
// the very rows the preview showed. Values come in their types
// (Query::value()): dates as QDate, amounts as double, ids as int.
//
// As a detail of another dataset (setMaster), every parameter of the
// statement that has no value of its own takes the master's current column
// of the same name (":id" the master's "id"), and the rows are read for each
// master row: one statement per master row, none for a row whose values were
// read before. A master without such a column, or with an empty value in it,
// gives no rows.
//
// A statement the engine refuses throws DbError from the call that runs it
// (open(), first(), or hasColumn() for its columns).
class QueryDataSet : public DataSet {
public:
    // The query holds the statement, its parameters bound; it is not owned
    // and must outlive the dataset, which closes it when it goes.
    explicit QueryDataSet(Query& query);
    ~QueryDataSet() override;
    QueryDataSet(const QueryDataSet&) = delete;
    QueryDataSet& operator=(const QueryDataSet&) = delete;

    void setMaster(const DataSet* master);

    // Runs the statement now and keeps its rows (a dataset without a master;
    // first() does it when it has not been done).
    void open();
    bool isRead() const { return read_; }

    // The columns of the statement's result, as it names them.
    QStringList columns();
    // The rows of the current master row (of the statement, without one).
    qsizetype rowCount() const;
    // How often the statement has run.
    int statementsRun() const { return runs_; }

    void first() override;
    bool eof() const override;
    void next() override;
    bool hasColumn(const QString& name) const override;
    QVariant value(const QString& name) const override;

private:
    using Rows = QList<QVariantList>;
    void learnShape() const;
    Rows read();
    void setColumns(const QStringList& names) const;
    const Rows* current() const;

    Query& query_;
    const DataSet* master_ = nullptr;
    mutable QStringList columns_;
    mutable QHash<QString, int> index_; // lower-case name: the first column of that name
    mutable bool shaped_ = false;
    mutable QStringList linked_; // parameters filled from the master
    bool read_ = false;
    std::vector<Rows> groups_;    // the rows read, one group per set of master values
    QHash<QString, int> groupOf_; // the master values (as a key): their group
    int group_ = -1;              // the current group; -1: no rows
    qsizetype pos_ = 0;
    int runs_ = 0;
};

} // namespace report
