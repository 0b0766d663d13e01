/*
 * Lays a set of inflow figures out as a table of periods, series and stacks. setFigures fixes the
 * rows as pairs of slot and series; later calls look a row up in that list and then read the
 * amounts from the figures. The list and the figures pointer therefore have to change together,
 * inside one model reset. The figures are borrowed, not copied, so the caller's object must
 * outlive its use here and be set again when its content changes.
 */
#include "InflowTable.h"

#include "Format.h"
#include "RowModel.h"

#include <QFont>

namespace inflow {

// Pointing at the model's own empty figures lets the other methods dereference figures_ without a
// null test before the first setFigures.
TableModel::TableModel(QObject* parent) : QAbstractTableModel(parent), figures_(&empty_) {}

void TableModel::setFigures(const Figures& figures) {
    beginResetModel();
    figures_ = &figures;
    rows_.clear();
    // Slot 0 gets its row without a look at the count, so the overdue row stays even when nothing
    // is overdue.
    rows_.push_back({0, Series::Overdue});
    for (int slot = 1; slot < figures.slotCount(); ++slot) {
        const size_t before = rows_.size();
        for (int s = 0; s < kSeriesCount; ++s)
            if (Series(s) != Series::Overdue && figures.seriesSlotTotal(Series(s), slot).count > 0)
                rows_.push_back({slot, Series(s)});
        // No growth means that no series had a cheque in this slot. A slot with both deposited and
        // due cheques gets two rows, an empty one a single row without series.
        if (rows_.size() == before)
            rows_.push_back({slot, std::nullopt});
    }
    endResetModel();
}

int TableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size()) + 1;
}

int TableModel::columnCount(const QModelIndex& parent) const {
    // The two extra columns are the row's total and its count: with 3 stacks there are 7 columns,
    // the total at 5 and the count at 6.
    return parent.isValid() ? 0 : kFirstStackColumn + figures_->stackCount() + 2;
}

// Needs a column from kFirstStackColumn on, as the callers ensure. The total and count columns get
// the same cell, and the caller picks the amount or the number from it.
Cell TableModel::cellAt(int row, int column) const {
    const int stack = column - kFirstStackColumn;
    const int stacks = figures_->stackCount();
    if (isTotalRow(row)) {
        if (stack < stacks)
            return figures_->stackTotal(stack);
        return figures_->total();
    }
    const Row& r = rows_[size_t(row)];
    if (!r.series)
        return {};
    if (stack < stacks)
        return figures_->cell(*r.series, stack, r.slot);
    return figures_->seriesSlotTotal(*r.series, r.slot);
}

QString TableModel::text(int row, int column, bool sheet) const {
    const int stacks = figures_->stackCount();
    if (column == kPeriodColumn) {
        if (isTotalRow(row))
            return QStringLiteral("Ukupno");
        const int slot = rows_[size_t(row)].slot;
        // A spreadsheet reads a day as a date only without the final dot.
        if (sheet && slot > 0 && figures_->view().period == Period::Day)
            return fmt::sheetDate(figures_->slotList()[size_t(slot)].first);
        return figures_->slotName(slot);
    }
    if (column == kSeriesColumn) {
        // The overdue bar's row is named by its period column alone.
        if (isTotalRow(row) || !rows_[size_t(row)].series || rows_[size_t(row)].slot == 0)
            return {};
        return seriesName(*rows_[size_t(row)].series);
    }
    const Cell c = cellAt(row, column);
    // Taken before the blank rule below, so an overdue row without cheques shows 0 here and blank
    // amounts.
    if (column == kFirstStackColumn + stacks + 1)
        return QString::number(c.count);
    return c.count == 0 ? QString() : money(c.para);
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
    // This bounds check covers the unchecked indexing of rows_ in text and cellAt.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return text(index.row(), index.column(), false);
    case kSheetTextRole:
        return text(index.row(), index.column(), true);
    case Qt::TextAlignmentRole:
        if (index.column() >= kFirstStackColumn)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    case Qt::FontRole:
        if (isTotalRow(index.row()) ||
            index.column() == kFirstStackColumn + figures_->stackCount()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        if (index.column() >= kFirstStackColumn) {
            const Cell c = cellAt(index.row(), index.column());
            if (c.count > 0)
                return chequeCount(c.count);
        }
        return {};
    default:
        return {};
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= columnCount())
        return {};
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    if (role != Qt::DisplayRole)
        return {};
    const int stacks = figures_->stackCount();
    if (section == kPeriodColumn)
        return QStringLiteral("Period");
    if (section == kSeriesColumn)
        return QStringLiteral("Vrsta");
    if (section < kFirstStackColumn + stacks)
        return figures_->stacks()[size_t(section - kFirstStackColumn)].name;
    if (section == kFirstStackColumn + stacks)
        return QStringLiteral("Ukupno");
    return QStringLiteral("Broj čekova");
}

std::optional<Bar> TableModel::barAt(const QModelIndex& index) const {
    if (!index.isValid() || isTotalRow(index.row()) || index.row() >= int(rows_.size()))
        return {};
    const int stack = index.column() - kFirstStackColumn;
    const Row& r = rows_[size_t(index.row())];
    // Labels give a negative stack and the totals one past the last: with 3 stacks, columns 5 and
    // 6 give 3 and 4.
    if (!r.series || stack < 0 || stack >= figures_->stackCount())
        return {};
    if (figures_->cell(*r.series, stack, r.slot).count == 0)
        return {};
    return Bar{*r.series, stack, r.slot};
}

} // namespace inflow
