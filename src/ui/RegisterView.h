#pragma once

#include <QTableView>
#include <functional>
#include <vector>

class QKeyEvent;

// A register list of the main window: report style with grid lines,
// read-only, whole rows selected, the hint in the status bar, and the shared
// header sorting (a click sorts by that column's text, a second click on the
// same header reverses). Key and mouse handlers run before the view's own
// handling, which always follows.
class RegisterView : public QTableView {
    Q_OBJECT
public:
    explicit RegisterView(const QString& name, QWidget* parent = nullptr);

    void setMultiSelect(bool multi);
    void setHint(const QString& hint);
    void setColumnWidths(const std::vector<int>& widths); // 0 keeps the default
    // The column that takes the room the others leave (a name, shown
    // shortened where it does not fit), so every column is on the screen.
    void setStretchColumn(int column);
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

    std::function<void(QKeyEvent*)> onKeyPress;
    std::function<void(QKeyEvent*)> onKeyRelease;
    std::function<void()> onDoubleClick;
    std::function<void()> onClick;
    std::function<void()> onMouseRelease;

signals:
    void selectionChangedByAnyMeans();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::DescendingOrder;
};
