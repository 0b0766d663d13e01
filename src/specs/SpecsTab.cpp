/*
 * Runs the tab where specifications are filtered, listed, created, deleted, printed and exported.
 * The boxes and dates become a SpecFilter, ListaSpecifikacijaLoad reads the rows through
 * SpecsStore into specModel_, and a single selected row decides which cheques chequeModel_ shows.
 * The loading_ flag silences the selection handler while rows are swapped, and the method that
 * swapped them then calls that handler itself. Printing and the Wings transfer start from the
 * selected rows, whereas creation has a dialog and a backup step of its own. Operations that
 * change the register write to the store first and touch the models afterwards.
 */
#include "SpecsTab.h"
#include "Session.h"

#include "BanksStore.h"
#include "Clock.h"
#include "Controls.h"
#include "CsvExport.h"
#include "DatabaseBackup.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Glyphs.h"
#include "Interaction.h"
#include "PaymentOrders.h"
#include "SpecDocuments.h"
#include "SpecDocumentsStore.h"
#include "Printers.h"
#include "RegisterView.h"
#include "SpecCreationDialog.h"
#include "LookupDialog.h"
#include "WaitWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Asked both before deleting specifications and before taking cheques off one, so the wording has
// to fit either list.
const QString kAskDelete = QStringLiteral("Sigurno želite obrisati selektovane stavke?");
// AlignVCenter is spelled out because AlignRight on its own says nothing about the vertical
// position of the text in its cell.
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Holds back the selection handler while rows are replaced or removed; the
// caller runs it once afterwards.
class Holding {
public:
    // The destructor runs on an exception too, so a failed refill cannot leave the selection
    // handler switched off. It writes false instead of restoring the earlier value: two of these
    // nested over the same flag would end the hold when the inner one goes, so keep the scopes
    // separate.
    explicit Holding(bool& flag) : flag_(flag) { flag_ = true; }
    ~Holding() { flag_ = false; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    bool& flag_;
};

} // namespace

// Picks the services the tab needs out of the session. The braces fill Uses by position, so a
// member added to that struct must be added here at the same place. The document and payment order
// bundles are nested braces that repeat the printers, clock and program folder.
SpecsTab::Uses SpecsTab::uses(const Services& s) {
    Session& run = s.session;
    return {s.ui,
            run.specs(),
            run.firms(),
            run.banks(),
            run.clock(),
            run.settings(),
            run.settings().remembered,
            {s.ui.ui, run.printers(), run.clock(), run.programDir()},
            run.specDocuments(),
            run.mainReport(),
            {s.ui.ui, run.printers(), run.clock(), run.programDir(), run.database(),
             run.mainReport(), s.ui.wait, run.rawPrinter()},
            run.printers(),
            &run.backup()};
}

SpecsTab::SpecsTab(const Services& services, QWidget* parent)
    : TabPage(parent), s_(uses(services)) {
    setObjectName(QStringLiteral("TabSheet4"));
    auto* group = new QGroupBox(QStringLiteral("Evidencija specifikacija čekova:  "), this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    // The group needs its layout before the build calls, because buildFilterPanel and buildLists
    // fetch it with group->layout() and cast it to QVBoxLayout. The order of the calls matters as
    // well: it sets the order from top to bottom, and buildPopupMenu uses the two lists that
    // buildLists creates.
    new QVBoxLayout(group);
    buildFilterPanel(group);
    buildLists(group);
    buildPopupMenu();
}

void SpecsTab::buildFilterPanel(QWidget* group) {
    auto* filter = new QGroupBox(QStringLiteral("Filter/pretraga: "), group);

    cbFirmaSpec_ = new FilterBox(QStringLiteral("cbFirmaSpec"), filter);
    cbBankeSpec_ = new FilterBox(QStringLiteral("cbBankeSpec"), filter);
    cbBankePM_ = new FilterBox(QStringLiteral("cbBankePM"), filter);
    cbFirmaSpec_->setMinimumWidth(240);
    cbBankeSpec_->setMinimumWidth(240);
    cbBankePM_->setMinimumWidth(248);
    // The drop-down list may be wider than the box itself, 400 against 240 here, so long names can
    // be read without widening the filter panel.
    cbFirmaSpec_->view()->setMinimumWidth(400);
    cbBankePM_->view()->setMinimumWidth(400);
    auto* pickFirm = controls::pickerButton(QStringLiteral("SpeedButton6"), filter);
    auto* pickDrawee = controls::pickerButton(QStringLiteral("SpeedButton8"), filter);
    auto* pickReceiving = controls::pickerButton(QStringLiteral("SpeedButton9"), filter);
    dODSpec_ = controls::filterDate(QStringLiteral("dODSpec"), filter);
    dDOSpec_ = controls::filterDate(QStringLiteral("dDOSpec"), filter);
    auto* filterButton = new QToolButton(filter);
    filterButton->setObjectName(QStringLiteral("SpeedButton5"));
    filterButton->setText(QStringLiteral("Filter"));
    filterButton->setIcon(glyphIcon(Glyph::Filter));
    filterButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    filterButton->setMinimumSize(64, 52);

    auto* grid = new QGridLayout(filter);
    grid->addWidget(new QLabel(QStringLiteral("Firma:"), filter), 0, 0);
    grid->addWidget(cbFirmaSpec_, 0, 1);
    grid->addWidget(pickFirm, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Trasat:"), filter), 1, 0);
    grid->addWidget(cbBankeSpec_, 1, 1);
    grid->addWidget(pickDrawee, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Prijemno mesto:"), filter), 2, 0);
    grid->addWidget(cbBankePM_, 2, 1);
    grid->addWidget(pickReceiving, 2, 2);
    grid->setColumnMinimumWidth(3, 24);
    grid->addWidget(new QLabel(QStringLiteral("Datum  od:"), filter), 0, 4);
    grid->addWidget(dODSpec_, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("do"), filter), 0, 6);
    grid->addWidget(dDOSpec_, 0, 7);
    grid->addWidget(filterButton, 0, 8, 3, 1, Qt::AlignCenter);
    // Column 9 holds no widget and takes the spare width, which keeps the boxes, dates and button
    // together at the left when the window grows.
    grid->setColumnStretch(9, 1);

    auto& b = s_.ui.boundary;
    // A choice by the user goes through cbBankeSpecChange, which remembers it and reloads only
    // with autoFil on. The Backspace handler goes straight to the load: it reloads whatever
    // autoFil says and writes nothing to the remembered values.
    for (FilterBox* box : {cbFirmaSpec_, cbBankeSpec_, cbBankePM_}) {
        box->setBackspaceResets(true);
        connect(box, &FilterBox::userChanged, this, b.guard([this] { cbBankeSpecChange(); }));
        connect(box, &FilterBox::resetByBackspace, this,
                b.guard([this] { ListaSpecifikacijaLoad(); }));
    }
    // QDateEdit emits dateChanged for setDate() calls as well as for typing, which is why
    // setDates() has to block these signals.
    for (QDateEdit* d : {dODSpec_, dDOSpec_})
        connect(d, &QDateEdit::dateChanged, this, b.guard([this] { cbBankeSpecChange(); }));
    connect(filterButton, &QToolButton::clicked, this, b.guard([this] { SpeedButton5Click(); }));
    connect(pickFirm, &QToolButton::clicked, this, b.guard([this] { SpeedButton6Click(); }));
    connect(pickDrawee, &QToolButton::clicked, this, b.guard([this] { SpeedButton8Click(); }));
    connect(pickReceiving, &QToolButton::clicked, this, b.guard([this] { SpeedButton9Click(); }));

    static_cast<QVBoxLayout*>(group->layout())->addWidget(filter);
}

void SpecsTab::buildLists(QWidget* group) {
    auto* column = static_cast<QVBoxLayout*>(group->layout());

    lista_ = new RegisterView(QStringLiteral("ListaSpecifikacija"), group);
    // The position of a column in this list is its index everywhere below: the sheet texts, the
    // widths and the stretch column count from 0. Inserting a column means shifting those numbers
    // too; FIRMA is 3 and IZNOS is 6 as it stands.
    specModel_ = new RowModel<SpecRow>(
        {
            {QStringLiteral("Br."), [](const SpecRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("DATUM"), [](const SpecRow& r) { return fmt::listDate(r.datum); }},
            {QStringLiteral("BR.SPEC."), [](const SpecRow& r) { return r.br; }},
            {QStringLiteral("FIRMA"), [](const SpecRow& r) { return r.firma; }},
            {QStringLiteral("TRASAT"), [](const SpecRow& r) { return r.trasat; }},
            {QStringLiteral("PRIJEMNO MESTO"), [](const SpecRow& r) { return r.pmBanka; }},
            {QStringLiteral("IZNOS"), [](const SpecRow& r) { return fmt::money(r.spec.value); },
             kRight},
        },
        lista_);
    // A spreadsheet reads dates and numbers only without the list's final dot.
    specModel_->setSheetText(0, [](const SpecRow& r) { return QString::number(r.number); });
    specModel_->setSheetText(1, [](const SpecRow& r) { return fmt::sheetDate(r.datum); });
    lista_->setModel(specModel_);
    lista_->setMultiSelect(true);
    lista_->setHint(QStringLiteral(" Evidencija specifikacija čekova (INS-Novi unos, "
                                   "ENTER-Korekcija, DEL-Brisanje, Ctr+S-štampa pojed.spec., "
                                   "Ctr+Z-štampa zbirne spec.)"));
    // Whole dates, amounts with room for millions; the firm's name takes the
    // room that is left.
    const int date = lista_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    // One width per column, in model order. The date column is never narrower than 75: a sample
    // text of 70 pixels gives 82 and is used, while one of 55 gives 67 and is raised to 75. The 0
    // belongs to column 3, which the next call makes the stretching one.
    lista_->setColumnWidths({40, std::max(75, date), 60, 0, 150, 140, lista_->amountWidth()});
    lista_->setStretchColumn(3);

    auto* create = controls::sideButton(QStringLiteral("BitBtn13"), Glyph::Create,
                                        QStringLiteral("Automatsko kreiranje čekova"), group);
    auto* remove = controls::sideButton(QStringLiteral("BitBtn14"), Glyph::Delete,
                                        QStringLiteral("Brisanje specifikacije"), group);
    auto* specRow = new QHBoxLayout;
    specRow->addWidget(lista_, 1);
    auto* specButtons = new QVBoxLayout;
    specButtons->addWidget(create);
    specButtons->addWidget(remove);
    specButtons->addStretch();
    specRow->addLayout(specButtons);
    // The factors 3 here and 2 for the cheque list share the height between the two lists; the
    // filter and the status bar are added with no factor and so do not compete for it.
    column->addLayout(specRow, 3);

    listaCekovi_ = new RegisterView(QStringLiteral("ListaSpecifikacijaCekovi"), group);
    chequeModel_ = new RowModel<SpecChequeRow>(
        {
            {QStringLiteral("Br."),
             [](const SpecChequeRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("OZNAKA"), [](const SpecChequeRow& r) { return r.cek.oznaka; }},
            {QStringLiteral("SER.BROJ"), [](const SpecChequeRow& r) { return r.cek.ser_br; }},
            {QStringLiteral("BR.RAČUNA"), [](const SpecChequeRow& r) { return r.cek.br_rn; }},
            {QStringLiteral("DATUM"),
             [](const SpecChequeRow& r) { return fmt::listDate(r.cek.d_prijema); },
             Qt::AlignCenter},
            {QStringLiteral("IZNOS"),
             [](const SpecChequeRow& r) { return fmt::money(r.cek.iznos); }, kRight},
        },
        listaCekovi_);
    chequeModel_->setSheetText(0,
                               [](const SpecChequeRow& r) { return QString::number(r.number); });
    // Index 4 is the DATUM column of the cheque list, not the position the date has in the list
    // above.
    chequeModel_->setSheetText(
        4, [](const SpecChequeRow& r) { return fmt::sheetDate(r.cek.d_prijema); });
    listaCekovi_->setModel(chequeModel_);
    listaCekovi_->setMultiSelect(true);
    listaCekovi_->setHint(
        QStringLiteral(" Evidencija čekova izabrane specifikacije (DEL-Brisanje)"));
    // Measured on a sample of 18 digits and two dashes in the list's own font, plus 12 pixels. A
    // sample 150 wide gives 162, which beats the minimum of 140 below; a sample 110 wide gives
    // 122, and the minimum is used.
    const int account =
        listaCekovi_->fontMetrics().horizontalAdvance(QStringLiteral("000-0000000000000-00")) + 12;
    listaCekovi_->setColumnWidths(
        {0, 80, 0, std::max(140, account), std::max(75, date), listaCekovi_->amountWidth()});
    listaCekovi_->setStretchColumn(2);

    auto* takeOut =
        controls::sideButton(QStringLiteral("BitBtn18"), Glyph::Delete,
                             QStringLiteral("Brisanje selektovanog čeka sa specifikacije"), group);
    auto* chequeRow = new QHBoxLayout;
    chequeRow->addWidget(listaCekovi_, 1);
    auto* chequeButtons = new QVBoxLayout;
    chequeButtons->addWidget(takeOut);
    chequeButtons->addStretch();
    chequeRow->addLayout(chequeButtons);
    column->addLayout(chequeRow, 2);

    auto* statusBar = new QStatusBar(group);
    statusBar->setObjectName(QStringLiteral("StatusSpec"));
    statusBar->setSizeGripEnabled(false);
    status_ = new QLabel(statusBar);
    status_->setObjectName(QStringLiteral("StatusSpecText"));
    status_->setMinimumWidth(200);
    statusBar->addWidget(status_, 1);
    column->addWidget(statusBar);

    auto& b = s_.ui.boundary;
    connect(create, &QPushButton::clicked, this, b.guard([this] { BitBtn13Click(); }));
    connect(remove, &QPushButton::clicked, this, b.guard([this] { BitBtn14Click(); }));
    connect(takeOut, &QPushButton::clicked, this, b.guard([this] { BitBtn18Click(); }));
    // Selection changes made by the program arrive here as well as those of the user. Code that
    // replaces or removes rows therefore holds loading_, or the cheques would be queried for
    // states of the selection that last only a moment.
    connect(lista_, &RegisterView::selectionChangedByAnyMeans, this,
            b.guard([this] { ListaSpecifikacijaSelectItem(); }));
    // Enter has nothing to correct in either list.
    lista_->setCommands(b, s_.ui.wait,
                        {.insert = [this] { BitBtn13Click(); },
                         .remove = [this] { BitBtn14Click(); },
                         .keyReleased = [this] { StatusSpecUpdate(); },
                         .mouseReleased = [this] { StatusSpecUpdate(); }});
    listaCekovi_->setCommands(b, s_.ui.wait, {.remove = [this] { BitBtn18Click(); }});
}

void SpecsTab::buildPopupMenu() {
    popup_ = new QMenu(this);
    popup_->setObjectName(QStringLiteral("PopupMenu1"));
    auto& b = s_.ui.boundary;

    // One row of the table is one submenu with its two actions, "all" and "selected". An empty
    // shortcut means the action gets none. The caption for "selected" is a field of its own
    // because the payment orders use a different word form from the other three.
    struct Pair {
        const char* menuName;
        QString caption;
        const char* allName;
        QKeySequence shortcut;
        const char* selectedName;
        QString selectedCaption;
        Report report;
    };
    const QString all = QStringLiteral("Štampaj sve");
    const QString selected = QStringLiteral("Štampaj selektovano");
    const Pair pairs[] = {
        {"MenuItem1", QStringLiteral("Specifikacija čekova"), "MenuItem5",
         QKeySequence(Qt::CTRL | Qt::Key_S), "MenuItem6", selected, Report::Specifikacija},
        {"MenuItem2", QStringLiteral("Zbirna specifikacija"), "MenuItem7",
         QKeySequence(Qt::CTRL | Qt::Key_Z), "MenuItem8", selected, Report::Zbirna},
        {"MenuItem19",
         QStringLiteral("Rekapitulacija po jedinicama"),
         "MenuItem20",
         {},
         "MenuItem21",
         selected,
         Report::Rekapitulacija},
        {"MenuItem3",
         QStringLiteral("Virmani"),
         "MenuItem4",
         {},
         "MenuItem9",
         QStringLiteral("Štampaj selektovane"),
         Report::Virmani},
    };
    for (const Pair& p : pairs) {
        QMenu* sub = popup_->addMenu(p.caption);
        // The submenu and the action that opens it are separate objects, so the name is set on
        // both and a search for either type finds it.
        sub->setObjectName(QLatin1String(p.menuName));
        sub->menuAction()->setObjectName(QLatin1String(p.menuName));

        auto* allAction = new QAction(all, this);
        allAction->setObjectName(QLatin1String(p.allName));
        if (!p.shortcut.isEmpty()) {
            allAction->setShortcut(p.shortcut);
            // The default context would let Ctrl+S and Ctrl+Z fire from elsewhere in the window.
            // This one limits them to the widget the action is added to and its children, so the
            // addAction() call below is needed for the shortcut to work at all.
            allAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            lista_->addAction(allAction); // the shortcut works while the list has the focus
        }
        // Copied out so that the handlers capture a value: p refers to an element of the local
        // table, which is gone once this method returns.
        const Report report = p.report;
        connect(allAction, &QAction::triggered, this,
                b.guard([this, report] { printAll(report); }));

        auto* selectedAction = new QAction(p.selectedCaption, this);
        selectedAction->setObjectName(QLatin1String(p.selectedName));
        connect(selectedAction, &QAction::triggered, this,
                b.guard([this, report] { printSelected(report); }));
        // The enum value is the array index that printSelectedAction() reads back. A new Report
        // value needs a row in the table above and room in the array, otherwise its slot is never
        // filled here.
        printSelected_[int(p.report)] = selectedAction;

        sub->addAction(allAction);
        sub->addAction(selectedAction);
    }
    QAction* separator = popup_->addSeparator();
    separator->setObjectName(QStringLiteral("MenuItem10"));
    QMenu* exportMenu = popup_->addMenu(QStringLiteral("Izvoz čekova"));
    exportMenu->setObjectName(QStringLiteral("MenuItem11"));
    exportMenu->menuAction()->setObjectName(QStringLiteral("MenuItem11"));
    auto* wings = new QAction(QStringLiteral("Wings transfer (clipboard)"), this);
    wings->setObjectName(QStringLiteral("MenuItem12"));
    connect(wings, &QAction::triggered, this, b.guard([this] { MenuItem12Click(); }));
    exportMenu->addAction(wings);
    csv::addMenuItem(*popup_, *lista_, s_.ui, [this] {
        return csv::fileName(QStringLiteral("Specifikacije"), s_.clock.today());
    });

    lista_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives its position in the coordinates of the viewport, not of the list with its
    // header and frame, so the viewport has to do the mapping or the menu would open shifted.
    connect(lista_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { popup_->popup(lista_->viewport()->mapToGlobal(pos)); });

    // The cheques of the selected specification, named after it.
    chequePopup_ = new QMenu(this);
    chequePopup_->setObjectName(QStringLiteral("PopupMenu3"));
    csv::addMenuItem(*chequePopup_, *listaCekovi_, s_.ui, [this] {
        const auto selected = lista_->selectedRowNumbers();
        QString name = QStringLiteral("Cekovi specifikacije");
        // With one specification selected its number ends the name: br "12" gives "Cekovi
        // specifikacije 12". With none or several the cheque list is empty and the name stays
        // general.
        if (selected.size() == 1)
            name += QLatin1Char(' ') + specModel_->row(selected.front()).br;
        return csv::fileName(name, s_.clock.today());
    });
    listaCekovi_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(listaCekovi_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        chequePopup_->popup(listaCekovi_->viewport()->mapToGlobal(pos));
    });
}

QAction* SpecsTab::printSelectedAction(Report r) const {
    return printSelected_[int(r)];
}

// The selection is really changed, not just assumed: printSelected() reads it back from the list,
// and it stays afterwards. The inner block ends the wait before printing starts, so that the wait
// does not cover what printing may ask the user.
void SpecsTab::printAll(Report r) {
    {
        WaitScope wait(s_.ui.wait);
        lista_->selectAllRows();
    }
    printSelected(r);
}

void SpecsTab::MenuItem6Click() { printSelected(Report::Specifikacija); }
void SpecsTab::MenuItem8Click() { printSelected(Report::Zbirna); }
void SpecsTab::MenuItem21Click() { printSelected(Report::Rekapitulacija); }
void SpecsTab::MenuItem9Click() { printSelected(Report::Virmani); }

// A box that does not restrict leaves its field untouched, so the query gets no condition for it.
// The dates are set in every case, and SpecsStore::list() takes both ends as included. A chosen
// firm also changes the order the store asks a server for: by number instead of by date.
SpecFilter SpecsTab::filter() const {
    SpecFilter f;
    if (cbFirmaSpec_->restricts())
        f.firm = cbFirmaSpec_->selectedId();
    if (cbBankeSpec_->restricts())
        f.drawee = cbBankeSpec_->selectedId();
    if (cbBankePM_->restricts())
        f.receiving = cbBankePM_->selectedId();
    f.from = dODSpec_->date();
    f.to = dDOSpec_->date();
    return f;
}

// Translates row numbers into specification ids, which stay valid when the list is reloaded, and
// sends the current filter along. With no row selected the ids are empty and the selection is
// still handed on.
SpecSelection SpecsTab::selection() const {
    SpecSelection sel{filter(), {}};
    for (int row : lista_->selectedRowNumbers())
        sel.ids << specModel_->row(row).spec.id;
    return sel;
}

// The printer and paper are taken from the options at the time of the call. Payment orders get
// their own option set built from the same options. The switch has no default, so that a compiler
// warning can point here when a Report value is added.
void SpecsTab::printSelected(Report r) {
    const SpecSelection sel = selection();
    const SettingsValues& o = s_.options;
    const report::ReportPrinter printer{o.printer, o.papir};
    switch (r) {
    case Report::Specifikacija:
        specs::printSpecifications(s_.documents, s_.documentsStore, s_.mainReport, sel, printer);
        break;
    case Report::Zbirna:
        specs::printSummarySpecification(s_.documents, s_.documentsStore, sel, printer);
        break;
    case Report::Rekapitulacija:
        specs::printSpecificationRecapitulation(s_.documents, s_.documentsStore, sel, printer);
        break;
    case Report::Virmani:
        printPaymentOrders(s_.orders, sel, paymentOrderOptions(o, s_.printers));
        break;
    }
}

// Without the blockers, setting the two dates could run cbBankeSpecChange twice, the first time
// with the new start and the old end. Since nothing is signalled, a caller that wants the list to
// follow must load it itself, as BitBtn13Click does.
void SpecsTab::setDates(const QDate& from, const QDate& to) {
    // Dates set by the program are no change of the filter.
    const QSignalBlocker blockFrom(dODSpec_);
    const QSignalBlocker blockTo(dDOSpec_);
    dODSpec_->setDate(from);
    dDOSpec_->setDate(to);
}

// Any day gives the whole of its year: 17 May leads to 1 January and 31 December. It does not load
// the list, so it belongs before the first load.
void SpecsTab::setInitialDates(const QDate& today) {
    setDates(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
}

void SpecsTab::FilterSpecifikacijaFill() {
    WaitScope wait(s_.ui.wait);
    // Both entry lists are read before a box is touched, so a query that throws leaves the boxes
    // as they were. The same bank entries serve the drawee and the receiving bank.
    const QVector<FilterBox::Entry> firms = s_.firms.firmEntries();
    const QVector<FilterBox::Entry> banks = s_.banks.bankEntries();
    cbFirmaSpec_->setEntriesWithAll(firms);
    cbFirmaSpec_->selectById(s_.remembered.firm);
    cbBankePM_->setEntriesWithAll(banks);
    cbBankeSpec_->setEntriesWithAll(banks);
    // The drawee is not among the remembered values, so it starts on the first entry, the one that
    // stands for all, while the other two boxes go back to their remembered ids.
    cbBankeSpec_->selectIndex(0);
    cbBankePM_->selectById(s_.remembered.receivingBank);
    ListaSpecifikacijaLoad();
}

void SpecsTab::ListaSpecifikacijaLoad() {
    WaitScope wait(s_.ui.wait);
    // Read before the model changes: if the query throws, the old rows and their cheques stay on
    // the screen.
    std::vector<SpecRow> rows = s_.specs.list(filter());

    {
        const Holding hold(loading_);
        specModel_->setRows(std::move(rows));
        lista_->selectOnly(0);
    }
    // Called by hand because the handler returned early while the hold was on. Placed after the
    // block, it sees the final selection and queries the cheques at most once per load.
    ListaSpecifikacijaSelectItem();
    StatusSpecUpdate();
}

void SpecsTab::ListaSpecifikacijaSelectItem() {
    if (loading_)
        return;
    const auto selected = lista_->selectedRowNumbers();
    // Cheques are shown for exactly one selected specification. None or several clear the list,
    // which also lets BitBtn18Click assume that the cheques it sees share one specification.
    if (selected.size() == 1)
        ListaSpecifikacijaCekoviLoad(specModel_->row(selected.front()).spec.id);
    else
        chequeModel_->clear();
}

void SpecsTab::ListaSpecifikacijaCekoviLoad(int specId) {
    chequeModel_->setRows(s_.specs.cheques(specId));
}

QString SpecsTab::statusText() const {
    return status_->text();
}

// Adds both sums anew from the rows in the model, without a query. Rows of 100, 250 and 50 with
// the first two selected give [2/3] and 350 / 400, in the format of fmt::money. It runs after a
// load and on key and mouse releases in the list, not from the selection handler.
void SpecsTab::StatusSpecUpdate() {
    const auto selected = lista_->selectedRowNumbers();
    double all = 0;
    for (const SpecRow& r : specModel_->rows())
        all += r.spec.value;
    double chosen = 0;
    for (int i : selected)
        chosen += specModel_->row(i).spec.value;
    status_->setText(QStringLiteral("Broj selektovanih specifikacija = [") +
                     QString::number(selected.size()) + QLatin1Char('/') +
                     QString::number(specModel_->rowCount()) + QStringLiteral("]") +
                     QStringLiteral("       vrednost = [ ") + fmt::money(chosen) +
                     QStringLiteral(" / ") + fmt::money(all) + QStringLiteral(" rsd ]"));
}

// Serves all three boxes and both dates despite its name. A change of a date or of the drawee
// simply stores the firm and receiving bank again with the values they have.
void SpecsTab::cbBankeSpecChange() {
    // Remembered first, so the choice survives a reload that fails.
    s_.remembered.firm = cbFirmaSpec_->selectedId();
    s_.remembered.receivingBank = cbBankePM_->selectedId();
    if (s_.options.autoFil)
        ListaSpecifikacijaLoad();
}

void SpecsTab::SpeedButton6Click() {
    if (pickInto(*cbFirmaSpec_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, window()))
        ListaSpecifikacijaLoad();
}

void SpecsTab::SpeedButton8Click() {
    // The result is dropped, unlike in the firm and receiving bank handlers: this one does not
    // start a load itself, and the drawee takes effect with the next one.
    pickInto(*cbBankeSpec_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, window());
}

void SpecsTab::SpeedButton9Click() {
    if (pickInto(*cbBankePM_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, window()))
        ListaSpecifikacijaLoad();
}

// Cancelling the dialog leaves everything as it was. After OK the order is fixed: remember the
// choice, make the backup, run the creation, then move the filter and reload. Because the choice
// is stored before the backup, it survives when the user declines to go on without a copy.
void SpecsTab::BitBtn13Click() {
    SpecCreationDialog dialog(cbFirmaSpec_->entries(), cbBankeSpec_->entries(), s_.remembered.firm,
                    s_.remembered.receivingBank, s_.clock.today(), s_.ui.ui, window());
    if (s_.ui.ui.runDialog(dialog) != QDialog::Accepted)
        return;
    const int firm = dialog.firmId();
    s_.remembered.firm = firm;
    s_.remembered.receivingBank = dialog.receivingBankId();
    if (!backupBeforeCreation())
        return;

    specs::CreationInput in;
    in.firm = firm;
    in.receivingBank = dialog.receivingBankId();
    in.dueFrom = dialog.dueFrom();
    in.dueTo = dialog.dueTo();
    in.created = dialog.created();
    in.orderDue = dialog.orderDue();
    in.groupByBank = s_.options.grupisanjeSpec;
    in.correctDueDate = s_.options.korekcijaDRealizacije;
    const auto created = s_.specs.create(in);
    // No ids means the run made nothing. The user is told, and the filter and list stay as they
    // were.
    if (created.empty()) {
        s_.ui.ui.warning(
            QStringLiteral("Za zadatu firmu i period dospeća čekova, ne postoje čekovi!"));
        return;
    }
    // The list's range now starts at the creation date of the new specifications and ends at the
    // due date of the payment orders. setDates() signals nothing, so the load below is what brings
    // the new rows in.
    setDates(in.created, in.orderDue);
    cbFirmaSpec_->selectById(firm);
    ListaSpecifikacijaLoad();
    s_.ui.ui.information(QStringLiteral("Uspešno ste izvršili kreiranje specifikacija."));
}

// A copy of the database as it stands before the run changes many cheques
// at once, under a name of its own that the day's copy at the end does not
// replace: it is the copy that undoes the run. When no copy can be made, the
// user decides whether the run goes on without it.
bool SpecsTab::backupBeforeCreation() {
    // True means the run may go on. Without a backup object there is nothing to copy and nothing
    // to ask.
    if (!s_.backup)
        return true;
    const DatabaseBackup::Result r =
        s_.backup->makeBeforeCreation(s_.clock.now(), s_.options.brojRezervnihKopija);
    if (!r.ok())
        return s_.ui.ui.askYesNo(QStringLiteral("Rezervna kopija"),
                                 r.message() + QStringLiteral("\n\nDa li ipak želite da kreirate "
                                                              "specifikacije?"));
    // The copy itself was made here, and just some files could not be removed, so this is a
    // warning and does not stop the run.
    if (!r.notRemoved.isEmpty())
        s_.ui.ui.warning(r.message());
    return true;
}

void SpecsTab::BitBtn14Click() {
    const auto selected = lista_->selectedRowNumbers();
    if (selected.empty())
        return;
    if (!s_.ui.ui.askYesNo(QStringLiteral("Provera"), kAskDelete))
        return;
    std::vector<int> ids;
    ids.reserve(selected.size());
    for (int i : selected)
        ids.push_back(specModel_->row(i).spec.id);
    // The store goes first: if it throws, the rows are still in the list. The row numbers in
    // `selected` remain right for removeRowsAt() because the model has not changed since they were
    // read.
    s_.specs.remove(ids);

    {
        const Holding hold(loading_);
        specModel_->removeRowsAt(selected);
    }
    ListaSpecifikacijaSelectItem();
}

void SpecsTab::BitBtn18Click() {
    const auto selected = listaCekovi_->selectedRowNumbers();
    if (selected.empty())
        return;
    if (!s_.ui.ui.askYesNo(QStringLiteral("Provera"), kAskDelete))
        return;
    std::vector<int> ids;
    ids.reserve(selected.size());
    for (int i : selected)
        ids.push_back(chequeModel_->row(i).cek.id);
    // The first row can speak for the rest, because the cheque list is filled by a query for one
    // id_spec.
    const int specId = chequeModel_->row(selected.front()).cek.id_spec;
    const double value = s_.specs.takeOut(ids, specId);

    // The row of the specification the cheques came from, found by its id,
    // shows the value the file now holds.
    for (int i = 0; i < specModel_->rowCount(); ++i) {
        // Searched by id and not by the current selection; if the specification is not in the
        // list, the loop ends without updating a row. An id occurs once, so the search stops at
        // the first match.
        if (specModel_->row(i).spec.id == specId) {
            specModel_->update(i, [value](SpecRow& r) { r.spec.value = value; });
            break;
        }
    }
    chequeModel_->removeRowsAt(selected);
}

void SpecsTab::MenuItem12Click() {
    std::vector<int> ids;
    // The order of the selection does not decide the order of the text: the store uses the ids as
    // a set and reads the cheques in its own order.
    for (int i : lista_->selectedRowNumbers())
        ids.push_back(specModel_->row(i).spec.id);
    // Plain text in UTF-8, handed over as it is: no second copy of a long
    // transfer is made as a string.
    const QByteArray text = s_.specs.wingsTransfer(ids);
    // setMimeData() hands the object over to the clipboard, which deletes it later, so it gets no
    // parent and must not be deleted or used here afterwards.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), text); // read as UTF-8, shared, not copied
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    QGuiApplication::clipboard()->setMimeData(mime);
    s_.ui.ui.information(
        QStringLiteral("Uspešno ste kopirali podatke u Clipboard, nalepite ih u transfer fajl!"));
}
