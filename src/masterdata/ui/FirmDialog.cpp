/*
 * Edits either a firm or a business unit in one form; setMode enables the fields that belong to
 * the chosen kind. A firm's accounts live in the combo box while the dialog is open: the three
 * account buttons change only its items, and accounts() and chosenAccount() hand out the result.
 * Texts typed for an account pass through askAccount, which repeats the question until the text is
 * kept or the user cancels. OK requires a name and then runs the save step of EntryDialog.
 */
#include "FirmDialog.h"

#include "AccountWarning.h"
#include "Controls.h"
#include "ErrorBoundary.h"
#include "Glyphs.h"
#include "WindowInteraction.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kWingsHint = QStringLiteral(
    "U ovo polje upisujete naziv partnera otvorenog u Wingsu, za odgovarajuću radnju, na koji "
    "želite raditi izvoz čekova za transfer fajl");

QToolButton* glyphButton(const char* name, Glyph icon, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(glyphIcon(icon));
    b->setAutoRaise(true);
    b->setFixedSize(23, 22);
    b->setFocusPolicy(Qt::NoFocus); // not in the tab order
    return b;
}

} // namespace

FirmDialog::FirmDialog(const UiServices& ui, QWidget* parent) : EntryDialog(parent), ui_(ui) {
    setObjectName(QStringLiteral("firmDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    naziv_ = controls::textField("naziv", this);
    naziv_->setMinimumWidth(287);
    adresa_ = controls::textField("adresa", this);
    mesto_ = controls::textField("mesto", this);

    brRacuna_ = new QComboBox(this);
    brRacuna_->setObjectName(QStringLiteral("br_racuna"));
    // Accounts change only through the buttons beside the box, so typing cannot get round the
    // check in askAccount.
    brRacuna_->setEditable(false);
    brRacuna_->setMinimumWidth(212);
    addAccountButton_ = glyphButton("addAccountButton", Glyph::Add, this);
    correctAccountButton_ = glyphButton("correctAccountButton", Glyph::Edit, this);
    deleteAccountButton_ = glyphButton("deleteAccountButton", Glyph::Delete, this);

    oznaka_ = controls::textField("oznaka", this);
    oznWings_ = controls::textField("ozn_wings", this);
    oznaka_->setToolTip(kWingsHint);
    oznaka_->setStatusTip(kWingsHint);
    oznWings_->setToolTip(kWingsHint);
    oznWings_->setStatusTip(kWingsHint);

    // These three labels are members, unlike the others, because setMode enables and disables them
    // with their fields.
    accountLabel_ = controls::boldLabel(QStringLiteral("Br.računa:"), this);
    accountLabel_->setObjectName(QStringLiteral("accountLabel"));
    unitCodeLabel_ = controls::boldLabel(QStringLiteral("Oznaka:"), this);
    unitCodeLabel_->setObjectName(QStringLiteral("unitCodeLabel"));
    wingsLabel_ = controls::boldLabel(QStringLiteral("Ozn.Wings:"), this);
    wingsLabel_->setObjectName(QStringLiteral("wingsLabel"));

    auto* grid = new QGridLayout;
    grid->addWidget(controls::boldLabel(QStringLiteral("Naziv:"), this), 0, 0);
    grid->addWidget(naziv_, 0, 1);
    // The only required mark in the form, matching the one check in checkAndSave.
    grid->addWidget(controls::requiredMark(this), 0, 2);
    grid->addWidget(controls::boldLabel(QStringLiteral("Adresa:"), this), 1, 0);
    grid->addWidget(adresa_, 1, 1);
    grid->addWidget(controls::boldLabel(QStringLiteral("Mesto:"), this), 2, 0);
    grid->addWidget(mesto_, 2, 1);
    grid->addWidget(accountLabel_, 3, 0);
    auto* accountRow = new QHBoxLayout;
    accountRow->setSpacing(2);
    accountRow->addWidget(brRacuna_, 1);
    accountRow->addWidget(addAccountButton_);
    accountRow->addWidget(correctAccountButton_);
    accountRow->addWidget(deleteAccountButton_);
    grid->addLayout(accountRow, 3, 1);
    grid->addWidget(unitCodeLabel_, 4, 0);
    grid->addWidget(oznaka_, 4, 1);
    grid->addWidget(wingsLabel_, 5, 0);
    grid->addWidget(oznWings_, 5, 1);
    grid->setColumnStretch(1, 1);

    ok_ = controls::okButton(this);
    ok_->setDefault(true);
    close_ = controls::closeButton(this);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addStretch();
    lay->addWidget(controls::bevel(this));
    lay->addLayout(controls::buttonRow(ok_, close_));

    setTabOrder(naziv_, adresa_);
    setTabOrder(adresa_, mesto_);
    setTabOrder(mesto_, brRacuna_);
    // The account buttons take no focus and need no place here. For a firm the next two fields are
    // disabled, so Tab goes from the account box straight to OK.
    setTabOrder(brRacuna_, oznaka_);
    setTabOrder(oznaka_, oznWings_);
    setTabOrder(oznWings_, ok_);
    setTabOrder(ok_, close_);

    new controls::EnterMovesFocus(this, {naziv_, adresa_, mesto_, oznaka_, oznWings_});

    auto& b = ui_.boundary;
    connect(addAccountButton_, &QToolButton::clicked, this, b.guard([this] { addAccount(); }));
    connect(correctAccountButton_, &QToolButton::clicked, this,
            b.guard([this] { correctAccount(); }));
    connect(deleteAccountButton_, &QToolButton::clicked, this,
            b.guard([this] { deleteAccount(); }));
    connect(ok_, &QPushButton::clicked, this, b.guard([this] { checkAndSave(); }));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);

    resize(395, 225);
    // Has to follow the creation of the widgets it switches. It also gives mode_ its first value;
    // for a unit, setMode is called again with the other mode.
    setMode(Mode::Firm);
    naziv_->setFocus();
}

// Fields of the other kind are disabled, not hidden or cleared, so their getters still return
// whatever text was set.
void FirmDialog::setMode(Mode mode) {
    mode_ = mode;
    const bool firm = mode == Mode::Firm;
    // The list type is spelled out because the pointers are of different classes, and a plain
    // braced list would not compile here.
    for (QWidget* w : std::initializer_list<QWidget*>{brRacuna_, accountLabel_, addAccountButton_,
                                                      correctAccountButton_, deleteAccountButton_})
        w->setEnabled(firm);
    // A firm has no code and no Wings partner of its own: its units have.
    for (QWidget* w :
         std::initializer_list<QWidget*>{oznaka_, unitCodeLabel_, oznWings_, wingsLabel_})
        w->setEnabled(!firm);
}

QString FirmDialog::naziv() const {
    return naziv_->text();
}
QString FirmDialog::adresa() const {
    return adresa_->text();
}
QString FirmDialog::mesto() const {
    return mesto_->text();
}
QString FirmDialog::oznaka() const {
    return oznaka_->text();
}
QString FirmDialog::oznWings() const {
    return oznWings_->text();
}

// Leaves the accounts alone; they are set by setAccounts. Texts are accepted for disabled fields
// too, whatever the mode.
void FirmDialog::setTexts(const QString& naziv, const QString& adresa, const QString& mesto,
                         const QString& oznaka, const QString& oznWings) {
    naziv_->setText(naziv);
    adresa_->setText(adresa);
    mesto_->setText(mesto);
    oznaka_->setText(oznaka);
    oznWings_->setText(oznWings);
}

// Keeps the order of the box, so chosenAccount() is a valid index into this list unless it is -1.
QStringList FirmDialog::accounts() const {
    QStringList out;
    for (int i = 0; i < brRacuna_->count(); ++i)
        out << brRacuna_->itemText(i);
    return out;
}

// -1 when no account is chosen, as with an empty box.
int FirmDialog::chosenAccount() const {
    return brRacuna_->currentIndex();
}

QString FirmDialog::chosenAccountText() const {
    const int i = brRacuna_->currentIndex();
    return i >= 0 ? brRacuna_->itemText(i) : QString();
}

// Replaces the whole list. A position outside it means no choice: with three accounts, 2 chooses
// the last, while 3 or -1 leaves none chosen.
void FirmDialog::setAccounts(const QStringList& accounts, int chosen) {
    brRacuna_->clear();
    brRacuna_->addItems(accounts);
    // Set in every case, because QComboBox may choose the first item by itself when an empty box
    // is filled.
    brRacuna_->setCurrentIndex(chosen >= 0 && chosen < accounts.size() ? chosen : -1);
}

// Returns the text to keep, or nullopt when the user cancels the box. `text` is taken by value
// because it becomes the proposal of the next round.
std::optional<QString> FirmDialog::askAccount(const QString& prompt, QString text) {
    for (;;) {
        const auto typed = ui_.ui.inputBox(QStringLiteral("Upit"), prompt, text);
        // The order matters: a cancelled box has no text, so keepAccount must not be reached with
        // it.
        if (!typed || keepAccount(ui_.ui, *typed))
            return typed;
        // Not kept: the box comes back with it, to be mended or cancelled.
        text = *typed;
    }
}

// Adds the account at the end of the box; nothing is stored until OK.
void FirmDialog::addAccount() {
    const auto text = askAccount(QStringLiteral("Unesite broj tekućeg računa:"), QString());
    if (!text)
        return;
    // Read before addItem, which may itself choose the first item of an empty box. An earlier
    // choice is kept; without one the first item becomes chosen, and that is the new account if
    // the box was empty.
    const bool noneChosen = brRacuna_->currentIndex() < 0;
    brRacuna_->addItem(*text);
    if (noneChosen)
        brRacuna_->setCurrentIndex(0);
}

// Replaces the text in place, so the account keeps its position in the list and stays chosen. Does
// nothing when none is chosen.
void FirmDialog::correctAccount() {
    const int i = brRacuna_->currentIndex();
    if (i < 0)
        return;
    const auto text =
        askAccount(QStringLiteral("Korekcija tekućeg računa:"), brRacuna_->itemText(i));
    if (!text)
        return;
    brRacuna_->setItemText(i, *text);
    brRacuna_->setCurrentIndex(i);
}

// Removes the chosen account from the box only, after a question. `p` is read first because
// removeItem can change the current index.
void FirmDialog::deleteAccount() {
    const int p = brRacuna_->currentIndex();
    if (p < 0)
        return;
    if (!ui_.ui.askOkNo(QStringLiteral("Provera"),
                     QStringLiteral("Sigurno želite izbrisati selektovanu stavku?")))
        return;
    brRacuna_->removeItem(p);
    const int n = brRacuna_->count();
    // The account that moves into the gap is chosen, or the one before it if the last was removed.
    // Of three accounts, removing index 1 leaves n = 2 and chooses 1; removing index 2 chooses 1
    // as well.
    brRacuna_->setCurrentIndex(p < n ? p : p - 1); // -1 once the box is empty
}

// Same check for firms and units. Accounts are not looked at again, as askAccount dealt with each
// when it was typed, and a firm may be saved with none.
void FirmDialog::checkAndSave() {
    if (naziv_->text().isEmpty()) {
        ui_.ui.message(QStringLiteral("Niste uneli naziv!"));
        naziv_->setFocus();
        return;
    }
    saveAndAccept();
}
