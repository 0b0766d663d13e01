/*
 * Runs the cheque register page: a filter panel, a multi-select list coloured by deposit deadline,
 * a status line, entry and correction dialogs, and printed or CSV output. The panel's widgets are
 * the only store of the filter; ListaCekoviLoad turns them into a ChequeFilter, reads the rows and
 * replaces the model's contents. Insert, correct and delete write to the store first and then
 * patch the model in place, without a reload. The row painter and the status totals share rule_
 * and marking_, so colours and counts agree between loads.
 */
#include "ChequesTab.h"
#include "Session.h"

#include "BanksStore.h"
#include "Clock.h"
#include "Controls.h"
#include "ChequeLists.h"
#include "CsvExport.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Glyphs.h"
#include "Interaction.h"
#include "RegisterView.h"
#include "ChequeDialog.h"
#include "LookupDialog.h"
#include "WaitWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// The constructor and ListaCekoviLoad show this text with the deposit addition behind it.
// StatusCekoviUpdate spells out the same opening with real figures, so a change of wording has to
// be made in both places.
const QString ChequesTab::kZeroStatus =
    QStringLiteral("Broj selektovanih čekova = [0/0]       vrednost = [ 0.00 / 0.00 rsd ]");

namespace {

const QString kErrorTitle = QStringLiteral("Greška");
const QString kHint =
    QStringLiteral(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)");

// The order here is a contract, because other code names columns by position: the constructor sets
// sheet texts for 0, 5, 6 and 8, passes nine widths and stretches column 3, and BitBtn11Click
// reads the serial number from column 1. A column inserted or moved means adjusting all of these.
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

// Static, so that it can run in the initialiser list before s_ exists. The braces fill Uses by
// position and must follow the order of its members. The options are held by reference, so autoFil
// or the printer is read at the moment of use.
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

// The order of building matters: buildLegend ends in updateColours, which already needs model_,
// and the connections need the widgets made by buildFilterPanel. Connecting after the panel is
// built also means that ticking realizovani_ there starts no load.
ChequesTab::ChequesTab(const Services& services, QWidget* parent)
    : TabPage(parent), s_(uses(services)) {
    setObjectName(QStringLiteral("TabSheet3"));

    auto* group = new QGroupBox(QStringLiteral("Evidencija čekova građana:  "), this);
    auto* page = new QVBoxLayout(this);
    page->addWidget(group);

    lista_ = new RegisterView(QStringLiteral("ListaCekovi"), group);
    model_ = new ChequeModel(chequeColumns(), lista_);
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
    // The lambda reads marking_, rule_ and colours_ through this whenever a row is painted, so a
    // change to them needs a repaint but no new rows. An empty QVariant leaves the row with the
    // view's ordinary background.
    model_->setRowBackground([this](const ChequeRow& r) -> QVariant {
        if (!marking_)
            return {};
        const DepositState state = rule_.state(r.cek);
        if (state == DepositState::None)
            return {};
        return QVariant::fromValue(colours_.of(state));
    });
    lista_->setModel(model_);
    lista_->setMultiSelect(true);
    lista_->setHint(kHint);
    // Dates and account numbers whole, amounts with room for millions; the
    // firm's name takes the room that is left.
    const QFontMetrics fm = lista_->fontMetrics();
    const int date = fm.horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    const int account = fm.horizontalAdvance(QStringLiteral("000-0000000000000-00")) + 12;
    // "Br." holds the check box and a row number; "OZN." a short unit code.
    const int number = fm.horizontalAdvance(QStringLiteral("00000.")) + 34;
    const int code = fm.horizontalAdvance(QStringLiteral("OZN.")) + 24;
    // The plain numbers are lower bounds for small fonts: a date text 70 pixels wide gives 82 and
    // beats 75, while one of 60 gives 72 and the column stays at 75. The 0 belongs to column 3,
    // which the next call makes the stretching one.
    lista_->setColumnWidths({number, 80, std::max(130, account), 0, code, std::max(75, date),
                             std::max(75, date), lista_->amountWidth(), 27});
    lista_->setStretchColumn(3);

    bitBtn10_ = controls::sideButton(QStringLiteral("BitBtn10"), Glyph::Add,
                                     QStringLiteral("Unos novog čeka"), group);
    bitBtn12_ = controls::sideButton(QStringLiteral("BitBtn12"), Glyph::Edit,
                                     QStringLiteral("Korekcija podataka čeka"), group);
    bitBtn11_ = controls::sideButton(QStringLiteral("BitBtn11"), Glyph::Delete,
                                     QStringLiteral("Brisanje čeka sa liste"), group);
    auto* side = new QVBoxLayout;
    side->addWidget(bitBtn10_);
    side->addWidget(bitBtn12_);
    side->addWidget(bitBtn11_);
    side->addStretch();

    statusCekovi_ = new QStatusBar(group);
    statusCekovi_->setObjectName(QStringLiteral("StatusCekovi"));
    statusCekovi_->setSizeGripEnabled(false);
    statusPanel_ = new QLabel(statusCekovi_);
    statusPanel_->setObjectName(QStringLiteral("StatusCekoviPanel"));
    statusPanel_->setMinimumWidth(200);
    statusCekovi_->addWidget(statusPanel_, 1);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(lista_, 1);
    listRow->addLayout(side);
    auto* inner = new QVBoxLayout(group);
    // The filter panel and the legend are created as children of the tab; adding them to this
    // layout moves them under group.
    inner->addWidget(buildFilterPanel());
    inner->addLayout(listRow, 1);
    inner->addWidget(buildLegend());
    inner->addWidget(statusCekovi_);

    buildPopupMenu();

    auto& b = s_.ui.boundary;
    // The firm has a handler of its own because the units must be refilled before the list is
    // read. The other filters need no such step and share RealizovaniChange.
    connect(cbFirma_, &FilterBox::userChanged, this, b.guard([this] { cbFirmaChange(); }));
    for (FilterBox* box : {cbJedinica_, cbBanke_})
        connect(box, &FilterBox::userChanged, this, b.guard([this] { RealizovaniChange(); }));
    // dateChanged also fires when code sets a date, as do textChanged and toggled below. That is
    // why setInitialDates and showDeadlines block signals while they write.
    for (QDateEdit* d : {dpOD_, dpDO_, ddOD_, ddDO_})
        connect(d, &QDateEdit::dateChanged, this, b.guard([this] { RealizovaniChange(); }));
    connect(serBr_, &QLineEdit::textChanged, this, b.guard([this] { RealizovaniChange(); }));
    connect(realizovani_, &QCheckBox::toggled, this, b.guard([this] { RealizovaniChange(); }));
    connect(speedButton1_, &QPushButton::clicked, this, b.guard([this] { SpeedButton1Click(); }));
    connect(speedButton2_, &QToolButton::clicked, this, b.guard([this] { SpeedButton2Click(); }));
    connect(speedButton3_, &QToolButton::clicked, this, b.guard([this] { SpeedButton3Click(); }));
    connect(speedButton4_, &QToolButton::clicked, this, b.guard([this] { SpeedButton4Click(); }));
    connect(bitBtn10_, &QPushButton::clicked, this, b.guard([this] { BitBtn10Click(); }));
    connect(bitBtn12_, &QPushButton::clicked, this, b.guard([this] { BitBtn12Click(); }));
    connect(bitBtn11_, &QPushButton::clicked, this, b.guard([this] { BitBtn11Click(); }));
    connect(lista_, &RegisterView::selectionChangedByAnyMeans, this,
            b.guard([this] { ListaCekoviSelectItem(); }));
    // The list's own commands end in the same handlers as the side buttons, so both routes obey
    // the same checks. Designated initialisers must stay in the order in which the struct declares
    // its members.
    lista_->setCommands(b, s_.ui.wait,
                        {.insert = [this] { BitBtn10Click(); },
                         .correct = [this] { BitBtn12Click(); },
                         .remove = [this] { BitBtn11Click(); },
                         .keyReleased = [this] { StatusCekoviUpdate(); },
                         .clicked = [this] { ListaCekoviClick(); }});

    setStatusCekovi(kZeroStatus + depositText({}));
}

// The key to the row colours, under the list.
QWidget* ChequesTab::buildLegend() {
    legend_ = new QWidget(this);
    legend_->setObjectName(QStringLiteral("LegendaRokova"));
    auto* row = new QHBoxLayout(legend_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Za deponovanje:"), legend_));
    // updateColours finds the labels again by these object names, so a name has to be changed in
    // both tables; otherwise findChild there returns null.
    const std::pair<const char*, QString> keys[] = {
        {"LegendaDospeo", QStringLiteral("dospeo")},
        {"LegendaIstice",
         QStringLiteral("rok ističe za najviše %1 dana").arg(DepositRule::kWarnDays)},
        {"LegendaIstekao", QStringLiteral("rok istekao")},
    };
    for (const auto& [name, text] : keys) {
        auto* key = new QLabel(text, legend_);
        key->setObjectName(QLatin1String(name));
        // Without this a label does not paint the Window colour that updateColours gives it.
        key->setAutoFillBackground(true);
        key->setFrameShape(QFrame::Box);
        key->setMargin(2);
        row->addWidget(key);
    }
    row->addStretch();
    // Comes after the loop because it looks up the three labels under legend_.
    updateColours();
    return legend_;
}

// The colours follow the palette: a theme changed while the program runs
// repaints the marks and the legend in its own colours.
void ChequesTab::updateColours() {
    colours_ = DepositColours::fromPalette(palette());
    const std::pair<const char*, QColor> keys[] = {
        {"LegendaDospeo", colours_.due},
        {"LegendaIstice", colours_.ending},
        {"LegendaIstekao", colours_.over},
    };
    for (const auto& [name, colour] : keys) {
        auto* key = legend_->findChild<QLabel*>(QLatin1String(name));
        // Starts from the label's present palette so that only the two roles set below change.
        QPalette pal = key->palette();
        pal.setColor(QPalette::Window, colour);
        // A label writes with WindowText while list rows use Text, so the Text colour is carried
        // over to make the legend look like the rows it explains.
        pal.setColor(QPalette::WindowText, palette().color(QPalette::Text));
        key->setPalette(pal);
    }
    // The new colours reach the list only through this call, since the rows themselves have not
    // changed.
    model_->backgroundsChanged();
}

// Setting the legend labels' palettes sends the change event to those labels and not to the tab,
// so updateColours does not trigger itself.
void ChequesTab::changeEvent(QEvent* e) {
    TabPage::changeEvent(e);
    if (e->type() == QEvent::PaletteChange)
        updateColours();
}

// A snapshot of the day and the period. It is kept in rule_ until the next load, so a list left
// open past midnight is still judged by the day on which it was read.
DepositRule ChequesTab::currentRule() const {
    return {s_.clock.today(), s_.options.rokPrezentacije};
}

// The status text's addition: how many cheques of the list are due for the
// bank (coloured) and their sum, and how many of them have their period
// ending or over.
QString ChequesTab::depositText(const DepositTotals& t) const {
    if (!marking_)
        return {};
    // The arg calls apply to the last literal only, where %1 takes ending and %2 takes over: with
    // 2 and 1 the text closes with "(rok ističe: 2, rok istekao: 1)".
    return QStringLiteral("       za deponovanje: ") + QString::number(t.count) +
           QStringLiteral(" čekova, ") + fmt::money(t.amount) +
           QStringLiteral(" (rok ističe: %1, rok istekao: %2)").arg(t.ending).arg(t.over);
}

// Repaints the rows and shows or hides the legend, but leaves the status text alone; that follows
// at the next load or StatusCekoviUpdate.
void ChequesTab::setDepositMarking(bool on) {
    marking_ = on;
    legend_->setVisible(on);
    model_->backgroundsChanged();
}

// Sets widgets and loads nothing itself. The blockers last until the function returns, so with
// autoFil on the list is not read once for each field changed.
void ChequesTab::showDeadlines(const DeadlineNotice& n) {
    const QSignalBlocker b1(dpOD_), b2(dpDO_), b3(ddOD_), b4(ddDO_), b5(serBr_), b6(realizovani_);
    // The due range is replaced outright, so it shows exactly the notice's days.
    ddOD_->setDate(n.dueFrom);
    ddDO_->setDate(n.dueTo);
    // The receipt dates are widened, never narrowed, to take every one in.
    if (n.receivedFrom.isValid() && n.receivedFrom < dpOD_->date())
        dpOD_->setDate(n.receivedFrom);
    // With dpDO_ at 31 December, a notice ending on 10 January of the next year moves it there,
    // while one ending in June changes nothing. The validity test matters most for the start
    // above: an invalid QDate compares as earlier than any valid one and would otherwise be
    // written into dpOD_.
    if (n.receivedTo.isValid() && n.receivedTo > dpDO_->date())
        dpDO_->setDate(n.receivedTo);
    // A serial number left over from an earlier search would hide cheques that the notice counts.
    serBr_->clear();
    realizovani_->setChecked(true);
}

QWidget* ChequesTab::buildFilterPanel() {
    auto* filter = new QGroupBox(QStringLiteral("Filter/pretraga: "), this);
    cbFirma_ = new FilterBox(QStringLiteral("cbFirma"), filter);
    cbJedinica_ = new FilterBox(QStringLiteral("cbJedinica"), filter);
    cbBanke_ = new FilterBox(QStringLiteral("cbBanke"), filter);
    for (FilterBox* box : {cbFirma_, cbJedinica_, cbBanke_}) {
        box->setFixedWidth(240);
        // The drop-down list is wider than the 240-pixel box, which leaves room for long names.
        box->view()->setMinimumWidth(400);
        box->setBackspaceResets(true);
    }
    // Stays off until a firm is chosen, because units are looked up by firm; cbFirmaChange
    // switches it.
    cbJedinica_->setEnabled(false);
    speedButton2_ = controls::pickerButton(QStringLiteral("SpeedButton2"), filter);
    speedButton3_ = controls::pickerButton(QStringLiteral("SpeedButton3"), filter);
    speedButton4_ = controls::pickerButton(QStringLiteral("SpeedButton4"), filter);

    dpOD_ = controls::filterDate(QStringLiteral("dpOD"), filter);
    dpDO_ = controls::filterDate(QStringLiteral("dpDO"), filter);
    ddOD_ = controls::filterDate(QStringLiteral("ddOD"), filter);
    ddDO_ = controls::filterDate(QStringLiteral("ddDO"), filter);
    serBr_ = new QLineEdit(filter);
    serBr_->setObjectName(QStringLiteral("ser_br"));

    realizovani_ = new QCheckBox(QStringLiteral("Prikaži samo nerealizovane"), filter);
    realizovani_->setObjectName(QStringLiteral("Realizovani"));
    realizovani_->setLayoutDirection(Qt::RightToLeft); // the text left of the box
    QFont bold = realizovani_->font();
    bold.setBold(true);
    realizovani_->setFont(bold);
    realizovani_->setChecked(true);

    speedButton1_ = new QPushButton(glyphIcon(Glyph::Filter), QStringLiteral("Filter"), filter);
    speedButton1_->setObjectName(QStringLiteral("SpeedButton1"));
    speedButton1_->setMinimumSize(90, 50);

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
    boxRow(0, QStringLiteral("Firma:"), cbFirma_, speedButton2_);
    boxRow(1, QStringLiteral("Jedinica:"), cbJedinica_, speedButton3_);
    boxRow(2, QStringLiteral("Banka:"), cbBanke_, speedButton4_);
    auto dateRow = [&](int row, const QString& label, QDateEdit* from, QDateEdit* to) {
        grid->addWidget(new QLabel(label, filter), row, 2);
        auto* h = new QHBoxLayout;
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("do"), filter));
        h->addWidget(to);
        grid->addLayout(h, row, 3);
    };
    dateRow(0, QStringLiteral("Datum prijema od:"), dpOD_, dpDO_);
    dateRow(1, QStringLiteral("Datum dospeća od:"), ddOD_, ddDO_);
    grid->addWidget(new QLabel(QStringLiteral("Ser.broj:"), filter), 2, 2);
    grid->addWidget(serBr_, 2, 3);
    grid->addWidget(realizovani_, 3, 3, Qt::AlignLeft);
    grid->addWidget(speedButton1_, 0, 4, 3, 1);
    // Column 5 holds nothing and takes the spare width, which keeps the controls together on the
    // left.
    grid->setColumnStretch(5, 1);
    return filter;
}

void ChequesTab::buildPopupMenu() {
    popup_ = new QMenu(lista_);
    popup_->setObjectName(QStringLiteral("PopupMenu2"));
    auto& b = s_.ui.boundary;
    auto item = [&](QMenu* menu, const QString& caption, const char* name, auto handler) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, b.guard(handler));
    };
    QMenu* spec = popup_->addMenu(QStringLiteral("Specifikacija čekova"));
    item(spec, QStringLiteral("Štampa selektovanog"), "MenuItem16", [this] { MenuItem16Click(); });
    item(spec, QStringLiteral("Štampa cele liste"), "MenuItem17", [this] { MenuItem17Click(); });
    QMenu* recap = popup_->addMenu(QStringLiteral("Rekapitulacija po poslovnim jedinicama"));
    item(recap, QStringLiteral("Štampa selektovanog"), "MenuItem14", [this] { MenuItem14Click(); });
    item(recap, QStringLiteral("Štampa cele liste"), "MenuItem15", [this] { MenuItem15Click(); });
    // The file name is built by a function and not once here, so it carries the day of the export
    // even if the program has run overnight.
    csv::addMenuItem(*popup_, *lista_, s_.ui,
                     [this] { return csv::fileName(QStringLiteral("Cekovi"), s_.clock.today()); });
    // Qt emits customContextMenuRequested only under this policy.
    lista_->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scrolling view the position arrives in viewport coordinates, so the viewport has to
    // map it; mapping through lista_ would shift the menu by the header's height.
    connect(lista_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { popup_->popup(lista_->viewport()->mapToGlobal(at)); });
}

// Turns row numbers into cheque ids, because the reports work from the store and not from the
// list. The filter is the panel's state at the moment of the call. With nothing selected, ids is
// empty.
ChequeSelection ChequesTab::selection() const {
    ChequeSelection sel{filter(), {}};
    for (int row : lista_->selectedRowNumbers())
        sel.ids << model_->row(row).cek.id;
    return sel;
}

// Printing the whole list is printing the selection after everything has been selected, so all
// rows remain selected afterwards. The wait scope closes on return, before the report starts.
void ChequesTab::selectAllForPrinting() {
    WaitScope wait(s_.ui.wait);
    lista_->selectAllRows();
}

void ChequesTab::MenuItem16Click() {
    printChequeList(s_.documents, s_.listStore, selection(),
                    {s_.options.printer, s_.options.papir});
}

void ChequesTab::MenuItem17Click() {
    selectAllForPrinting();
    MenuItem16Click();
}

void ChequesTab::MenuItem14Click() {
    printChequeRecapitulation(s_.documents, s_.listStore, selection(),
                              {s_.options.printer, s_.options.papir});
}

void ChequesTab::MenuItem15Click() {
    selectAllForPrinting();
    MenuItem14Click();
}

// Called with 15 March 2024 it gives receipt dates from 1 January 2018 to 31 December 2024 and due
// dates from 1 January to 15 March 2024. Signals are blocked, so the caller has to load the list.
void ChequesTab::setInitialDates(const QDate& today) {
    const QSignalBlocker b1(dpOD_), b2(dpDO_), b3(ddOD_), b4(ddDO_);
    dpOD_->setDate(QDate(2018, 1, 1));
    dpDO_->setDate(QDate(today.year(), 12, 31));
    ddOD_->setDate(QDate(today.year(), 1, 1));
    ddDO_->setDate(today);
}

void ChequesTab::FilterCekoviFill() {
    WaitScope wait(s_.ui.wait);
    cbFirma_->setEntriesWithAll(s_.firms.firmEntries());
    cbFirma_->selectIndex(0);
    cbBanke_->setEntriesWithAll(s_.banks.bankEntries());
    cbBanke_->selectIndex(0);
    // Called by hand to reset the units for the newly filled firm box. With no firm restricting
    // the list it returns before its own load, which is why ListaCekoviLoad follows.
    cbFirmaChange();
    ListaCekoviLoad();
}

void ChequesTab::cbFirmaChange() {
    // Emptied before anything else, so that a unit of the previous firm cannot stay selected and
    // find its way into filter().
    cbJedinica_->clearEntries();
    cbJedinica_->addAllEntry();
    cbJedinica_->selectIndex(0);
    if (!cbFirma_->restricts()) {
        // "<sve>": no units to choose from and, even with automatic
        // filtering, the list stays as it is.
        cbJedinica_->setEnabled(false);
        return;
    }
    cbJedinica_->setEnabled(true);
    // The specification list lives on its own tab and reloads whenever that
    // tab is shown, so it is not reloaded from here.
    cbJedinica_->setEntriesWithAll(s_.firms.unitEntries(cbFirma_->selectedId()));
    cbJedinica_->selectIndex(0);
    // The load comes after the units are reset, because filter() reads cbJedinica_ too.
    if (s_.options.autoFil)
        ListaCekoviLoad();
}

// Serves the unit, bank, date, serial number and check box filters alike. With autoFil off their
// changes wait in the widgets until SpeedButton1Click loads the list.
void ChequesTab::RealizovaniChange() {
    if (s_.options.autoFil)
        ListaCekoviLoad();
}

void ChequesTab::SpeedButton2Click() {
    pickInto(*cbFirma_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, this);
}

void ChequesTab::SpeedButton3Click() {
    // The picker button is not disabled together with the unit box, so a click with no firm chosen
    // is dropped here.
    if (!cbJedinica_->isEnabled())
        return;
    pickInto(*cbJedinica_, QStringLiteral("PRETRAGA POSL.JEDINICE"), true, s_.ui.ui, this);
}

void ChequesTab::SpeedButton4Click() {
    pickInto(*cbBanke_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, this);
}

// A box that does not restrict leaves its field at ChequeFilter's default instead of passing on
// the id of its "<sve>" entry. The dates are always passed on, so there is no search without a
// date range.
ChequeFilter ChequesTab::filter() const {
    ChequeFilter f;
    f.serial = serBr_->text();
    if (cbFirma_->restricts())
        f.firm = cbFirma_->selectedId();
    if (cbJedinica_->restricts())
        f.unit = cbJedinica_->selectedId();
    if (cbBanke_->restricts())
        f.bank = cbBanke_->selectedId();
    f.onlyUnrealised = realizovani_->isChecked();
    f.receivedFrom = dpOD_->date();
    f.receivedTo = dpDO_->date();
    f.dueFrom = ddOD_->date();
    f.dueTo = ddDO_->date();
    return f;
}

// rule_ is renewed only after the read has succeeded; if it fails, the old rows also keep the
// colours and totals that belong to them.
void ChequesTab::ListaCekoviLoad() {
    WaitScope wait(s_.ui.wait);
    // All rows are read before the list changes, so a failed load leaves it
    // as it was.
    std::vector<ChequeRow> rows = s_.cheques.list(filter(), model_->rows().size());
    // Every row of the load is judged by the same day and period.
    rule_ = currentRule();
    // Counted before setRows, because the move leaves rows with contents that can no longer be
    // relied on. With marking_ off the totals stay empty and depositText adds nothing.
    DepositTotals marked;
    if (marking_)
        for (const ChequeRow& r : rows)
            marked.add(r.cek, rule_);
    model_->setRows(std::move(rows));
    setStatusCekovi(kZeroStatus + depositText(marked));
    if (model_->rowCount() > 0)
        lista_->selectOnly(0);
    ListaCekoviSelectItem(); // also when the list came back empty
}

QString ChequesTab::statusCekoviText() const {
    return statusPanel_->text();
}

void ChequesTab::setStatusCekovi(const QString& text) {
    statusPanel_->setText(text);
}

// Judges the rows by rule_ from the last load and not by a fresh one, so the deposit count matches
// the colours on screen.
void ChequesTab::StatusCekoviUpdate() {
    const std::vector<int> selected = lista_->selectedRowNumbers();
    // total covers the whole list, the other two only the selection. With rows of 100 (realised),
    // 250 and 400 (both not) and the first two selected, the text shows [2/3], a value of 350 out
    // of 750, and 100 / 250 as realised and unrealised.
    double total = 0, realised = 0, unrealised = 0;
    DepositTotals marked;
    // Selection and rows are walked together in one pass, which requires ascending row numbers.
    // For {1, 3}, next waits on 1 until i reaches it and then on 3; a number out of order would
    // stop it there, and the rest would go uncounted.
    auto next = selected.begin();
    const auto& rows = model_->rows();
    for (int i = 0; i < int(rows.size()); ++i) {
        const Cheque& c = rows[size_t(i)].cek;
        total += c.iznos;
        if (marking_)
            marked.add(c, rule_);
        if (next != selected.end() && *next == i) {
            ++next;
            (c.realizovano ? realised : unrealised) += c.iznos;
        }
    }
    setStatusCekovi(QStringLiteral("Broj selektovanih čekova = [") +
                    QString::number(selected.size()) + QLatin1Char('/') +
                    QString::number(rows.size()) + QLatin1Char(']') +
                    QStringLiteral("       vrednost = [ ") + fmt::money(realised + unrealised) +
                    QStringLiteral(" / ") + fmt::money(total) + QStringLiteral(" rsd ]") +
                    QStringLiteral("       realizovano/nerealizovano = [ ") + fmt::money(realised) +
                    QStringLiteral(" / ") + fmt::money(unrealised) + QStringLiteral(" ]") +
                    depositText(marked));
}

// Writes to the main window's status bar, not to the tab's own panel. With several rows selected
// it speaks of the first one.
void ChequesTab::ListaCekoviClick() {
    const int row = lista_->firstSelectedRow();
    if (row < 0)
        return;
    const Cheque& c = model_->row(row).cek;
    s_.showStatus(c.realizovano ? QStringLiteral(" Realizovano (DA) na dan ") +
                                        fmt::listDate(c.d_realizacije)
                                  : QStringLiteral(" Realizovano (NE)"));
}

// A correction handles one row, so two or more switch the button off. It stays on with none
// selected, and BitBtn12Click then returns without doing anything.
void ChequesTab::ListaCekoviSelectItem() {
    bitBtn12_->setEnabled(lista_->selectedRowNumbers().size() < 2);
}

ChequeDialog::Services ChequesTab::dialogServices() const {
    return {s_.ui, s_.firms, s_.banks, s_.clock, s_.options};
}

// Captures the store and not the tab, so the returned function depends only on the store's
// lifetime.
DuplicateLookup ChequesTab::duplicateLookup() const {
    return [&cheques = s_.cheques](const QString& account, const QStringList& serials,
                                   qint32 exceptId) {
        return cheques.findDuplicates(account, serials, exceptId);
    };
}

// Each pass builds a new dialog, so nothing typed for one cheque carries over except the
// remembered firm, unit and repeat choice. The loop ends on cancel or when the dialog does not ask
// for another round.
void ChequesTab::BitBtn10Click() {
    for (;;) {
        ChequeDialog dialog(dialogServices(), this);
        dialog.setWindowTitle(QStringLiteral("Unos novog čeka"));
        dialog.presetNew(cbFirma_->entries(), cbBanke_->entries(), s_.remembered.firm,
                         s_.remembered.unit, againRemembered_);
        dialog.setDuplicateLookup(duplicateLookup());
        // The store comes first: if insert throws, no row appears for a cheque that was not saved.
        dialog.setSave([this, &dialog] {
            Cheque c;
            dialog.fill(c);
            s_.cheques.insert(c);
            // Shown even when it falls outside the filter, until the next load.
            model_->append({c, model_->rowCount() + 1});
        });
        // The whole series is stored before the first row is added. Numbers follow the growing
        // list, so three cheques added to 12 rows become 13, 14 and 15. The cheques are moved out,
        // so their contents in series are not to be used afterwards.
        dialog.setSaveSeries([this](std::vector<Cheque>& series) {
            s_.cheques.insertSeries(series);
            for (Cheque& c : series)
                model_->append({std::move(c), model_->rowCount() + 1});
        });
        if (s_.ui.ui.runDialog(dialog) != QDialog::Accepted)
            return;
        // Reached only after an accepted dialog, so a cancelled one leaves the remembered choices
        // as they were. They are set before the loop repeats because the next presetNew reads
        // them.
        s_.remembered.firm = dialog.firmId();
        s_.remembered.unit = dialog.unitId();
        againRemembered_ = dialog.again();
        if (!dialog.again())
            return;
    }
}

void ChequesTab::BitBtn12Click() {
    const int row = lista_->firstSelectedRow();
    if (row < 0)
        return;
    // A copy and not a reference, because the save callback below overwrites this very row.
    const Cheque before = model_->row(row).cek;
    if (before.realizovano) {
        s_.ui.ui.error(kErrorTitle, QStringLiteral("Ček je realizovan, morate ga izbrisati sa "
                                                   "specifikacije u koliko želite korekciju!"));
        return;
    }
    ChequeDialog dialog(dialogServices(), this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka"));
    dialog.presetCorrection(cbFirma_->entries(), cbBanke_->entries(), before);
    dialog.setDuplicateLookup(duplicateLookup());
    // Filling starts from the old cheque, so whatever the form does not set is carried over. Only
    // cek is replaced in the row, which keeps its number and its tick. The row also stays in the
    // list until the next load, even if it no longer fits the filter.
    dialog.setSave([this, &dialog, &before, row] {
        Cheque c = before;
        dialog.fill(c);
        s_.cheques.update(c);
        model_->update(row, [&c](ChequeRow& r) { r.cek = c; });
    });
    s_.ui.ui.runDialog(dialog);
}

void ChequesTab::BitBtn11Click() {
    const std::vector<int> selected = lista_->selectedRowNumbers();
    if (selected.empty())
        return;
    if (!s_.ui.ui.askYesNo(QStringLiteral("Provera"),
                           QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    // ids goes to the store and going to the model. Both are gathered before anything is removed,
    // since removing a row inside the loop would shift the numbers still to come. With rows 1, 3
    // and 4 selected and 3 realised, going ends up as {1, 4}.
    std::vector<int> ids;
    std::vector<int> going;
    for (int row : selected) {
        const Cheque& c = model_->row(row).cek;
        if (c.realizovano) {
            // One box per realised cheque; the others are deleted all the same.
            s_.ui.ui.error(kErrorTitle, QStringLiteral("Ček sa ser.brojem: \"") +
                                            model_->text(row, 1) +
                                            QStringLiteral("\" je realizovan, brisanje nije "
                                                           "dozvoljeno!!!"));
            continue;
        }
        ids.push_back(c.id);
        going.push_back(row);
    }
    // Rows leave the list only after the store has deleted them, so a failure here keeps them
    // visible. If every selected cheque was realised, both calls receive empty lists.
    s_.cheques.remove(ids);
    model_->removeRowsAt(std::move(going));
}
