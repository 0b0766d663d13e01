/*
 * Shows the banks of the store in a list and keeps the two in step without reloading after each
 * change. The side buttons and the list's own commands lead to the same three methods. Adding and
 * correcting run a BankDialog whose save step writes to the store first and to the model second,
 * so a store call that throws leaves the list as it was. Deleting follows the same order, after a
 * question to the user.
 */
#include "BanksTab.h"

#include "Controls.h"
#include "ErrorBoundary.h"
#include "Format.h"
#include "Glyphs.h"
#include "WindowInteraction.h"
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
    setObjectName(QStringLiteral("banksTab"));

    bankList_ = new RegisterView(QStringLiteral("bankList"), this);
    banks_ = new BankModel(
        {
            {QStringLiteral("Br."), [](const BankRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("NAZIV BANKE"), [](const BankRow& r) { return r.naziv; }},
            {QStringLiteral("MESTO"), [](const BankRow& r) { return r.mesto; }},
            {QStringLiteral("BR.RAČUNA"), [](const BankRow& r) { return r.brRn; }},
        },
        bankList_);
    bankList_->setModel(banks_);
    // Widths go by column position: 40 for "Br.", 0 for the name, 120 for the town and 200 for the
    // account. The name can have 0 because column 1 is the one that stretches.
    bankList_->setColumnWidths({40, 0, 120, 200});
    bankList_->setStretchColumn(1);
    bankList_->setHint(kListHint);

    auto* addBankButton = controls::sideButton(QStringLiteral("addBankButton"), Glyph::Add,
                                               QStringLiteral("Unos nove banke"), this);
    auto* correctBankButton =
        controls::sideButton(QStringLiteral("correctBankButton"), Glyph::Edit,
                             QStringLiteral("Korekcija podataka banke"), this);
    auto* deleteBankButton = controls::sideButton(QStringLiteral("deleteBankButton"), Glyph::Delete,
                                                  QStringLiteral("Brisanje banke sa liste"), this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(controls::listGroup(QStringLiteral("Evidencija banaka:  "), bankList_,
                                       {addBankButton, correctBankButton, deleteBankButton}, this));

    auto& b = ui_.boundary;
    connect(addBankButton, &QPushButton::clicked, this, b.guard([this] { addBank(); }));
    connect(correctBankButton, &QPushButton::clicked, this,
            b.guard([this] { correctSelectedBank(); }));
    connect(deleteBankButton, &QPushButton::clicked, this,
            b.guard([this] { deleteSelectedBank(); }));
    // The lambdas are passed bare, unlike those of the buttons, because setCommands gets the
    // boundary itself.
    bankList_->setCommands(b, ui_.wait,
                           {.insert = [this] { addBank(); },
                            .correct = [this] { correctSelectedBank(); },
                            .remove = [this] { deleteSelectedBank(); }});
}

// Replaces all rows and numbers them afresh from 1, in the order the store returns them.
void BanksTab::loadBanks() {
    WaitScope wait(ui_.wait);
    std::vector<BankRow> rows;
    // The size is read before the row is pushed, so the first bank gets 0 + 1 = 1. Each bank is
    // moved out of the result, which is not used again.
    for (Bank& bank : store_.banks())
        rows.push_back({std::move(bank), int(rows.size()) + 1});
    banks_->setRows(std::move(rows));
}

void BanksTab::addBank() {
    BankDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Unos nove banke"));
    // Capturing the dialog by reference is sound because it lives on this stack frame until
    // runDialog returns.
    dialog.setSave([this, &dialog] {
        Bank bank{0, dialog.naziv(), dialog.mesto(), dialog.brRacuna()};
        // The 0 above only fills the field until the store returns the real id. The row must carry
        // that id, since later corrections and deletions find the bank by it.
        bank.id = store_.insertBank(bank);
        banks_->append({bank, banks_->rowCount() + 1});
    });
    ui_.ui.runDialog(dialog);
}

// Does nothing when no row is selected.
void BanksTab::correctSelectedBank() {
    const int row = bankList_->firstSelectedRow();
    if (row < 0)
        return;
    // A copy, so the save step has the bank's id without depending on the model's storage.
    const BankRow bank = banks_->row(row);

    BankDialog dialog(ui_, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka banke"));
    dialog.setTexts(bank.naziv, bank.mesto, bank.brRn);
    dialog.setSave([this, &dialog, &bank, row] {
        const Bank changed{bank.id, dialog.naziv(), dialog.mesto(), dialog.brRacuna()};
        store_.updateBank(changed);
        // Assigns only the Bank part of the row; its number is outside that part and stays as it
        // was.
        banks_->update(row, [&](BankRow& r) { static_cast<Bank&>(r) = changed; });
    });
    ui_.ui.runDialog(dialog);
}

// Asks first, then lets the store decide: the bank may be in use, which is known only from
// deleteBank's answer.
void BanksTab::deleteSelectedBank() {
    const int row = bankList_->firstSelectedRow();
    if (row < 0)
        return;
    const int id = banks_->row(row).id;
    if (!ui_.ui.askYesNo(QStringLiteral("Provera"),
                         QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;
    // A result with any use means the bank was not deleted, so the method returns before the list
    // is touched.
    if (const InUse use = store_.deleteBank(id); use.any()) {
        ui_.ui.error(QStringLiteral("Greška"), deletionRefusal(QStringLiteral("Banku"), use));
        return;
    }
    // Without this the view would select the next bank in the removed one's place.
    bankList_->selectionModel()->clear();
    banks_->removeRowsAt({row});
}
