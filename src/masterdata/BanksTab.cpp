/*
 * Shows the register of banks as a numbered list and lets the user add, correct and delete
 * entries, by button or by the list's own commands, which end in the same three handlers. Loading
 * replaces the rows with what the store returns. Adding and correcting go through a dialog whose
 * save callback writes to the store first and then changes the one row of the model, so an
 * exception from the store leaves the model untouched.
 */
#include "BanksTab.h"

#include "Controls.h"
#include "ErrorBoundary.h"
#include "Format.h"
#include "Glyphs.h"
#include "Interaction.h"
#include "RegisterView.h"
#include "BankDialog.h"
#include "WaitWindow.h"

#include <QGroupBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kListHint =
    QStringLiteral(" Evidencija banaka (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)");

} // namespace

BanksTab::BanksTab(const UiServices& ui, BanksStore& store, QWidget* parent)
    : TabPage(parent), ui_(ui), store_(store) {
    setObjectName(QStringLiteral("TabSheet2"));

    listaBanke_ = new RegisterView(QStringLiteral("ListaBanke"), this);
    banks_ = new BankModel(
        {
            {QStringLiteral("Br."), [](const BankRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("NAZIV BANKE"), [](const BankRow& r) { return r.naziv; }},
            {QStringLiteral("MESTO"), [](const BankRow& r) { return r.mesto; }},
            {QStringLiteral("BR.RAČUNA"), [](const BankRow& r) { return r.brRn; }},
        },
        listaBanke_);
    listaBanke_->setModel(banks_);
    // Widths follow the order of the model's columns; the name column has 0 here because the next
    // line makes it the stretching one.
    listaBanke_->setColumnWidths({40, 0, 120, 200});
    listaBanke_->setStretchColumn(1);
    listaBanke_->setHint(kListHint);

    auto* b7 = controls::sideButton(QStringLiteral("BitBtn7"), Glyph::Add,
                                    QStringLiteral("Unos nove banke"), this);
    auto* b9 = controls::sideButton(QStringLiteral("BitBtn9"), Glyph::Edit,
                                    QStringLiteral("Korekcija podataka banke"), this);
    auto* b8 = controls::sideButton(QStringLiteral("BitBtn8"), Glyph::Delete,
                                    QStringLiteral("Brisanje banke sa liste"), this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(
        controls::listGroup(QStringLiteral("Evidencija banaka:  "), listaBanke_, {b7, b9, b8}, this));

    auto& b = ui_.boundary;
    // Every button handler is wrapped by the error boundary; the list gets the same boundary with
    // its commands.
    connect(b7, &QPushButton::clicked, this, b.guard([this] { BitBtn7Click(); }));
    connect(b9, &QPushButton::clicked, this, b.guard([this] { BitBtn9Click(); }));
    connect(b8, &QPushButton::clicked, this, b.guard([this] { BitBtn8Click(); }));
    listaBanke_->setCommands(b, ui_.wait,
                             {.insert = [this] { BitBtn7Click(); },
                              .correct = [this] { BitBtn9Click(); },
                              .remove = [this] { BitBtn8Click(); }});
}

void BanksTab::ListaBankeLoad() {
    WaitScope wait(ui_.wait);
    std::vector<BankRow> rows;
    // The bank is moved out of the temporary vector; the number is taken before the row is added,
    // so the first one is 1.
    for (Bank& bank : store_.banks())
        rows.push_back({std::move(bank), int(rows.size()) + 1});
    banks_->setRows(std::move(rows));
}

void BanksTab::BitBtn7Click() {
    BankDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Unos nove banke"));
    // The callback refers to the local dialog, so it must not outlive this method.
    dialog.setSave([this, &dialog] {
        // The id stays 0 until insertBank returns the one the database gave.
        Bank bank{0, dialog.naziv(), dialog.mesto(), dialog.brRacuna()};
        bank.id = store_.insertBank(bank);
        banks_->append({bank, banks_->rowCount() + 1});
    });
    ui_.ui.runDialog(dialog);
}

void BanksTab::BitBtn9Click() {
    const int row = listaBanke_->firstSelectedRow();
    if (row < 0)
        return;
    // A copy, so the id and texts stay the same whatever happens to the model while the dialog is
    // open.
    const BankRow bank = banks_->row(row);

    BankDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka banke"));
    dialog.setTexts(bank.naziv, bank.mesto, bank.brRn);
    dialog.setSave([this, &dialog, &bank, row] {
        const Bank changed{bank.id, dialog.naziv(), dialog.mesto(), dialog.brRacuna()};
        store_.updateBank(changed);
        // Only the Bank part of the row is assigned, so its number stays.
        banks_->update(row, [&](BankRow& r) { static_cast<Bank&>(r) = changed; });
    });
    ui_.ui.runDialog(dialog);
}

void BanksTab::BitBtn8Click() {
    const int row = listaBanke_->firstSelectedRow();
    if (row < 0)
        return;
    // Read before the question, so the answer applies to the bank that was selected when it was
    // asked.
    const int id = banks_->row(row).id;
    if (!ui_.ui.askYesNo(QStringLiteral("Provera"),
                         QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    store_.deleteBank(id);
    // Without this the view would select the next bank in the removed one's place.
    listaBanke_->selectionModel()->clear();
    banks_->removeRowsAt({row});
}
