#include "LookupDialog.h"

#include <limits>
#include "Controls.h"

#include "Glyphs.h"
#include "Interaction.h"

#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

LookupDialog::LookupDialog(const QString& title, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FindObj"));
    setWindowTitle(title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    filterText_ = new QLineEdit(this);
    filterText_->setObjectName(QStringLiteral("FilterText"));
    filterText_->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    filterText_->setPlaceholderText(QStringLiteral("(Tekst pretrage)"));
    filterText_->setClearButtonEnabled(true);
    filterText_->installEventFilter(this);

    lista_ = new QListWidget(this);
    lista_->setObjectName(QStringLiteral("Lista"));
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->installEventFilter(this);
    lista_->setMinimumSize(304, 208);

    ok_ = controls::okButton(this);
    ok_->setDefault(true);
    cancel_ = controls::closeButton(this, true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(filterText_);
    lay->addWidget(lista_, 1);
    lay->addLayout(buttons);

    setTabOrder(filterText_, lista_);
    setTabOrder(lista_, ok_);
    setTabOrder(ok_, cancel_);

    connect(filterText_, &QLineEdit::textChanged, this, &LookupDialog::applyFilter);
    connect(ok_, &QPushButton::clicked, this, &LookupDialog::BitBtn1Click);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(lista_, &QListWidget::itemDoubleClicked, this, &LookupDialog::BitBtn1Click);
    resize(321, 290);
}

void LookupDialog::setEntries(const QVector<FilterBox::Entry>& entries) {
    all_ = entries;
    applyFilter();
}

void LookupDialog::applyFilter() {
    const QString needle = filterText_->text();
    const auto keep = selectedEntry();
    lista_->clear();
    int reselect = -1;
    int shownIndex = 0;
    for (const auto& e : all_) {
        if (!needle.isEmpty() && !e.text.contains(needle, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(e.text, lista_);
        item->setData(Qt::UserRole, e.id);
        if (keep && reselect < 0 && *keep == e)
            reselect = shownIndex;
        ++shownIndex;
    }
    if (reselect >= 0)
        lista_->setCurrentRow(reselect);
}

QVector<FilterBox::Entry> LookupDialog::shownEntries() const {
    QVector<FilterBox::Entry> out;
    for (int i = 0; i < lista_->count(); ++i)
        out.push_back({lista_->item(i)->text(), lista_->item(i)->data(Qt::UserRole).toInt()});
    return out;
}

std::optional<FilterBox::Entry> LookupDialog::selectedEntry() const {
    const auto items = lista_->selectedItems();
    if (items.isEmpty())
        return std::nullopt;
    return FilterBox::Entry{items.first()->text(), items.first()->data(Qt::UserRole).toInt()};
}

void LookupDialog::BitBtn1Click() {
    const auto e = selectedEntry();
    if (e && e->id != 0)
        accept();
}

void LookupDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    filterText_->clear();
    filterText_->setFocus();
}

void LookupDialog::moveSelection(int key, Qt::KeyboardModifiers mods) {
    const int n = lista_->count();
    if (n == 0)
        return;
    const int cur = lista_->selectedItems().isEmpty() ? -1 : lista_->currentRow();
    int page = 1;
    if (lista_->count() > 0) {
        const int h = lista_->sizeHintForRow(0);
        page = std::max(1, h > 0 ? lista_->viewport()->height() / h - 1 : 1);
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
    next = std::clamp(next, 0, n - 1);
    lista_->setCurrentRow(next);
    lista_->scrollToItem(lista_->item(next));
}

bool LookupDialog::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == filterText_) {
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            moveSelection(k->key(), k->modifiers());
            return true;
        case Qt::Key_Home:
        case Qt::Key_End:
            if (k->modifiers() & Qt::ControlModifier) {
                moveSelection(k->key(), k->modifiers());
                return true;
            }
            break;
        default:
            break;
        }
    } else if (watched == lista_) {
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (selectedEntry())
                BitBtn1Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool pickInto(FilterBox& box, const QString& title, bool leaveOutFirst, Interaction& ui,
              QWidget* parent) {
    LookupDialog dialog(title, parent);
    auto entries = box.entries();
    if (leaveOutFirst && !entries.isEmpty())
        entries.removeFirst();
    dialog.setEntries(entries);
    if (ui.runDialog(dialog) != QDialog::Accepted)
        return false;
    const auto picked = dialog.selectedEntry();
    if (!picked)
        return false;
    box.selectById(picked->id);
    return true;
}
