#include "BanksTab.h"
#include "Controls.h"

#include "TAddBanke.h"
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
    QStringLiteral(" Evidencija banaka (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)");

} // namespace

BanksTab::BanksTab(AppContext& ctx, QWidget* parent) : TabPage(parent), ctx_(ctx) {
    setObjectName(QStringLiteral("TabSheet2"));

    banks_ = new BankModel(
        {
            {QStringLiteral("Br."), [](const BankRow& r) { return fmt::rowNumber(r.number); }},
            {QStringLiteral("NAZIV BANKE"), [](const BankRow& r) { return r.naziv; }},
            {QStringLiteral("MESTO"), [](const BankRow& r) { return r.mesto; }},
            {QStringLiteral("BR.RAČUNA"), [](const BankRow& r) { return r.brRn; }},
        },
        this);
    listaBanke_ = new RegisterView(QStringLiteral("ListaBanke"), this);
    listaBanke_->setModel(banks_);
    listaBanke_->setColumnWidths({40, 0, 120, 200});
    listaBanke_->setStretchColumn(1);
    listaBanke_->setHint(kListHint);

    auto* b7 = controls::sideButton(QStringLiteral("BitBtn7"), Glyph::Add,
                                    QStringLiteral("Unos nove banke"), this);
    auto* b9 = controls::sideButton(QStringLiteral("BitBtn9"), Glyph::Edit,
                                    QStringLiteral("Korekcija podataka banke"), this);
    auto* b8 = controls::sideButton(QStringLiteral("BitBtn8"), Glyph::Delete,
                                    QStringLiteral("Brisanje banke sa liste"), this);

    auto* box = new QGroupBox(QStringLiteral("Evidencija banaka:  "), this);
    auto* row = new QHBoxLayout(box);
    row->addWidget(listaBanke_, 1);
    auto* column = new QVBoxLayout;
    column->addWidget(b7);
    column->addWidget(b9);
    column->addWidget(b8);
    column->addStretch();
    row->addLayout(column);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(box);

    auto& b = ctx_.boundary;
    connect(b7, &QPushButton::clicked, this, b.guard([this] { BitBtn7Click(); }));
    connect(b9, &QPushButton::clicked, this, b.guard([this] { BitBtn9Click(); }));
    connect(b8, &QPushButton::clicked, this, b.guard([this] { BitBtn8Click(); }));
    listaBanke_->onKeyPress = [this](QKeyEvent* e) {
        ctx_.boundary.run([&] { ListaBankeKeyDown(e); });
    };
    listaBanke_->onDoubleClick = [this] { ctx_.boundary.run([this] { BitBtn9Click(); }); };
}

void BanksTab::ListaBankeLoad() {
    WaitScope wait(ctx_.wait);
    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("select * from banke"));
    q.open();
    std::vector<BankRow> rows;
    for (; !q.eof(); q.next()) {
        const int number = int(rows.size()) + 1;
        rows.push_back({q.asInt(QStringLiteral("id")), number, q.asText(QStringLiteral("naziv")),
                        q.asText(QStringLiteral("mesto")), q.asText(QStringLiteral("br_rn"))});
    }
    q.close();
    banks_->setRows(std::move(rows));
}

void BanksTab::ListaBankeKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        BitBtn9Click();
    else if (e->key() == Qt::Key_Insert)
        BitBtn7Click();
    else if (e->key() == Qt::Key_Delete)
        BitBtn8Click();
}

void BanksTab::BitBtn7Click() {
    TAddBanke dialog(ctx_.ui, this);
    dialog.setWindowTitle(QStringLiteral("Unos nove banke"));
    if (ctx_.ui.runDialog(dialog) != QDialog::Accepted)
        return;

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("INSERT INTO banke (naziv,mesto,br_rn)"));
    q.add(QStringLiteral("VALUES (:naziv,:mesto,:br_rn)"));
    q.bindText(QStringLiteral("naziv"), dialog.naziv());
    q.bindText(QStringLiteral("mesto"), dialog.mesto());
    q.bindText(QStringLiteral("br_rn"), dialog.brRacuna());
    q.exec();
    ctx_.db.commitRetain();

    q.close();
    q.clear();
    q.add(QStringLiteral("select max(id) as br from banke"));
    q.open();
    const int id = q.asInt(QStringLiteral("br"));
    q.close();

    banks_->append({id, banks_->rowCount() + 1, dialog.naziv(), dialog.mesto(), dialog.brRacuna()});
}

void BanksTab::BitBtn9Click() {
    const int row = listaBanke_->firstSelectedRow();
    if (row < 0)
        return;
    const BankRow bank = banks_->row(row);

    TAddBanke dialog(ctx_.ui, this);
    dialog.setWindowTitle(QStringLiteral("Korekcija podataka banke"));
    dialog.setTexts(bank.naziv, bank.mesto, bank.brRn);
    if (ctx_.ui.runDialog(dialog) != QDialog::Accepted)
        return;

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("UPDATE banke SET"));
    q.add(QStringLiteral("naziv=:naziv,mesto=:mesto,br_rn=:br_rn"));
    q.add(QStringLiteral("where id=:id"));
    q.bindText(QStringLiteral("naziv"), dialog.naziv());
    q.bindText(QStringLiteral("mesto"), dialog.mesto());
    q.bindText(QStringLiteral("br_rn"), dialog.brRacuna());
    q.bindInt(QStringLiteral("id"), bank.id);
    q.exec();
    ctx_.db.commitRetain();

    banks_->update(row, [&](BankRow& r) {
        r.naziv = dialog.naziv();
        r.mesto = dialog.mesto();
        r.brRn = dialog.brRacuna();
    });
}

void BanksTab::BitBtn8Click() {
    const int row = listaBanke_->firstSelectedRow();
    if (row < 0)
        return;
    const int id = banks_->row(row).id;
    if (!ctx_.ui.askYesNo(QStringLiteral("Provera"),
                          QStringLiteral("Sigurno želite obrisati selektovanu stavku?")))
        return;

    Query& q = ctx_.upit;
    q.close();
    q.clear();
    q.add(QStringLiteral("DELETE from banke where id=:id"));
    q.bindInt(QStringLiteral("id"), id);
    q.exec();
    ctx_.db.commitRetain();

    // Without this the view would select the next bank in the removed one's place.
    listaBanke_->selectionModel()->clear();
    banks_->removeRowsAt({row});
}
