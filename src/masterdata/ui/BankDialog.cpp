/*
 * Lays out the bank form and takes it through its checks to the save. OK runs checkAndSave, which
 * requires a name and an account, lets keepAccount ask about a doubtful account, and only then
 * calls saveAndAccept of EntryDialog. The save step given to the dialog reads the fields through
 * the getters, so they return the texts as typed, untrimmed.
 */
#include "BankDialog.h"

#include "AccountWarning.h"
#include "Controls.h"
#include "ErrorBoundary.h"
#include "Glyphs.h"
#include "WindowInteraction.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

BankDialog::BankDialog(const UiServices& ui, QWidget* parent) : EntryDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("bankDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    naziv_ = controls::textField("naziv", this);
    mesto_ = controls::textField("mesto", this);
    brRacuna_ = controls::textField("br_racuna", this);
    for (QLineEdit* e : {naziv_, mesto_, brRacuna_})
        e->setMinimumWidth(280);

    auto* grid = new QGridLayout;
    grid->addWidget(controls::boldLabel(QStringLiteral("Naziv:"), this), 0, 0);
    grid->addWidget(naziv_, 0, 1);
    grid->addWidget(controls::requiredMark(this), 0, 2);
    grid->addWidget(controls::boldLabel(QStringLiteral("Mesto:"), this), 1, 0);
    grid->addWidget(mesto_, 1, 1);
    grid->addWidget(controls::boldLabel(QStringLiteral("Br.računa:"), this), 2, 0);
    grid->addWidget(brRacuna_, 2, 1);
    grid->addWidget(controls::requiredMark(this), 2, 2);
    grid->setColumnStretch(1, 1);

    ok_ = controls::okButton(this);
    ok_->setDefault(true);
    close_ = controls::closeButton(this);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addStretch();
    lay->addWidget(controls::bevel(this));
    lay->addLayout(controls::buttonRow(ok_, close_));

    setTabOrder(naziv_, mesto_);
    setTabOrder(mesto_, brRacuna_);
    setTabOrder(brRacuna_, ok_);
    setTabOrder(ok_, close_);

    // OK is the default button, and QDialog presses it on an Enter that a field leaves unhandled.
    new controls::EnterMovesFocus(this, {naziv_, mesto_, brRacuna_});

    // The save runs inside this slot, so it goes through the boundary's guard; reject stores
    // nothing and is connected directly.
    connect(ok_, &QPushButton::clicked, this, ui_.boundary.guard([this] { checkAndSave(); }));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    resize(380, 158);
    naziv_->setFocus();
}

QString BankDialog::naziv() const {
    return naziv_->text();
}
QString BankDialog::mesto() const {
    return mesto_->text();
}
QString BankDialog::brRacuna() const {
    return brRacuna_->text();
}

// Checks nothing. An account stored earlier with wrong control digits is therefore asked about
// again on OK, even if the user did not touch it.
void BankDialog::setTexts(const QString& naziv, const QString& mesto, const QString& brRacuna) {
    naziv_->setText(naziv);
    mesto_->setText(mesto);
    brRacuna_->setText(brRacuna);
}

void BankDialog::checkAndSave() {
    if (naziv_->text().isEmpty()) {
        ui_.ui.message(QStringLiteral("Niste uneli naziv!"));
        naziv_->setFocus();
        return;
    }
    // Must come before keepAccount, which returns true for an empty text and would let a missing
    // account through.
    if (brRacuna_->text().isEmpty()) {
        ui_.ui.message(QStringLiteral("Niste uneli broj računa!"));
        brRacuna_->setFocus();
        return;
    }
    // Not kept: the dialog stays open with the account, to be mended.
    if (!keepAccount(ui_.ui, brRacuna_->text())) {
        brRacuna_->setFocus();
        return;
    }
    // Reached only with a name and an account that is valid or that the user chose to keep.
    saveAndAccept();
}
