#pragma once

#include "ListEntry.h"

#include <QComboBox>
#include <QVector>

// A combo box whose entries carry record ids, so texts may repeat. The first
// entry of a filter is "<sve>" with the id -1.
//
// Selections made by the program (by id, by index, by a pick, by Backspace)
// never emit userChanged(); only a choice the user makes in the box does.
class FilterBox : public QComboBox {
    Q_OBJECT
public:
    using Entry = ListEntry;
    static inline const QString kAll = QStringLiteral("<sve>");

    // `typing`: the user may type into the box and an entry is completed
    // inline (the dialogs); otherwise a drop-down list without typing.
    explicit FilterBox(const QString& name, QWidget* parent = nullptr, bool typing = false);

    void clearEntries();
    void addEntry(const QString& text, int id);
    void addAllEntry() { addEntry(kAll, -1); }
    QVector<Entry> entries() const;
    void setEntries(const QVector<Entry>& entries); // nothing selected afterwards
    // "<sve>" first, then the entries; nothing selected afterwards.
    void setEntriesWithAll(const QVector<Entry>& entries);

    // -1 when nothing is selected (in a box with typing: when the typed text
    // matches no entry).
    int selectedIndex() const;
    // The selected entry's id; -1 for "<sve>" and for no selection.
    int selectedId() const;
    // A real record is chosen: the selected index is above 0.
    bool restricts() const { return selectedIndex() > 0; }

    void selectIndex(int index);
    // Selects the first entry with this id; nothing when none has it.
    void selectById(int id);

    // Backspace puts the box back on "<sve>" and emits resetByBackspace().
    void setBackspaceResets(bool on) { backspaceResets_ = on; }

signals:
    void userChanged();
    void resetByBackspace();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void noteUserEdit();

    bool backspaceResets_ = false;
    int lastIndex_ = -1;
};
