/*
 * Lays out a form for a bank's name, town and account number and accepts it only when name and
 * account are filled in. OK runs BitBtn1Click, which checks the fields in order and ends in
 * accept(); nothing is stored here, the typed texts are only readable through the getters. An
 * event filter on the three fields turns Enter into a step along the tab order.
 */
#include "TAddBanke.h"
#include "Controls.h"

#include "Glyphs.h"
#include "Interaction.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace {

QLineEdit* lineEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // QLineEdit by itself stops at 32767 characters.
    e->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    e->setMinimumWidth(280);
    return e;
}

} // namespace

TAddBanke::TAddBanke(Interaction& ui, QWidget* parent) : QDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("AddBanke"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    naziv_ = lineEdit("naziv", this);
    mesto_ = lineEdit("mesto", this);
    brRacuna_ = lineEdit("br_racuna", this);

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

    // The buttons are left out of the filter, so Enter on them keeps its usual meaning.
    for (QLineEdit* e : {naziv_, mesto_, brRacuna_})
        e->installEventFilter(this);

    connect(ok_, &QPushButton::clicked, this, &TAddBanke::BitBtn1Click);
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    resize(380, 158);
    naziv_->setFocus();
}

QString TAddBanke::naziv() const {
    return naziv_->text();
}
QString TAddBanke::mesto() const {
    return mesto_->text();
}
QString TAddBanke::brRacuna() const {
    return brRacuna_->text();
}

// Replaces all three texts without checking them; BitBtn1Click does that on OK.
void TAddBanke::setTexts(const QString& naziv, const QString& mesto, const QString& brRacuna) {
    naziv_->setText(naziv);
    mesto_->setText(mesto);
    brRacuna_->setText(brRacuna);
}

// Stops at the first empty required field, puts the focus there and leaves the dialog open. Only
// emptiness is tested: a single space passes, and the town may stay empty.
void TAddBanke::BitBtn1Click() {
    if (naziv_->text().isEmpty()) {
        ui_.message(QStringLiteral("Niste uneli naziv!"));
        naziv_->setFocus();
        return;
    }
    if (brRacuna_->text().isEmpty()) {
        ui_.message(QStringLiteral("Niste uneli broj računa!"));
        brRacuna_->setFocus();
        return;
    }
    accept();
}

// Serves all three fields, not only the town. True means the event was an Enter and goes no
// further.
bool TAddBanke::mestoKeyPress(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress)
        return false;
    const auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
        return false;
    // focusNextPrevChild moves on from the widget that has the focus, so without this test a key
    // sent to another field would move the focus from the wrong place.
    if (auto* w = qobject_cast<QWidget*>(watched); w && w->hasFocus())
        focusNextPrevChild(true);
    // Consumed even when the focus did not move: passed on, Enter would reach QDialog, which
    // presses the default button OK.
    return true;
}

bool TAddBanke::eventFilter(QObject* watched, QEvent* e) {
    if (mestoKeyPress(watched, e))
        return true;
    return QDialog::eventFilter(watched, e);
}
