#include "SpecsTab.h"
#include "Session.h"

#include "BanksStore.h"
#include "Clock.h"
#include "Controls.h"
#include "CsvExport.h"
#include "DatabaseBackup.h"
#include "DateEdit.h"
#include "DbError.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Glyphs.h"
#include "WindowInteraction.h"
#include "LookupDialog.h"
#include "PaymentOrders.h"
#include "Printers.h"
#include "RegisterView.h"
#include "SpecCreationDialog.h"
#include "SpecDocuments.h"
#include "SpecDocumentsStore.h"
#include "WaitWindow.h"

#include <QAction>
#include <QClipboard>
#include <QDateEdit>
#include <QEvent>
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

#include <algorithm>

namespace {

const QString kAskDelete = QStringLiteral("Sigurno želite obrisati selektovane stavke?");
const QString kErrorTitle = QStringLiteral("Greška");
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

// Holds back the selection handler while rows are replaced or removed; the
// caller runs it once afterwards.
class Holding {
public:
    explicit Holding(bool& flag) : flag_(flag) { flag_ = true; }
    ~Holding() { flag_ = false; }
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;

private:
    bool& flag_;
};

} // namespace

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
            {s.ui.ui, run.printers(), run.clock(), run.programDir(), run.specDocuments(),
             run.mainReport(), s.ui.wait, run.rawPrinter()},
            run.printers(),
            &run.backup()};
}

SpecsTab::SpecsTab(const Services& services, QWidget* parent)
    : TabPage(parent), s_(uses(services)) {
    setObjectName(QStringLiteral("specsTab"));
    auto* group = new QGroupBox(QStringLiteral("Evidencija specifikacija čekova:  "), this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    new QVBoxLayout(group);
    buildFilterPanel(group);
    buildLists(group);
    buildContextMenus();
}

void SpecsTab::buildFilterPanel(QWidget* group) {
    auto* filter = new QGroupBox(QStringLiteral("Filter/pretraga: "), group);

    firmFilter_ = new FilterBox(QStringLiteral("firmFilter"), filter);
    draweeFilter_ = new FilterBox(QStringLiteral("draweeFilter"), filter);
    receivingBankFilter_ = new FilterBox(QStringLiteral("receivingBankFilter"), filter);
    firmFilter_->setMinimumWidth(240);
    draweeFilter_->setMinimumWidth(240);
    receivingBankFilter_->setMinimumWidth(248);
    firmFilter_->view()->setMinimumWidth(400);
    receivingBankFilter_->view()->setMinimumWidth(400);
    auto* pickFirmButton = controls::pickerButton(QStringLiteral("pickFirmButton"), filter);
    auto* pickDraweeButton = controls::pickerButton(QStringLiteral("pickDraweeButton"), filter);
    auto* pickReceivingBankButton =
        controls::pickerButton(QStringLiteral("pickReceivingBankButton"), filter);
    dateFromEdit_ = controls::filterDate(QStringLiteral("dateFromEdit"), filter);
    dateToEdit_ = controls::filterDate(QStringLiteral("dateToEdit"), filter);
    auto* filterButton = new QToolButton(filter);
    filterButton->setObjectName(QStringLiteral("filterButton"));
    filterButton->setText(QStringLiteral("Filter"));
    filterButton->setIcon(glyphIcon(Glyph::Filter));
    filterButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    filterButton->setMinimumSize(64, 52);

    auto* grid = new QGridLayout(filter);
    grid->addWidget(new QLabel(QStringLiteral("Firma:"), filter), 0, 0);
    grid->addWidget(firmFilter_, 0, 1);
    grid->addWidget(pickFirmButton, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Trasat:"), filter), 1, 0);
    grid->addWidget(draweeFilter_, 1, 1);
    grid->addWidget(pickDraweeButton, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Prijemno mesto:"), filter), 2, 0);
    grid->addWidget(receivingBankFilter_, 2, 1);
    grid->addWidget(pickReceivingBankButton, 2, 2);
    grid->setColumnMinimumWidth(3, 24);
    grid->addWidget(new QLabel(QStringLiteral("Datum  od:"), filter), 0, 4);
    grid->addWidget(dateFromEdit_, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("do"), filter), 0, 6);
    grid->addWidget(dateToEdit_, 0, 7);
    grid->addWidget(filterButton, 0, 8, 3, 1, Qt::AlignCenter);
    grid->setColumnStretch(9, 1);

    auto& b = s_.ui.boundary;
    for (FilterBox* box : {firmFilter_, draweeFilter_, receivingBankFilter_}) {
        box->setBackspaceResets(true);
        connect(box, &FilterBox::userChanged, this, b.guard([this] { filterChanged(); }));
        connect(box, &FilterBox::resetByBackspace, this, b.guard([this] { loadSpecifications(); }));
    }
    for (DateEdit* d : {dateFromEdit_, dateToEdit_}) {
        connect(d, &DateEdit::dateChanged, this, b.guard([this] { filterChanged(); }));
        // Enter on text that is no date: told as the filter would be applied.
        connect(d, &DateEdit::refused, this, b.guard([this] { filterChanged(); }));
    }
    connect(filterButton, &QToolButton::clicked, this, b.guard([this] { applyFilter(); }));
    connect(pickFirmButton, &QToolButton::clicked, this, b.guard([this] { pickFirm(); }));
    connect(pickDraweeButton, &QToolButton::clicked, this, b.guard([this] { pickDrawee(); }));
    connect(pickReceivingBankButton, &QToolButton::clicked, this,
            b.guard([this] { pickReceivingBank(); }));

    static_cast<QVBoxLayout*>(group->layout())->addWidget(filter);
}

void SpecsTab::buildLists(QWidget* group) {
    auto* column = static_cast<QVBoxLayout*>(group->layout());

    specList_ = new RegisterView(QStringLiteral("specList"), group);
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
        specList_);
    // A spreadsheet reads dates and numbers only without the list's final dot.
    specModel_->setSheetText(0, [](const SpecRow& r) { return QString::number(r.number); });
    specModel_->setSheetText(1, [](const SpecRow& r) { return fmt::sheetDate(r.datum); });
    specList_->setModel(specModel_);
    specList_->setMultiSelect(true);
    specList_->setHint(QStringLiteral(" Evidencija specifikacija čekova (INS-Novi unos, "
                                      "ENTER-Korekcija, DEL-Brisanje, Ctr+S-štampa pojed.spec., "
                                      "Ctr+Z-štampa zbirne spec.)"));
    // Whole dates, amounts with room for millions; the firm's name takes the
    // room that is left.
    const int date = specList_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    specList_->setColumnWidths({40, std::max(75, date), 60, 0, 150, 140, specList_->amountWidth()});
    specList_->setStretchColumn(3);

    auto* create = controls::sideButton(QStringLiteral("createSpecificationsButton"), Glyph::Create,
                                        QStringLiteral("Automatsko kreiranje čekova"), group);
    auto* remove = controls::sideButton(QStringLiteral("deleteSpecificationsButton"), Glyph::Delete,
                                        QStringLiteral("Brisanje specifikacije"), group);
    auto* specRow = new QHBoxLayout;
    specRow->addWidget(specList_, 1);
    auto* specButtons = new QVBoxLayout;
    specButtons->addWidget(create);
    specButtons->addWidget(remove);
    specButtons->addStretch();
    specRow->addLayout(specButtons);
    column->addLayout(specRow, 3);

    specChequeList_ = new RegisterView(QStringLiteral("specChequeList"), group);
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
        specChequeList_);
    chequeModel_->setSheetText(0, [](const SpecChequeRow& r) { return QString::number(r.number); });
    chequeModel_->setSheetText(
        4, [](const SpecChequeRow& r) { return fmt::sheetDate(r.cek.d_prijema); });
    specChequeList_->setModel(chequeModel_);
    specChequeList_->setMultiSelect(true);
    specChequeList_->setHint(
        QStringLiteral(" Evidencija čekova izabrane specifikacije (DEL-Brisanje)"));
    const int account =
        specChequeList_->fontMetrics().horizontalAdvance(QStringLiteral("000-0000000000000-00")) +
        12;
    specChequeList_->setColumnWidths(
        {0, 80, 0, std::max(140, account), std::max(75, date), specChequeList_->amountWidth()});
    specChequeList_->setStretchColumn(2);

    auto* takeOut =
        controls::sideButton(QStringLiteral("takeOutChequesButton"), Glyph::Delete,
                             QStringLiteral("Brisanje selektovanog čeka sa specifikacije"), group);
    auto* chequeRow = new QHBoxLayout;
    chequeRow->addWidget(specChequeList_, 1);
    auto* chequeButtons = new QVBoxLayout;
    chequeButtons->addWidget(takeOut);
    chequeButtons->addStretch();
    chequeRow->addLayout(chequeButtons);
    column->addLayout(chequeRow, 2);

    auto* statusBar = new QStatusBar(group);
    statusBar->setObjectName(QStringLiteral("specStatusBar"));
    statusBar->setSizeGripEnabled(false);
    specStatusLabel_ = new QLabel(statusBar);
    specStatusLabel_->setObjectName(QStringLiteral("specStatusLabel"));
    specStatusLabel_->setMinimumWidth(200);
    statusBar->addWidget(specStatusLabel_, 1);
    column->addWidget(statusBar);

    auto& b = s_.ui.boundary;
    connect(create, &QPushButton::clicked, this, b.guard([this] { createSpecifications(); }));
    connect(remove, &QPushButton::clicked, this,
            b.guard([this] { deleteSelectedSpecifications(); }));
    connect(takeOut, &QPushButton::clicked, this,
            b.guard([this] { takeChequesOutOfSpecification(); }));
    connect(specList_, &RegisterView::selectionChangedByAnyMeans, this, b.guard([this] {
        showChequesOfSelection();
        updateStatus(); // rows chosen with the mouse as with the keys
    }));
    // The status text follows every change of the rows: a load, a deletion,
    // a value lowered by cheques taken out.
    const auto rowsChanged = [this] { updateStatus(); };
    connect(specModel_, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(specModel_, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(specModel_, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(specModel_, &QAbstractItemModel::dataChanged, this, rowsChanged);
    updateStatus();
    // Enter has nothing to correct in either list.
    specList_->setCommands(b, s_.ui.wait,
                           {.insert = [this] { createSpecifications(); },
                            .remove = [this] { deleteSelectedSpecifications(); },
                            .keyReleased = [this] { updateStatus(); },
                            .mouseReleased = [this] { updateStatus(); }});
    specChequeList_->setCommands(b, s_.ui.wait,
                                 {.remove = [this] { takeChequesOutOfSpecification(); }});
}

void SpecsTab::buildContextMenus() {
    specContextMenu_ = new QMenu(this);
    specContextMenu_->setObjectName(QStringLiteral("specContextMenu"));
    auto& b = s_.ui.boundary;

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
        {"specificationMenu", QStringLiteral("Specifikacija čekova"),
         "printAllSpecificationsAction", QKeySequence(Qt::CTRL | Qt::Key_S),
         "printSelectedSpecificationsAction", selected, Report::Specifikacija},
        {"summaryMenu", QStringLiteral("Zbirna specifikacija"), "printAllSummaryAction",
         QKeySequence(Qt::CTRL | Qt::Key_Z), "printSelectedSummaryAction", selected,
         Report::Zbirna},
        {"recapitulationMenu",
         QStringLiteral("Rekapitulacija po jedinicama"),
         "printAllRecapitulationAction",
         {},
         "printSelectedRecapitulationAction",
         selected,
         Report::Rekapitulacija},
        {"paymentOrdersMenu",
         QStringLiteral("Virmani"),
         "printAllPaymentOrdersAction",
         {},
         "printSelectedPaymentOrdersAction",
         QStringLiteral("Štampaj selektovane"),
         Report::Virmani},
    };
    for (const Pair& p : pairs) {
        QMenu* sub = specContextMenu_->addMenu(p.caption);
        sub->setObjectName(QLatin1String(p.menuName));
        sub->menuAction()->setObjectName(QLatin1String(p.menuName));

        auto* allAction = new QAction(all, this);
        allAction->setObjectName(QLatin1String(p.allName));
        if (!p.shortcut.isEmpty()) {
            allAction->setShortcut(p.shortcut);
            allAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            specList_->addAction(allAction); // the shortcut works while the list has the focus
        }
        const Report report = p.report;
        connect(allAction, &QAction::triggered, this,
                b.guard([this, report] { printAll(report); }));

        auto* selectedAction = new QAction(p.selectedCaption, this);
        selectedAction->setObjectName(QLatin1String(p.selectedName));
        connect(selectedAction, &QAction::triggered, this,
                b.guard([this, report] { printSelected(report); }));
        printSelected_[int(p.report)] = selectedAction;

        sub->addAction(allAction);
        sub->addAction(selectedAction);
    }
    QAction* separator = specContextMenu_->addSeparator();
    separator->setObjectName(QStringLiteral("exportSeparator"));
    QMenu* exportMenu = specContextMenu_->addMenu(QStringLiteral("Izvoz čekova"));
    exportMenu->setObjectName(QStringLiteral("exportMenu"));
    exportMenu->menuAction()->setObjectName(QStringLiteral("exportMenu"));
    auto* wings = new QAction(QStringLiteral("Wings transfer (clipboard)"), this);
    wings->setObjectName(QStringLiteral("wingsTransferAction"));
    connect(wings, &QAction::triggered, this, b.guard([this] { copyWingsTransfer(); }));
    exportMenu->addAction(wings);
    csv::addMenuItem(*specContextMenu_, *specList_, s_.ui, [this] {
        return csv::fileName(QStringLiteral("Specifikacije"), s_.clock.today());
    });

    specList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(specList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        specContextMenu_->popup(specList_->viewport()->mapToGlobal(pos));
    });

    // The cheques of the selected specification, named after it.
    specChequeContextMenu_ = new QMenu(this);
    specChequeContextMenu_->setObjectName(QStringLiteral("specChequeContextMenu"));
    csv::addMenuItem(*specChequeContextMenu_, *specChequeList_, s_.ui, [this] {
        const auto selected = specList_->selectedRowNumbers();
        QString name = QStringLiteral("Cekovi specifikacije");
        if (selected.size() == 1)
            name += QLatin1Char(' ') + specModel_->row(selected.front()).br;
        return csv::fileName(name, s_.clock.today());
    });
    specChequeList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(specChequeList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        specChequeContextMenu_->popup(specChequeList_->viewport()->mapToGlobal(pos));
    });
}

QAction* SpecsTab::printSelectedAction(Report r) const {
    return printSelected_[int(r)];
}

void SpecsTab::printAll(Report r) {
    {
        WaitScope wait(s_.ui.wait);
        specList_->selectAllRows();
    }
    printSelected(r);
}

void SpecsTab::printSelectedSpecifications() {
    printSelected(Report::Specifikacija);
}
void SpecsTab::printSelectedSummary() {
    printSelected(Report::Zbirna);
}
void SpecsTab::printSelectedRecapitulation() {
    printSelected(Report::Rekapitulacija);
}
void SpecsTab::printSelectedPaymentOrders() {
    printSelected(Report::Virmani);
}

SpecFilter SpecsTab::filter() const {
    SpecFilter f;
    if (firmFilter_->restricts())
        f.firm = firmFilter_->selectedId();
    if (draweeFilter_->restricts())
        f.drawee = draweeFilter_->selectedId();
    if (receivingBankFilter_->restricts())
        f.receiving = receivingBankFilter_->selectedId();
    f.from = dateFromEdit_->date();
    f.to = dateToEdit_->date();
    return f;
}

SpecSelection SpecsTab::selection() const {
    SpecSelection sel{filter(), {}};
    for (int row : specList_->selectedRowNumbers())
        sel.ids << specModel_->row(row).spec.id;
    return sel;
}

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

void SpecsTab::setDates(const QDate& from, const QDate& to) {
    // Dates set by the program are no change of the filter.
    const QSignalBlocker blockFrom(dateFromEdit_);
    const QSignalBlocker blockTo(dateToEdit_);
    dateFromEdit_->setDate(from);
    dateToEdit_->setDate(to);
}

void SpecsTab::setInitialDates(const QDate& today) {
    setDates(QDate(today.year(), 1, 1), QDate(today.year(), 12, 31));
}

void SpecsTab::fillFilters() {
    WaitScope wait(s_.ui.wait);
    const QVector<FilterBox::Entry> firms = s_.firms.firmEntries();
    const QVector<FilterBox::Entry> banks = s_.banks.bankEntries();
    firmFilter_->setEntriesWithAll(firms);
    firmFilter_->selectById(s_.remembered.specFirm);
    receivingBankFilter_->setEntriesWithAll(banks);
    draweeFilter_->setEntriesWithAll(banks);
    draweeFilter_->selectIndex(0);
    receivingBankFilter_->selectById(s_.remembered.receivingBank);
    loadSpecifications();
}

bool SpecsTab::filtersEmpty() const {
    return firmFilter_->count() == 0 || draweeFilter_->count() == 0;
}

void SpecsTab::loadSpecifications() {
    // Boxes that a failed fill left empty (the server down as the tab
    // opened) are filled with the list, so the first action that works
    // shows the whole tab.
    if (filtersEmpty()) {
        fillFilters();
        return;
    }
    WaitScope wait(s_.ui.wait);
    std::vector<SpecRow> rows = s_.specs.list(filter());

    {
        const Holding hold(loading_);
        specModel_->setRows(std::move(rows));
        specList_->selectOnly(0);
    }
    showChequesOfSelection();
    updateStatus();
}

void SpecsTab::showChequesOfSelection() {
    if (loading_)
        return;
    const auto selected = specList_->selectedRowNumbers();
    if (selected.size() == 1)
        loadSpecificationCheques(specModel_->row(selected.front()).spec.id);
    else
        chequeModel_->clear();
}

void SpecsTab::loadSpecificationCheques(int specId) {
    chequeModel_->setRows(s_.specs.cheques(specId));
}

void SpecsTab::changeEvent(QEvent* e) {
    TabPage::changeEvent(e);
    // Amounts in the separators the system has now, as the list shows them.
    if (e->type() == QEvent::LocaleChange)
        updateStatus();
}

QString SpecsTab::statusText() const {
    return specStatusLabel_->text();
}

void SpecsTab::updateStatus() {
    const auto selected = specList_->selectedRowNumbers();
    double all = 0;
    for (const SpecRow& r : specModel_->rows())
        all += r.spec.value;
    double chosen = 0;
    for (int i : selected)
        chosen += specModel_->row(i).spec.value;
    specStatusLabel_->setText(QStringLiteral("Broj selektovanih specifikacija = [") +
                              QString::number(selected.size()) + QLatin1Char('/') +
                              QString::number(specModel_->rowCount()) + QStringLiteral("]") +
                              QStringLiteral("       vrednost = [ ") + fmt::money(chosen) +
                              QStringLiteral(" / ") + fmt::money(all) + QStringLiteral(" rsd ]"));
}

void SpecsTab::filterChanged() {
    // Remembered first, so the choice survives a reload that fails.
    s_.remembered.specFirm = firmFilter_->selectedId();
    s_.remembered.receivingBank = receivingBankFilter_->selectedId();
    if (s_.options.autoFil)
        applyFilter();
}

void SpecsTab::applyFilter() {
    {
        // The list is loaded right after; a date read here is no second change.
        const QSignalBlocker blockFrom(dateFromEdit_);
        const QSignalBlocker blockTo(dateToEdit_);
        if (DateEdit* unread = DateEdit::firstUnreadable({dateFromEdit_, dateToEdit_})) {
            s_.ui.ui.warning(unread->unreadableMessage());
            unread->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    loadSpecifications();
}

void SpecsTab::pickFirm() {
    if (pickInto(*firmFilter_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, window()))
        loadSpecifications();
}

void SpecsTab::pickDrawee() {
    pickInto(*draweeFilter_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, window());
}

void SpecsTab::pickReceivingBank() {
    if (pickInto(*receivingBankFilter_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui,
                 window()))
        loadSpecifications();
}

void SpecsTab::createSpecifications() {
    // The dialog offers what the register's boxes hold.
    if (filtersEmpty())
        fillFilters();
    const QDate today = s_.clock.today();
    SpecCreationDialog dialog(firmFilter_->entries(), draweeFilter_->entries(),
                              s_.remembered.specFirm, s_.remembered.receivingBank, today, s_.ui.ui,
                              window());
    dialog.setLeftOutCount([this, today](int firm, const QDate& from, const QDate& to) {
        std::optional<specs::LeftOut> out;
        s_.ui.boundary.run([&] {
            specs::CreationInput in;
            in.firm = firm;
            in.dueFrom = from;
            in.dueTo = to;
            out = s_.specs.leftOut(in, today, s_.options.rokPrezentacije);
        });
        return out;
    });
    // The run goes while the dialog is open: one that fails (the server
    // lost or down, another user's lock) is told over it, and what was
    // chosen stays for OK once more.
    std::optional<specs::CreationInput> created;
    dialog.setRun([this, &dialog, &created] {
        bool closes = false;
        s_.ui.boundary.run([&] {
            created = runCreation(dialog);
            closes = true;
        });
        return closes;
    });
    if (s_.ui.ui.runDialog(dialog) != QDialog::Accepted || !created)
        return;
    setDates(created->created, created->orderDue);
    firmFilter_->selectById(created->firm);
    loadSpecifications();
    s_.ui.ui.information(QStringLiteral("Uspešno ste izvršili kreiranje specifikacija."));
}

std::optional<specs::CreationInput> SpecsTab::runCreation(const SpecCreationDialog& dialog) {
    const int firm = dialog.firmId();
    s_.remembered.specFirm = firm;
    s_.remembered.receivingBank = dialog.receivingBankId();

    specs::CreationInput in;
    in.firm = firm;
    in.receivingBank = dialog.receivingBankId();
    in.dueFrom = dialog.dueFrom();
    in.dueTo = dialog.dueTo();
    in.created = dialog.created();
    in.orderDue = dialog.orderDue();
    in.groupByBank = s_.options.grupisanjeSpec;
    in.correctDueDate = s_.options.korekcijaDRealizacije;
    const QString nothingDue =
        QStringLiteral("Za zadatu firmu i period dospeća čekova, ne postoje čekovi!");
    // A run that finds nothing writes nothing: no copy is made for it, so it
    // pushes no useful copy out of the rotation.
    if (!s_.specs.anyDue(in)) {
        s_.ui.ui.warning(nothingDue);
        return std::nullopt;
    }
    if (!backupBeforeCreation())
        return std::nullopt;
    if (in.correctDueDate) {
        const QString notice = s_.specs.dueDatesNotice();
        if (!notice.isEmpty())
            s_.ui.ui.warning(notice);
    }
    const auto made = s_.specs.create(in);
    if (made.empty()) {
        s_.ui.ui.warning(nothingDue);
        return std::nullopt;
    }
    return in;
}

// A copy of the database as it stands before the run changes many cheques
// at once, under a name of its own that the day's copy at the end does not
// replace: it is the copy that undoes the run. When no copy can be made, the
// user decides whether the run goes on without it.
bool SpecsTab::backupBeforeCreation() {
    if (!s_.backup)
        return true;
    const DatabaseBackup::Result r =
        s_.backup->makeBeforeCreation(s_.clock.now(), s_.options.brojRezervnihKopija);
    // A server that cannot be reached cannot take the run either: it is
    // told as any failed operation, and no question is asked whose Yes
    // could not work.
    if (!r.serverDown.isEmpty())
        throw DbError(r.serverDown, 0, DbError::Kind::Unreachable);
    if (!r.ok())
        return s_.ui.ui.askYesNo(QStringLiteral("Rezervna kopija"),
                                 r.message() + QStringLiteral("\n\nDa li ipak želite da kreirate "
                                                              "specifikacije?"));
    if (!r.notRemoved.isEmpty())
        s_.ui.ui.warning(r.message());
    return true;
}

void SpecsTab::deleteSelectedSpecifications() {
    const auto selected = specList_->selectedRowNumbers();
    if (selected.empty())
        return;
    if (!s_.ui.ui.askYesNo(QStringLiteral("Provera"), kAskDelete))
        return;
    std::vector<int> ids;
    ids.reserve(selected.size());
    for (int i : selected)
        ids.push_back(specModel_->row(i).spec.id);
    s_.specs.remove(ids);

    {
        const Holding hold(loading_);
        specModel_->removeRowsAt(selected);
    }
    showChequesOfSelection();
}

void SpecsTab::takeChequesOutOfSpecification() {
    const auto selected = specChequeList_->selectedRowNumbers();
    if (selected.empty())
        return;
    if (!s_.ui.ui.askYesNo(QStringLiteral("Provera"), kAskDelete))
        return;
    std::vector<int> ids;
    ids.reserve(selected.size());
    for (int i : selected)
        ids.push_back(chequeModel_->row(i).cek.id);
    const int specId = chequeModel_->row(selected.front()).cek.id_spec;
    const SpecsStore::TakeOut out = s_.specs.takeOut(ids, specId);
    if (!out.specFound) {
        s_.ui.ui.error(kErrorTitle, QStringLiteral("Specifikacija je u međuvremenu obrisana!"));
        // Another PC deleted it: the register as it is now.
        loadSpecifications();
        return;
    }

    // The row of the specification the cheques came from, found by its id,
    // shows the value the file now holds.
    for (int i = 0; i < specModel_->rowCount(); ++i) {
        if (specModel_->row(i).spec.id == specId) {
            const double value = out.value;
            specModel_->update(i, [value](SpecRow& r) { r.spec.value = value; });
            break;
        }
    }
    if (out.notOnIt.empty()) {
        chequeModel_->removeRowsAt(selected);
        return;
    }
    // One box per cheque another PC has taken off the specification
    // meanwhile; the others are taken out all the same.
    for (int i : selected) {
        const SpecChequeRow& r = chequeModel_->row(i);
        if (std::find(out.notOnIt.begin(), out.notOnIt.end(), r.cek.id) != out.notOnIt.end())
            s_.ui.ui.error(kErrorTitle, QStringLiteral("Ček sa ser.brojem: \"") + r.cek.ser_br +
                                            QStringLiteral("\" više nije na ovoj "
                                                           "specifikaciji!"));
    }
    loadSpecificationCheques(specId);
}

void SpecsTab::copyWingsTransfer() {
    std::vector<int> ids;
    for (int i : specList_->selectedRowNumbers())
        ids.push_back(specModel_->row(i).spec.id);
    // Plain text in UTF-8, handed over as it is: no second copy of a long
    // transfer is made as a string.
    const QByteArray text = s_.specs.wingsTransfer(ids);
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), text); // read as UTF-8, shared, not copied
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    QGuiApplication::clipboard()->setMimeData(mime);
    s_.ui.ui.information(
        QStringLiteral("Uspešno ste kopirali podatke u Clipboard, nalepite ih u transfer fajl!"));
}
