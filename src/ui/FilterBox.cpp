/*
 * Keeps a combo box whose entries pair a text with an id stored as item data, and tells the user's
 * choices from the program's. Typing and activated() both end in noteUserEdit(), which compares
 * the present selection with lastIndex_. setEntries() and selectIndex() bring lastIndex_ up to
 * date themselves, so later typing is measured against what they selected.
 */
#include "FilterBox.h"

#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>

FilterBox::FilterBox(const QString& name, QWidget* parent, bool typing) : QComboBox(parent) {
    setObjectName(name);
    setMaxVisibleItems(20);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    if (typing) {
        setEditable(true);
        setInsertPolicy(QComboBox::NoInsert);
        completer()->setCompletionMode(QCompleter::InlineCompletion);
        completer()->setCaseSensitivity(Qt::CaseInsensitive);
        connect(lineEdit(), &QLineEdit::textEdited, this, &FilterBox::noteUserEdit);
    }
    // activated() comes only from the user's own choice, never from code.
    connect(this, &QComboBox::activated, this, &FilterBox::noteUserEdit);
}

void FilterBox::noteUserEdit() {
    const int now = selectedIndex();
    // Only a box with typing filters repeats; in a plain drop-down, choosing the same entry again
    // still emits userChanged().
    if (isEditable() && now == lastIndex_)
        return; // typing that did not change the chosen entry
    lastIndex_ = now;
    emit userChanged();
}

void FilterBox::clearEntries() {
    clear();
    lastIndex_ = -1;
}

void FilterBox::addEntry(const QString& text, int id) {
    const bool first = count() == 0;
    addItem(text, id);
    if (first) // a combo box selects its first item by itself; a filter does not
        setCurrentIndex(-1);
}

QVector<FilterBox::Entry> FilterBox::entries() const {
    QVector<Entry> out;
    out.reserve(count());
    for (int i = 0; i < count(); ++i)
        out.push_back({itemText(i), itemData(i).toInt()});
    return out;
}

void FilterBox::setEntries(const QVector<Entry>& entries) {
    clearEntries();
    for (const Entry& e : entries)
        addItem(e.text, e.id);
    setCurrentIndex(-1);
    lastIndex_ = -1;
}

void FilterBox::setEntriesWithAll(const QVector<Entry>& entries) {
    QVector<Entry> all{{kAll, -1}};
    all += entries;
    setEntries(all);
}

// The typed text decides, since currentIndex() may still name an older entry. While the current
// entry's text matches, its index is kept, so among equal texts the picked one wins; findText()
// would return the first.
int FilterBox::selectedIndex() const {
    const int cur = currentIndex();
    if (!isEditable())
        return cur;
    const QString typed = currentText();
    if (cur >= 0 && itemText(cur) == typed)
        return cur;
    if (typed.isEmpty())
        return -1;
    return findText(typed, Qt::MatchFixedString);
}

int FilterBox::selectedId() const {
    const int i = selectedIndex();
    return i >= 0 ? itemData(i).toInt() : -1;
}

void FilterBox::selectIndex(int index) {
    setCurrentIndex(index >= 0 && index < count() ? index : -1);
    // Text left in the line edit could match an entry and count as a selection in selectedIndex().
    if (isEditable() && currentIndex() < 0)
        setEditText(QString());
    lastIndex_ = selectedIndex();
}

void FilterBox::selectById(int id) {
    selectIndex(findData(id));
}

void FilterBox::keyPressEvent(QKeyEvent* e) {
    if (backspaceResets_ && e->key() == Qt::Key_Backspace) {
        selectIndex(count() > 0 ? 0 : -1);
        emit resetByBackspace();
        return;
    }
    QComboBox::keyPressEvent(e);
}
