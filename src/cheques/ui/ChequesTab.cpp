#include "ChequesTab.h"
#include "Session.h"

#include "BanksStore.h"
#include "Clock.h"
#include "Controls.h"
#include "ChequeLists.h"
#include "CsvExport.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Glyphs.h"
#include "WindowInteraction.h"
#include "RegisterView.h"
#include "ChequeDialog.h"
#include "LookupDialog.h"
#include "WaitWindow.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

const QString kErrorTitle = QStringLiteral("Greška");
const QString kRealisedNoCorrection = QStringLiteral(
    "Ček je realizovan, morate ga izbrisati sa specifikacije u koliko želite korekciju!");
const QString kHint =
    QStringLiteral(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)");

std::vector<ChequeModel::Column> chequeColumns() {
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {QStringLiteral("Br."), [](const ChequeRow& r) { return fmt::rowNumber(r.number); }},
        {QStringLiteral("SER.BROJ"), [](const ChequeRow& r) { return r.cek.ser_br; }},
        {QStringLiteral("BR.RAČUNA"), [](const ChequeRow& r) { return r.cek.br_rn; }},
        {QStringLiteral("FIRMA"), [](const ChequeRow& r) { return r.cek.firma; }},
        {QStringLiteral("OZN."), [](const ChequeRow& r) { return r.cek.oznaka; }},
        {QStringLiteral("D.PRIJEMA"),
         [](const ChequeRow& r) { return fmt::listDate(r.cek.d_prijema); }},
        {QStringLiteral("D.DOSPEĆA"),
         [](const ChequeRow& r) { return fmt::listDate(r.cek.d_dospeca); }},
        {QStringLiteral("IZNOS"), [](const ChequeRow& r) { return fmt::money(r.cek.iznos); },
         right},
        {QStringLiteral("R"),
         [](const ChequeRow& r) {
             return r.cek.realizovano ? QStringLiteral("(x)") : QStringLiteral("(  )");
         }},
    };
}

} // namespace

ChequesTab::Uses ChequesTab::uses(const Services& s) {
    Session& run = s.session;
    return {s.ui,
            run.cheques(),
            run.firms(),
            run.banks(),
            run.clock(),
            run.settings(),
            run.settings().remembered,
            s.showStatus,
            {s.ui.ui, run.printers(), run.clock(), run.programDir()},
            run.chequeLists()};
}

ChequesTab::ChequesTab(const Services& services, QWidget* parent)
    : TabPage(parent), s_(uses(services)) {
    setObjectName(QStringLiteral("chequesTab"));

    auto* group = new QGroupBox(QStringLiteral("Evidencija čekova građana:  "), this);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);

    chequeList_ = new RegisterView(QStringLiteral("chequeList"), group);
    model_ = new ChequeModel(chequeColumns(), chequeList_);
    // A spreadsheet reads dates and numbers only without the list's final dot.
    model_->setSheetText(0, [](const ChequeRow& r) { return QString::number(r.number); });
    model_->setSheetText(5, [](const ChequeRow& r) { return fmt::sheetDate(r.cek.d_prijema); });
    model_->setSheetText(6, [](const ChequeRow& r) { return fmt::sheetDate(r.cek.d_dospeca); });
    model_->setSheetText(8, [](const ChequeRow& r) { return fmt::yesNo(r.cek.realizovano); });
    model_->setCheckable([](const ChequeRow& r) { return r.checked; },
                         [](ChequeRow& r, bool on) { r.checked = on; });
    // Unrealised cheques that are due carry the colour of their deposit
    // state, worked out from the row's own due date when the view paints it.
    rule_ = currentRule();
    model_->setRowBackground([this](const ChequeRow& r) -> QVariant {
        if (!marking_)
            return {};
        const DepositState state = rule_.state(r.cek);
        if (state == DepositState::None)
            return {};
        return QVariant::fromValue(colours_.of(state));
    });
    chequeList_->setModel(model_);
    chequeList_->setMultiSelect(true);
    chequeList_->setHint(kHint);
    // Dates and account numbers whole, amounts with room for millions; the
    // firm's name takes the room that is left.
    const QFontMetrics fm = chequeList_->fontMetrics();
    const int date = fm.horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    const int account = fm.horizontalAdvance(QStringLiteral("000-0000000000000-00")) + 12;
    // "Br." holds the check box and a row number; "OZN." a short unit code.
    const int number = fm.horizontalAdvance(QStringLiteral("00000.")) + 34;
    const int code = fm.horizontalAdvance(QStringLiteral("OZN.")) + 24;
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
    inner->addWidget(buildFilterPanel());
    inner->addLayout(listRow, 1);
    inner->addWidget(buildLegend());
    inner->addWidget(chequeStatusLabel_);

    buildContextMenu();

    auto& b = s_.ui.boundary;
    connect(firmFilter_, &FilterBox::userChanged, this, b.guard([this] { firmFilterChanged(); }));
    for (FilterBox* box : {unitFilter_, bankFilter_})
        connect(box, &FilterBox::userChanged, this, b.guard([this] { filterChanged(); }));
    for (DateEdit* d : {receivedFromEdit_, receivedToEdit_, dueFromEdit_, dueToEdit_}) {
        connect(d, &DateEdit::dateChanged, this, b.guard([this] { filterChanged(); }));
        // Enter on text that is no date: told as the filter would be applied.
        connect(d, &DateEdit::refused, this, b.guard([this] { filterChanged(); }));
    }
    connect(serBr_, &QLineEdit::textChanged, this, b.guard([this] { filterChanged(); }));
    connect(onlyUnrealisedCheck_, &QCheckBox::toggled, this, b.guard([this] { filterChanged(); }));
    connect(filterButton_, &QPushButton::clicked, this, b.guard([this] { applyFilter(); }));
    connect(pickFirmButton_, &QToolButton::clicked, this, b.guard([this] { pickFirm(); }));
    connect(pickUnitButton_, &QToolButton::clicked, this, b.guard([this] { pickUnit(); }));
    connect(pickBankButton_, &QToolButton::clicked, this, b.guard([this] { pickBank(); }));
    connect(addChequeButton_, &QPushButton::clicked, this, b.guard([this] { addCheque(); }));
    connect(correctChequeButton_, &QPushButton::clicked, this,
            b.guard([this] { correctSelectedCheque(); }));
    connect(deleteChequeButton_, &QPushButton::clicked, this,
            b.guard([this] { deleteSelectedCheques(); }));
    connect(chequeList_, &RegisterView::selectionChangedByAnyMeans, this, b.guard([this] {
        updateCorrectButton();
        // A row clicked or dragged over, as well as one reached by key.
        if (!holdingStatus_)
            updateStatus();
    }));
    // The status text follows every change of the rows: a load, a cheque
    // added, corrected or deleted. The list's own sums are counted again
    // only then, so a change of the selection adds up the selected rows
    // alone.
    const auto rowsChanged = [this] {
        listCounted_ = false;
        if (!holdingStatus_)
            updateStatus();
    };
    connect(model_, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(model_, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [rowsChanged](const QModelIndex&, const QModelIndex&, const QList<int>& roles) {
                // A new colour or check mark changes no amount.
                if (roles.isEmpty() || roles.contains(Qt::DisplayRole))
                    rowsChanged();
            });
    chequeList_->setCommands(b, s_.ui.wait,
                             {.insert = [this] { addCheque(); },
                              .correct = [this] { correctSelectedCheque(); },
                              .remove = [this] { deleteSelectedCheques(); },
                              .keyReleased = [this] { updateStatus(); },
                              .clicked = [this] { showRealisation(); }});

    updateStatus();
}

// The key to the row colours, under the list.
QWidget* ChequesTab::buildLegend() {
    depositLegend_ = new QWidget(this);
    depositLegend_->setObjectName(QStringLiteral("depositLegend"));
    auto* row = new QHBoxLayout(depositLegend_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Za deponovanje:"), depositLegend_));
    const std::pair<const char*, QString> keys[] = {
        {"legendDue", QStringLiteral("dospeo")},
        {"legendEnding",
         QStringLiteral("rok ističe za najviše %1 dana").arg(DepositRule::kWarnDays)},
        {"legendOver", QStringLiteral("rok istekao")},
    };
    for (const auto& [name, text] : keys) {
        auto* key = new QLabel(text, depositLegend_);
        key->setObjectName(QLatin1String(name));
        key->setAutoFillBackground(true);
        key->setFrameShape(QFrame::Box);
        key->setMargin(2);
        row->addWidget(key);
    }
    row->addStretch();
    updateColours();
    return depositLegend_;
}

// The colours follow the palette: a theme changed while the program runs
// repaints the marks and the legend in its own colours.
void ChequesTab::updateColours() {
    colours_ = DepositColours::fromPalette(palette());
    const std::pair<const char*, QColor> keys[] = {
        {"legendDue", colours_.due},
        {"legendEnding", colours_.ending},
        {"legendOver", colours_.over},
    };
    for (const auto& [name, colour] : keys) {
        auto* key = depositLegend_->findChild<QLabel*>(QLatin1String(name));
        QPalette pal = key->palette();
        pal.setColor(QPalette::Window, colour);
        pal.setColor(QPalette::WindowText, palette().color(QPalette::Text));
        key->setPalette(pal);
    }
    model_->backgroundsChanged();
}

void ChequesTab::changeEvent(QEvent* e) {
    TabPage::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        updateColours();
    // Amounts in the separators the system has now, as the list shows them.
    if (e->type() == QEvent::LocaleChange)
        updateStatus();
}

DepositRule ChequesTab::currentRule() const {
    return {s_.clock.today(), s_.options.rokPrezentacije};
}

// The status text's addition: how many cheques of the list are due for the
// bank (coloured) and their sum, and how many of them have their period
// ending or over.
QString ChequesTab::depositText(const DepositTotals& t) const {
    if (!marking_)
        return {};
    return QStringLiteral("       za deponovanje: ") + QString::number(t.count) +
           QStringLiteral(" čekova, ") + fmt::money(t.amount) +
           QStringLiteral(" (rok ističe: %1, rok istekao: %2)").arg(t.ending).arg(t.over);
}

void ChequesTab::setDepositMarking(bool on) {
    marking_ = on;
    depositLegend_->setVisible(on);
    model_->backgroundsChanged();
    listCounted_ = false;
    updateStatus();
}

void ChequesTab::showDeadlines(const DeadlineNotice& n) {
    const QSignalBlocker b1(receivedFromEdit_), b2(receivedToEdit_), b3(dueFromEdit_),
        b4(dueToEdit_), b5(serBr_), b6(onlyUnrealisedCheck_);
    dueFromEdit_->setDate(n.dueFrom);
    dueToEdit_->setDate(n.dueTo);
    // The receipt dates are widened, never narrowed, to take every one in.
    if (n.receivedFrom.isValid() && n.receivedFrom < receivedFromEdit_->date())
        receivedFromEdit_->setDate(n.receivedFrom);
    if (n.receivedTo.isValid() && n.receivedTo > receivedToEdit_->date())
        receivedToEdit_->setDate(n.receivedTo);
    serBr_->clear();
    onlyUnrealisedCheck_->setChecked(true);
}

void ChequesTab::showCheques(const ChequeFilter& f) {
    WaitScope wait(s_.ui.wait);
    const QSignalBlocker b1(receivedFromEdit_), b2(receivedToEdit_), b3(dueFromEdit_),
        b4(dueToEdit_), b5(serBr_), b6(onlyUnrealisedCheck_);
    firmFilter_->setEntriesWithAll(s_.firms.firmEntries());
    firmFilter_->selectIndex(0);
    if (f.firm)
        firmFilter_->selectById(*f.firm);
    unitFilter_->clearEntries();
    unitFilter_->addAllEntry();
    unitFilter_->selectIndex(0);
    unitFilter_->setEnabled(firmFilter_->restricts());
    if (firmFilter_->restricts()) {
        unitFilter_->setEntriesWithAll(s_.firms.unitEntries(firmFilter_->selectedId()));
        unitFilter_->selectIndex(0);
        if (f.unit)
            unitFilter_->selectById(*f.unit);
    }
    bankFilter_->setEntriesWithAll(s_.banks.bankEntries());
    bankFilter_->selectIndex(0);
    if (f.bank)
        bankFilter_->selectById(*f.bank);
    receivedFromEdit_->setDate(f.receivedFrom);
    receivedToEdit_->setDate(f.receivedTo);
    dueFromEdit_->setDate(f.dueFrom);
    dueToEdit_->setDate(f.dueTo);
    serBr_->setText(f.serial);
    onlyUnrealisedCheck_->setChecked(f.onlyUnrealised);
    std::vector<ChequeRow> rows = s_.cheques.list(f, model_->rows().size());
    rule_ = currentRule();
    {
        const QScopedValueRollback hold(holdingStatus_, true);
        model_->setRows(std::move(rows));
        if (model_->rowCount() > 0)
            chequeList_->selectOnly(0);
    }
    updateStatus();
    updateCorrectButton();
    if (f.specifiedFrom.isValid())
        s_.showStatus(QStringLiteral(" Čekovi na specifikacijama od ") +
                      fmt::listDate(f.specifiedFrom) + QStringLiteral(" do ") +
                      fmt::listDate(f.specifiedTo));
}

QWidget* ChequesTab::buildFilterPanel() {
    auto* filter = new QGroupBox(QStringLiteral("Filter/pretraga: "), this);
    firmFilter_ = new FilterBox(QStringLiteral("firmFilter"), filter);
    unitFilter_ = new FilterBox(QStringLiteral("unitFilter"), filter);
    bankFilter_ = new FilterBox(QStringLiteral("bankFilter"), filter);
    for (FilterBox* box : {firmFilter_, unitFilter_, bankFilter_}) {
        box->setFixedWidth(240);
        box->view()->setMinimumWidth(400);
        box->setBackspaceResets(true);
    }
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
    onlyUnrealisedCheck_->setChecked(true);

    filterButton_ = new QPushButton(glyphIcon(Glyph::Filter), QStringLiteral("Filter"), filter);
    filterButton_->setObjectName(QStringLiteral("filterButton"));
    filterButton_->setMinimumSize(90, 50);

    auto* grid = new QGridLayout(filter);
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
    grid->addWidget(filterButton_, 0, 4, 3, 1);
    grid->setColumnStretch(5, 1);
    return filter;
}

void ChequesTab::buildContextMenu() {
    chequeContextMenu_ = new QMenu(chequeList_);
    chequeContextMenu_->setObjectName(QStringLiteral("chequeContextMenu"));
    auto& b = s_.ui.boundary;
    auto item = [&](QMenu* menu, const QString& caption, const char* name, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, b.guard(handler));
    };
    QMenu* spec = chequeContextMenu_->addMenu(QStringLiteral("Specifikacija čekova"));
    item(spec, QStringLiteral("Štampa selektovanog"), "printSelectedChequeListAction",
         [this] { printSelectedChequeList(); });
    item(spec, QStringLiteral("Štampa cele liste"), "printWholeChequeListAction",
         [this] { printWholeChequeList(); });
    QMenu* recap =
        chequeContextMenu_->addMenu(QStringLiteral("Rekapitulacija po poslovnim jedinicama"));
    item(recap, QStringLiteral("Štampa selektovanog"), "printSelectedRecapitulationAction",
         [this] { printSelectedRecapitulation(); });
    item(recap, QStringLiteral("Štampa cele liste"), "printWholeRecapitulationAction",
         [this] { printWholeRecapitulation(); });
    csv::addMenuItem(*chequeContextMenu_, *chequeList_, s_.ui,
                     [this] { return csv::fileName(QStringLiteral("Cekovi"), s_.clock.today()); });
    chequeList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(chequeList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        chequeContextMenu_->popup(chequeList_->viewport()->mapToGlobal(at));
    });
}

ChequeSelection ChequesTab::selection() const {
    ChequeSelection sel{filter(), {}};
    for (int row : chequeList_->selectedRowNumbers())
        sel.ids << model_->row(row).cek.id;
    return sel;
}

void ChequesTab::selectAllForPrinting() {
    WaitScope wait(s_.ui.wait);
    chequeList_->selectAllRows();
}

void ChequesTab::printSelectedChequeList() {
    printChequeList(s_.documents, s_.listStore, selection(),
                    {s_.options.printer, s_.options.papir});
}

void ChequesTab::printWholeChequeList() {
    selectAllForPrinting();
    printSelectedChequeList();
}

void ChequesTab::printSelectedRecapitulation() {
    printChequeRecapitulation(s_.documents, s_.listStore, selection(),
                              {s_.options.printer, s_.options.papir});
}

void ChequesTab::printWholeRecapitulation() {
    selectAllForPrinting();
    printSelectedRecapitulation();
}

void ChequesTab::setInitialDates(const QDate& today) {
    const QSignalBlocker b1(receivedFromEdit_), b2(receivedToEdit_), b3(dueFromEdit_),
        b4(dueToEdit_);
    receivedFromEdit_->setDate(QDate(2018, 1, 1));
    receivedToEdit_->setDate(QDate(today.year(), 12, 31));
    dueFromEdit_->setDate(QDate(today.year(), 1, 1));
    dueToEdit_->setDate(today);
}

void ChequesTab::fillFilters() {
    WaitScope wait(s_.ui.wait);
    firmFilter_->setEntriesWithAll(s_.firms.firmEntries());
    firmFilter_->selectIndex(0);
    bankFilter_->setEntriesWithAll(s_.banks.bankEntries());
    bankFilter_->selectIndex(0);
    firmFilterChanged();
    loadCheques();
}

void ChequesTab::firmFilterChanged() {
    unitFilter_->clearEntries();
    unitFilter_->addAllEntry();
    unitFilter_->selectIndex(0);
    if (!firmFilter_->restricts()) {
        // "<sve>": no units to choose from and, even with automatic
        // filtering, the list stays as it is.
        unitFilter_->setEnabled(false);
        return;
    }
    unitFilter_->setEnabled(true);
    // The specification list lives on its own tab and reloads whenever that
    // tab is shown, so it is not reloaded from here.
    unitFilter_->setEntriesWithAll(s_.firms.unitEntries(firmFilter_->selectedId()));
    unitFilter_->selectIndex(0);
    if (s_.options.autoFil)
        applyFilter();
}

void ChequesTab::filterChanged() {
    if (s_.options.autoFil)
        applyFilter();
}

void ChequesTab::applyFilter() {
    if (filterDatesRead())
        loadCheques();
}

bool ChequesTab::filterDatesRead() {
    // The list is loaded right after; a date read here is no second change.
    const QSignalBlocker b1(receivedFromEdit_), b2(receivedToEdit_), b3(dueFromEdit_),
        b4(dueToEdit_);
    DateEdit* unread =
        DateEdit::firstUnreadable({receivedFromEdit_, receivedToEdit_, dueFromEdit_, dueToEdit_});
    if (!unread)
        return true;
    s_.ui.ui.warning(unread->unreadableMessage());
    unread->setFocus(Qt::OtherFocusReason);
    return false;
}

void ChequesTab::pickFirm() {
    pickInto(*firmFilter_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, this);
}

void ChequesTab::pickUnit() {
    if (!unitFilter_->isEnabled())
        return;
    pickInto(*unitFilter_, QStringLiteral("PRETRAGA POSL.JEDINICE"), true, s_.ui.ui, this);
}

void ChequesTab::pickBank() {
    pickInto(*bankFilter_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, this);
}

ChequeFilter ChequesTab::filter() const {
    ChequeFilter f;
    f.serial = serBr_->text();
    if (firmFilter_->restricts())
        f.firm = firmFilter_->selectedId();
    if (unitFilter_->restricts())
        f.unit = unitFilter_->selectedId();
    if (bankFilter_->restricts())
        f.bank = bankFilter_->selectedId();
    f.onlyUnrealised = onlyUnrealisedCheck_->isChecked();
    f.receivedFrom = receivedFromEdit_->date();
    f.receivedTo = receivedToEdit_->date();
    f.dueFrom = dueFromEdit_->date();
    f.dueTo = dueToEdit_->date();
    return f;
}

void ChequesTab::loadCheques() {
    WaitScope wait(s_.ui.wait);
    // All rows are read before the list changes, so a failed load leaves it
    // as it was.
    std::vector<ChequeRow> rows = s_.cheques.list(filter(), model_->rows().size());
    // Every row of the load is judged by the same day and period.
    rule_ = currentRule();
    {
        const QScopedValueRollback hold(holdingStatus_, true);
        model_->setRows(std::move(rows));
        if (model_->rowCount() > 0)
            chequeList_->selectOnly(0);
    }
    updateStatus();        // the first row selected, as the list shows it
    updateCorrectButton(); // also when the list came back empty
}

QString ChequesTab::statusText() const {
    return chequeStatusLabel_->text();
}

void ChequesTab::setStatusText(const QString& text) {
    chequeStatusLabel_->setText(text);
}

void ChequesTab::countList() {
    listTotal_ = 0;
    listMarked_ = {};
    for (const ChequeRow& r : model_->rows()) {
        listTotal_ += r.cek.iznos;
        if (marking_)
            listMarked_.add(r.cek, rule_);
    }
    listCounted_ = true;
}

void ChequesTab::updateStatus() {
    if (!listCounted_)
        countList();
    const auto& rows = model_->rows();
    const std::vector<int> selected = chequeList_->selectedRowNumbers();
    double realised = 0, unrealised = 0;
    for (int i : selected)
        if (i < int(rows.size())) {
            const Cheque& c = rows[size_t(i)].cek;
            (c.realizovano ? realised : unrealised) += c.iznos;
        }
    setStatusText(QStringLiteral("Broj selektovanih čekova = [") +
                  QString::number(selected.size()) + QLatin1Char('/') +
                  QString::number(rows.size()) + QLatin1Char(']') +
                  QStringLiteral("       vrednost = [ ") + fmt::money(realised + unrealised) +
                  QStringLiteral(" / ") + fmt::money(listTotal_) + QStringLiteral(" rsd ]") +
                  QStringLiteral("       realizovano/nerealizovano = [ ") + fmt::money(realised) +
                  QStringLiteral(" / ") + fmt::money(unrealised) + QStringLiteral(" ]") +
                  depositText(listMarked_));
}

void ChequesTab::showRealisation() {
    const int row = chequeList_->firstSelectedRow();
    if (row < 0)
        return;
    const Cheque& c = model_->row(row).cek;
    s_.showStatus(c.realizovano
                      ? QStringLiteral(" Realizovano (DA) na dan ") + fmt::listDate(c.d_realizacije)
                      : QStringLiteral(" Realizovano (NE)"));
}

void ChequesTab::updateCorrectButton() {
    correctChequeButton_->setEnabled(chequeList_->selectedRowNumbers().size() < 2);
}

ChequeDialog::Services ChequesTab::dialogServices() const {
    return {s_.ui, s_.firms, s_.banks, s_.clock, s_.options};
}

DuplicateLookup ChequesTab::duplicateLookup() const {
    return [&cheques = s_.cheques](const QString& account, const QStringList& serials,
                                   qint32 exceptId) {
        return cheques.findDuplicates(account, serials, exceptId);
    };
}

void ChequesTab::addCheque() {
    for (;;) {
        ChequeDialog dialog(dialogServices(), this);
        dialog.setWindowTitle(QStringLiteral("Unos novog čeka"));
        dialog.presetNew(firmFilter_->entries(), bankFilter_->entries(), s_.remembered.firm,
                         s_.remembered.unit, againRemembered_);
        dialog.setDuplicateLookup(duplicateLookup());
        dialog.setSave([this, &dialog] {
            Cheque c;
            dialog.fill(c);
            s_.cheques.insert(c);
            // Shown even when it falls outside the filter, until the next load.
            model_->append({c, model_->rowCount() + 1});
        });
        dialog.setSaveSeries([this](std::vector<Cheque>& series) {
            s_.cheques.insertSeries(series);
            {
                const QScopedValueRollback hold(holdingStatus_, true);
                for (Cheque& c : series)
                    model_->append({std::move(c), model_->rowCount() + 1});
            }
            updateStatus();
        });
        if (s_.ui.ui.runDialog(dialog) != QDialog::Accepted)
            return;
        s_.remembered.firm = dialog.firmId();
        s_.remembered.unit = dialog.unitId();
        againRemembered_ = dialog.again();
        if (!dialog.again())
            return;
    }
}

void ChequesTab::correctSelectedCheque() {
    const int row = chequeList_->firstSelectedRow();
    if (row < 0)
        return;
    const Cheque before = model_->row(row).cek;
    if (before.realizovano) {
        s_.ui.ui.error(kErrorTitle, kRealisedNoCorrection);
        return;
    }
    ChequeDialog dialog(dialogServices(), this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka"));
    dialog.presetCorrection(firmFilter_->entries(), bankFilter_->entries(), before);
    dialog.setDuplicateLookup(duplicateLookup());
    dialog.setSave([this, &dialog, &before, row] {
        Cheque c = before;
        dialog.fill(c);
        switch (s_.cheques.update(c)) {
        case ChequesStore::Correction::Saved:
            model_->update(row, [&c](ChequeRow& r) { r.cek = c; });
            return;
        case ChequesStore::Correction::Realised:
            s_.ui.ui.error(kErrorTitle, kRealisedNoCorrection);
            break;
        case ChequesStore::Correction::Missing:
            s_.ui.ui.error(
                kErrorTitle,
                QStringLiteral("Ček je u međuvremenu obrisan, korekcija nije sačuvana!"));
            break;
        }
        // Another PC changed it: the list shows the register as it is now.
        loadCheques();
    });
    s_.ui.ui.runDialog(dialog);
}

void ChequesTab::deleteSelectedCheques() {
    const std::vector<int> selected = chequeList_->selectedRowNumbers();
    if (selected.empty())
        return;
    if (!s_.ui.ui.askYesNo(QStringLiteral("Provera"),
                           QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    const auto refuse = [this](int row) {
        s_.ui.ui.error(kErrorTitle, QStringLiteral("Ček sa ser.brojem: \"") + model_->text(row, 1) +
                                        QStringLiteral("\" je realizovan, brisanje nije "
                                                       "dozvoljeno!!!"));
    };
    std::vector<int> ids;
    std::vector<int> going;
    for (int row : selected) {
        const Cheque& c = model_->row(row).cek;
        if (c.realizovano) {
            // One box per realised cheque; the others are deleted all the same.
            refuse(row);
            continue;
        }
        ids.push_back(c.id);
        going.push_back(row);
    }
    const std::vector<int> realised = s_.cheques.remove(ids);
    if (realised.empty()) {
        {
            const QScopedValueRollback hold(holdingStatus_, true);
            model_->removeRowsAt(std::move(going));
        }
        updateStatus();
        return;
    }
    // Realised meanwhile on another PC: kept, and the list shows the
    // register as it is now.
    for (int row : going)
        if (std::find(realised.begin(), realised.end(), model_->row(row).cek.id) != realised.end())
            refuse(row);
    loadCheques();
}
