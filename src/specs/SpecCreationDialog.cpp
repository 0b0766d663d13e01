/*
 * Lays out a form for choosing a firm, a receiving bank and four dates, and accepts it only once a
 * bank is chosen. The constructor sets the starting values from its arguments and wires the
 * buttons. The getters read the widgets directly, so they give what the boxes hold at the moment
 * of the call and no copy has to be kept in step. OK passes through BitBtn1Click(), while the
 * close button rejects without a check.
 */
#include "SpecCreationDialog.h"
#include "Controls.h"

#include "LookupDialog.h"
#include "Interaction.h"

#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QDateEdit* datePicker(const QString& name, const QDate& date, QWidget* parent) {
    auto* d = controls::datePicker(name, parent);
    d->setDate(date);
    return d;
}

} // namespace

SpecCreationDialog::SpecCreationDialog(const QVector<FilterBox::Entry>& firms, const QVector<FilterBox::Entry>& banks,
                   int firmId, int bankId, const QDate& today, Interaction& ui, QWidget* parent)
    : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("AddSpec"));
    setWindowTitle(QStringLiteral("Automatsko kreiranje specifikacija"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cbFirmaSpec_ = new FilterBox(QStringLiteral("cbFirmaSpec"), this);
    // Filled before selectById(), which can only find an id among entries already there.
    cbFirmaSpec_->setEntries(firms);
    cbFirmaSpec_->selectById(firmId);
    auto* pickFirm = controls::pickerButton(QStringLiteral("SpeedButton6"), this);

    // The period starts as the week up to today: on 3 March 2025 it runs from 24 February to 3
    // March.
    dODSpec_ = datePicker(QStringLiteral("dODSpec"), today.addDays(-7), this);
    dDOSpec_ = datePicker(QStringLiteral("dDOSpec"), today, this);

    cbBankeSpec_ = new FilterBox(QStringLiteral("cbBankeSpec"), this);
    cbBankeSpec_->setEntries(banks);
    cbBankeSpec_->selectById(bankId);
    auto* pickBank = controls::pickerButton(QStringLiteral("SpeedButton8"), this);

    dDOSpec1_ = datePicker(QStringLiteral("dDOSpec1"), today, this);
    // Starts one day after the creation date; addDays() carries over month and year ends, so 31
    // December gives 1 January.
    valutaNaloga_ = datePicker(QStringLiteral("ValutaNaloga"), today.addDays(1), this);

    auto* ok = controls::okButton(this);
    ok->setDefault(true);
    auto* close = controls::closeButton(this);

    auto* grid = new QGridLayout;
    grid->addWidget(controls::boldLabel(QStringLiteral("Firma:"), this, true), 0, 0);
    auto* firmRow = new QHBoxLayout;
    firmRow->addWidget(cbFirmaSpec_, 1);
    firmRow->addWidget(pickFirm);
    grid->addLayout(firmRow, 0, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Za čekove sa datumom dospeća od:"), this), 1, 0);
    grid->addWidget(dODSpec_, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("do:"), this), 1, 2);
    grid->addWidget(dDOSpec_, 1, 3);

    auto* bankGrid = new QGridLayout;
    bankGrid->addWidget(controls::boldLabel(QStringLiteral("Banka prijemno mesto:"), this, true), 0,
                        0);
    auto* bankRow = new QHBoxLayout;
    bankRow->addWidget(cbBankeSpec_, 1);
    bankRow->addWidget(pickBank);
    bankGrid->addLayout(bankRow, 0, 1);
    bankGrid->addWidget(new QLabel(QStringLiteral("Datum kreiranja specifikacija i naloga:"), this),
                        1, 0);
    bankGrid->addWidget(dDOSpec1_, 1, 1, Qt::AlignLeft);
    bankGrid->addWidget(new QLabel(QStringLiteral("Datum dospeća naloga:"), this), 2, 0);
    bankGrid->addWidget(valutaNaloga_, 2, 1, Qt::AlignLeft);

    // Made with the dialog as parent, it becomes the dialog's layout and takes over the grids and
    // rows added to it.
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(controls::bevel(this));
    lay->addLayout(bankGrid);
    lay->addStretch();
    lay->addWidget(controls::bevel(this));
    lay->addLayout(controls::buttonRow(ok, close));

    // Each call puts its second widget after its first, so the pairs must follow one another, each
    // starting where the one before ended.
    setTabOrder(cbFirmaSpec_, dODSpec_);
    setTabOrder(dODSpec_, dDOSpec_);
    setTabOrder(dDOSpec_, cbBankeSpec_);
    setTabOrder(cbBankeSpec_, dDOSpec1_);
    setTabOrder(dDOSpec1_, valutaNaloga_);
    setTabOrder(valutaNaloga_, ok);
    setTabOrder(ok, close);

    // Not connected to accept() directly, so that a missing bank can keep the dialog open.
    connect(ok, &QPushButton::clicked, this, &SpecCreationDialog::BitBtn1Click);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(pickFirm, &QToolButton::clicked, this, &SpecCreationDialog::SpeedButton6Click);
    connect(pickBank, &QToolButton::clicked, this, &SpecCreationDialog::SpeedButton8Click);
    resize(393, 328);
}

int SpecCreationDialog::firmId() const {
    return cbFirmaSpec_->selectedId();
}
int SpecCreationDialog::receivingBankId() const {
    return cbBankeSpec_->selectedId();
}
QDate SpecCreationDialog::dueFrom() const {
    return dODSpec_->date();
}
QDate SpecCreationDialog::dueTo() const {
    return dDOSpec_->date();
}
QDate SpecCreationDialog::created() const {
    return dDOSpec1_->date();
}
QDate SpecCreationDialog::orderDue() const {
    return valutaNaloga_->date();
}

void SpecCreationDialog::BitBtn1Click() {
    // The list's first entry is "<sve>", so index 0 names no single bank and 1 is the lowest that
    // passes. The firm is not checked and may stay on "<sve>".
    if (cbBankeSpec_->selectedIndex() > 0) {
        accept();
        return;
    }
    ui_.warning(QStringLiteral("Niste izabrali banku za prijemno mesto!"));
    // Follows the warning, so the user lands in the box that needs a choice.
    cbBankeSpec_->setFocus();
}

// Both pickers offer "<sve>" as well.
void SpecCreationDialog::SpeedButton6Click() {
    pickInto(*cbFirmaSpec_, QStringLiteral("PRETRAGA FIRMI"), false, ui_, this);
}

void SpecCreationDialog::SpeedButton8Click() {
    pickInto(*cbBankeSpec_, QStringLiteral("PRETRAGA BANAKA"), false, ui_, this);
}
