/*
 * Lets the user pick one entry from a searchable list and carries the pick back to a FilterBox.
 * all_ holds the full set; applyFilter() rebuilds the visible list from it whenever the entries or
 * the search text change, and each item carries its id as user data. eventFilter() catches the
 * navigation keys typed in the search box and gives them to moveSelection(), so the user can move
 * through the list without leaving the box. pickInto() runs the whole exchange.
 */
#include "LookupDialog.h"

#include <limits>
#include "Controls.h"

#include "Glyphs.h"
#include "WindowInteraction.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

LookupDialog::LookupDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("lookupDialog"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("searchEdit"));
    searchEdit_->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    searchEdit_->setPlaceholderText(QStringLiteral("(Tekst pretrage)"));
    searchEdit_->setClearButtonEnabled(true);
    searchEdit_->installEventFilter(this);

    entryList_ = new QListWidget(this);
    entryList_->setObjectName(QStringLiteral("entryList"));
    entryList_->setSelectionMode(QAbstractItemView::SingleSelection);
    entryList_->installEventFilter(this);
    entryList_->setMinimumSize(304, 208);

    ok_ = controls::okButton(this);
    ok_->setDefault(true);
    cancel_ = controls::closeButton(this, true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(searchEdit_);
    lay->addWidget(entryList_, 1);
    lay->addLayout(buttons);

    setTabOrder(searchEdit_, entryList_);
    setTabOrder(entryList_, ok_);
    setTabOrder(ok_, cancel_);

    // textChanged() also fires when the program changes the text, so the clear() in showEvent()
    // brings the full list back.
    connect(searchEdit_, &QLineEdit::textChanged, this, &LookupDialog::applyFilter);
    connect(ok_, &QPushButton::clicked, this, &LookupDialog::acceptSelection);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(entryList_, &QListWidget::itemDoubleClicked, this, &LookupDialog::acceptSelection);
    resize(321, 290);
}

void LookupDialog::setEntries(const QVector<FilterBox::Entry>& entries) {
    all_ = entries;
    applyFilter();
}

void LookupDialog::applyFilter() {
    const QString needle = searchEdit_->text();
    // Must be read before clear(), which deletes the items it is taken from.
    const auto keep = selectedEntry();
    entryList_->clear();
    int reselect = -1;
    int shownIndex = 0;
    for (const auto& e : all_) {
        if (!needle.isEmpty() && !e.text.contains(needle, Qt::CaseInsensitive))
            continue;
        // Giving the list as parent appends the item and makes the list its owner.
        auto* item = new QListWidgetItem(e.text, entryList_);
        item->setData(Qt::UserRole, e.id);
        // Rows are counted among the shown entries: if the third entry of all_ is the second to
        // match, its row is 1. Of equal entries the first is reselected; if the old selection no
        // longer matches, no row is selected here.
        if (keep && reselect < 0 && *keep == e)
            reselect = shownIndex;
        ++shownIndex;
    }
    if (reselect >= 0)
        entryList_->setCurrentRow(reselect);
}

QVector<FilterBox::Entry> LookupDialog::shownEntries() const {
    QVector<FilterBox::Entry> out;
    for (int i = 0; i < entryList_->count(); ++i)
        out.push_back(
            {entryList_->item(i)->text(), entryList_->item(i)->data(Qt::UserRole).toInt()});
    return out;
}

std::optional<FilterBox::Entry> LookupDialog::selectedEntry() const {
    // Goes by the selection and not by the current row, because a row can be current without being
    // selected.
    const auto items = entryList_->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    return FilterBox::Entry{items.first()->text(), items.first()->data(Qt::UserRole).toInt()};
}

void LookupDialog::acceptSelection() {
    const auto e = selectedEntry();
    // With no selection or id 0 the dialog simply stays open; the id -1 of "<sve>" is accepted.
    if (e && e->id != 0)
        accept();
}

void LookupDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    searchEdit_->clear();
    searchEdit_->setFocus();
}

void LookupDialog::moveSelection(int key, Qt::KeyboardModifiers mods) {
    const int n = entryList_->count();
    if (n == 0)
        return;
    // Without a selection cur is -1, and the arrow and page keys then start at the first row
    // instead of stepping from an unselected current one.
    const int cur = entryList_->selectedItems().isEmpty() ? -1 : entryList_->currentRow();
    int page = 1;
    if (entryList_->count() > 0) {
        const int h = entryList_->sizeHintForRow(0);
        // A page is one row less than fits, so a row of the old view remains: a viewport of 200
        // with rows of 18 holds 11 and moves by 10. The step is at least 1, also when no row
        // height is known.
        page = std::max(1, h > 0 ? entryList_->viewport()->height() / h - 1 : 1);
    }
    int next = cur;
    switch (key) {
    case Qt::Key_Down:
        next = cur < 0 ? 0 : cur + 1;
        break;
    case Qt::Key_Up:
        next = cur < 0 ? 0 : cur - 1;
        break;
    case Qt::Key_PageDown:
        next = cur < 0 ? 0 : cur + page;
        break;
    case Qt::Key_PageUp:
        next = cur < 0 ? 0 : cur - page;
        break;
    case Qt::Key_Home:
        if (mods & Qt::ControlModifier)
            next = 0;
        break;
    case Qt::Key_End:
        if (mods & Qt::ControlModifier)
            next = n - 1;
        break;
    default:
        break;
    }
    // Steps past either end stop there: with 5 rows, Down on row 4 gives 5 and is brought back to
    // 4. The early return for an empty list keeps the upper bound from falling below 0.
    next = std::clamp(next, 0, n - 1);
    entryList_->setCurrentRow(next);
    entryList_->scrollToItem(entryList_->item(next));
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == searchEdit_) {
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            moveSelection(k->key(), k->modifiers());
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            // Home and End without Ctrl stay with the line edit, where they move the text cursor.
            if (k->modifiers() & Qt::ControlModifier) {
                moveSelection(k->key(), k->modifiers());
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == entryList_) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (selectedEntry())
                acceptSelection();
            // Enter in the list is consumed even when nothing is selected, so it does not go on to
            // the dialog's default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool pickInto(FilterBox& box, const QString& title, bool leaveOutFirst, WindowInteraction& ui,
              QWidget* parent) {
    LookupDialog dialog(title, parent);
    auto entries = box.entries();
    if (leaveOutFirst && !entries.isEmpty())
        entries.removeFirst();
    dialog.setEntries(entries);
    if (ui.runDialog(dialog) != QDialog::Accepted)
        return false;
    // The dialog is a local object that still exists after closing, so its list can be read here.
    const auto picked = dialog.selectedEntry();
    if (!picked)
        return false;
    // The pick travels by id, not by row, because the search and leaveOutFirst both shift the
    // rows. If several entries of the box share the id, the first of them is selected.
    box.selectById(picked->id);
    return true;
}
