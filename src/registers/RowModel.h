#pragma once

#include <QAbstractTableModel>
#include <algorithm>
#include <functional>
#include <vector>

// The rows of a register list: each row owns its record (Row), and the cell
// texts are made from the record when the view asks for them, so a load of
// many thousand rows costs one pass over the query and no formatting of rows
// that are never shown.
// What a spreadsheet should read in a cell, where it differs from the list's
// own text: a date without its final dot, a row number without its dot, a
// yes/no column in words.
constexpr int kSheetTextRole = Qt::UserRole + 1;

// The positions of the texts in the order the user's language orders words,
// without regard to case; equal texts keep their order.
std::vector<int> textOrder(const std::vector<QString>& texts, Qt::SortOrder order);

template <class Row> class RowModel : public QAbstractTableModel {
public:
    struct Column {
        QString header;
        std::function<QString(const Row&)> text;
        Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    };

    explicit RowModel(std::vector<Column> columns, QObject* parent = nullptr)
        : QAbstractTableModel(parent), columns_(std::move(columns)) {}

    // A check box in front of every row, kept in the record.
    void setCheckable(std::function<bool(const Row&)> get, std::function<void(Row&, bool)> set) {
        checkGet_ = std::move(get);
        checkSet_ = std::move(set);
    }

    // The text a spreadsheet gets for a column (kSheetTextRole) where it
    // differs from what the list shows.
    void setSheetText(int column, std::function<QString(const Row&)> text) {
        if (sheetTexts_.size() < columns_.size())
            sheetTexts_.resize(columns_.size());
        sheetTexts_.at(size_t(column)) = std::move(text);
    }

    // A background colour for a whole row, made from its record when the
    // view paints it; an empty value leaves the view's own.
    void setRowBackground(std::function<QVariant(const Row&)> background) {
        background_ = std::move(background);
    }
    // The backgrounds follow something outside the records (a new day, a new
    // palette): every row is repainted.
    void backgroundsChanged() {
        if (!rows_.empty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                             {Qt::BackgroundRole});
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(rows_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(columns_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Row& r = rows_[size_t(index.row())];
        switch (role) {
        case Qt::DisplayRole:
            return columns_[size_t(index.column())].text(r);
        case kSheetTextRole: {
            const size_t c = size_t(index.column());
            return c < sheetTexts_.size() && sheetTexts_[c] ? sheetTexts_[c](r)
                                                            : columns_[c].text(r);
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(columns_[size_t(index.column())].align);
        case Qt::CheckStateRole:
            if (checkGet_ && index.column() == 0)
                return checkGet_(r) ? Qt::Checked : Qt::Unchecked;
            return {};
        case Qt::BackgroundRole:
            return background_ ? background_(r) : QVariant();
        default:
            return {};
        }
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::CheckStateRole || !checkSet_ || index.column() != 0 ||
            !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return false;
        checkSet_(rows_[size_t(index.row())], value.value<Qt::CheckState>() == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
        if (checkGet_ && index.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= int(columns_.size()))
            return {};
        if (role == Qt::DisplayRole)
            return columns_[size_t(section)].header;
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

    QString text(int row, int column) const {
        return columns_[size_t(column)].text(rows_[size_t(row)]);
    }

    const Row& row(int i) const { return rows_[size_t(i)]; }
    const std::vector<Row>& rows() const { return rows_; }

    // Replaces every row (one model reset).
    void setRows(std::vector<Row> rows) {
        beginResetModel();
        rows_ = std::move(rows);
        endResetModel();
    }
    void clear() { setRows({}); }

    void append(Row r) {
        const int n = int(rows_.size());
        beginInsertRows({}, n, n);
        rows_.push_back(std::move(r));
        endInsertRows();
    }

    // Changes one row's record and repaints it.
    template <class F> void update(int i, F&& change) {
        change(rows_[size_t(i)]);
        emit dataChanged(index(i, 0), index(i, columnCount() - 1));
    }

    // Removes the given rows, from the last to the first; the others keep
    // their records (and so their numbers).
    void removeRowsAt(std::vector<int> which) {
        std::sort(which.begin(), which.end());
        which.erase(std::unique(which.begin(), which.end()), which.end());
        while (!which.empty()) {
            int last = which.back();
            int first = last;
            which.pop_back();
            while (!which.empty() && which.back() == first - 1) {
                first = which.back();
                which.pop_back();
            }
            beginRemoveRows({}, first, last);
            rows_.erase(rows_.begin() + first, rows_.begin() + last + 1);
            endRemoveRows();
        }
    }

    // Orders the rows by the text of one column, compared as the user's
    // language orders words and without regard to case. Selected rows stay
    // selected.
    void sort(int column, Qt::SortOrder order) override {
        if (column < 0 || column >= int(columns_.size()) || rows_.empty())
            return;
        std::vector<QString> texts;
        texts.reserve(rows_.size());
        for (const Row& r : rows_)
            texts.push_back(columns_[size_t(column)].text(r));
        const std::vector<int> perm = textOrder(texts, order);

        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> newPos(rows_.size());
        for (size_t i = 0; i < perm.size(); ++i)
            newPos[size_t(perm[i])] = int(i);
        const QModelIndexList old = persistentIndexList();
        QModelIndexList moved;
        moved.reserve(old.size());
        for (const QModelIndex& idx : old)
            moved << index(newPos[size_t(idx.row())], idx.column());
        std::vector<Row> sorted;
        sorted.reserve(rows_.size());
        for (int i : perm)
            sorted.push_back(std::move(rows_[size_t(i)]));
        rows_ = std::move(sorted);
        changePersistentIndexList(old, moved);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    std::vector<Column> columns_;
    std::vector<std::function<QString(const Row&)>> sheetTexts_;
    std::vector<Row> rows_;
    std::function<bool(const Row&)> checkGet_;
    std::function<void(Row&, bool)> checkSet_;
    std::function<QVariant(const Row&)> background_;
};
