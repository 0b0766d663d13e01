/*
 * Builds the widgets of the specification register and wires them to SpecRegister, which holds the
 * rows, the filter and the selection. What the user edits goes to the register through guarded
 * slots; the register answers with filterSet and statusChanged, which refresh the boxes, the dates
 * and the status label. So that this circle does not feed itself, showingFilter_ silences the
 * boxes and signal blockers silence the dates while the register's values are being shown. For the
 * creation dialog, printing and the clipboard the register calls back into the tab through choose,
 * print and copyToClipboard. The widgets must exist before the register's signals are connected,
 * and the lists must be gone before the register is.
 */
#include "SpecsTab.h"

#include "Clock.h"
#include "Controls.h"
#include "CsvExport.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "FilterBox.h"
#include "Glyphs.h"
#include "LookupDialog.h"
#include "Printers.h"
#include "RegisterView.h"
#include "Settings.h"
#include "SpecCreationDialog.h"
#include "SpecDocuments.h"
#include "WaitWindow.h"
#include "WindowInteraction.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using Box = SpecRegister::Box;
using Document = SpecRegister::Document;

// The view shows the register's rows and keeps its selection in the
// register's selection model, so what the user selects is what the
// register's operations act on.
void showRows(RegisterView& view, QAbstractItemModel& model, QItemSelectionModel& selection) {
    // The order matters: setModel gives the view a new selection model of its own, which would
    // replace one set earlier. setSelectionModel does not delete the model it replaces, so the
    // view's own one is kept in a pointer and deleted once it is no longer in use.
    view.setModel(&model);
    QItemSelectionModel* own = view.selectionModel();
    view.setSelectionModel(&selection);
    delete own;
}

} // namespace

// Members are initialised in the order the class declares them, so s_ has to stay the first:
// documents_, orders_ and register_ all take references or values out of it. The register receives
// the tab as its two private interfaces, which can be cast to only inside the class.
SpecsTab::SpecsTab(const Services& services, QWidget* parent)
    : TabPage(parent), s_(services), documents_{s_.ui.ui, s_.printing.printers, s_.data.clock,
                                                s_.printing.programDir},
      orders_{s_.ui.ui,
              s_.printing.printers,
              s_.data.clock,
              s_.printing.programDir,
              s_.printing.documents,
              s_.printing.mainReport,
              s_.ui.wait,
              s_.printing.rawPrinter},
      register_(std::make_unique<SpecRegister>(
          s_.data, SpecRegister::User{s_.ui.ui, s_.ui.boundary, s_.ui.wait},
          static_cast<CreationPrompt&>(*this), static_cast<Output&>(*this))) {
    setObjectName(QStringLiteral("specsTab"));
    auto* group = new QGroupBox(QStringLiteral("Evidencija specifikacija čekova:  "), this);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(group);
    // The layout installs itself on the group, and the build functions fetch it back with
    // group->layout(). They add their parts from top to bottom, so the filter panel is built
    // before the lists. The menus come last because they attach to the lists.
    new QVBoxLayout(group);
    buildFilterPanel(group);
    buildLists(group);
    buildContextMenus();

    // The check and the slots below use the date fields, the boxes and the label, so they are
    // connected after the build functions have made them.
    register_->setTypedDatesCheck([this] { return readTypedDates(); });
    connect(register_.get(), &SpecRegister::filterSet, this, &SpecsTab::showFilter);
    connect(register_.get(), &SpecRegister::statusChanged, specStatusLabel_, &QLabel::setText);
    // Whatever the register set before the connections were made has reached no slot, so the
    // status and the filter are fetched once by hand.
    specStatusLabel_->setText(register_->statusText());
    showFilter();
}

// Child widgets would otherwise be deleted by the QWidget base, which is destroyed after the
// members, and so after register_ and the models it owns.
SpecsTab::~SpecsTab() {
    // The lists show the register's models: they go before the register.
    delete specList_;
    // Deleting a child takes it out of its parent's list, so the base destructor does not delete
    // it a second time.
    delete specChequeList_;
}

// Lays out the three filter boxes with their picker buttons, the two dates and the filter button,
// and connects them to the register. The slots that act on the register run inside the error
// boundary's guard, apart from the one that merely records a box's index.
void SpecsTab::buildFilterPanel(QWidget* group) {
    auto* filter = new QGroupBox(QStringLiteral("Filter/pretraga: "), group);

    firmFilter_ = new FilterBox(QStringLiteral("firmFilter"), filter);
    draweeFilter_ = new FilterBox(QStringLiteral("draweeFilter"), filter);
    receivingBankFilter_ = new FilterBox(QStringLiteral("receivingBankFilter"), filter);
    firmFilter_->setMinimumWidth(240);
    draweeFilter_->setMinimumWidth(240);
    receivingBankFilter_->setMinimumWidth(248);
    // The drop-down lists are wider than the closed boxes, 400 against 240 pixels, so that long
    // names can be read when the list is open.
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
    // The button spans all three rows of the grid. The empty column 9 takes the spare width, which
    // keeps the fields together on the left.
    grid->addWidget(filterButton, 0, 8, 3, 1, Qt::AlignCenter);
    grid->setColumnStretch(9, 1);

    auto& b = s_.ui.boundary;
    // Ties each box to the register's name for it, so one loop connects all three. The lambdas
    // copy box and which, because the loop variables are gone when the signals arrive.
    const std::pair<FilterBox*, Box> boxes[] = {
        {firmFilter_, Box::Firm},
        {draweeFilter_, Box::Drawee},
        {receivingBankFilter_, Box::ReceivingBank},
    };
    for (const auto& [box, which] : boxes) {
        box->setBackspaceResets(true);
        // The entry shown is the register's, whoever chose it.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, which] {
            // While showFilter fills the boxes, their index changes come from the register itself.
            // Reporting them would write a passing index, such as the one after the entries are
            // replaced, over the register's choice.
            if (!showingFilter_)
                register_->setBoxIndex(which, box->selectedIndex());
        });
        // A change by the user also has to apply the filter, which a bare index change does not
        // ask for. The index is set here once more, so filterChanged finds it in the register
        // whichever of the two slots runs first.
        connect(box, &FilterBox::userChanged, this, b.guard([this, box, which] {
            register_->setBoxIndex(which, box->selectedIndex());
            register_->filterChanged();
        }));
        // Here the register does the resetting and is told just which box is meant; the entry to
        // show comes back through showFilter.
        connect(box, &FilterBox::resetByBackspace, this,
                b.guard([this, which] { register_->resetBox(which); }));
    }
    for (DateEdit* d : {dateFromEdit_, dateToEdit_}) {
        // The register takes the range as a pair, so a change in one field sends both dates before
        // the filter is told of it.
        connect(d, &DateEdit::dateChanged, this, b.guard([this] {
            register_->setDates(dateFromEdit_->date(), dateToEdit_->date());
            register_->filterChanged();
        }));
        // Enter on text that is no date: told as the filter would be applied.
        connect(d, &DateEdit::refused, this, b.guard([this] { register_->filterChanged(); }));
    }
    connect(filterButton, &QToolButton::clicked, this,
            b.guard([this] { register_->applyFilter(); }));
    connect(pickFirmButton, &QToolButton::clicked, this, b.guard([this] { pick(Box::Firm); }));
    connect(pickDraweeButton, &QToolButton::clicked, this, b.guard([this] { pick(Box::Drawee); }));
    connect(pickReceivingBankButton, &QToolButton::clicked, this,
            b.guard([this] { pick(Box::ReceivingBank); }));

    // The cast relies on the constructor having given the group a QVBoxLayout; another kind of
    // layout there would make it invalid.
    static_cast<QVBoxLayout*>(group->layout())->addWidget(filter);
}

// Builds the list of specifications above the cheques of the selected one, with their side
// buttons, and the status bar below. Both lists work on models and selections owned by the
// register, so the commands pass no rows: the register already knows what is selected.
void SpecsTab::buildLists(QWidget* group) {
    auto* column = static_cast<QVBoxLayout*>(group->layout());
    SpecRegister& reg = *register_;

    specList_ = new RegisterView(QStringLiteral("specList"), group);
    showRows(*specList_, reg.specModel(), reg.specSelection());
    specList_->setMultiSelect(true);
    specList_->setHint(QStringLiteral(" Evidencija specifikacija čekova (INS-Novi unos, "
                                      "ENTER-Korekcija, DEL-Brisanje, Ctr+S-štampa pojed.spec., "
                                      "Ctr+Z-štampa zbirne spec.)"));
    // Whole dates, amounts with room for millions; the firm's name takes the
    // room that is left.
    const int date = specList_->fontMetrics().horizontalAdvance(QStringLiteral("00.00.0000.")) + 12;
    // Column 3 gets 0 because it is the stretch column named next. The date column follows the
    // font but never goes below 75: a sample text 70 pixels wide gives 70 + 12 = 82, which is
    // used, while one of 50 gives 62 and the column stays at 75.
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
    // The specifications and the cheques further down share the height by their stretch factors, 3
    // to 2.
    column->addLayout(specRow, 3);

    specChequeList_ = new RegisterView(QStringLiteral("specChequeList"), group);
    showRows(*specChequeList_, reg.chequeModel(), reg.chequeSelection());
    specChequeList_->setMultiSelect(true);
    specChequeList_->setHint(
        QStringLiteral(" Evidencija čekova izabrane specifikacije (DEL-Brisanje)"));
    const int account =
        specChequeList_->fontMetrics().horizontalAdvance(QStringLiteral("000-0000000000000-00")) +
        12;
    // Column 2 takes the remaining width here. The account column is at least 140 wide and grows
    // with the font: a sample text of 135 pixels gives 135 + 12 = 147.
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
    // The buttons and the list keys call the same register operations, so a change in one of these
    // operations affects both ways of starting it.
    connect(create, &QPushButton::clicked, this,
            b.guard([this] { register_->createSpecifications(); }));
    connect(remove, &QPushButton::clicked, this,
            b.guard([this] { register_->deleteSelectedSpecifications(); }));
    connect(takeOut, &QPushButton::clicked, this,
            b.guard([this] { register_->takeChequesOutOfSpecification(); }));
    // Enter has nothing to correct in either list.
    specList_->setCommands(b, s_.ui.wait,
                           {.insert = [this] { register_->createSpecifications(); },
                            .remove = [this] { register_->deleteSelectedSpecifications(); },
                            .keyReleased = [this] { register_->updateStatus(); },
                            .mouseReleased = [this] { register_->updateStatus(); }});
    // The cheque list is given a remove command alone: cheques are not inserted here. Its key and
    // mouse releases do not refresh the status either, unlike those of the list above.
    specChequeList_->setCommands(
        b, s_.ui.wait, {.remove = [this] { register_->takeChequesOutOfSpecification(); }});
}

// Builds the pop-up menus of both lists. The specification menu has a sub-menu for each document,
// with one action for all rows and one for the selected rows, followed by the exports; the cheque
// menu has the CSV export.
void SpecsTab::buildContextMenus() {
    specContextMenu_ = new QMenu(this);
    specContextMenu_->setObjectName(QStringLiteral("specContextMenu"));
    auto& b = s_.ui.boundary;

    // One row of the table below, which describes a document's sub-menu. An empty shortcut means
    // that the document has none.
    struct Pair {
        const char* menuName;
        QString caption;
        const char* allName;
        QKeySequence shortcut;
        const char* selectedName;
        QString selectedCaption;
        Document document;
    };
    const QString all = QStringLiteral("Štampaj sve");
    const QString selected = QStringLiteral("Štampaj selektovano");
    const Pair pairs[] = {
        {"specificationMenu", QStringLiteral("Specifikacija čekova"),
         "printAllSpecificationsAction", QKeySequence(Qt::CTRL | Qt::Key_S),
         "printSelectedSpecificationsAction", selected, Document::Specifications},
        {"summaryMenu", QStringLiteral("Zbirna specifikacija"), "printAllSummaryAction",
         QKeySequence(Qt::CTRL | Qt::Key_Z), "printSelectedSummaryAction", selected,
         Document::Summary},
        {"recapitulationMenu",
         QStringLiteral("Rekapitulacija po jedinicama"),
         "printAllRecapitulationAction",
         {},
         "printSelectedRecapitulationAction",
         selected,
         Document::Recapitulation},
        {"paymentOrdersMenu",
         QStringLiteral("Virmani"),
         "printAllPaymentOrdersAction",
         {},
         "printSelectedPaymentOrdersAction",
         QStringLiteral("Štampaj selektovane"),
         Document::PaymentOrders},
    };
    for (const Pair& p : pairs) {
        QMenu* sub = specContextMenu_->addMenu(p.caption);
        sub->setObjectName(QLatin1String(p.menuName));
        // The sub-menu and the action that opens it are separate objects; both get the name, so
        // either can be found by it.
        sub->menuAction()->setObjectName(QLatin1String(p.menuName));

        auto* allAction = new QAction(all, this);
        allAction->setObjectName(QLatin1String(p.allName));
        // Two of the four documents leave the shortcut empty, and their actions are reached
        // through the menu alone.
        if (!p.shortcut.isEmpty()) {
            // A shortcut works through a widget that holds the action. With this context it fires
            // when the focus is in specList_ or one of its children, so it stays out of the way of
            // the same keys elsewhere in the window.
            allAction->setShortcut(p.shortcut);
            allAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            specList_->addAction(allAction); // the shortcut works while the list has the focus
        }
        // Copied out of the table, because pairs is a local array and the slots run long after
        // this function has returned.
        const Document document = p.document;
        connect(allAction, &QAction::triggered, this,
                b.guard([this, document] { register_->printAll(document); }));

        auto* selectedAction = new QAction(p.selectedCaption, this);
        selectedAction->setObjectName(QLatin1String(p.selectedName));
        connect(selectedAction, &QAction::triggered, this,
                b.guard([this, document] { register_->printSelected(document); }));
        // The enum value is the index, and printSelectedAction reads the array the same way. The
        // array has four places, so the values of Document must stay within 0 to 3; a fifth
        // document needs a larger array as well as a row in the table.
        printSelected_[int(p.document)] = selectedAction;

        // The actions belong to the tab; adding them to a menu does not hand over ownership.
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
    connect(wings, &QAction::triggered, this, b.guard([this] { register_->copyWingsTransfer(); }));
    exportMenu->addAction(wings);
    // The file name is passed as a function, so the day is read from the clock when the name is
    // asked for and not when the menu is built. A tab left open past midnight thus gets the new
    // date.
    csv::addMenuItem(*specContextMenu_, *specList_, s_.ui, [this] {
        return csv::fileName(QStringLiteral("Specifikacije"), s_.data.clock.today());
    });

    specList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(specList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The position of a scroll area's context menu signal is relative to its viewport, not to
        // the widget's frame, so it is the viewport that maps it to the screen.
        specContextMenu_->popup(specList_->viewport()->mapToGlobal(pos));
    });

    // The cheques of the selected specification, named after it.
    specChequeContextMenu_ = new QMenu(this);
    specChequeContextMenu_->setObjectName(QStringLiteral("specChequeContextMenu"));
    csv::addMenuItem(*specChequeContextMenu_, *specChequeList_, s_.ui, [this] {
        // The number is added when exactly one specification is selected: with br 12 the name
        // becomes "Cekovi specifikacije 12". With none or several selected the general name stays,
        // which also keeps front() from being called on an empty selection.
        const auto selected = register_->selectedSpecRows();
        QString name = QStringLiteral("Cekovi specifikacije");
        if (selected.size() == 1)
            name += QLatin1Char(' ') + register_->specModel().row(selected.front()).br;
        return csv::fileName(name, s_.data.clock.today());
    });
    specChequeList_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(specChequeList_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        specChequeContextMenu_->popup(specChequeList_->viewport()->mapToGlobal(pos));
    });
}

QAction* SpecsTab::printSelectedAction(Document d) const {
    return printSelected_[int(d)];
}

QString SpecsTab::statusText() const {
    return specStatusLabel_->text();
}

// Copies the register's filter into the widgets without reporting it back. It runs once from the
// constructor and afterwards whenever the register emits filterSet.
void SpecsTab::showFilter() {
    const std::pair<FilterBox*, Box> boxes[] = {
        {firmFilter_, Box::Firm},
        {draweeFilter_, Box::Drawee},
        {receivingBankFilter_, Box::ReceivingBank},
    };
    // The flag gets its former value back when the function is left, also by an exception; if it
    // stayed true, later index changes would no longer be recorded.
    const QScopedValueRollback showing(showingFilter_, true);
    for (const auto& [box, which] : boxes) {
        const SpecRegister::FilterChoice& c = register_->box(which);
        // The entries are replaced only when they differ, which spares refilling a long list when
        // nothing but the choice has changed. The index is set in either case.
        if (box->entries() != c.entries)
            box->setEntries(c.entries);
        box->selectIndex(c.index);
    }
    // Dates set by the register are no change of the filter.
    const QSignalBlocker blockFrom(dateFromEdit_);
    // Without the blockers setDate could emit dateChanged, whose slot calls filterChanged and
    // would start the filter again from inside its own display.
    const QSignalBlocker blockTo(dateToEdit_);
    dateFromEdit_->setDate(register_->dateFrom());
    dateToEdit_->setDate(register_->dateTo());
}

// The register calls this as its check of typed dates. True means that it now has the dates shown
// in the fields; on false the user has been warned and the register keeps the dates it had, since
// setDates is not reached.
bool SpecsTab::readTypedDates() {
    {
        // The list is loaded right after; a date read here is no second change.
        const QSignalBlocker blockFrom(dateFromEdit_);
        const QSignalBlocker blockTo(dateToEdit_);
        if (DateEdit* unread = DateEdit::firstUnreadable({dateFromEdit_, dateToEdit_})) {
            s_.ui.ui.warning(unread->unreadableMessage());
            // The focus is set after the warning has been shown, so the user comes back to the
            // field that has to be corrected.
            unread->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    // The blockers have kept dateChanged from carrying a newly read date to the register, so both
    // dates are handed over here directly.
    register_->setDates(dateFromEdit_->date(), dateToEdit_->date());
    return true;
}

// Opens the search for one box. Drawees and receiving banks are both banks, so they share a title.
// The register is told of the choice only when pickInto returns true.
void SpecsTab::pick(Box b) {
    FilterBox* box = b == Box::Firm     ? firmFilter_
                     : b == Box::Drawee ? draweeFilter_
                                        : receivingBankFilter_;
    const QString title =
        b == Box::Firm ? QStringLiteral("PRETRAGA FIRMI") : QStringLiteral("PRETRAGA BANAKA");
    if (pickInto(*box, title, true, s_.ui.ui, window()))
        register_->picked(b, box->selectedIndex());
}

void SpecsTab::changeEvent(QEvent* e) {
    TabPage::changeEvent(e);
    // Amounts in the separators the system has now, as the list shows them.
    if (e->type() == QEvent::LocaleChange)
        register_->updateStatus();
}

// Shows the creation dialog and answers whether it was accepted. The run is started by the
// dialog's OK while the dialog is still open, so true here means that the dialog has closed as
// accepted.
bool SpecsTab::choose(const Offer& offer, const LeftOutCount& leftOut, const Run& run) {
    SpecCreationDialog dialog(offer.firms, offer.banks, offer.firmId, offer.bankId, offer.today,
                              s_.ui.ui, window());
    dialog.setLeftOutCount(leftOut);
    // The references to dialog and run are valid because the dialog is a local that ends with this
    // call, and run is the caller's argument for the same time.
    dialog.setRun([&dialog, &run] {
        // The fields are read when the run starts, not when the callback is set: after a failed
        // run the user can change a date, press OK again and have the new value used. The values
        // are matched by position, so their order must follow that of the run's parameter.
        return run({dialog.firmId(), dialog.receivingBankId(), dialog.dueFrom(), dialog.dueTo(),
                    dialog.created(), dialog.orderDue()});
    });
    return s_.ui.ui.runDialog(dialog) == QDialog::Accepted;
}

// Sends the register's request to the function of that document. The settings are read on each
// call, so a changed printer or paper applies from the next print on.
void SpecsTab::print(Document document, const SpecSelection& selection) {
    const SettingsValues& o = s_.data.settings;
    const report::ReportPrinter printer{o.printer, o.papir};
    SpecDocumentsStore& store = s_.printing.documents;
    switch (document) {
    case Document::Specifications:
        specs::printSpecifications(documents_, store, s_.printing.mainReport, selection, printer);
        break;
    case Document::Summary:
        specs::printSummarySpecification(documents_, store, selection, printer);
        break;
    case Document::Recapitulation:
        specs::printSpecificationRecapitulation(documents_, store, selection, printer);
        break;
    case Document::PaymentOrders:
        // Payment orders do not use the printer made above; their options are worked out from the
        // settings and the list of printers.
        printPaymentOrders(orders_, selection, paymentOrderOptions(o, s_.printing.printers));
        break;
    }
}

void SpecsTab::copyToClipboard(const QByteArray& text) {
    // No second copy of a long transfer is made as a string: the bytes are
    // read as UTF-8, shared, not copied.
    auto* mime = new QMimeData;
    mime->setData(QStringLiteral("text/plain"), text);
    mime->setData(QStringLiteral("text/plain;charset=utf-8"), text);
    // The clipboard takes ownership of the mime object, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}
