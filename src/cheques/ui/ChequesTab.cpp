/*
 * Shows the cheque register as a tab with a filter panel, a list, a legend and a status line, and
 * leaves the register's state to register_. User input goes from the widgets into register_, and
 * its signals bring the filter, the selection and the status text back to the widgets. The
 * register in turn calls the tab to run the entry dialogs and to print. Because data flows both
 * ways, showFilter blocks signals while it fills the fields, and the destructor cuts the
 * connections before the members go.
 */
#include "ChequesTab.h"

#include "ChequeLists.h"
#include "Clock.h"
#include "Controls.h"
#include "CsvExport.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "Glyphs.h"
#include "LookupDialog.h"
#include "RegisterView.h"
#include "Settings.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The shortcuts named here are served by the commands given to the list in the constructor, so the
// text and those commands have to change together.
const QString kHint =
    QStringLiteral(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)");

} // namespace

// The tab hands itself to register_ twice, in two roles: running the entry dialogs and printing.
// This happens before any widget exists, so register_ must not call back until the constructor has
// built them.
ChequesTab::ChequesTab(const Services& services, QWidget* parent)
    : TabPage(parent),
      s_(services), documents_{s_.ui.ui, s_.printers, s_.data.clock, s_.programDir},
      register_({s_.ui.ui, s_.ui.wait, s_.data, s_.showStatus}, *this, *this) {
    setObjectName(QStringLiteral("chequesTab"));

    auto* group = new QGroupBox(QStringLiteral("Evidencija čekova građana:  "), this);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);

    chequeList_ = new RegisterView(QStringLiteral("chequeList"), group);
    // The model belongs to register_; the view and the connections below just refer to it.
    ChequeModel& model = register_.rows();
    // Unrealised cheques that are due carry the colour of their deposit
    // state, worked out from the row's own due date, by the rule of the
    // last load, when the view paints it.
    model.setRowBackground([this](const ChequeRow& r) -> QVariant {
        // An empty QVariant leaves the row in the view's own background, both when marking is off
        // and when the cheque has no deposit state.
        if (!register_.depositMarking())
            return {};
        const DepositState state = register_.depositRule().state(r.cek);
        if (state == DepositState::None)
            return {};
        return QVariant::fromValue(colours_.of(state));
    });
    chequeList_->setModel(&model);
    // Several rows can be chosen because the printed lists work on the selection.
    chequeList_->setMultiSelect(true);
    chequeList_->setHint(kHint);
    // Dates and account numbers whole, amounts with room for millions; the
    // firm's name takes the room that is left.
    const QFontMetrics fm = chequeList_->fontMetrics();
    // Widths are measured with the list's own font from sample texts, so they grow with a larger
    // font; the added pixels leave a margin.
    const int date = fm.horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    const int account = fm.horizontalAdvance(QStringLiteral("000-0000000000000-00")) + 12;
    // "Br." holds the check box and a row number; "OZN." a short unit code.
    const int number = fm.horizontalAdvance(QStringLiteral("00000.")) + 34;
    const int code = fm.horizontalAdvance(QStringLiteral("OZN.")) + 24;
    // One width per column, in the model's order. The std::max calls keep a lower bound: if the
    // account sample comes to 110 pixels, 110 + 12 = 122 is below 130 and 130 is used; at 140 it
    // becomes 152. The 0 stands at column 3, which is stretched below.
    chequeList_->setColumnWidths({number, 80, std::max(130, account), 0, code, std::max(75, date),
                                  std::max(75, date), chequeList_->amountWidth(), 27});
    chequeList_->setStretchColumn(3);

    addChequeButton_ = controls::sideButton(QStringLiteral("addChequeButton"), Glyph::Add,
                                            QStringLiteral("Unos novog čeka"), group);
    correctChequeButton_ = controls::sideButton(QStringLiteral("correctChequeButton"), Glyph::Edit,
                                                QStringLiteral("Korekcija podataka čeka"), group);
    deleteChequeButton_ = controls::sideButton(QStringLiteral("deleteChequeButton"), Glyph::Delete,
                                               QStringLiteral("Brisanje čeka sa liste"), group);
    auto* side = new QVBoxLayout;
    side->addWidget(addChequeButton_);
    side->addWidget(correctChequeButton_);
    side->addWidget(deleteChequeButton_);
    side->addStretch();

    // The status line: a narrow window shows the deposit part on a second
    // line, never cut.
    chequeStatusLabel_ = new QLabel(group);
    chequeStatusLabel_->setObjectName(QStringLiteral("chequeStatusLabel"));
    chequeStatusLabel_->setMinimumWidth(200);
    chequeStatusLabel_->setWordWrap(true);
    chequeStatusLabel_->setContentsMargins(2, 2, 2, 2);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(chequeList_, 1);
    listRow->addLayout(side);
    auto* inner = new QVBoxLayout(group);
    // The panel and the legend are made while the layout is filled, so both exist before
    // connectFilter and showFilter use their widgets.
    inner->addWidget(buildFilterPanel());
    inner->addLayout(listRow, 1);
    inner->addWidget(buildLegend());
    inner->addWidget(chequeStatusLabel_);

    // Needs chequeList_, which is the menu's parent and the widget that asks for it.
    buildContextMenu();
    connectFilter();

    // Handlers that may read or write the database are wrapped by the boundary, so a DbError does
    // not escape into Qt's event loop.
    auto& b = s_.ui.boundary;
    connect(addChequeButton_, &QPushButton::clicked, this,
            b.guard([this] { register_.addCheque(); }));
    connect(correctChequeButton_, &QPushButton::clicked, this,
            b.guard([this] { register_.correctSelected(); }));
    connect(deleteChequeButton_, &QPushButton::clicked, this,
            b.guard([this] { register_.deleteSelected(); }));

    // The selection, however it changes (a click, a drag, a key, rows
    // sorted or gone), is the register's; the register's own choices (the
    // first row after a load, every row for a whole printed list) are shown.
    connect(chequeList_, &RegisterView::selectionChangedByAnyMeans, this,
            [this] { reportSelection(); });
    // The register holds row numbers, not cheques. If sorting moves a selected cheque from row 2
    // to row 5, the same selection has to be reported again as 5.
    connect(&model, &QAbstractItemModel::layoutChanged, this, [this] { reportSelection(); });
    connect(&model, &QAbstractItemModel::rowsRemoved, this, [this] { reportSelection(); });
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { reportSelection(); });
    // The opposite direction: a selection decided by the register is put on the list, and the list
    // then reports it back through reportSelection.
    connect(&register_, &ChequeRegister::selectionChosen, this, [this] { showSelection(); });
    connect(&register_, &ChequeRegister::filterShown, this, [this] { showFilter(); });
    // The correction button is refreshed together with the text, so whatever changes
    // correctionOffered() must also lead to statusChanged or the button goes stale.
    connect(&register_, &ChequeRegister::statusChanged, this, [this](const QString& text) {
        chequeStatusLabel_->setText(text);
        correctChequeButton_->setEnabled(register_.correctionOffered());
    });
    // Insert, correct and remove run the same register calls as the side buttons. A released key
    // refreshes the status, since keys can move through the rows without a click.
    chequeList_->setCommands(b, s_.ui.wait,
                             {.insert = [this] { register_.addCheque(); },
                              .correct = [this] { register_.correctSelected(); },
                              .remove = [this] { register_.deleteSelected(); },
                              .keyReleased = [this] { register_.updateStatus(); },
                              .clicked = [this] { register_.showRealisation(); }});
    // Gives the register a way to fetch dates that are typed but not yet taken over by their
    // fields; false tells it that one could not be read.
    register_.setTypedFilterRead([this] { return readTypedDates(); });

    // The widgets start from the register's values, not from those set while building them. The
    // connections already exist, but showFilter holds the signals back.
    showFilter();
    register_.updateStatus();
}

// Members such as register_ are destroyed right after this body, the child widgets later by the
// QWidget base. Without these steps the view would for a while refer to a model that is gone, and
// late signals would reach a half destroyed tab.
ChequesTab::~ChequesTab() {
    // The register and its model go before the widgets: nothing of either
    // reaches the other any more.
    register_.setTypedFilterRead({});
    register_.disconnect(this);
    register_.rows().disconnect(this);
    chequeList_->disconnect(this);
    chequeList_->setModel(nullptr);
}

// Each filter box has two ways into the register: a choice by the user calls the choose method,
// while a reset by Backspace just stores the index. The dates, the serial and the check box store
// their value first and then call filterChanged, which has to find it in place.
void ChequesTab::connectFilter() {
    auto& b = s_.ui.boundary;
    // A box's own choice runs its handler; a reset by Backspace is no choice.
    connect(firmFilter_, &FilterBox::userChanged, this,
            b.guard([this] { register_.chooseFirm(firmFilter_->selectedIndex()); }));
    connect(unitFilter_, &FilterBox::userChanged, this,
            b.guard([this] { register_.chooseUnit(unitFilter_->selectedIndex()); }));
    connect(bankFilter_, &FilterBox::userChanged, this,
            b.guard([this] { register_.chooseBank(bankFilter_->selectedIndex()); }));
    connect(firmFilter_, &FilterBox::resetByBackspace, this,
            [this] { register_.setFirmIndex(firmFilter_->selectedIndex()); });
    connect(unitFilter_, &FilterBox::resetByBackspace, this,
            [this] { register_.setUnitIndex(unitFilter_->selectedIndex()); });
    connect(bankFilter_, &FilterBox::resetByBackspace, this,
            [this] { register_.setBankIndex(bankFilter_->selectedIndex()); });
    for (DateEdit* d : {receivedFromEdit_, receivedToEdit_, dueFromEdit_, dueToEdit_}) {
        // All four dates are sent whichever one changed, so the register's set matches the fields
        // as a whole.
        connect(d, &DateEdit::dateChanged, this, b.guard([this] {
            register_.setDates(shownDates());
            register_.filterChanged();
        }));
        // Enter on text that is no date: told as the filter would be applied.
        connect(d, &DateEdit::refused, this, b.guard([this] { register_.filterChanged(); }));
    }
    connect(serBr_, &QLineEdit::textChanged, this, b.guard([this] {
        // Runs on each character typed or removed, since it is bound to textChanged.
        register_.setSerial(serBr_->text());
        register_.filterChanged();
    }));
    connect(onlyUnrealisedCheck_, &QCheckBox::toggled, this, b.guard([this] {
        register_.setOnlyUnrealised(onlyUnrealisedCheck_->isChecked());
        register_.filterChanged();
    }));
    // Goes to applyFilter directly, unlike the fields, which report a change through
    // filterChanged.
    connect(filterButton_, &QPushButton::clicked, this,
            b.guard([this] { register_.applyFilter(); }));
    connect(pickFirmButton_, &QToolButton::clicked, this, b.guard([this] {
        pick(*firmFilter_, QStringLiteral("PRETRAGA FIRMI"), &ChequeRegister::setFirmIndex);
    }));
    connect(pickUnitButton_, &QToolButton::clicked, this, b.guard([this] {
        // Disabling the unit box does not disable this button, so the state of the box is tested
        // here; otherwise a unit could be picked while none are offered.
        if (unitFilter_->isEnabled())
            pick(*unitFilter_, QStringLiteral("PRETRAGA POSL.JEDINICE"),
                 &ChequeRegister::setUnitIndex);
    }));
    connect(pickBankButton_, &QToolButton::clicked, this, b.guard([this] {
        pick(*bankFilter_, QStringLiteral("PRETRAGA BANAKA"), &ChequeRegister::setBankIndex);
    }));
}

// The caller names the register's setter for its box as a member pointer, so one routine serves
// firm, unit and bank. When pickInto returns false the register keeps its index.
void ChequesTab::pick(FilterBox& box, const QString& title, void (ChequeRegister::*take)(int)) {
    if (pickInto(box, title, true, s_.ui.ui, this))
        (register_.*take)(box.selectedIndex());
}

// The key to the row colours, under the list.
QWidget* ChequesTab::buildLegend() {
    depositLegend_ = new QWidget(this);
    depositLegend_->setObjectName(QStringLiteral("depositLegend"));
    auto* row = new QHBoxLayout(depositLegend_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Za deponovanje:"), depositLegend_));
    // The object names are the link to updateColours, which finds the labels by them; a name
    // changed here must be changed there too.
    const std::pair<const char*, QString> keys[] = {
        {"legendDue", QStringLiteral("dospeo")},
        {"legendEnding",
         QStringLiteral("rok ističe za najviše %1 dana").arg(DepositRule::kWarnDays)},
        {"legendOver", QStringLiteral("rok istekao")},
    };
    for (const auto& [name, text] : keys) {
        auto* key = new QLabel(text, depositLegend_);
        key->setObjectName(QLatin1String(name));
        // A QLabel does not paint its background by default; without this the colour set in the
        // palette would not show.
        key->setAutoFillBackground(true);
        key->setFrameShape(QFrame::Box);
        key->setMargin(2);
        row->addWidget(key);
    }
    row->addStretch();
    // Gives colours_ and the labels their first values, so it has to come after the labels are
    // created.
    updateColours();
    return depositLegend_;
}

// The colours follow the palette: a theme changed while the program runs
// repaints the marks and the legend in its own colours.
void ChequesTab::updateColours() {
    // The colours are kept in colours_ because the row background function in the constructor
    // reads them each time a row is painted.
    colours_ = DepositColours::fromPalette(palette());
    const std::pair<const char*, QColor> keys[] = {
        {"legendDue", colours_.due},
        {"legendEnding", colours_.ending},
        {"legendOver", colours_.over},
    };
    for (const auto& [name, colour] : keys) {
        // The label is used without a null check, so each name in this table needs a label made in
        // buildLegend.
        auto* key = depositLegend_->findChild<QLabel*>(QLatin1String(name));
        QPalette pal = key->palette();
        pal.setColor(QPalette::Window, colour);
        pal.setColor(QPalette::WindowText, palette().color(QPalette::Text));
        key->setPalette(pal);
    }
    // The data has not changed, so the model is told just that the backgrounds are to be fetched
    // again.
    register_.rows().backgroundsChanged();
}

// The base handles the event first. A palette change renews the colours, a locale change renews
// the status text.
void ChequesTab::changeEvent(QEvent* e) {
    TabPage::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        updateColours();
    // Amounts in the separators the system has now, as the list shows them.
    if (e->type() == QEvent::LocaleChange)
        register_.updateStatus();
}

// Legend and rows are switched together, so the key is not shown for marks that are absent. The
// row background function reads the register's flag, not the legend's visibility.
void ChequesTab::setDepositMarking(bool on) {
    depositLegend_->setVisible(on);
    register_.setDepositMarking(on);
}

// Creates the filter widgets and lays them out in a grid: boxes on the left, dates and serial in
// the middle, the button on the right. It connects nothing, so the starting values set here run no
// handler.
QWidget* ChequesTab::buildFilterPanel() {
    auto* filter = new QGroupBox(QStringLiteral("Filter/pretraga: "), this);
    firmFilter_ = new FilterBox(QStringLiteral("firmFilter"), filter);
    unitFilter_ = new FilterBox(QStringLiteral("unitFilter"), filter);
    bankFilter_ = new FilterBox(QStringLiteral("bankFilter"), filter);
    for (FilterBox* box : {firmFilter_, unitFilter_, bankFilter_}) {
        box->setFixedWidth(240);
        // The opened list may be wider than the box itself, 400 against 240 pixels, so long names
        // can be read without widening the panel.
        box->view()->setMinimumWidth(400);
        box->setBackspaceResets(true);
    }
    // Off until showFilter asks the register whether units are offered.
    unitFilter_->setEnabled(false);
    pickFirmButton_ = controls::pickerButton(QStringLiteral("pickFirmButton"), filter);
    pickUnitButton_ = controls::pickerButton(QStringLiteral("pickUnitButton"), filter);
    pickBankButton_ = controls::pickerButton(QStringLiteral("pickBankButton"), filter);

    receivedFromEdit_ = controls::filterDate(QStringLiteral("receivedFromEdit"), filter);
    receivedToEdit_ = controls::filterDate(QStringLiteral("receivedToEdit"), filter);
    dueFromEdit_ = controls::filterDate(QStringLiteral("dueFromEdit"), filter);
    dueToEdit_ = controls::filterDate(QStringLiteral("dueToEdit"), filter);
    serBr_ = new QLineEdit(filter);
    serBr_->setObjectName(QStringLiteral("ser_br"));

    onlyUnrealisedCheck_ = new QCheckBox(QStringLiteral("Prikaži samo nerealizovane"), filter);
    onlyUnrealisedCheck_->setObjectName(QStringLiteral("onlyUnrealisedCheck"));
    onlyUnrealisedCheck_->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    QFont bold = onlyUnrealisedCheck_->font();
    bold.setBold(true);
    onlyUnrealisedCheck_->setFont(bold);
    // A starting state that showFilter overwrites with the register's own at the end of the
    // constructor.
    onlyUnrealisedCheck_->setChecked(true);

    filterButton_ = new QPushButton(glyphIcon(Glyph::Filter), QStringLiteral("Filter"), filter);
    filterButton_->setObjectName(QStringLiteral("filterButton"));
    filterButton_->setMinimumSize(90, 50);

    auto* grid = new QGridLayout(filter);
    // Takes the box and its picker button as a pair and puts them into one cell; the stretch after
    // them keeps the button next to the box.
    auto boxRow = [&](int row, const QString& label, FilterBox* box, QToolButton* picker) {
        grid->addWidget(new QLabel(label, filter), row, 0);
        auto* h = new QHBoxLayout;
        h->setSpacing(1);
        h->addWidget(box);
        h->addWidget(picker);
        h->addStretch();
        grid->addLayout(h, row, 1);
    };
    boxRow(0, QStringLiteral("Firma:"), firmFilter_, pickFirmButton_);
    boxRow(1, QStringLiteral("Jedinica:"), unitFilter_, pickUnitButton_);
    boxRow(2, QStringLiteral("Banka:"), bankFilter_, pickBankButton_);
    auto dateRow = [&](int row, const QString& label, DateEdit* from, DateEdit* to) {
        grid->addWidget(new QLabel(label, filter), row, 2);
        auto* h = new QHBoxLayout;
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("do"), filter));
        h->addWidget(to);
        grid->addLayout(h, row, 3);
    };
    dateRow(0, QStringLiteral("Datum prijema od:"), receivedFromEdit_, receivedToEdit_);
    dateRow(1, QStringLiteral("Datum dospeća od:"), dueFromEdit_, dueToEdit_);
    grid->addWidget(new QLabel(QStringLiteral("Ser.broj:"), filter), 2, 2);
    grid->addWidget(serBr_, 2, 3);
    grid->addWidget(onlyUnrealisedCheck_, 3, 3, Qt::AlignLeft);
    // Placed at row 0, column 4, and spans three rows and one column, beside the lines for firm,
    // unit and bank.
    grid->addWidget(filterButton_, 0, 4, 3, 1);
    // Column 5 holds no widget and takes the spare width, so the fields stay together at the left.
    grid->setColumnStretch(5, 1);
    return filter;
}

// Offers both reports for the selected rows and for the whole list, and then the CSV export. The
// printing itself starts in the register, which comes back to the tab through printChequeList or
// printRecapitulation.
void ChequesTab::buildContextMenu() {
    chequeContextMenu_ = new QMenu(chequeList_);
    chequeContextMenu_->setObjectName(QStringLiteral("chequeContextMenu"));
    auto& b = s_.ui.boundary;
    // The menu is a parameter, so the same helper fills both submenus; the object name makes an
    // action findable apart from its caption, which occurs twice.
    auto item = [&](QMenu* menu, const QString& caption, const char* name, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, b.guard(handler));
    };
    QMenu* spec = chequeContextMenu_->addMenu(QStringLiteral("Specifikacija čekova"));
    item(spec, QStringLiteral("Štampa selektovanog"), "printSelectedChequeListAction",
         [this] { register_.printSelectedChequeList(); });
    item(spec, QStringLiteral("Štampa cele liste"), "printWholeChequeListAction",
         [this] { register_.printWholeChequeList(); });
    QMenu* recap =
        chequeContextMenu_->addMenu(QStringLiteral("Rekapitulacija po poslovnim jedinicama"));
    item(recap, QStringLiteral("Štampa selektovanog"), "printSelectedRecapitulationAction",
         [this] { register_.printSelectedRecapitulation(); });
    item(recap, QStringLiteral("Štampa cele liste"), "printWholeRecapitulationAction",
         [this] { register_.printWholeRecapitulation(); });
    // The file name is passed as a function, so the date is taken from the clock when the name is
    // asked for and not when the menu is built.
    csv::addMenuItem(*chequeContextMenu_, *chequeList_, s_.ui, [this] {
        return csv::fileName(QStringLiteral("Cekovi"), s_.data.clock.today());
    });
    chequeList_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view Qt gives this position relative to the viewport, so it is mapped from
    // there; mapping from the list itself would shift the menu by the height of the header.
    connect(chequeList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        chequeContextMenu_->popup(chequeList_->viewport()->mapToGlobal(at));
    });
}

// Called by the register with the selection to print. The method hides the free function of the
// same name, hence the leading :: in the call. Printer and paper are read from the options at each
// print, and the outcome is dropped because the run has told the user itself.
void ChequesTab::printChequeList(const ChequeSelection& selection) {
    ::printChequeList(documents_, s_.lists, selection,
                      {s_.data.options.printer, s_.data.options.papir});
}

void ChequesTab::printRecapitulation(const ChequeSelection& selection) {
    printChequeRecapitulation(documents_, s_.lists, selection,
                              {s_.data.options.printer, s_.data.options.papir});
}

// Shared by both entry dialogs, so a new cheque and a correction work with the same firms, banks,
// clock and options.
ChequeDialog::Services ChequesTab::dialogServices() const {
    return {s_.ui, s_.data.firms, s_.data.banks, s_.data.clock, s_.data.options};
}

// Runs the dialog for a new cheque. The presets and steps are set before it is shown, since
// runDialog returns when the user is finished. A dialog that is not accepted gives a default
// Entered; an accepted one gives true with the firm, unit and again values, the same three that
// start carries in.
ChequeEntry::Entered ChequesTab::enterNew(const NewCheque& start, const Steps& steps) {
    ChequeDialog dialog(dialogServices(), this);
    dialog.setWindowTitle(QStringLiteral("Unos novog čeka"));
    dialog.presetNew(start.firms, start.banks, start.firmId, start.unitId, start.again);
    dialog.setSteps(steps);
    if (s_.ui.ui.runDialog(dialog) != QDialog::Accepted)
        return {};
    return {true, dialog.firmId(), dialog.unitId(), dialog.again()};
}

// Returns nothing, as the corrected cheque leaves the dialog through the save step and the
// dialog's result is not needed here.
void ChequesTab::enterCorrection(const QVector<ListEntry>& firms, const QVector<ListEntry>& banks,
                                 const Cheque& cheque, const Steps& steps) {
    ChequeDialog dialog(dialogServices(), this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka"));
    dialog.presetCorrection(firms, banks, cheque);
    dialog.setSteps({steps.save}); // a correction is never a series
    s_.ui.ui.runDialog(dialog);
}

// The filter and the selection --------------------------------------------

void ChequesTab::showFilter() {
    // The blockers last to the end of the method. Without them each setDate, setText or setChecked
    // that changes a value would run its handler and call filterChanged with the fields half
    // filled.
    const QSignalBlocker b1(receivedFromEdit_), b2(receivedToEdit_), b3(dueFromEdit_),
        b4(dueToEdit_), b5(serBr_), b6(onlyUnrealisedCheck_);
    // Entries and choices set by the program never run a box's handler.
    const auto show = [](FilterBox* box, const QVector<ListEntry>& entries, int index) {
        // The entries are replaced just when they differ. The index is selected afterwards because
        // it counts within the new entries.
        if (box->entries() != entries)
            box->setEntries(entries);
        box->selectIndex(index);
    };
    show(firmFilter_, register_.firmEntries(), register_.firmIndex());
    show(unitFilter_, register_.unitEntries(), register_.unitIndex());
    show(bankFilter_, register_.bankEntries(), register_.bankIndex());
    unitFilter_->setEnabled(register_.unitsOffered());
    const ChequeRegister::Dates& d = register_.dates();
    receivedFromEdit_->setDate(d.receivedFrom);
    receivedToEdit_->setDate(d.receivedTo);
    dueFromEdit_->setDate(d.dueFrom);
    dueToEdit_->setDate(d.dueTo);
    // setText moves the cursor to the end, so an equal text is left alone; otherwise editing in
    // the middle of the serial number would be disturbed.
    if (serBr_->text() != register_.serial())
        serBr_->setText(register_.serial());
    onlyUnrealisedCheck_->setChecked(register_.onlyUnrealised());
}

// The order has to follow the fields of Dates: received from and to, then due from and to. A swap
// would still compile, as all four values are dates.
ChequeRegister::Dates ChequesTab::shownDates() const {
    return {receivedFromEdit_->date(), receivedToEdit_->date(), dueFromEdit_->date(),
            dueToEdit_->date()};
}

// Takes over dates that are typed but not confirmed, and then sends all four to the register. If
// one cannot be read, the user is warned, that field gets the focus, and the register keeps its
// former dates.
bool ChequesTab::readTypedDates() {
    // The list is loaded right after; a date read here is no second change.
    const QSignalBlocker b1(receivedFromEdit_), b2(receivedToEdit_), b3(dueFromEdit_),
        b4(dueToEdit_);
    DateEdit* unread =
        DateEdit::firstUnreadable({receivedFromEdit_, receivedToEdit_, dueFromEdit_, dueToEdit_});
    if (unread) {
        s_.ui.ui.warning(unread->unreadableMessage());
        unread->setFocus(Qt::OtherFocusReason);
        return false;
    }
    register_.setDates(shownDates());
    return true;
}

// Puts the register's choice on the list by the cheapest fitting call. With five rows, none clears
// the selection, all five select everything, one selects that row, and rows 2 and 4 go through a
// combined selection. Testing for none first matters for an empty list, where zero selected rows
// would also equal the row count.
void ChequesTab::showSelection() {
    const std::vector<int>& rows = register_.selectedRows();
    const int count = listModel().rowCount();
    if (rows.empty()) {
        chequeList_->clearSelection();
    } else if (int(rows.size()) == count) {
        chequeList_->selectAllRows();
    } else if (rows.size() == 1) {
        chequeList_->selectOnly(rows.front());
    } else {
        // The rows are collected and applied in one call, so the old selection is replaced at once
        // and no partial choice is reported. Each range runs from the first to the last column,
        // which selects the row whole.
        QItemSelection chosen;
        for (int r : rows)
            chosen.select(listModel().index(r, 0),
                          listModel().index(r, listModel().columnCount() - 1));
        chequeList_->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    }
}

// Sends the complete set of selected row numbers each time, so a repeated call with the same
// selection passes the same rows again.
void ChequesTab::reportSelection() {
    register_.setSelectedRows(chequeList_->selectedRowNumbers());
}

// Reads the label, so it gives the text last received through statusChanged.
QString ChequesTab::statusText() const {
    return chequeStatusLabel_->text();
}
