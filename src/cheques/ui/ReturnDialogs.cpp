/*
 * Asks the user for what is recorded about a returned cheque: the return itself, a later step such
 * as a payment, or the cheque that replaces it. ReturnDialog and FollowUpDialog take the same
 * path: OK runs checkAndSave, which turns back an unreadable date, then asks the rules for a
 * problem, and only then runs the save step. WindowReturnForms builds each dialog, gives it that
 * step before runDialog shows it, and reports the outcome to the caller. Both dialogs keep a copy
 * of their form, so the checks use the day and the record they were opened with.
 */
#include "ReturnDialogs.h"

#include "BanksStore.h"
#include "Clock.h"
#include "Controls.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "FirmsStore.h"
#include "Format.h"
#include "NumberEdit.h"
#include "WindowInteraction.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// What the user sees of the cheque above the fields.
QLabel* chequeLine(const QString& serial, const QString& account, Money amount, const QString& more,
                   QWidget* parent) {
    // The extra text gets a line of its own; when it is empty the line break is left out too, so
    // no blank line shows below the cheque.
    auto* label = new QLabel(QStringLiteral("Ček ser.broj %1, broj računa %2, iznos %3 rsd")
                                     .arg(serial, account, fmt::money(amount)) +
                                 (more.isEmpty() ? QString() : QLatin1Char('\n') + more),
                             parent);
    label->setObjectName(QStringLiteral("chequeLine"));
    label->setWordWrap(true);
    return label;
}

// The caption of a step without its "…".
QString titleOf(returns::FollowUp step) {
    QString t = returns::followUpCaption(step);
    t.remove(QChar(0x2026));
    return t;
}

} // namespace

ReturnDialog::ReturnDialog(const UiServices& ui, const ReturnForms::ReturnForm& form,
                           QWidget* parent)
    : EntryDialog(parent), ui_(ui), form_(form) {
    setObjectName(QStringLiteral("returnDialog"));
    setWindowTitle(form.title);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const ReturnSubject& c = form.cheque;
    const QString spec =
        c.specDate.isValid()
            ? QStringLiteral("Na specifikaciji od %1").arg(fmt::listDate(c.specDate))
            : QString();
    // A valid preset date wins; without one the field starts at the form's today.
    returnedEdit_ = controls::datePicker(QStringLiteral("returnedEdit"), this);
    returnedEdit_->setDate(form.preset.returned.isValid() ? form.preset.returned : form.today);
    reasonBox_ = new QComboBox(this);
    reasonBox_->setObjectName(QStringLiteral("reasonBox"));
    // The reasons go in before the preset one is selected, because the index refers to them.
    // indexOf gives -1 for a reason that is not in the list, and index -1 leaves the box without a
    // choice.
    reasonBox_->addItems(returns::reasons());
    // Chosen each time: a reason taken by default would be a wrong one.
    reasonBox_->setCurrentIndex(int(returns::reasons().indexOf(form.preset.reason)));
    note_ = controls::textField("napomena", this);
    note_->setText(form.preset.note);
    note_->setMinimumWidth(280);

    auto* grid = new QGridLayout;
    grid->addWidget(controls::boldLabel(QStringLiteral("Datum vraćanja:"), this), 0, 0);
    grid->addWidget(returnedEdit_, 0, 1, Qt::AlignLeft);
    grid->addWidget(controls::boldLabel(QStringLiteral("Razlog:"), this), 1, 0);
    grid->addWidget(reasonBox_, 1, 1);
    grid->addWidget(controls::requiredMark(this), 1, 2);
    grid->addWidget(controls::boldLabel(QStringLiteral("Napomena:"), this), 2, 0);
    grid->addWidget(note_, 2, 1);
    grid->setColumnStretch(1, 1);

    ok_ = controls::okButton(this);
    close_ = controls::closeButton(this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(chequeLine(c.serial, c.account, c.amount, spec, this));
    lay->addLayout(grid);
    lay->addStretch();
    lay->addWidget(controls::bevel(this));
    lay->addLayout(controls::buttonRow(ok_, close_));

    setTabOrder(returnedEdit_, reasonBox_);
    setTabOrder(reasonBox_, note_);
    setTabOrder(note_, ok_);
    setTabOrder(ok_, close_);
    new controls::EnterMovesFocus(this, {returnedEdit_, reasonBox_, note_});

    connect(ok_, &QPushButton::clicked, this, ui_.boundary.guard([this] { checkAndSave(); }));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    returnedEdit_->setFocus();
}

ReturnEntry ReturnDialog::entry() const {
    // Index -1 means that no reason is chosen. It becomes an empty string, which checkAndSave
    // passes on to the rules with the rest of the entry.
    const int i = reasonBox_->currentIndex();
    return {returnedEdit_->date(), i >= 0 ? reasonBox_->itemText(i) : QString(), note_->text()};
}

void ReturnDialog::checkAndSave() {
    // Text that cannot be read as a date has to stop here, before entry() takes date() from the
    // field and the rules judge it.
    if (DateEdit* unread = DateEdit::firstUnreadable({returnedEdit_})) {
        ui_.ui.warning(unread->unreadableMessage());
        unread->setFocus();
        return;
    }
    // Points into form_, so it is valid as long as the dialog; null tells the rules that the
    // cheque has no recorded return yet.
    const ReturnedCheque* recorded = form_.cheque.record ? &*form_.cheque.record : nullptr;
    const QString problem =
        returns::entryProblem(entry(), form_.cheque.specDate, form_.today, recorded);
    if (!problem.isEmpty()) {
        ui_.ui.warning(problem);
        // The field to go back to is found by a word in the message: one with "razlog" leads to
        // the reason, any other to the date. Rewording the messages of entryProblem can therefore
        // move the focus to the wrong field.
        if (problem.contains(QStringLiteral("razlog")))
            reasonBox_->setFocus();
        else
            returnedEdit_->setFocus();
        return;
    }
    saveAndAccept();
}

FollowUpDialog::FollowUpDialog(const UiServices& ui, const ReturnForms::FollowUpForm& form,
                               QWidget* parent)
    : EntryDialog(parent), ui_(ui), form_(form) {
    setObjectName(QStringLiteral("followUpDialog"));
    setWindowTitle(titleOf(form.step));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const ReturnedCheque& r = form.record;
    dateEdit_ = controls::datePicker(QStringLiteral("stateDateEdit"), this);
    dateEdit_->setDate(form.today);
    auto* grid = new QGridLayout;
    grid->addWidget(controls::boldLabel(QStringLiteral("Datum:"), this), 0, 0);
    grid->addWidget(dateEdit_, 0, 1, Qt::AlignLeft);
    // Only a payment has an amount. For the other steps amountEdit_ stays null, and the tab order,
    // entry() and checkAndSave() each test it before use. The field starts with the whole debt, so
    // a payment in full needs no typing: of 10,000 with 4,000 paid, it offers 6,000.
    if (form.step == returns::FollowUp::Payment) {
        amountEdit_ = new NumberEdit(QStringLiteral("amountEdit"), 2, true, this);
        amountEdit_->setMaximum(1e12);
        amountEdit_->setValue(r.outstanding().dinars());
        grid->addWidget(controls::boldLabel(QStringLiteral("Naplaćeni iznos:"), this), 1, 0);
        grid->addWidget(amountEdit_, 1, 1, Qt::AlignLeft);
    }
    grid->setColumnStretch(1, 1);

    ok_ = controls::okButton(this);
    close_ = controls::closeButton(this);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(chequeLine(r.serial, r.account, r.amount,
                              QStringLiteral("Vraćen %1, nenaplaćeno %2 rsd")
                                  .arg(fmt::listDate(r.returned), fmt::money(r.outstanding())),
                              this));
    lay->addLayout(grid);
    lay->addStretch();
    lay->addWidget(controls::bevel(this));
    lay->addLayout(controls::buttonRow(ok_, close_));
    if (amountEdit_) {
        setTabOrder(dateEdit_, amountEdit_);
        setTabOrder(amountEdit_, ok_);
        new controls::EnterMovesFocus(this, {dateEdit_, amountEdit_});
    } else {
        setTabOrder(dateEdit_, ok_);
        new controls::EnterMovesFocus(this, {dateEdit_});
    }
    setTabOrder(ok_, close_);

    connect(ok_, &QPushButton::clicked, this, ui_.boundary.guard([this] { checkAndSave(); }));
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    dateEdit_->setFocus();
}

returns::FollowUpEntry FollowUpDialog::entry() const {
    returns::FollowUpEntry e;
    e.step = form_.step;
    e.date = dateEdit_->date();
    // Without the field the amount keeps the default of FollowUpEntry.
    if (amountEdit_)
        e.amount = Money::fromDinars(amountEdit_->value());
    return e;
}

void FollowUpDialog::checkAndSave() {
    if (DateEdit* unread = DateEdit::firstUnreadable({dateEdit_})) {
        ui_.ui.warning(unread->unreadableMessage());
        unread->setFocus();
        return;
    }
    // The record is the copy taken when the dialog opened, so the rules compare the payment with
    // the debt the user sees above the fields.
    const QString problem = returns::followUpProblem(form_.record, entry(), form_.today);
    if (!problem.isEmpty()) {
        ui_.ui.warning(problem);
        // As in ReturnDialog, the wording steers the focus: "iznos" in the message leads to the
        // amount if there is one, otherwise the date gets it.
        if (amountEdit_ && problem.contains(QStringLiteral("iznos")))
            amountEdit_->setFocus();
        else
            dateEdit_->setFocus();
        return;
    }
    saveAndAccept();
}

bool WindowReturnForms::askReturn(const ReturnForm& form,
                                  const std::function<void(const ReturnEntry&)>& save) {
    ReturnDialog dialog(s_.cheque.ui, form, s_.parent);
    // The step reads the fields when it runs, after the checks, not when it is set. It holds
    // references to the local dialog and to save, which is sound because runDialog returns before
    // either goes away.
    dialog.setSave([&] { save(dialog.entry()); });
    return s_.cheque.ui.ui.runDialog(dialog) == QDialog::Accepted;
}

bool WindowReturnForms::askFollowUp(
    const FollowUpForm& form, const std::function<void(const returns::FollowUpEntry&)>& save) {
    FollowUpDialog dialog(s_.cheque.ui, form, s_.parent);
    dialog.setSave([&] { save(dialog.entry()); });
    return s_.cheque.ui.ui.runDialog(dialog) == QDialog::Accepted;
}

// Offers the cheque dialog filled from the returned cheque and passes what is entered to save. The
// result is what save last returned, not how the dialog was closed; it is false if the user leaves
// without saving.
bool WindowReturnForms::enterReplacement(const ReturnedCheque& returned,
                                         const std::function<bool(Cheque&)>& save) {
    // The drawer's new cheque: the returned one's firm, unit, bank and
    // account, for what is still owed, received today; its serial number
    // and due date are the user's.
    Cheque preset;
    preset.id_firme = returned.firmId;
    preset.id_radnje = returned.unitId;
    preset.id_banke = returned.bankId;
    preset.iznos = returned.outstanding();
    preset.d_prijema = s_.cheque.clock.today();
    preset.d_dospeca = preset.d_prijema;
    preset.br_rn = returned.account;
    ChequeDialog dialog(s_.cheque, s_.parent);
    dialog.setWindowTitle(QStringLiteral("Novi ček umesto vraćenog"));
    QVector<FilterBox::Entry> firms, banks;
    // The entry for all, with id -1, goes first in both lists, ahead of the stored firms and
    // banks.
    firms << FilterBox::Entry{FilterBox::kAll, -1};
    firms += s_.cheque.firms.firmEntries();
    banks << FilterBox::Entry{FilterBox::kAll, -1};
    banks += s_.cheque.banks.bankEntries();
    dialog.presetCorrection(firms, banks, preset);
    bool saved = false;
    dialog.setSteps({[&](const Cheque& entered) {
        // The dialog was filled through presetCorrection, but this is a new cheque: id 0 keeps it
        // from being taken for an existing one. The copy is needed because entered is const while
        // save takes a cheque it may change.
        Cheque c = entered;
        c.id = 0;
        saved = save(c);
        return saved;
    }});
    s_.cheque.ui.ui.runDialog(dialog);
    return saved;
}
