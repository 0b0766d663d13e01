/*
 * Shows the returned cheques, narrows them by firm, unit, bank, state and date of return, and
 * starts the corrections, follow-up steps, printing and export. The widgets hold what the user
 * chooses; readFilter copies it into the register's filter, register_->load() refills the model,
 * and the list shows that model. Commands go the other way, from a button, menu item or key to the
 * register with the selected rows. updateStatus runs after changes of the selection or the model
 * and brings the status text and the step buttons into line. fillFilters has to run once before
 * the firm and bank boxes have entries and the list is loaded.
 */
#include "ReturnedChequesTab.h"

#include "Clock.h"
#include "Controls.h"
#include "CsvExport.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "Glyphs.h"
#include "LookupDialog.h"
#include "RegisterView.h"
#include "ReturnedList.h"
#include "BanksStore.h"
#include "FirmsStore.h"
#include "Settings.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The keys named here are only text. They have to match kSteps and the Ctrl+P of the context menu,
// and change along with them.
const QString kHint = QStringLiteral(
    " Vraćeni čekovi (ENTER-Korekcija, DEL-Brisanje, Ctrl+N-Naplaćen, Ctrl+M-Zamenjen novim "
    "čekom, Ctrl+U-Utužen, Ctrl+O-Otpisan, Ctrl+P-Štampa)");

// One row for each follow-up step, used for both the side button and the menu item. The name is
// the stem of their object names: "payment" gives paymentButton and paymentAction.
struct Step {
    returns::FollowUp step;
    const char* name;
    QKeySequence key;
};

// The order here is the order of the buttons and of the menu items. Reopen has an empty key and so
// gets no shortcut.
const Step kSteps[] = {
    {returns::FollowUp::Payment, "payment", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {returns::FollowUp::Replacement, "replacement", QKeySequence(Qt::CTRL | Qt::Key_M)},
    {returns::FollowUp::Suit, "suit", QKeySequence(Qt::CTRL | Qt::Key_U)},
    {returns::FollowUp::WriteOff, "writeOff", QKeySequence(Qt::CTRL | Qt::Key_O)},
    {returns::FollowUp::Reopen, "reopen", QKeySequence()},
};

} // namespace

ReturnedChequesTab::ReturnedChequesTab(const Services& services, QWidget* parent)
    : TabPage(parent), s_(services),
      forms_({{s_.ui, s_.firms, s_.banks, s_.clock, s_.settings}, this}) {
    setObjectName(QStringLiteral("returnedChequesTab"));
    // Created before the list, which takes its model from the register a few lines below.
    register_ = std::make_unique<ReturnedRegister>(
        ReturnedRegister::Services{s_.ui.ui, s_.ui.wait, s_.store, s_.cheques, s_.clock, forms_});

    auto* group = new QGroupBox(QStringLiteral("Vraćeni čekovi:  "), this);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);

    list_ = new RegisterView(QStringLiteral("returnedList"), group);
    list_->setModel(&register_->model());
    list_->setMultiSelect(true);
    list_->setHint(kHint);
    const QFontMetrics fm = list_->fontMetrics();
    // Widths are measured on sample texts in the list's own font, plus 12 pixels of room, so they
    // grow with a larger font. The list of widths goes by column position and has to follow the
    // order of the model's columns.
    const int date = fm.horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    const int account = fm.horizontalAdvance(QStringLiteral("000-0000000000000-00")) + 12;
    list_->setColumnWidths({fm.horizontalAdvance(QStringLiteral("0000.")) + 12, account, 80,
                            list_->amountWidth(), 0, 0, date, 0, date, 0, 0, list_->amountWidth(),
                            0});
    list_->setStretchColumn(ReturnedRegister::FirmColumn);

    auto* side = new QVBoxLayout;
    auto& b = s_.ui.boundary;
    // followUpCaption names the buttons as it does the menu items, so the two cannot differ. Each
    // button is also kept with its step in stepButtons_, where updateStatus finds it to switch it
    // on or off.
    for (const Step& st : kSteps) {
        auto* button = new QPushButton(returns::followUpCaption(st.step), group);
        button->setObjectName(QLatin1String(st.name) + QStringLiteral("Button"));
        button->setFocusPolicy(Qt::NoFocus); // the list keeps the keyboard
        const returns::FollowUp step = st.step;
        connect(button, &QPushButton::clicked, this,
                b.guard([this, step] { followUpSelected(step); }));
        side->addWidget(button);
        stepButtons_.emplace_back(step, button);
    }
    side->addStretch();

    statusLabel_ = new QLabel(group);
    statusLabel_->setObjectName(QStringLiteral("returnedStatusLabel"));
    statusLabel_->setWordWrap(true);
    statusLabel_->setContentsMargins(2, 2, 2, 2);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(list_, 1);
    listRow->addLayout(side);
    auto* inner = new QVBoxLayout(group);
    // buildFilterPanel creates the boxes, date fields and buttons that the connections below use,
    // so it has to run before them.
    inner->addWidget(buildFilterPanel());
    inner->addLayout(listRow, 1);
    inner->addWidget(statusLabel_);

    buildContextMenu();

    // The firm has a handler of its own because the units on offer depend on it; the other boxes
    // only ask for a new list.
    connect(firmFilter_, &FilterBox::userChanged, this, b.guard([this] { firmFilterChanged(); }));
    for (FilterBox* box : {unitFilter_, bankFilter_, stateFilter_})
        connect(box, &FilterBox::userChanged, this, b.guard([this] { filterChanged(); }));
    // A refused date takes the same path as a changed one: with automatic filtering on, it ends in
    // filterDatesRead, which tells the user about it.
    for (DateEdit* d : {returnedFromEdit_, returnedToEdit_}) {
        connect(d, &DateEdit::dateChanged, this, b.guard([this] { filterChanged(); }));
        connect(d, &DateEdit::refused, this, b.guard([this] { filterChanged(); }));
    }
    connect(filterButton_, &QPushButton::clicked, this, b.guard([this] { applyFilter(); }));
    connect(pickFirmButton_, &QToolButton::clicked, this, b.guard([this] { pickFirm(); }));
    connect(pickUnitButton_, &QToolButton::clicked, this, b.guard([this] { pickUnit(); }));
    connect(pickBankButton_, &QToolButton::clicked, this, b.guard([this] { pickBank(); }));
    connect(list_, &RegisterView::selectionChangedByAnyMeans, this,
            b.guard([this] { updateStatus(); }));
    // A follow-up can change a record's state while the selection stays where it is. Without these
    // connections the step buttons would still show what the old state allowed.
    ReturnedRegister::Model* model = &register_->model();
    connect(model, &QAbstractItemModel::modelReset, this, [this] { updateStatus(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, [this] { updateStatus(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { updateStatus(); });
    list_->setCommands(b, s_.ui.wait,
                       {.correct = [this] { correctSelected(); },
                        .remove = [this] { removeSelected(); },
                        .keyReleased = [this] { updateStatus(); }});
    // Sets the date fields with their signals blocked, so this does not start a load while the
    // firm and bank boxes are still empty.
    setInitialDates(s_.clock.today());
    updateStatus();
}

// Left to Qt, the list would be deleted as a child in the base class destructor, after register_
// and its model are gone. The context menu is a child of the list and goes with it.
ReturnedChequesTab::~ReturnedChequesTab() {
    // The view goes before the model it shows.
    delete list_;
}

QWidget* ReturnedChequesTab::buildFilterPanel() {
    auto* filter = new QGroupBox(QStringLiteral("Filer/pretraga: "), this);
    firmFilter_ = new FilterBox(QStringLiteral("firmFilter"), filter);
    unitFilter_ = new FilterBox(QStringLiteral("unitFilter"), filter);
    bankFilter_ = new FilterBox(QStringLiteral("bankFilter"), filter);
    stateFilter_ = new FilterBox(QStringLiteral("stateFilter"), filter);
    // Each entry's id is the number of its ReturnState, and readFilter casts it back. A state that
    // is missing here can still be listed, but not filtered for.
    QVector<FilterBox::Entry> states;
    for (ReturnState st : {ReturnState::Open, ReturnState::Collected, ReturnState::Replaced,
                           ReturnState::Sued, ReturnState::WrittenOff})
        states << FilterBox::Entry{stateText(st), int(st)};
    stateFilter_->setEntriesWithAll(states);
    stateFilter_->selectIndex(0);
    for (FilterBox* box : {firmFilter_, unitFilter_, bankFilter_, stateFilter_}) {
        box->setMinimumWidth(200);
        box->setBackspaceResets(true);
    }
    pickFirmButton_ = controls::pickerButton(QStringLiteral("pickFirmButton"), filter);
    pickUnitButton_ = controls::pickerButton(QStringLiteral("pickUnitButton"), filter);
    pickBankButton_ = controls::pickerButton(QStringLiteral("pickBankButton"), filter);
    returnedFromEdit_ = controls::filterDate(QStringLiteral("returnedFromEdit"), filter);
    returnedToEdit_ = controls::filterDate(QStringLiteral("returnedToEdit"), filter);
    filterButton_ = new QPushButton(glyphIcon(Glyph::Filter), QStringLiteral("Filter"), filter);
    filterButton_->setObjectName(QStringLiteral("filterButton"));
    filterButton_->setMinimumSize(90, 50);

    auto* grid = new QGridLayout(filter);
    // Puts a label, a box and its picker button in one row of the grid; the stretch keeps the
    // button next to the box when the column is wider.
    auto boxRow = [&](int row, const QString& label, FilterBox* box, QToolButton* picker) {
        grid->addWidget(new QLabel(label, filter), row, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(box);
        if (picker)
            h->addWidget(picker);
        h->addStretch();
        grid->addLayout(h, row, 1);
    };
    boxRow(0, QStringLiteral("Firma:"), firmFilter_, pickFirmButton_);
    boxRow(1, QStringLiteral("Jedinica:"), unitFilter_, pickUnitButton_);
    boxRow(2, QStringLiteral("Banka:"), bankFilter_, pickBankButton_);
    grid->addWidget(new QLabel(QStringLiteral("Stanje:"), filter), 0, 2);
    grid->addWidget(stateFilter_, 0, 3, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("Datum vraćanja od:"), filter), 1, 2);
    auto* dates = new QHBoxLayout;
    dates->addWidget(returnedFromEdit_);
    dates->addWidget(new QLabel(QStringLiteral("do"), filter));
    dates->addWidget(returnedToEdit_);
    grid->addLayout(dates, 1, 3);
    grid->addWidget(filterButton_, 0, 4, 3, 1);
    grid->setColumnStretch(5, 1);
    return filter;
}

void ReturnedChequesTab::buildContextMenu() {
    menu_ = new QMenu(list_);
    menu_->setObjectName(QStringLiteral("returnedContextMenu"));
    auto& b = s_.ui.boundary;
    // Adds one item to a menu and, if it has a key, to the list as well. An empty key, as for
    // Reopen or the correction, leaves the item to the mouse and the menu. Each handler runs
    // through the error boundary, as those of the buttons do.
    auto item = [&](QMenu* menu, const QString& caption, const QString& name,
                    const QKeySequence& key, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(name);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            list_->addAction(a); // the shortcut works while the list has the keyboard
        }
        connect(a, &QAction::triggered, this, b.guard(handler));
        return a;
    };
    for (const Step& st : kSteps) {
        const returns::FollowUp step = st.step;
        item(menu_, returns::followUpCaption(step),
             QLatin1String(st.name) + QStringLiteral("Action"), st.key,
             [this, step] { followUpSelected(step); });
    }
    menu_->addSeparator();
    item(menu_, QStringLiteral("Korekcija zapisa o vraćanju…"), QStringLiteral("correctAction"), {},
         [this] { correctSelected(); });
    item(menu_, QStringLiteral("Brisanje zapisa o vraćanju"), QStringLiteral("removeAction"), {},
         [this] { removeSelected(); });
    menu_->addSeparator();
    QMenu* print = menu_->addMenu(QStringLiteral("Lista vraćenih čekova"));
    item(print, QStringLiteral("Štampa selektovanih"), QStringLiteral("printSelectedAction"),
         QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printSelected(); });
    item(print, QStringLiteral("Štampa cele liste"), QStringLiteral("printWholeAction"), {},
         [this] { printWhole(); });
    // The file name is made when the function is called, so it carries the day of that call and
    // not the day the tab was built.
    csv::addMenuItem(*menu_, *list_, s_.ui, [this] {
        return csv::fileName(QStringLiteral("Vraceni cekovi"), s_.clock.today());
    });
    // The list is a scroll area, so the point it reports is relative to its viewport. Mapping it
    // from the list itself would shift the menu by the height of the header.
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { menu_->popup(list_->viewport()->mapToGlobal(at)); });
}

// The register decides the dates and the fields only show them. The signals are blocked because,
// with automatic filtering on, the first setDate would load the list while the second field still
// held its old date.
void ReturnedChequesTab::setInitialDates(const QDate& today) {
    const QSignalBlocker b1(returnedFromEdit_), b2(returnedToEdit_);
    register_->setInitialDates(today);
    returnedFromEdit_->setDate(register_->filter().returnedFrom);
    returnedToEdit_->setDate(register_->filter().returnedTo);
}

// Starts afresh: all firms, all banks, and no choice of unit, since units belong to a firm. The
// dates and the state stay as they are. The list is loaded at the end whether or not automatic
// filtering is on.
void ReturnedChequesTab::fillFilters() {
    WaitScope wait(s_.ui.wait);
    firmFilter_->setEntriesWithAll(s_.firms.firmEntries());
    firmFilter_->selectIndex(0);
    bankFilter_->setEntriesWithAll(s_.banks.bankEntries());
    bankFilter_->selectIndex(0);
    unitFilter_->clearEntries();
    unitFilter_->addAllEntry();
    unitFilter_->selectIndex(0);
    unitFilter_->setEnabled(false);
    applyFilter();
}

// The chosen unit belongs to the previous firm, so it is dropped before anything else. With one
// firm chosen the box is filled with that firm's units; with all firms it keeps only the entry for
// all and is disabled. The reload comes last, so readFilter cannot pair the new firm with an old
// unit.
void ReturnedChequesTab::firmFilterChanged() {
    unitFilter_->clearEntries();
    unitFilter_->addAllEntry();
    unitFilter_->selectIndex(0);
    unitFilter_->setEnabled(firmFilter_->restricts());
    if (firmFilter_->restricts()) {
        unitFilter_->setEntriesWithAll(s_.firms.unitEntries(firmFilter_->selectedId()));
        unitFilter_->selectIndex(0);
    }
    filterChanged();
}

// With autoFil off, changes wait for the Filter button, which calls applyFilter directly.
void ReturnedChequesTab::filterChanged() {
    if (s_.settings.autoFil)
        applyFilter();
}

bool ReturnedChequesTab::filterDatesRead() {
    // Blocked for the whole check, the warning and the move of the focus included, so that nothing
    // the two fields emit meanwhile can start filterChanged and with it a second check.
    const QSignalBlocker b1(returnedFromEdit_), b2(returnedToEdit_);
    DateEdit* unread = DateEdit::firstUnreadable({returnedFromEdit_, returnedToEdit_});
    if (!unread)
        return true;
    s_.ui.ui.warning(unread->unreadableMessage());
    unread->setFocus(Qt::OtherFocusReason);
    return false;
}

void ReturnedChequesTab::readFilter() {
    ReturnFilter& f = register_->filter();
    // A box set to all gives no value instead of an id, so the register can tell "no restriction"
    // from a real one. The disabled unit box holds only that entry and so never restricts.
    const auto chosen = [](const FilterBox* box) {
        return box->restricts() ? std::optional<int>(box->selectedId()) : std::nullopt;
    };
    f.firm = chosen(firmFilter_);
    f.unit = chosen(unitFilter_);
    f.bank = chosen(bankFilter_);
    f.state = stateFilter_->restricts() ? std::optional(ReturnState(stateFilter_->selectedId()))
                                        : std::nullopt;
    f.returnedFrom = returnedFromEdit_->date();
    f.returnedTo = returnedToEdit_->date();
}

// After an unreadable date the old filter and the old rows both stay, so the list still fits the
// filter it was loaded with.
void ReturnedChequesTab::applyFilter() {
    if (filterDatesRead())
        loadList();
}

// The filter has to be read before the load that uses it. The first row is then selected so that
// the keys and step buttons have a cheque to work on; an empty list selects nothing, and
// updateStatus disables the buttons.
void ReturnedChequesTab::loadList() {
    readFilter();
    register_->load();
    if (register_->model().rowCount() > 0)
        list_->selectOnly(0);
    updateStatus();
}

void ReturnedChequesTab::pickFirm() {
    if (pickInto(*firmFilter_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, this))
        firmFilterChanged();
}

void ReturnedChequesTab::pickUnit() {
    // The picker button itself stays enabled, so the test is made here: without a firm there are
    // no units to look up.
    if (unitFilter_->isEnabled() &&
        pickInto(*unitFilter_, QStringLiteral("PRETRAGA POSL.JEDINICE"), true, s_.ui.ui, this))
        filterChanged();
}

void ReturnedChequesTab::pickBank() {
    if (pickInto(*bankFilter_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, this))
        filterChanged();
}

// The topmost of several selected rows, or a negative number when none is selected. Correction and
// follow-up work on this one row, while removal and printing take the whole selection.
int ReturnedChequesTab::currentRow() const {
    return list_->firstSelectedRow();
}

QString ReturnedChequesTab::statusText() const {
    return statusLabel_->text();
}

// If the register gives a reason for being unavailable, it replaces the status text and disables
// every step button. Otherwise the buttons follow the first selected row alone: with an open
// cheque above a collected one, they offer what an open one allows. The test of the row comes
// before the model is asked, since there is no row to read when nothing is selected.
void ReturnedChequesTab::updateStatus() {
    const QString off = register_->unavailableText();
    statusLabel_->setText(off.isEmpty() ? register_->statusText(list_->selectedRowNumbers()) : off);
    const int row = currentRow();
    for (const auto& [step, button] : stepButtons_)
        button->setEnabled(off.isEmpty() && row >= 0 &&
                           returns::allows(register_->model().row(row).r.state, step));
}

void ReturnedChequesTab::correctSelected() {
    register_->correct(currentRow());
}

void ReturnedChequesTab::removeSelected() {
    register_->remove(list_->selectedRowNumbers());
}

void ReturnedChequesTab::followUpSelected(returns::FollowUp step) {
    register_->followUp(currentRow(), step);
}

void ReturnedChequesTab::printSelected() {
    const std::vector<int> rows = list_->selectedRowNumbers();
    if (rows.empty()) {
        s_.ui.ui.warning(QStringLiteral("Niste selektovali nijedan vraćen ček!"));
        return;
    }
    // Rows are turned into record ids, as the printing reads from the store and not from the list.
    // The period comes from the register's filter, so a date typed but not yet applied does not
    // get onto the paper.
    report::DocumentContext context{s_.ui.ui, s_.printers, s_.clock, s_.programDir};
    printReturnedList(context, s_.store, register_->returnIds(rows),
                      register_->filter().returnedFrom, register_->filter().returnedTo,
                      {s_.settings.printer, s_.settings.papir});
}

// Selects all rows and prints them as a selection, so they stay selected afterwards and an empty
// list gives the same warning as an empty selection. The wait scope covers only the selecting and
// ends before printSelected can show a message or the print.
void ReturnedChequesTab::printWhole() {
    {
        WaitScope wait(s_.ui.wait);
        list_->selectAllRows();
    }
    printSelected();
}
