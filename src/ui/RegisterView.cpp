/*
 * Shows a model as a list of whole rows, sizes its columns, sorts by header clicks and turns keys
 * and mouse events into commands. Model resets, inserted rows, resizing and the width setters all
 * lead to fitColumns(), which works out every width afresh. Input handlers go through run(), which
 * uses the ErrorBoundary once setCommands() has supplied one. The boundary and the wait window are
 * held as plain pointers, so both must outlive their use here.
 */
#include "RegisterView.h"

#include "ErrorBoundary.h"
#include "WaitWindow.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

RegisterView::RegisterView(const QString& name, QWidget* parent) : QTableView(parent) {
    setObjectName(name);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(true);
    setWordWrap(false);
    // Tab leaves the list for the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    setAlternatingRowColors(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // fitColumns() multiplies the row count by the default row height, which is right only while
    // all rows have that height.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setStretchLastSection(false);
    // Column widths follow the rows in view alone: a long list is never
    // read beyond what is on the screen to size its columns.
    horizontalHeader()->setResizeContentsPrecision(0);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this,
            &RegisterView::sortByHeader);
}

void RegisterView::setModel(QAbstractItemModel* model) {
    // The base call installs a new selection model, so the selectionChanged connection below has
    // to come after it and be made again for each model.
    QTableView::setModel(model);
    // A reloaded list stands in the order the statement gave; the header
    // starts again as it did at first.
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            // With column 0 marked as descending, the first click on its header flips it to
            // ascending, the same start other columns get.
            sortColumn_ = 0;
            sortOrder_ = Qt::DescendingOrder;
            fitColumns();
        });
        // Rows added or changed in place may need wider columns too.
        connect(model, &QAbstractItemModel::rowsInserted, this, &RegisterView::fitColumns);
    }
    fitColumns();
    if (selectionModel())
        connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
                &RegisterView::selectionChangedByAnyMeans);
}

void RegisterView::setMultiSelect(bool multi) {
    setSelectionMode(multi ? QAbstractItemView::ExtendedSelection
                           : QAbstractItemView::SingleSelection);
}

void RegisterView::setHint(const QString& hint) {
    setToolTip(hint);
    setStatusTip(hint);
}

void RegisterView::setColumnWidths(const std::vector<int>& widths) {
    // These are lower bounds, matched by column number; columns beyond the end of the vector go by
    // their content alone.
    minWidths_ = widths;
    fitColumns();
}

void RegisterView::setStretchColumn(int column) {
    // A negative, too large or hidden column turns stretching off.
    stretchColumn_ = column;
    fitColumns();
}

int RegisterView::columnContentWidth(int column) const {
    // The header and the rows in view: a long list costs no more.
    return std::max(horizontalHeader()->sectionSizeHint(column), sizeHintForColumn(column));
}

void RegisterView::fitColumns() {
    if (!model())
        return;
    const int columns = model()->columnCount();
    QHeaderView* header = horizontalHeader();
    // All widths are worked out before any is applied, since the stretch column needs the total of
    // the others. Hidden columns keep 0 and take no room.
    std::vector<int> widths(size_t(columns), 0);
    int total = 0;
    for (int c = 0; c < columns; ++c) {
        if (isColumnHidden(c))
            continue;
        int w = columnContentWidth(c);
        if (size_t(c) < minWidths_.size())
            w = std::max(w, minWidths_[size_t(c)]);
        widths[size_t(c)] = w;
        total += w;
    }
    if (stretchColumn_ >= 0 && stretchColumn_ < columns && !isColumnHidden(stretchColumn_)) {
        int& s = widths[size_t(stretchColumn_)];
        // The room the list will have once its rows are laid out: the
        // vertical scroll bar may not be there yet right after a load.
        int room = contentsRect().width() - total;
        // Estimates whether the scroll bar will appear: 100 rows of 22 need 2200, so in a view 400
        // high with a header of 24 (376 left) its width is set aside.
        const int rowsHeight = model()->rowCount() * verticalHeader()->defaultSectionSize();
        if (rowsHeight > contentsRect().height() - header->height())
            room -= verticalScrollBar()->sizeHint().width();
        // With 600 to fill and columns totalling 500, a stretch column of 200 grows to 300. With a
        // total of 700 the room is -100 and it shrinks to 100, though never below its header's own
        // width.
        if (room >= 0)
            s += room;
        else
            s = std::max(header->sectionSizeHint(stretchColumn_), s + room);
    }
    // Sections already at their width are left alone, so a fit that changes nothing causes no
    // resizing.
    for (int c = 0; c < columns; ++c)
        if (!isColumnHidden(c) && header->sectionSize(c) != widths[size_t(c)])
            header->resizeSection(c, widths[size_t(c)]);
}

void RegisterView::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    fitColumns();
}

int RegisterView::amountWidth() const {
    // Measured in the current font, so the width follows the font; the 12 pixels are added for
    // spacing.
    return fontMetrics().horizontalAdvance(QStringLiteral("00,000,000.00")) + 12;
}

std::vector<int> RegisterView::selectedRowNumbers() const {
    std::vector<int> rows;
    if (!selectionModel())
        return rows;
    // A selection is a set of cell ranges in no fixed order, and two ranges may touch the same
    // row. Ranges over rows 5 to 6, 2 and 5 give 5, 6, 2, 5, which sorting and unique() turn into
    // 2, 5, 6.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int r = range.top(); r <= range.bottom(); ++r)
            rows.push_back(r);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

// The topmost selected row, not the one selected first.
int RegisterView::firstSelectedRow() const {
    const auto rows = selectedRowNumbers();
    return rows.empty() ? -1 : rows.front();
}

void RegisterView::selectOnly(int row) {
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    const QModelIndex idx = model()->index(row, 0);
    // Moves the current index along with the selection, so keyboard movement goes on from this
    // row.
    selectionModel()->setCurrentIndex(
        idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void RegisterView::selectAllRows() {
    if (!model() || model()->rowCount() == 0)
        return;
    const QItemSelection all(model()->index(0, 0),
                             model()->index(model()->rowCount() - 1, model()->columnCount() - 1));
    // One range from corner to corner replaces a row-by-row selection. The selection model knows
    // nothing of the view's selection mode, so the caller has to check that several rows are
    // allowed.
    selectionModel()->select(all, QItemSelectionModel::ClearAndSelect);
}

void RegisterView::sortByHeader(int column) {
    if (!model())
        return;
    // Clicking column 2 twice gives ascending, then descending; a click on another column starts
    // at ascending again. The comparison must come before sortColumn_ is overwritten.
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        sortOrder_ = Qt::AscendingOrder;
    sortColumn_ = column;
    model()->sort(column, sortOrder_);
}

void RegisterView::setCommands(ErrorBoundary& boundary, WaitWindow& wait, Commands commands) {
    boundary_ = &boundary;
    wait_ = &wait;
    commands_ = std::move(commands);
}

void RegisterView::run(const std::function<void()>& command) {
    // A command left unset is an empty function, and calling it would throw; here it simply means
    // the input has no command.
    if (!command)
        return;
    if (boundary_)
        boundary_->run(command);
    else
        command();
}

// The first switch runs commands, the second may select a row and end the handling. Keys that ran
// a command still go on to the table's own handler.
void RegisterView::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Insert:
        run(commands_.insert);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        run(commands_.correct);
        break;
    case Qt::Key_Delete:
        run(commands_.remove);
        break;
    case Qt::Key_A:
        if ((e->modifiers() & Qt::AltModifier) &&
            selectionMode() == QAbstractItemView::ExtendedSelection) {
            run([this] {
                if (wait_) {
                    // The wait scope ends with its block, so the focus is set only after it is
                    // over.
                    WaitScope wait(*wait_);
                    selectAllRows();
                } else {
                    selectAllRows();
                }
                setFocus();
            });
        }
        break;
    default:
        break;
    }
    // With no row selected, the first arrow key selects the row the cursor
    // stands on (the first one when it stands nowhere) instead of passing it.
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        // Arrows with Shift, Ctrl or another modifier are left to the table's own selection
        // handling.
        if (e->modifiers() == Qt::NoModifier && model() && model()->rowCount() > 0 &&
            selectedRowNumbers().empty()) {
            selectOnly(currentIndex().isValid() ? currentIndex().row() : 0);
            return;
        }
        break;
    default:
        break;
    }
    QTableView::keyPressEvent(e);
}

void RegisterView::keyReleaseEvent(QKeyEvent* e) {
    // The base class goes first here and in the mouse handlers, so the command sees the selection
    // as the event left it.
    QTableView::keyReleaseEvent(e);
    run(commands_.keyReleased);
}

void RegisterView::mouseDoubleClickEvent(QMouseEvent* e) {
    QTableView::mouseDoubleClickEvent(e);
    // There is no check that a row was hit, so the command must cope with an empty selection.
    if (e->button() == Qt::LeftButton)
        run(commands_.correct);
}

void RegisterView::mousePressEvent(QMouseEvent* e) {
    QTableView::mousePressEvent(e);
    // Runs on the press itself and for any mouse button; mouseReleased follows separately.
    run(commands_.clicked);
}

void RegisterView::mouseReleaseEvent(QMouseEvent* e) {
    QTableView::mouseReleaseEvent(e);
    run(commands_.mouseReleased);
}
