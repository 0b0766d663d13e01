#pragma once

#include <QTableView>
#include <functional>
#include <vector>

class ErrorBoundary;
class QKeyEvent;
class WaitWindow;

// A register list of the main window: report style with grid lines,
// read-only, whole rows selected, the hint in the status bar, and the shared
// header sorting (a click sorts by that column's text, a second click on the
// same header reverses).
//
// The keys of every register are handled here once: Insert adds, Enter and a
// left double click correct, Delete deletes, and Alt+A selects every row of a
// list that allows several (with the wait window, as on a long list). Each
// command runs through the error boundary; the view's own handling of a key
// or click follows.
class RegisterView : public QTableView {
    Q_OBJECT
public:
    explicit RegisterView(const QString& name, QWidget* parent = nullptr);

    void setMultiSelect(bool multi);
    void setHint(const QString& hint);
    // The narrowest each column is shown (0: as its content needs).
    void setColumnWidths(const std::vector<int>& widths);
    // The column that takes the room the others leave (a name, shown
    // shortened where it does not fit), so every column is on the screen.
    // The others are as wide as their header and rows need, never narrower
    // than set; with no room left the stretch column gives way first, down
    // to its header, then a scroll bar shows the rest.
    void setStretchColumn(int column);
    int stretchColumn() const { return stretchColumn_; } // -1 with none
    // What a column needs to show its header and the rows in view whole.
    int columnContentWidth(int column) const;
    // Shares the width out again (after a load, or a change of size).
    void fitColumns();
    // Room for an amount in the millions in this list's font.
    int amountWidth() const;
    void setModel(QAbstractItemModel* model) override;

    // Row numbers of the selected rows, in list order.
    std::vector<int> selectedRowNumbers() const;
    int firstSelectedRow() const; // -1 with none
    void selectOnly(int row);
    void selectAllRows();

    // The header's sort state: the list starts sorted by the first column,
    // descending, so the first click on it sorts ascending.
    Qt::SortOrder sortOrder() const { return sortOrder_; }
    void sortByHeader(int column); // what a header click does

    struct Commands {
        std::function<void()> insert = {};
        std::function<void()> correct = {}; // Enter, or a left double click
        std::function<void()> remove = {};
        std::function<void()> keyReleased = {};   // after any key (a status text follows)
        std::function<void()> clicked = {};       // a mouse press on the list
        std::function<void()> mouseReleased = {}; // after a press
    };
    void setCommands(ErrorBoundary& boundary, WaitWindow& wait, Commands commands);

signals:
    void selectionChangedByAnyMeans();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void run(const std::function<void()>& command);

    ErrorBoundary* boundary_ = nullptr;
    WaitWindow* wait_ = nullptr;
    Commands commands_;
    std::vector<int> minWidths_;
    int stretchColumn_ = -1;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};
