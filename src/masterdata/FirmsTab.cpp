/*
 * Shows firms in an upper list and the units of the selected firm in a lower one, and lets the
 * user add, correct and delete both by button or key, with a double click for correcting. A change
 * of the selected firm reloads the units, so the lower list follows the upper one. All statements
 * run on the one query object ctx_.upit, which is closed and cleared before a new text is set, and
 * whose results are copied out before other code needs it. After a committed write the model is
 * changed in place instead of being read again.
 */
#include "FirmsTab.h"
#include "Controls.h"

#include "AccountList.h"
#include "TAddFirme.h"
#include "Glyphs.h"
#include "RegisterView.h"
#include "Format.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kListHint =
    QStringLiteral("Evidencija firmi i njenih poslovnih jedinica ( INS-Novi unos, ENTER-Korekcija, "
                   "DEL-Brisanje )");
const QString kDeleteTitle = QStringLiteral("Provera");
const QString kDeleteQuestion = QStringLiteral("Sigurno želite obrisati selektovanu stavku?");

// A group box with its list on the left and its three buttons down the right edge.
QGroupBox* listGroup(QWidget* parent, const QString& title, RegisterView* list,
                     std::initializer_list<QPushButton*> buttons) {
    auto* box = new QGroupBox(title, parent);
    auto* row = new QHBoxLayout(box);
    row->addWidget(list, 1);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : buttons)
        column->addWidget(b);
    column->addStretch();
    row->addLayout(column);
    return box;
}

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter; both
// count.
bool isEnter(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

FirmsTab::FirmsTab(AppContext& ctx, QWidget* parent) : TabPage(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet1"));

    firms_ = new FirmModel(
        {
            {QStringLiteral("Br."), [](const FirmRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("NAZIV FIRME"), [](const FirmRow& r) { return r.naziv; }},
            {QStringLiteral("ADRESA"), [](const FirmRow& r) { return r.adresa; }},
            {QStringLiteral("MESTO"), [](const FirmRow& r) { return r.mesto; }},
            {QStringLiteral("BR.RAČUNA"), [](const FirmRow& r) { return r.brRn; }},
        },
        this);
    // The column order matters below: the widths, the stretching column and the hidden column 5
    // are given by position, counted from 0.
    units_ = new UnitModel(
        {
            {QStringLiteral("Br."), [](const UnitRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("NAZIV JEDINICE"), [](const UnitRow& r) { return r.naziv; }},
            {QStringLiteral("ADRESA"), [](const UnitRow& r) { return r.adresa; }},
            {QStringLiteral("MESTO"), [](const UnitRow& r) { return r.mesto; }},
            {QStringLiteral("OZNAKA"), [](const UnitRow& r) { return r.oznaka; }},
            {QStringLiteral("OZNAKA WWINGS"), [](const UnitRow& r) { return r.oznWings; }},
        },
        this);

    listaFirme_ = new RegisterView(QStringLiteral("ListaFirme"), this);
    listaFirme_->setModel(firms_);
    // Column 1, the name, gets 0 because the next line lets it take the remaining width.
    listaFirme_->setColumnWidths({40, 0, 150, 120, 160});
    listaFirme_->setStretchColumn(1);
    listaFirme_->setHint(kListHint);

    listaJedinice_ = new RegisterView(QStringLiteral("ListaJedinice"), this);
    listaJedinice_->setModel(units_);
    listaJedinice_->setColumnWidths({40, 0, 150, 120, 80, 100});
    listaJedinice_->setStretchColumn(1);
    listaJedinice_->setColumnHidden(5, true); // kept for the correction dialog
    listaJedinice_->setHint(kListHint);

    auto* b1 = controls::sideButton(QStringLiteral("BitBtn1"), Glyph::Add,
                                    QStringLiteral("Unos nove firme"), this);
    auto* b3 = controls::sideButton(QStringLiteral("BitBtn3"), Glyph::Edit,
                                    QStringLiteral("Korekcija podataka firme"), this);
    auto* b2 = controls::sideButton(QStringLiteral("BitBtn2"), Glyph::Delete,
                                    QStringLiteral("Brisanje firme sa liste"), this);
    auto* b4 = controls::sideButton(QStringLiteral("BitBtn4"), Glyph::Add,
                                    QStringLiteral("Unos nove poslovne jedinice"), this);
    auto* b6 = controls::sideButton(QStringLiteral("BitBtn6"), Glyph::Edit,
                                    QStringLiteral("Korekcija podataka poslovne jedinice"), this);
    auto* b5 = controls::sideButton(QStringLiteral("BitBtn5"), Glyph::Delete,
                                    QStringLiteral("Brisanje poslovne jedinice sa liste"), this);

    auto* firmsBox =
        listGroup(this, QStringLiteral("Evidencija firmi: "), listaFirme_, {b1, b3, b2});
    // The firms' box keeps this height; the stretch factor of 1 below gives further height to the
    // units.
    firmsBox->setFixedHeight(220);
    auto* unitsBox = listGroup(this, QStringLiteral("Evidencija poslovnih jedinica:  "),
                               listaJedinice_, {b4, b6, b5});
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(firmsBox);
    lay->addWidget(unitsBox, 1);

    // The button and selection handlers pass through the error boundary's guard. The key and
    // double-click callbacks further down are plain callables and not signal connections, so each
    // is wrapped in boundary.run instead; no handler connected here is entered without the
    // boundary.
    auto& b = ctx_.boundary;
    connect(b1, &QPushButton::clicked, this, b.guard([this] { BitBtn1Click(); }));
    connect(b3, &QPushButton::clicked, this, b.guard([this] { BitBtn3Click(); }));
    connect(b2, &QPushButton::clicked, this, b.guard([this] { BitBtn2Click(); }));
    connect(b4, &QPushButton::clicked, this, b.guard([this] { BitBtn4Click(); }));
    connect(b6, &QPushButton::clicked, this, b.guard([this] { BitBtn6Click(); }));
    connect(b5, &QPushButton::clicked, this, b.guard([this] { BitBtn5Click(); }));
    // Only the firms' list is watched for selection changes; each one leads to
    // ListaFirmeSelectItem, which loads or empties the units. Selecting a unit triggers nothing
    // here.
    connect(listaFirme_, &RegisterView::selectionChangedByAnyMeans, this,
            b.guard([this] { ListaFirmeSelectItem(); }));

    listaFirme_->onKeyPress = [this](QKeyEvent* e) {
        ctx_.boundary.run([&] { ListaFirmeKeyDown(e); });
    };
    listaJedinice_->onKeyPress = [this](QKeyEvent* e) {
        ctx_.boundary.run([&] { ListaJediniceKeyDown(e); });
    };
    listaFirme_->onDoubleClick = [this] { ctx_.boundary.run([this] { BitBtn3Click(); }); };
    listaJedinice_->onDoubleClick = [this] { ctx_.boundary.run([this] { BitBtn6Click(); }); };
}

// Reads all firms into a local vector and closes the query before the model is touched: a reset
// can change the selection, and a selected firm would start ListaJediniceLoad on this same query
// object.
void FirmsTab::ListaFirmeLoad() {
    WaitScope wait(ctx_.wait);
    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("select * from firme"));
    q.open();
    std::vector<FirmRow> rows;
    for (; !q.eof(); q.next()) {
        const int number = int(rows.size()) + 1;
        rows.push_back({q.asInt(QStringLiteral("id")), number, q.asText(QStringLiteral("naziv")),
                        q.asText(QStringLiteral("adresa")), q.asText(QStringLiteral("mesto")),
                        q.asText(QStringLiteral("br_rn"))});
    }
    q.close();
    // A reset leaves no firm selected, so no units are shown either.
    firms_->setRows(std::move(rows));
    units_->clear();
}

// Shows the units of the given firm, replacing those shown before. It runs whenever a firm is
// selected, so no caller may be in the middle of reading ctx_.upit; whatever the query held is
// closed.
void FirmsTab::ListaJediniceLoad(int firmId) {
    WaitScope wait(ctx_.wait);
    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("select * from radnje where id_firme=:id_firme"));
    q.bindInt(QStringLiteral("id_firme"), firmId);
    q.open();
    std::vector<UnitRow> rows;
    for (; !q.eof(); q.next()) {
        const int number = int(rows.size()) + 1;
        rows.push_back({q.asInt(QStringLiteral("id")), number, q.asText(QStringLiteral("naziv")),
                        q.asText(QStringLiteral("adresa")), q.asText(QStringLiteral("mesto")),
                        q.asText(QStringLiteral("oznaka")), q.asText(QStringLiteral("ozn_wings"))});
    }
    q.close();
    units_->setRows(std::move(rows));
}

// firstSelectedRow gives a negative number when nothing is selected; the units are then cleared,
// so that none are shown without their firm.
void FirmsTab::ListaFirmeSelectItem() {
    const int row = listaFirme_->firstSelectedRow();
    if (row < 0)
        units_->clear();
    else
        ListaJediniceLoad(firms_->row(row).id);
}

// Enter corrects, Insert adds and Delete removes, by calling the button handlers, so their checks
// for a missing selection apply to keys too. Other keys do nothing here.
void FirmsTab::ListaFirmeKeyDown(QKeyEvent* e) {
    if (isEnter(e->key()))
        BitBtn3Click();
    else if (e->key() == Qt::Key_Insert)
        BitBtn1Click();
    else if (e->key() == Qt::Key_Delete)
        BitBtn2Click();
}

// The same keys for units; Insert needs a selected firm, which BitBtn4Click checks, not a selected
// unit.
void FirmsTab::ListaJediniceKeyDown(QKeyEvent* e) {
    if (isEnter(e->key()))
        BitBtn6Click();
    else if (e->key() == Qt::Key_Insert)
        BitBtn4Click();
    else if (e->key() == Qt::Key_Delete)
        BitBtn5Click();
}

// Adds a firm. Nothing is written unless the dialog is accepted; its fields are read after it has
// closed, while the object still exists.
void FirmsTab::BitBtn1Click() {
    TAddFirme dialog(ctx_.ui, this);
    dialog.setWindowTitle(QStringLiteral("Unos nove firme"));
    dialog.setMode(TAddFirme::Mode::Firm);
    if (ctx_.ui.runDialog(dialog) != QDialog::Accepted)
        return;

    Query& q = ctx_.upit;
    // The query may still hold the text of an earlier statement; add appends, so without clear the
    // new lines would follow the old ones.
    q.close();
    q.clear();
    q.add(QStringLiteral("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn)"));
    q.add(QStringLiteral("VALUES (:naziv,:adresa,:mesto,:br_rn,:lista_rn,:id_rn)"));
    q.bindText(QStringLiteral("naziv"), dialog.naziv());
    q.bindText(QStringLiteral("adresa"), dialog.adresa());
    q.bindText(QStringLiteral("mesto"), dialog.mesto());
    // The chosen account is stored as text for the list's account column, and as a position in
    // id_rn beside the whole list, from which the correction dialog is filled.
    q.bindText(QStringLiteral("br_rn"), dialog.chosenAccountText());
    q.bindText(QStringLiteral("lista_rn"), accountlist::toText(dialog.accounts()));
    q.bindInt(QStringLiteral("id_rn"), dialog.chosenAccount());
    q.exec();
    ctx_.db.commitRetain();

    q.close();
    q.clear();
    q.add(QStringLiteral("select max(id) as br from firme"));
    q.open();
    const int id = q.asInt(QStringLiteral("br"));
    q.close();

    // Reached only after the commit, so an exception on the way leaves the list as it was.
    firms_->append({id, firms_->rowCount() + 1, dialog.naziv(), dialog.adresa(), dialog.mesto(),
                    dialog.chosenAccountText()});
}

// Corrects the selected firm in three steps: read its accounts, let the user edit, write
// everything back. Without a selection nothing happens.
void FirmsTab::BitBtn3Click() {
    const int row = listaFirme_->firstSelectedRow();
    if (row < 0)
        return;
    // A copy, so its id and texts stay fixed while the dialog is open and the query is reused.
    const FirmRow firm = firms_->row(row);

    TAddFirme dialog(ctx_.ui, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka firme"));
    dialog.setMode(TAddFirme::Mode::Firm);
    dialog.setTexts(firm.naziv, firm.adresa, firm.mesto);

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    // The row holds only the chosen account as text, so the whole list and the chosen position are
    // read from the table.
    q.add(QStringLiteral("select * from firme where id=:id_firme"));
    q.bindInt(QStringLiteral("id_firme"), firm.id);
    q.open();
    if (!q.eof())
        dialog.setAccounts(accountlist::fromText(q.asText(QStringLiteral("lista_rn"))),
                           q.asInt(QStringLiteral("id_rn")));
    // Closed before the dialog runs, because ctx_.upit is shared and should not be left open while
    // the user edits.
    q.close();

    if (ctx_.ui.runDialog(dialog) != QDialog::Accepted)
        return;

    q.close();
    q.clear();
    q.add(QStringLiteral("UPDATE firme SET"));
    q.add(QStringLiteral(
        "naziv=:naziv,adresa=:adresa,mesto=:mesto,br_rn=:br_rn,id_rn=:id_rn,lista_rn=:lista_rn"));
    q.add(QStringLiteral("where id=:id"));
    q.bindText(QStringLiteral("naziv"), dialog.naziv());
    q.bindText(QStringLiteral("adresa"), dialog.adresa());
    q.bindText(QStringLiteral("mesto"), dialog.mesto());
    q.bindText(QStringLiteral("br_rn"), dialog.chosenAccountText());
    q.bindInt(QStringLiteral("id_rn"), dialog.chosenAccount());
    q.bindText(QStringLiteral("lista_rn"), accountlist::toText(dialog.accounts()));
    q.bindInt(QStringLiteral("id"), firm.id);
    q.exec();
    ctx_.db.commitRetain();

    // Only the edited fields change; id and number stay as they were.
    firms_->update(row, [&](FirmRow& r) {
        r.naziv = dialog.naziv();
        r.adresa = dialog.adresa();
        r.mesto = dialog.mesto();
        r.brRn = dialog.chosenAccountText();
    });
}

void FirmsTab::BitBtn2Click() {
    const int row = listaFirme_->firstSelectedRow();
    if (row < 0)
        return;
    // Taken before the question; afterwards only this id is used in the statements.
    const int id = firms_->row(row).id;
    if (!ctx_.ui.askYesNo(kDeleteTitle, kDeleteQuestion))
        return;

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    // The firm and its units go in two statements followed by one commit, so an exception between
    // them leaves neither committed here.
    q.add(QStringLiteral("DELETE from firme where id=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from radnje where id_firme=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    ctx_.db.commitRetain();

    // Dropping the selection first keeps the view from selecting the next
    // firm in its place; the units list empties with it.
    listaFirme_->selectionModel()->clear();
    firms_->removeRowsAt({row});
    units_->clear();
}

// Adds a unit to the selected firm. Unlike the handlers for correcting and deleting, this one
// tells the user when the selection is missing, since a unit needs a firm to belong to.
void FirmsTab::BitBtn4Click() {
    const int firmRow = listaFirme_->firstSelectedRow();
    if (firmRow < 0) {
        ctx_.ui.message(
            QStringLiteral("Niate selektovalli firmu za koju želite dodati poslovnu jedinicu!"));
        return;
    }
    // Kept from before the dialog, so the unit goes to the firm that was selected when the adding
    // began.
    const int firmId = firms_->row(firmRow).id;

    TAddFirme dialog(ctx_.ui, this);
    dialog.setWindowTitle(QStringLiteral("Unos nove poslovne jedinice"));
    dialog.setMode(TAddFirme::Mode::Unit);
    if (ctx_.ui.runDialog(dialog) != QDialog::Accepted)
        return;

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("INSERT INTO radnje (naziv,adresa,mesto,oznaka,id_firme,ozn_wings)"));
    q.add(QStringLiteral("VALUES (:naziv,:adresa,:mesto,:oznaka,:id_firme,:ozn_wings)"));
    q.bindText(QStringLiteral("naziv"), dialog.naziv());
    q.bindText(QStringLiteral("adresa"), dialog.adresa());
    q.bindText(QStringLiteral("mesto"), dialog.mesto());
    q.bindText(QStringLiteral("oznaka"), dialog.oznaka());
    q.bindInt(QStringLiteral("id_firme"), firmId);
    q.bindText(QStringLiteral("ozn_wings"), dialog.oznWings());
    q.exec();
    ctx_.db.commitRetain();

    q.close();
    q.clear();
    q.add(QStringLiteral("select max(id) as br from radnje"));
    q.open();
    const int id = q.asInt(QStringLiteral("br"));
    q.close();

    units_->append({id, units_->rowCount() + 1, dialog.naziv(), dialog.adresa(), dialog.mesto(),
                    dialog.oznaka(), dialog.oznWings()});
}

// Corrects the selected unit. Unlike a firm, it needs no query before the dialog: the row holds
// all the texts, including the one in the hidden column.
void FirmsTab::BitBtn6Click() {
    const int row = listaJedinice_->firstSelectedRow();
    if (row < 0)
        return;
    const UnitRow unit = units_->row(row);

    TAddFirme dialog(ctx_.ui, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka posl.jedinice"));
    dialog.setMode(TAddFirme::Mode::Unit);
    dialog.setTexts(unit.naziv, unit.adresa, unit.mesto, unit.oznaka, unit.oznWings);
    if (ctx_.ui.runDialog(dialog) != QDialog::Accepted)
        return;

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("UPDATE radnje SET"));
    q.add(QStringLiteral(
        "naziv=:naziv,adresa=:adresa,mesto=:mesto,oznaka=:oznaka,ozn_wings=:ozn_wings"));
    q.add(QStringLiteral("where id=:id"));
    q.bindText(QStringLiteral("naziv"), dialog.naziv());
    q.bindText(QStringLiteral("adresa"), dialog.adresa());
    q.bindText(QStringLiteral("mesto"), dialog.mesto());
    q.bindText(QStringLiteral("oznaka"), dialog.oznaka());
    q.bindText(QStringLiteral("ozn_wings"), dialog.oznWings());
    q.bindInt(QStringLiteral("id"), unit.id);
    q.exec();
    ctx_.db.commitRetain();

    units_->update(row, [&](UnitRow& r) {
        r.naziv = dialog.naziv();
        r.adresa = dialog.adresa();
        r.mesto = dialog.mesto();
        r.oznaka = dialog.oznaka();
        r.oznWings = dialog.oznWings();
    });
}

void FirmsTab::BitBtn5Click() {
    const int row = listaJedinice_->firstSelectedRow();
    if (row < 0)
        return;
    const int id = units_->row(row).id;
    if (!ctx_.ui.askYesNo(kDeleteTitle, kDeleteQuestion))
        return;

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from radnje where id=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    ctx_.db.commitRetain();

    // Cleared before the row goes, for the same reason as in BitBtn2Click. This class connects no
    // handler to the selection of the units' list, so nothing is reloaded.
    listaJedinice_->selectionModel()->clear();
    units_->removeRowsAt({row});
}
