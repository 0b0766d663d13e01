#include "ChequeDialog.h"

#include "AccountNumber.h"
#include "BanksStore.h"
#include "ChequeRules.h"
#include "ChequeSeriesDialog.h"
#include "Clock.h"
#include "Controls.h"
#include "DateEdit.h"
#include "ErrorBoundary.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Glyphs.h"
#include "LookupDialog.h"
#include "NumberEdit.h"
#include "WindowInteraction.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kErrorTitle = QStringLiteral("Greška");

bool isEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

ChequeDialog::ChequeDialog(const Services& services, QWidget* parent)
    : EntryDialog(parent), s_(services) {
    setObjectName(QStringLiteral("chequeDialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    firmBox_ = new FilterBox(QStringLiteral("firmBox"), this, true);
    unitBox_ = new FilterBox(QStringLiteral("unitBox"), this, true);
    bankBox_ = new FilterBox(QStringLiteral("bankBox"), this, true);
    pickFirmButton_ = controls::pickerButton(QStringLiteral("pickFirmButton"), this);
    pickUnitButton_ = controls::pickerButton(QStringLiteral("pickUnitButton"), this);
    pickBankButton_ = controls::pickerButton(QStringLiteral("pickBankButton"), this);

    iznos_ = new NumberEdit(QStringLiteral("iznos"), 2, true, this);
    iznos_->setValue(0);
    receivedEdit_ = controls::datePicker(QStringLiteral("receivedEdit"), this);
    dueEdit_ = controls::datePicker(QStringLiteral("dueEdit"), this);
    serBr_ = new QLineEdit(this);
    serBr_->setObjectName(QStringLiteral("ser_br"));
    brRn_ = new QLineEdit(this);
    brRn_->setObjectName(QStringLiteral("br_rn"));

    // Neither button is a default button: Enter in a field moves on and never
    // closes the dialog.
    okButton_ = controls::okButton(this);
    okButton_->setAutoDefault(false);
    okButton_->setDefault(false);
    closeButton_ = controls::closeButton(this);
    closeButton_->setDefault(false);
    repeatCheck_ = new QCheckBox(QStringLiteral("Pokreni ponovo"), this);
    repeatCheck_->setObjectName(QStringLiteral("repeatCheck"));
    // Offered only where the register can store a series (new cheques).
    seriesButton_ = new QPushButton(QStringLiteral("&Serija čekova..."), this);
    seriesButton_->setObjectName(QStringLiteral("seriesButton"));
    seriesButton_->setAutoDefault(false);
    seriesButton_->setToolTip(
        QStringLiteral("Unos više čekova istog kupca sa mesečnim datumima dospeća"));
    seriesButton_->setVisible(false);

    auto* grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    int row = 0;
    auto addRow = [&](QLabel* label, QWidget* field, QWidget* beside) {
        label->setBuddy(field);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        grid->addWidget(field, row, 1);
        if (beside)
            grid->addWidget(beside, row, 2);
        ++row;
    };
    addRow(controls::boldLabel(QStringLiteral("Firma:"), this, true), firmBox_, pickFirmButton_);
    addRow(controls::boldLabel(QStringLiteral("Jedinica:"), this, true), unitBox_, pickUnitButton_);
    addRow(controls::boldLabel(QStringLiteral("Banka:"), this, true), bankBox_, pickBankButton_);
    auto* star = controls::requiredMark(this);
    addRow(controls::boldLabel(QStringLiteral("Iznos čeka:"), this, false), iznos_, star);
    addRow(controls::boldLabel(QStringLiteral("Datum prijema:"), this, false), receivedEdit_,
           nullptr);
    addRow(controls::boldLabel(QStringLiteral("Datum dospeća:"), this, false), dueEdit_, nullptr);
    addRow(controls::boldLabel(QStringLiteral("Ser.broj:"), this, false), serBr_, nullptr);
    addRow(controls::boldLabel(QStringLiteral("Broj računa:"), this, false), brRn_, nullptr);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(repeatCheck_);
    buttons->addWidget(seriesButton_);
    buttons->addStretch();
    buttons->addWidget(okButton_);
    buttons->addWidget(closeButton_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addStretch();
    column->addWidget(line);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* field : {static_cast<QWidget*>(firmBox_), static_cast<QWidget*>(unitBox_),
                           static_cast<QWidget*>(bankBox_)})
        field->setMinimumWidth(260);

    tabOrder_ = {firmBox_, unitBox_, bankBox_,  iznos_,       receivedEdit_, dueEdit_,
                 serBr_,   brRn_,    okButton_, closeButton_, repeatCheck_,  seriesButton_};
    controls::focusChain(tabOrder_, this);

    auto& b = s_.ui.boundary;
    connect(okButton_, &QPushButton::clicked, this, b.guard([this] { checkAndSave(); }));
    connect(closeButton_, &QPushButton::clicked, this, &QDialog::reject);
    connect(seriesButton_, &QPushButton::clicked, this, b.guard([this] { enterSeries(); }));
    // The firm the user types or chooses: the box completes typed text inline
    // after the edit is reported, so the chosen entry is judged from every
    // change of its text, and from every entry chosen in the list or with the
    // arrow keys, which leaves the text alone when two firms share a name.
    // The dialog's own selections (presets, the picker) are made under
    // settingFirm_ and leave the units alone.
    const auto firmChosen = [this] {
        if (!settingFirm_)
            s_.ui.boundary.run([this] { firmEdited(); });
    };
    connect(firmBox_, &QComboBox::editTextChanged, this, firmChosen);
    connect(firmBox_, &QComboBox::activated, this, firmChosen);
    connect(pickFirmButton_, &QToolButton::clicked, this, b.guard([this] { pickFirm(); }));
    connect(pickUnitButton_, &QToolButton::clicked, this, b.guard([this] { pickUnit(); }));
    connect(pickBankButton_, &QToolButton::clicked, this, b.guard([this] { pickBank(); }));
    connect(iznos_, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        QPalette p = iznos_->palette();
        p.setColor(QPalette::Text, v < 0 ? QColor(Qt::red) : palette().color(QPalette::Text));
        iznos_->setPalette(p);
    });
}

ChequeDialog::~ChequeDialog() {
    // The controls outlive this part of the dialog by a moment; the focus
    // they lose as they go is no leaving of a field, and the firm box,
    // emptied as it goes, reports no edit.
    for (QWidget* w : tabOrder_)
        w->removeEventFilter(this);
    firmBox_->blockSignals(true);
}

void ChequeDialog::presetNew(const QVector<FilterBox::Entry>& firms,
                             const QVector<FilterBox::Entry>& banks, int firmId, int unitId,
                             bool again) {
    {
        const QScopedValueRollback guard(settingFirm_, true);
        firmBox_->setEntries(firms);
        firmBox_->selectById(firmId);
    }
    bankBox_->setEntries(banks);
    loadUnitsOfFirm();
    unitBox_->selectById(unitId);
    bankBox_->selectIndex(0);
    repeatCheck_->setEnabled(true);
    repeatCheck_->setChecked(again);
    const QDate today = s_.clock.today();
    receivedEdit_->setDate(today);
    dueEdit_->setDate(today);
    iznos_->setValue(0);
    serBr_->clear();
    brRn_->clear();
}

void ChequeDialog::presetCorrection(const QVector<FilterBox::Entry>& firms,
                                    const QVector<FilterBox::Entry>& banks, const Cheque& cek) {
    bankBox_->setEntries(banks);
    bankBox_->selectById(cek.id_banke);
    {
        const QScopedValueRollback guard(settingFirm_, true);
        firmBox_->setEntries(firms);
        firmBox_->selectById(cek.id_firme);
    }
    loadUnitsOfFirm();
    unitBox_->selectById(cek.id_radnje);
    if (unitBox_->selectedIndex() < 0)
        unitBox_->selectIndex(0);
    iznos_->setValue(cek.iznos.dinars());
    dueEdit_->setDate(cek.d_dospeca);
    receivedEdit_->setDate(cek.d_prijema);
    serBr_->setText(cek.ser_br);
    brRn_->setText(cek.br_rn);
    ownId_ = cek.id;
    repeatCheck_->setChecked(false);
    repeatCheck_->setEnabled(false);
}

int ChequeDialog::firmId() const {
    return firmBox_->selectedId();
}
int ChequeDialog::unitId() const {
    return unitBox_->selectedId();
}
int ChequeDialog::bankId() const {
    return bankBox_->selectedId();
}
Money ChequeDialog::amount() const {
    return Money::fromDinars(iznos_->value());
}
QDate ChequeDialog::received() const {
    return receivedEdit_->date();
}
QDate ChequeDialog::due() const {
    return dueEdit_->date();
}
QString ChequeDialog::serial() const {
    return serBr_->text();
}
QString ChequeDialog::account() const {
    return brRn_->text();
}

void ChequeDialog::fill(Cheque& c) const {
    c.id_firme = firmId();
    c.id_radnje = unitId();
    c.id_banke = bankId();
    c.iznos = amount();
    c.d_prijema = received();
    c.d_dospeca = due();
    c.ser_br = serial();
    c.br_rn = account();
}
bool ChequeDialog::again() const {
    return repeatCheck_->isChecked();
}

void ChequeDialog::refuse(const QString& text, QWidget* focus) {
    s_.ui.ui.warning(text);
    focus->setFocus(Qt::OtherFocusReason);
}

bool ChequeDialog::fieldsPass() {
    // A typed amount counts even before the field is left; text that is no
    // number is refused rather than read as the amount shown before, and
    // stays as typed for correcting.
    const bool amountTyped = iznos_->textIsNumber();
    if (amountTyped)
        iznos_->interpretText();
    if (!firmBox_->restricts()) {
        refuse(QStringLiteral("Niste izabrali firmu!"), firmBox_);
        return false;
    }
    if (!bankBox_->restricts()) {
        refuse(QStringLiteral("Niste izabrali banku!"), bankBox_);
        return false;
    }
    if (!amountTyped) {
        refuse(QStringLiteral("Neispravan iznos čeka!"), iznos_);
        return false;
    }
    // The limits as they are on the options tab right now.
    if (auto why = amountRefusal(amount(), s_.options.cekLimitMin, s_.options.cekLimitMax)) {
        refuse(*why, iznos_);
        return false;
    }
    // A typed date counts even before its field is left; text that is no
    // date is refused rather than read as the date shown before.
    if (DateEdit* unread = DateEdit::firstUnreadable({receivedEdit_, dueEdit_})) {
        refuse(unread->unreadableMessage(), unread);
        return false;
    }
    // Blanks alone are no serial number: nothing would tell the cheque apart.
    if (serBr_->text().trimmed().isEmpty()) {
        refuse(QStringLiteral("Niste uneli serijski broj čeka!!"), serBr_);
        return false;
    }
    if (brRn_->text().isEmpty()) {
        refuse(QStringLiteral("Niste uneli broj računa čeka!!"), brRn_);
        return false;
    }
    return true;
}

void ChequeDialog::checkAndSave() {
    if (!fieldsPass())
        return;
    // The account passed on leaving its field may belong to a bank chosen
    // before; it is checked again against the bank chosen now.
    if (!accountPassesBankCheck())
        return;
    Cheque c;
    fill(c);
    c.id = ownId_;
    if (!saveAndAccept([this, &c] { return !steps_.save || steps_.save(c); }))
        serBr_->setFocus(Qt::OtherFocusReason);
}

void ChequeDialog::setSteps(ChequeEntry::Steps steps) {
    steps_ = std::move(steps);
    seriesButton_->setVisible(bool(steps_.saveSeries));
}

QString ChequeDialog::seriesCommon() const {
    QString text = QStringLiteral("Firma: ") + firmBox_->currentText();
    if (unitBox_->restricts())
        text += QStringLiteral(", jedinica: ") + unitBox_->currentText();
    text += QStringLiteral("\nBanka: ") + bankBox_->currentText() +
            QStringLiteral(", broj računa: ") + brRn_->text();
    text += QStringLiteral("\nIznos čeka: ") + fmt::money(amount()) +
            QStringLiteral(" rsd, datum prijema: ") + fmt::listDate(received());
    return text;
}

void ChequeDialog::enterSeries() {
    if (!steps_.saveSeries || !fieldsPass())
        return;
    // Every cheque of the series has this account: it passes the bank's
    // check here once, as a single cheque passes it at OK.
    if (!accountPassesBankCheck())
        return;
    Cheque first;
    fill(first);
    ChequeSeriesDialog series({s_.ui, s_.options}, first, seriesCommon(), this);
    series.setSaveStep(steps_.saveSeries);
    if (s_.ui.ui.runDialog(series) == QDialog::Accepted)
        accept(); // stored: the cheque dialog is done as after OK
}

void ChequeDialog::firmEdited() {
    if (firmBox_->selectedIndex() != unitsFirmIndex_)
        loadUnitsOfFirm();
}

void ChequeDialog::loadUnitsOfFirm() {
    unitsFirmIndex_ = firmBox_->selectedIndex();
    unitBox_->clearEntries();
    unitBox_->addAllEntry();
    unitBox_->selectIndex(0);
    if (firmBox_->selectedIndex() < 0) {
        unitBox_->setEnabled(false);
        return;
    }
    unitBox_->setEnabled(true);
    unitBox_->setEntriesWithAll(s_.firms.unitEntries(firmBox_->selectedId()));
    unitBox_->selectIndex(0);
}

void ChequeDialog::checkEnteredAccount() {
    if (!s_.options.proveraBanke)
        return;
    brRn_->setText(checkAccountOfBank(brRn_->text()));
}

bool ChequeDialog::accountOfChosenBank(const QString& account) {
    const QString bankAccount = s_.banks.accountOf(bankBox_->selectedId());
    if (account.left(3) == bankCodeOfAccount(bankAccount))
        return true;
    s_.ui.ui.error(kErrorTitle, QStringLiteral("Uneti račun ne pripada izabranoj banci!"));
    return false;
}

QString ChequeDialog::checkAccountOfBank(const QString& account) {
    if (bankBox_->selectedIndex() <= 0)
        return account; // no bank to check against; OK asks for one first
    if (!accountOfChosenBank(account))
        return QString();
    return normalizeAccountNumber(account);
}

bool ChequeDialog::accountPassesBankCheck() {
    if (!s_.options.proveraBanke)
        return true;
    // Refused, the account stays as typed, so the user corrects the bank or
    // the digits instead of typing it again. The focus goes where the fault
    // most likely is; moving it out of the account field is no leaving of
    // the field that would empty it.
    const QScopedValueRollback quiet(movingFocus_, true);
    const QString typed = brRn_->text();
    if (!accountOfChosenBank(typed)) {
        bankBox_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    const std::optional<QString> canonical = canonicalAccount(typed);
    if (!canonical) {
        s_.ui.ui.error(kErrorTitle, QStringLiteral("Neispravan tekući račun!!!"));
        brRn_->setFocus(Qt::OtherFocusReason);
        return false;
    }
    brRn_->setText(*canonical);
    return true;
}

QString ChequeDialog::normalizeAccountNumber(const QString& account) {
    if (auto canonical = canonicalAccount(account))
        return *canonical;
    s_.ui.ui.error(kErrorTitle, QStringLiteral("Neispravan tekući račun!!!"));
    return QString();
}

void ChequeDialog::pickFirm() {
    const QScopedValueRollback guard(settingFirm_, true);
    pickInto(*firmBox_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, this);
}

void ChequeDialog::pickUnit() {
    if (!unitBox_->isEnabled())
        return;
    pickInto(*unitBox_, QStringLiteral("PRETRAGA POSL.JEDINICE"), true, s_.ui.ui, this);
}

void ChequeDialog::pickBank() {
    pickInto(*bankBox_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, this);
}

void ChequeDialog::moveOn(QWidget* from) {
    const int at = int(tabOrder_.indexOf(from));
    for (int step = 1; step <= tabOrder_.size(); ++step) {
        QWidget* w = tabOrder_[(at + step) % tabOrder_.size()];
        if (w->isEnabled() && w->isVisibleTo(this)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void ChequeDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The dialog opens in the firm box with its text selected, so typing
    // replaces "<sve>" or the remembered firm.
    firmBox_->setFocus(Qt::TabFocusReason);
    if (QLineEdit* edit = firmBox_->lineEdit())
        edit->selectAll();
}

bool ChequeDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !tabOrder_.contains(w))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        if (w == okButton_ || w == closeButton_ || w == seriesButton_) {
            // A focused button answers Enter, so a cheque can be entered from
            // the keyboard alone.
            static_cast<QPushButton*>(w)->click();
            return true;
        }
        if (w == repeatCheck_)
            return true;
        // Enter moves on once and is not typed.
        moveOn(w);
        return true;
    }
    if (event->type() == QEvent::FocusOut && w == brRn_ && isVisible() && !movingFocus_) {
        // Leaving the field for another control of the dialog; switching to
        // another window or a context menu is not leaving it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            s_.ui.boundary.run([this] { checkEnteredAccount(); });
    }
    return QDialog::eventFilter(watched, event);
}
