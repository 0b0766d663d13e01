#pragma once

#include "InflowFigures.h"

#include <QAbstractTableModel>
#include <optional>
#include <vector>

namespace inflow {

// A bar of the chart, or the cell of the table that holds the same figure.
struct Bar {
    Series series = Series::Due;
    int stack = 0;
    int slot = 0;
};

// The table beside the chart: the figures of the view with a row per period
// and series (the overdue bar first; a period without a cheque has one empty
// row), a column per stack, the total of each row ("Ukupno") and its number of
// cheques ("Broj čekova"), and the total row at the end. Every total is a sum
// of whole para. A spreadsheet gets the same texts (kSheetTextRole), the days
// without their final dot.
class TableModel : public QAbstractTableModel {
public:
    explicit TableModel(QObject* parent = nullptr);

    // Shows these figures (one model reset).
    void setFigures(const Figures& figures);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    // The bar a cell holds the figure of; none for the labels, the totals and
    // a row without cheques.
    std::optional<Bar> barAt(const QModelIndex& index) const;
    // The row of the total.
    bool isTotalRow(int row) const { return row == int(rows_.size()); }

    // The rows above the total: a slot with one of its series, or a period
    // without a cheque (no series). The printed table is made of the same.
    struct Row {
        int slot = 0;
        std::optional<Series> series;
    };
    const std::vector<Row>& figureRows() const { return rows_; }

    static constexpr int kPeriodColumn = 0;
    static constexpr int kSeriesColumn = 1;
    static constexpr int kFirstStackColumn = 2;

private:
    QString text(int row, int column, bool sheet) const;
    Cell cellAt(int row, int column) const;

    const Figures* figures_ = nullptr;
    Figures empty_;
    std::vector<Row> rows_;
};

} // namespace inflow
