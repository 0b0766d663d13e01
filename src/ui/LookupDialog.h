#pragma once

#include "FilterBox.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;
class WindowInteraction;

// The lookup dialog: a list of entries to pick from and a search box that
// narrows it to the entries containing the typed text (without regard to
// case), keeping their ids and order.
class LookupDialog : public QDialog {
    Q_OBJECT
public:
    explicit LookupDialog(const QString& title, QWidget* parent = nullptr);

    void setEntries(const QVector<FilterBox::Entry>& entries);
    QVector<FilterBox::Entry> shownEntries() const;
    // The entry selected in the list, if any.
    std::optional<FilterBox::Entry> selectedEntry() const;

    // OK: closes with the selected entry; an entry with id 0 is no pick.
    void acceptSelection();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void applyFilter();
    void moveSelection(int key, Qt::KeyboardModifiers mods);

    QLineEdit* searchEdit_;
    QListWidget* entryList_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QVector<FilterBox::Entry> all_;
};

// Opens the lookup dialog over the entries of `box` (without its first entry
// when `leaveOutFirst`) and, when the user confirms, selects the picked id in
// the box. The box's change handler does not run. True when a pick was made.
bool pickInto(FilterBox& box, const QString& title, bool leaveOutFirst, WindowInteraction& ui,
              QWidget* parent);
