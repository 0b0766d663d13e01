/*
 * Shows two lists, the firms and the business units of the firm selected above them, and lets the
 * user add, correct and delete entries in both. The store holds the records and the two models
 * hold the rows on screen; a change goes to the store first and then to the one row it touches,
 * without reloading the list. A change of the firm selection drives the lower list, which is
 * emptied when no firm is selected. Adding and correcting go through a dialog on the stack whose
 * save step is set before it is run.
 */
#include "FirmsTab.h"

#include "Controls.h"
#include "ErrorBoundary.h"
#include "Format.h"
#include "Glyphs.h"
#include "WindowInteraction.h"
#include "RegisterView.h"
#include "FirmDialog.h"
#include "WaitWindow.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kListHint =
    QStringLiteral("Evidencija firmi i njenih poslovnih jedinica ( INS-Novi unos, ENTER-Korekcija, "
                   "DEL-Brisanje )");
const QString kDeleteTitle = QStringLiteral("Provera");
const QString kDeleteQuestion = QStringLiteral("Sigurno želite obrisati selektovanu stavku?");
const QString kErrorTitle = QStringLiteral("Greška");

// Collects the firm's fields for both insertion and correction. The account box goes in whole, as
// its entries plus the chosen position, and the chosen text goes along separately because the firm
// list shows just that one account. With none chosen the position is -1 and the text is empty.
FirmInput inputOf(const FirmDialog& d) {
    return {d.naziv(), d.adresa(), d.mesto(), d.accounts(), d.chosenAccount(),
            d.chosenAccountText()};
}

} // namespace

// The store is kept by reference, so it must outlive the tab.
FirmsTab::FirmsTab(const UiServices& ui, FirmsStore& store, QWidget* parent)
    : TabPage(parent), ui_(ui), store_(store) {
    setObjectName(QStringLiteral("firmsTab"));

    firmList_ = new RegisterView(QStringLiteral("firmList"), this);
    firms_ = new FirmModel(
        {
            {QStringLiteral("Br."), [](const FirmRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("NAZIV FIRME"), [](const FirmRow& r) { return r.naziv; }},
            {QStringLiteral("ADRESA"), [](const FirmRow& r) { return r.adresa; }},
            {QStringLiteral("MESTO"), [](const FirmRow& r) { return r.mesto; }},
            {QStringLiteral("BR.RAČUNA"), [](const FirmRow& r) { return r.brRn; }},
        },
        firmList_);
    firmList_->setModel(firms_);
    // One width per column, in the order of the columns above. Column 1, the name, has 0 here
    // because it is the stretch column and takes what the others leave.
    firmList_->setColumnWidths({40, 0, 150, 120, 160});
    firmList_->setStretchColumn(1);
    firmList_->setHint(kListHint);

    unitList_ = new RegisterView(QStringLiteral("unitList"), this);
    units_ = new UnitModel(
        {
            {QStringLiteral("Br."), [](const UnitRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("NAZIV JEDINICE"), [](const UnitRow& r) { return r.naziv; }},
            {QStringLiteral("ADRESA"), [](const UnitRow& r) { return r.adresa; }},
            {QStringLiteral("MESTO"), [](const UnitRow& r) { return r.mesto; }},
            {QStringLiteral("OZNAKA"), [](const UnitRow& r) { return r.oznaka; }},
            {QStringLiteral("OZNAKA WWINGS"), [](const UnitRow& r) { return r.oznWings; }},
        },
        unitList_);
    unitList_->setModel(units_);
    unitList_->setColumnWidths({40, 0, 150, 120, 80, 100});
    unitList_->setStretchColumn(1);
    // Column 5 counts from zero, so it is the last of the six; inserting a column before it means
    // changing this index too.
    unitList_->setColumnHidden(5, true); // kept for the correction dialog
    unitList_->setHint(kListHint);

    auto* addFirmButton = controls::sideButton(QStringLiteral("addFirmButton"), Glyph::Add,
                                               QStringLiteral("Unos nove firme"), this);
    auto* correctFirmButton =
        controls::sideButton(QStringLiteral("correctFirmButton"), Glyph::Edit,
                             QStringLiteral("Korekcija podataka firme"), this);
    auto* deleteFirmButton = controls::sideButton(QStringLiteral("deleteFirmButton"), Glyph::Delete,
                                                  QStringLiteral("Brisanje firme sa liste"), this);
    auto* addUnitButton = controls::sideButton(QStringLiteral("addUnitButton"), Glyph::Add,
                                               QStringLiteral("Unos nove poslovne jedinice"), this);
    auto* correctUnitButton =
        controls::sideButton(QStringLiteral("correctUnitButton"), Glyph::Edit,
                             QStringLiteral("Korekcija podataka poslovne jedinice"), this);
    auto* deleteUnitButton =
        controls::sideButton(QStringLiteral("deleteUnitButton"), Glyph::Delete,
                             QStringLiteral("Brisanje poslovne jedinice sa liste"), this);

    auto* firmsBox =
        controls::listGroup(QStringLiteral("Evidencija firmi: "), firmList_,
                            {addFirmButton, correctFirmButton, deleteFirmButton}, this);
    // The firms box keeps its height, so extra height in the tab goes to the units box, which has
    // the stretch factor 1 below.
    firmsBox->setFixedHeight(220);
    auto* unitsBox =
        controls::listGroup(QStringLiteral("Evidencija poslovnih jedinica:  "), unitList_,
                            {addUnitButton, correctUnitButton, deleteUnitButton}, this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(firmsBox);
    lay->addWidget(unitsBox, 1);

    // Every slot connected here is wrapped by the boundary's guard; a new button needs the same
    // wrapping to be handled alike.
    auto& b = ui_.boundary;
    connect(addFirmButton, &QPushButton::clicked, this, b.guard([this] { addFirm(); }));
    connect(correctFirmButton, &QPushButton::clicked, this,
            b.guard([this] { correctSelectedFirm(); }));
    connect(deleteFirmButton, &QPushButton::clicked, this,
            b.guard([this] { deleteSelectedFirm(); }));
    connect(addUnitButton, &QPushButton::clicked, this, b.guard([this] { addUnit(); }));
    connect(correctUnitButton, &QPushButton::clicked, this,
            b.guard([this] { correctSelectedUnit(); }));
    connect(deleteUnitButton, &QPushButton::clicked, this,
            b.guard([this] { deleteSelectedUnit(); }));
    // This connection alone fills the units when the user moves between firms, so code that
    // changes the firm selection also changes the lower list.
    connect(firmList_, &RegisterView::selectionChangedByAnyMeans, this,
            b.guard([this] { showUnitsOfSelectedFirm(); }));
    // The list's own commands call the same methods as the side buttons, so both ways of working
    // keep the same checks and questions.
    firmList_->setCommands(b, ui_.wait,
                           {.insert = [this] { addFirm(); },
                            .correct = [this] { correctSelectedFirm(); },
                            .remove = [this] { deleteSelectedFirm(); }});
    unitList_->setCommands(b, ui_.wait,
                           {.insert = [this] { addUnit(); },
                            .correct = [this] { correctSelectedUnit(); },
                            .remove = [this] { deleteSelectedUnit(); }});
}

void FirmsTab::loadFirms() {
    WaitScope wait(ui_.wait);
    std::vector<FirmRow> rows;
    // The number is taken before the row is added, hence the + 1: with two rows already stored,
    // the next one gets 3. The record is moved into its row, so f must not be read afterwards.
    for (Firm& f : store_.firms())
        rows.push_back({std::move(f), int(rows.size()) + 1});
    // A reset leaves no firm selected, so no units are shown either.
    firms_->setRows(std::move(rows));
    units_->clear();
}

// Replaces the whole lower list with the units of one firm, numbering them again from 1. The wait
// scope lasts until the function returns, so it covers both the reading and the filling.
void FirmsTab::loadUnits(int firmId) {
    WaitScope wait(ui_.wait);
    std::vector<UnitRow> rows;
    for (Unit& u : store_.units(firmId))
        rows.push_back({std::move(u), int(rows.size()) + 1});
    units_->setRows(std::move(rows));
}

void FirmsTab::showUnitsOfSelectedFirm() {
    const int row = firmList_->firstSelectedRow();
    if (row < 0)
        units_->clear();
    else
        loadUnits(firms_->row(row).id);
}

void FirmsTab::addFirm() {
    FirmDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Unos nove firme"));
    dialog.setMode(FirmDialog::Mode::Firm);
    dialog.setSave([this, &dialog] {
        const FirmInput in = inputOf(dialog);
        // The store assigns the id, and the new row carries it so that a later correction or
        // deletion finds the record. If the insertion throws, no row is added.
        const int id = store_.insertFirm(in);
        firms_->append({{id, in.naziv, in.adresa, in.mesto, in.chosenAccountText},
                        firms_->rowCount() + 1});
    });
    ui_.ui.runDialog(dialog);
}

void FirmsTab::correctSelectedFirm() {
    const int row = firmList_->firstSelectedRow();
    if (row < 0)
        return;
    // A copy, since the save step below changes the model's row while the id is still read from
    // here.
    const FirmRow firm = firms_->row(row);

    FirmDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka firme"));
    dialog.setMode(FirmDialog::Mode::Firm);
    dialog.setTexts(firm.naziv, firm.adresa, firm.mesto);
    // The row holds just the chosen account, so the full set is read from the store: first the
    // entries, then the chosen position.
    if (const auto accounts = store_.accountsOf(firm.id))
        dialog.setAccounts(accounts->first, accounts->second);
    // The step refers to the dialog and the firm copy, both local to this function, and to a row
    // position. It may therefore run only while the dialog is running, with no rows added before
    // or removed up to that position.
    dialog.setSave([this, &dialog, &firm, row] {
        const FirmInput in = inputOf(dialog);
        store_.updateFirm(firm.id, in);
        firms_->update(row, [&](FirmRow& r) {
            r.naziv = in.naziv;
            r.adresa = in.adresa;
            r.mesto = in.mesto;
            r.brRn = in.chosenAccountText;
        });
    });
    ui_.ui.runDialog(dialog);
}

void FirmsTab::deleteSelectedFirm() {
    const int row = firmList_->firstSelectedRow();
    if (row < 0)
        return;
    // The id is read before the question and the removal, while the position still points to the
    // chosen firm.
    const int id = firms_->row(row).id;
    if (!ui_.ui.askYesNo(kDeleteTitle, kDeleteQuestion))
        return;
    // The store refuses by returning the uses it found; then the row and the selection stay as
    // they were.
    if (const InUse use = store_.deleteFirm(id); use.any()) {
        ui_.ui.error(kErrorTitle, deletionRefusal(QStringLiteral("Firmu"), use));
        return;
    }
    // Dropping the selection first keeps the view from selecting the next
    // firm in its place; the units list empties with it.
    firmList_->selectionModel()->clear();
    firms_->removeRowsAt({row});
    units_->clear();
}

// Unlike correction and deletion, which return silently when nothing is selected, this tells the
// user to select a firm, since a unit cannot be stored without one.
void FirmsTab::addUnit() {
    const int firmRow = firmList_->firstSelectedRow();
    if (firmRow < 0) {
        ui_.ui.message(
            QStringLiteral("Niste selektovali firmu za koju želite dodati poslovnu jedinicu!"));
        return;
    }
    const int firmId = firms_->row(firmRow).id;

    FirmDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Unos nove poslovne jedinice"));
    dialog.setMode(FirmDialog::Mode::Unit);
    dialog.setSave([this, &dialog, firmId] {
        // The id is 0 only until the store returns the real one, which is set before the unit is
        // copied into the list.
        Unit u{0, dialog.naziv(), dialog.adresa(), dialog.mesto(), dialog.oznaka(),
               dialog.oznWings()};
        u.id = store_.insertUnit(firmId, u);
        units_->append({u, units_->rowCount() + 1});
    });
    ui_.ui.runDialog(dialog);
}

void FirmsTab::correctSelectedUnit() {
    const int row = unitList_->firstSelectedRow();
    if (row < 0)
        return;
    const UnitRow unit = units_->row(row);

    FirmDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka posl.jedinice"));
    dialog.setMode(FirmDialog::Mode::Unit);
    dialog.setTexts(unit.naziv, unit.adresa, unit.mesto, unit.oznaka, unit.oznWings);
    dialog.setSave([this, &dialog, &unit, row] {
        const Unit u{unit.id, dialog.naziv(), dialog.adresa(), dialog.mesto(), dialog.oznaka(),
                     dialog.oznWings()};
        store_.updateUnit(u);
        // Assigns only the record part of the row, so its number stays as it was.
        units_->update(row, [&](UnitRow& r) { static_cast<Unit&>(r) = u; });
    });
    ui_.ui.runDialog(dialog);
}

void FirmsTab::deleteSelectedUnit() {
    const int row = unitList_->firstSelectedRow();
    if (row < 0)
        return;
    const int id = units_->row(row).id;
    if (!ui_.ui.askYesNo(kDeleteTitle, kDeleteQuestion))
        return;
    if (const InUse use = store_.deleteUnit(id); use.any()) {
        ui_.ui.error(kErrorTitle, deletionRefusal(QStringLiteral("Poslovnu jedinicu"), use));
        return;
    }
    // The selection is dropped before the row is removed, as for a firm; the firm's selection is
    // untouched, so the rest of its units stay listed.
    unitList_->selectionModel()->clear();
    units_->removeRowsAt({row});
}
