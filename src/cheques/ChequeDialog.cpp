#include "ChequeDialog.h"

#include "AccountNumber.h"
#include "BanksStore.h"
#include "ChequeRules.h"
#include "ChequeSeriesDialog.h"
#include "Clock.h"
#include "Controls.h"
#include "ErrorBoundary.h"
#include "FirmsStore.h"
#include "Format.h"
#include "Glyphs.h"
#include "Interaction.h"
#include "NumberEdit.h"
#include "LookupDialog.h"

#include <QCheckBox>
#include <QDateEdit>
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

ChequeDialog::ChequeDialog(const Services& services, QWidget* parent) : EntryDialog(parent), s_(services) {
    setObjectName(QStringLiteral("AddCek"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    cbFirma_ = new FilterBox(QStringLiteral("cbFirma"), this, true);
    cbJedinica_ = new FilterBox(QStringLiteral("cbJedinica"), this, true);
    cbBanke_ = new FilterBox(QStringLiteral("cbBanke"), this, true);
    speedButton2_ = controls::pickerButton(QStringLiteral("SpeedButton2"), this);
    speedButton3_ = controls::pickerButton(QStringLiteral("SpeedButton3"), this);
    speedButton4_ = controls::pickerButton(QStringLiteral("SpeedButton4"), this);

    iznos_ = new NumberEdit(QStringLiteral("iznos"), 2, true, this);
    iznos_->setValue(0);
    dPrijema_ = controls::datePicker(QStringLiteral("dPrijema"), this);
    dDospeca_ = controls::datePicker(QStringLiteral("dDospeca"), this);
    serBr_ = new QLineEdit(this);
    serBr_->setObjectName(QStringLiteral("ser_br"));
    brRn_ = new QLineEdit(this);
    brRn_->setObjectName(QStringLiteral("br_rn"));

    // Neither button is a default button: Enter in a field moves on and never
    // closes the dialog.
    bitBtn1_ = controls::okButton(this);
    bitBtn1_->setAutoDefault(false);
    bitBtn1_->setDefault(false);
    bitBtn2_ = controls::closeButton(this);
    bitBtn2_->setDefault(false);
    pPonovo_ = new QCheckBox(QStringLiteral("Pokreni ponovo"), this);
    pPonovo_->setObjectName(QStringLiteral("pPonovo"));
    // Offered only where the register can store a series (new cheques).
    bitBtnSerija_ = new QPushButton(QStringLiteral("&Serija čekova..."), this);
    bitBtnSerija_->setObjectName(QStringLiteral("BitBtnSerija"));
    bitBtnSerija_->setAutoDefault(false);
    bitBtnSerija_->setToolTip(
        QStringLiteral("Unos više čekova istog kupca sa mesečnim datumima dospeća"));
    bitBtnSerija_->setVisible(false);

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
    addRow(controls::boldLabel(QStringLiteral("Firma:"), this, true), cbFirma_, speedButton2_);
    addRow(controls::boldLabel(QStringLiteral("Jedinica:"), this, true), cbJedinica_,
           speedButton3_);
    addRow(controls::boldLabel(QStringLiteral("Banka:"), this, true), cbBanke_, speedButton4_);
    auto* star = controls::requiredMark(this);
    addRow(controls::boldLabel(QStringLiteral("Iznos čeka:"), this, false), iznos_, star);
    addRow(controls::boldLabel(QStringLiteral("Datum prijema:"), this, false), dPrijema_, nullptr);
    addRow(controls::boldLabel(QStringLiteral("Datum dospeća:"), this, false), dDospeca_, nullptr);
    addRow(controls::boldLabel(QStringLiteral("Ser.broj:"), this, false), serBr_, nullptr);
    addRow(controls::boldLabel(QStringLiteral("Broj računa:"), this, false), brRn_, nullptr);

    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(pPonovo_);
    buttons->addWidget(bitBtnSerija_);
    buttons->addStretch();
    buttons->addWidget(bitBtn1_);
    buttons->addWidget(bitBtn2_);

    auto* column = new QVBoxLayout(this);
    column->addLayout(grid);
    column->addStretch();
    column->addWidget(line);
    column->addLayout(buttons);
    column->setSizeConstraint(QLayout::SetFixedSize);
    for (QWidget* field : {static_cast<QWidget*>(cbFirma_), static_cast<QWidget*>(cbJedinica_),
                           static_cast<QWidget*>(cbBanke_)})
        field->setMinimumWidth(260);

    tabOrder_ = {cbFirma_, cbJedinica_, cbBanke_, iznos_,   dPrijema_, dDospeca_,
                 serBr_,   brRn_,       bitBtn1_, bitBtn2_, pPonovo_,  bitBtnSerija_};
    controls::focusChain(tabOrder_, this);

    auto& b = s_.ui.boundary;
    connect(bitBtn1_, &QPushButton::clicked, this, b.guard([this] { BitBtn1Click(); }));
    connect(bitBtn2_, &QPushButton::clicked, this, &QDialog::reject);
    connect(bitBtnSerija_, &QPushButton::clicked, this, b.guard([this] { BitBtnSerijaClick(); }));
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
    connect(cbFirma_, &QComboBox::editTextChanged, this, firmChosen);
    connect(cbFirma_, &QComboBox::activated, this, firmChosen);
    connect(speedButton2_, &QToolButton::clicked, this, b.guard([this] { SpeedButton2Click(); }));
    connect(speedButton3_, &QToolButton::clicked, this, b.guard([this] { SpeedButton3Click(); }));
    connect(speedButton4_, &QToolButton::clicked, this, b.guard([this] { SpeedButton4Click(); }));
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
    cbFirma_->blockSignals(true);
}

void ChequeDialog::presetNew(const QVector<FilterBox::Entry>& firms,
                        const QVector<FilterBox::Entry>& banks, int firmId, int unitId,
                        bool again) {
    {
        const QScopedValueRollback guard(settingFirm_, true);
        cbFirma_->setEntries(firms);
        cbFirma_->selectById(firmId);
    }
    cbBanke_->setEntries(banks);
    cbFirmaChange();
    cbJedinica_->selectById(unitId);
    cbBanke_->selectIndex(0);
    pPonovo_->setEnabled(true);
    pPonovo_->setChecked(again);
    const QDate today = s_.clock.today();
    dPrijema_->setDate(today);
    dDospeca_->setDate(today);
    iznos_->setValue(0);
    serBr_->clear();
    brRn_->clear();
}

void ChequeDialog::presetCorrection(const QVector<FilterBox::Entry>& firms,
                               const QVector<FilterBox::Entry>& banks, const Cheque& cek) {
    cbBanke_->setEntries(banks);
    cbBanke_->selectById(cek.id_banke);
    {
        const QScopedValueRollback guard(settingFirm_, true);
        cbFirma_->setEntries(firms);
        cbFirma_->selectById(cek.id_firme);
    }
    cbFirmaChange();
    cbJedinica_->selectById(cek.id_radnje);
    if (cbJedinica_->selectedIndex() < 0)
        cbJedinica_->selectIndex(0);
    iznos_->setValue(cek.iznos);
    dDospeca_->setDate(cek.d_dospeca);
    dPrijema_->setDate(cek.d_prijema);
    serBr_->setText(cek.ser_br);
    brRn_->setText(cek.br_rn);
    ownId_ = cek.id;
    pPonovo_->setChecked(false);
    pPonovo_->setEnabled(false);
}

int ChequeDialog::firmId() const {
    return cbFirma_->selectedId();
}
int ChequeDialog::unitId() const {
    return cbJedinica_->selectedId();
}
int ChequeDialog::bankId() const {
    return cbBanke_->selectedId();
}
double ChequeDialog::amount() const {
    return iznos_->value();
}
QDate ChequeDialog::received() const {
    return dPrijema_->date();
}
QDate ChequeDialog::due() const {
    return dDospeca_->date();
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
    return pPonovo_->isChecked();
}

void ChequeDialog::refuse(const QString& text, QWidget* focus) {
    s_.ui.ui.warning(text);
    focus->setFocus(Qt::OtherFocusReason);
}

bool ChequeDialog::fieldsPass() {
    // A typed amount counts even before the field is left; text that is no
    // number is refused rather than read as the amount shown before.
    const bool amountTyped = iznos_->textIsNumber();
    iznos_->interpretText();
    if (!cbFirma_->restricts()) {
        refuse(QStringLiteral("Niste izabrali firmu!"), cbFirma_);
        return false;
    }
    if (!cbBanke_->restricts()) {
        refuse(QStringLiteral("Niste izabrali banku!"), cbBanke_);
        return false;
    }
    if (!amountTyped) {
        refuse(QStringLiteral("Neispravan iznos čeka!"), iznos_);
        return false;
    }
    // The limits as they are on the options tab right now.
    if (auto why = amountRefusal(iznos_->value(), s_.options.cekLimitMin, s_.options.cekLimitMax)) {
        refuse(*why, iznos_);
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

void ChequeDialog::BitBtn1Click() {
    if (!fieldsPass())
        return;
    if (lookup_) {
        // The same cheque already in the register (the one corrected aside):
        // saved only when the user says so, else the dialog stays as it is.
        Cheque c;
        fill(c);
        if (!acceptDuplicates(s_.ui.ui, {c}, false, lookup_(c.br_rn, {c.ser_br}, ownId_))) {
            serBr_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    saveAndAccept();
}

void ChequeDialog::setSaveSeries(std::function<void(std::vector<Cheque>&)> save) {
    saveSeries_ = std::move(save);
    bitBtnSerija_->setVisible(bool(saveSeries_));
}

QString ChequeDialog::seriesCommon() const {
    QString text = QStringLiteral("Firma: ") + cbFirma_->currentText();
    if (cbJedinica_->restricts())
        text += QStringLiteral(", jedinica: ") + cbJedinica_->currentText();
    text += QStringLiteral("\nBanka: ") + cbBanke_->currentText() +
            QStringLiteral(", broj računa: ") + brRn_->text();
    text += QStringLiteral("\nIznos čeka: ") + fmt::money(amount()) +
            QStringLiteral(" rsd, datum prijema: ") + fmt::listDate(received());
    return text;
}

void ChequeDialog::BitBtnSerijaClick() {
    if (!saveSeries_ || !fieldsPass())
        return;
    // Every cheque of the series has this account: it passes the bank's
    // check here once, as a single cheque passes it on leaving the field.
    if (s_.options.proveraBanke) {
        const QString checked = CheckAccountOfBank(brRn_->text());
        brRn_->setText(checked);
        if (checked.isEmpty()) {
            brRn_->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    Cheque first;
    fill(first);
    ChequeSeriesDialog series({s_.ui, s_.options}, first, seriesCommon(), this);
    series.setDuplicateLookup(lookup_);
    series.setSave([this, &series] {
        std::vector<Cheque> cheques = series.cheques();
        saveSeries_(cheques);
    });
    if (s_.ui.ui.runDialog(series) == QDialog::Accepted)
        accept(); // stored: the cheque dialog is done as after OK
}

void ChequeDialog::firmEdited() {
    if (cbFirma_->selectedIndex() != unitsFirmIndex_)
        cbFirmaChange();
}

void ChequeDialog::cbFirmaChange() {
    unitsFirmIndex_ = cbFirma_->selectedIndex();
    cbJedinica_->clearEntries();
    cbJedinica_->addAllEntry();
    cbJedinica_->selectIndex(0);
    if (cbFirma_->selectedIndex() < 0) {
        cbJedinica_->setEnabled(false);
        return;
    }
    cbJedinica_->setEnabled(true);
    cbJedinica_->setEntriesWithAll(s_.firms.unitEntries(cbFirma_->selectedId()));
    cbJedinica_->selectIndex(0);
}

void ChequeDialog::br_rnExit() {
    if (!s_.options.proveraBanke)
        return;
    brRn_->setText(CheckAccountOfBank(brRn_->text()));
}

QString ChequeDialog::CheckAccountOfBank(const QString& account) {
    if (cbBanke_->selectedIndex() <= 0)
        return account; // no bank to check against; OK asks for one first
    const QString bankAccount = s_.banks.accountOf(cbBanke_->selectedId());
    if (account.left(3) != bankCodeOfAccount(bankAccount)) {
        s_.ui.ui.error(kErrorTitle, QStringLiteral("Uneti račun ne pripada izabranoj banci!"));
        return QString();
    }
    return NormalizeAccountNumber(account);
}

QString ChequeDialog::NormalizeAccountNumber(const QString& account) {
    if (auto canonical = canonicalAccount(account))
        return *canonical;
    s_.ui.ui.error(kErrorTitle, QStringLiteral("Neispravan tekući račun!!!"));
    return QString();
}

void ChequeDialog::SpeedButton2Click() {
    const QScopedValueRollback guard(settingFirm_, true);
    pickInto(*cbFirma_, QStringLiteral("PRETRAGA FIRMI"), true, s_.ui.ui, this);
}

void ChequeDialog::SpeedButton3Click() {
    if (!cbJedinica_->isEnabled())
        return;
    pickInto(*cbJedinica_, QStringLiteral("PRETRAGA POSL.JEDINICE"), true, s_.ui.ui, this);
}

void ChequeDialog::SpeedButton4Click() {
    pickInto(*cbBanke_, QStringLiteral("PRETRAGA BANAKA"), true, s_.ui.ui, this);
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
    cbFirma_->setFocus(Qt::TabFocusReason);
    if (QLineEdit* edit = cbFirma_->lineEdit())
        edit->selectAll();
}

bool ChequeDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w || !tabOrder_.contains(w))
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))) {
        if (w == bitBtn1_ || w == bitBtn2_ || w == bitBtnSerija_) {
            // A focused button answers Enter, so a cheque can be entered from
            // the keyboard alone.
            static_cast<QPushButton*>(w)->click();
            return true;
        }
        if (w == pPonovo_)
            return true;
        // Enter moves on once and is not typed.
        moveOn(w);
        return true;
    }
    if (event->type() == QEvent::FocusOut && w == brRn_ && isVisible()) {
        // Leaving the field for another control of the dialog; switching to
        // another window or a context menu is not leaving it.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            s_.ui.boundary.run([this] { br_rnExit(); });
    }
    return QDialog::eventFilter(watched, event);
}
