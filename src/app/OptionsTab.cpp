#include "OptionsTab.h"

#include "NumberEdit.h"
#include "platform/Printers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QCheckBox* check(const QString& name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    return c;
}
QComboBox* list(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setMinimumWidth(272);
    return c;
}
} // namespace

OptionsTab::OptionsTab(Printers& printers, QWidget* parent)
    : TabPage(parent), printers_(printers) {
    setObjectName(QStringLiteral("TabSheet5"));

    brSpecUPozivu_ = check("BrSpecUPozivu", "U pozivu na broj navesti broj specifikacije", this);
    oznakaUPozivu_ =
        check("OznakaUPozivu", "U pozivu na broj navesti oznaku poslovne jedinice", this);
    korekcija_ = check(
        "KorekcijaDRealizacije",
        "Koriguj datum dospeća čeka na datuma izvršenja prilikom kreiranja specifikacija", this);
    proveraBanke_ = check("ProveraBanke",
                          "Provera dal broj računa pripada izabranoj banci prilikom unosa čeka", this);
    grupisanje_ = check("GrupisanjeSpec", "Grupisanje specifikacija po bankama - trasatima", this);
    autoFil_ = check("AutoFil", "Automatsko filtriranje listi nakon svake promene", this);
    const QString autoHint = QStringLiteral("Automatsko filtritanje tabela nakon bilo koje promene u filteru");
    autoFil_->setToolTip(autoHint);
    autoFil_->setStatusTip(autoHint);

    svrhaPl_ = new QLineEdit(this);
    svrhaPl_->setObjectName("SvrhaPl");
    svrhaPl_->setMinimumWidth(248);
    limitMax_ = new NumberEdit("LimitCekaMax", 2, true, this);
    limitMin_ = new NumberEdit("LimitCekaMin", 2, true, this);
    limitMax_->setMinimumWidth(80);
    limitMin_->setMinimumWidth(80);
    leva_ = new NumberEdit("LevaMarigina", 0, false, this);
    desna_ = new NumberEdit("DesnaMarigina", 0, false, this);
    leva_->setMaximumWidth(48);
    desna_->setMaximumWidth(48);

    stampac_ = list("Stampac", this);
    papir_ = list("Papir", this);
    stampacVirTip_ = list("StampacVirTip", this);
    stampacVirTip_->addItems({QStringLiteral("Matrični štampač"), QStringLiteral("Laserski štampač")});
    stampacVir_ = list("StampacVir", this);
    brKopija_ = new QSpinBox(this);
    brKopija_->setObjectName("BrKopijaVir");
    brKopija_->setRange(0, 99);
    brKopija_->setValue(2);
    brKopija_->setAlignment(Qt::AlignCenter);
    brKopija_->setButtonSymbols(QAbstractSpinBox::NoButtons);
    brKopija_->setMaximumWidth(40);

    // Left column: the switches and the two printer groups.
    auto* left = new QVBoxLayout;
    for (QCheckBox* c :
         {brSpecUPozivu_, oznakaUPozivu_, korekcija_, proveraBanke_, grupisanje_, autoFil_})
        left->addWidget(c);

    auto* spec = new QGroupBox(QStringLiteral("Specifikacija: "), this);
    spec->setObjectName("GroupBox10");
    auto* specForm = new QFormLayout(spec);
    specForm->addRow(QStringLiteral("Štampač:"), stampac_);
    specForm->addRow(QStringLiteral("Papir za štampu:"), papir_);
    left->addSpacing(8);
    left->addWidget(spec);

    auto* vir = new QGroupBox(QStringLiteral("Virmana: "), this);
    vir->setObjectName("GroupBox9");
    auto* virForm = new QFormLayout(vir);
    virForm->addRow(QStringLiteral("Vrsta štampača"), stampacVirTip_);
    virForm->addRow(QStringLiteral("Štampač:"), stampacVir_);
    auto* copies = new QHBoxLayout;
    copies->addStretch();
    copies->addWidget(new QLabel(QStringLiteral("Broj kopija: "), vir));
    copies->addWidget(brKopija_);
    virForm->addRow(copies);
    left->addWidget(vir);
    left->addStretch();

    // Right column: texts and numbers.
    auto* right = new QFormLayout;
    right->setLabelAlignment(Qt::AlignRight);
    right->addRow(QStringLiteral("Svrha plaćanja:"), svrhaPl_);
    right->addRow(QStringLiteral("Limit čeka - maksimum:"), limitMax_);
    right->addRow(QStringLiteral("Limit  čeka - minimum:"), limitMin_);
    auto* margins = new QGroupBox(QStringLiteral("Pozicije teksta naloga (matrični štampač)"), this);
    margins->setObjectName("GroupBox11");
    auto* marginForm = new QFormLayout(margins);
    marginForm->addRow(QStringLiteral("Pozicija leve strane naloga"), leva_);
    marginForm->addRow(QStringLiteral("Pozicija desne strane naloga"), desna_);
    auto* rightBox = new QVBoxLayout;
    rightBox->addLayout(right);
    rightBox->addWidget(margins);
    rightBox->addStretch();

    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(24, 16, 24, 16);
    lay->addLayout(left, 3);
    lay->addSpacing(24);
    lay->addLayout(rightBox, 2);

    // Limits, copies and the kind of order printer start at their defaults.
    const SettingsValues d;
    limitMax_->setValue(d.cekLimitMax);
    limitMin_->setValue(d.cekLimitMin);
    stampacVirTip_->setCurrentIndex(d.printerVirTip);

    for (QComboBox* box : {stampac_, stampacVir_, stampacVirTip_})
        connect(box, &QComboBox::activated, this, &OptionsTab::StampacChange);
    connect(papir_, &QComboBox::activated, this, &OptionsTab::PapirChange);
}

double OptionsTab::limitMin() const { return limitMin_->value(); }
double OptionsTab::limitMax() const { return limitMax_->value(); }
bool OptionsTab::autoFil() const { return autoFil_->isChecked(); }
bool OptionsTab::proveraBanke() const { return proveraBanke_->isChecked(); }
bool OptionsTab::grupisanjeSpec() const { return grupisanje_->isChecked(); }
bool OptionsTab::korekcijaDRealizacije() const { return korekcija_->isChecked(); }
bool OptionsTab::brSpecUPozivu() const { return brSpecUPozivu_->isChecked(); }
bool OptionsTab::oznakaUPozivu() const { return oznakaUPozivu_->isChecked(); }
QString OptionsTab::svrhaPl() const { return svrhaPl_->text(); }
double OptionsTab::levaMargina() const { return leva_->value(); }
double OptionsTab::desnaMargina() const { return desna_->value(); }
int OptionsTab::brKopija() const { return brKopija_->value(); }
int OptionsTab::printerVirTip() const { return stampacVirTip_->currentIndex(); }

void OptionsTab::fillPrinters() {
    const QStringList names = printers_.printerNames();
    for (QComboBox* box : {stampac_, stampacVir_}) {
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
}

namespace {
// An index outside the list selects nothing new.
void selectIfInRange(QComboBox* box, int index) {
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}
} // namespace

void OptionsTab::apply(const SettingsValues& v) {
    brKopija_->setValue(v.brKopija);
    autoFil_->setChecked(v.autoFil);
    limitMax_->setValue(v.cekLimitMax);
    limitMin_->setValue(v.cekLimitMin);
    selectIfInRange(stampac_, v.printer);
    selectIfInRange(stampacVir_, v.printerVir);
    selectIfInRange(stampacVirTip_, v.printerVirTip);
    brSpecUPozivu_->setChecked(v.brSpecUPozivu);
    oznakaUPozivu_->setChecked(v.oznakaUPozivu);
    korekcija_->setChecked(v.korekcijaDRealizacije);
    proveraBanke_->setChecked(v.proveraBanke);
    svrhaPl_->setText(v.svrhaPl);
    grupisanje_->setChecked(v.grupisanjeSpec);
    desna_->setValue(v.desnaMarigina);
    leva_->setValue(v.levaMarigina);
    StampacChange();
    selectIfInRange(papir_, v.papir);
    PapirChange();
}

void OptionsTab::collect(SettingsValues& v) const {
    v.brKopija = brKopija_->value();
    v.autoFil = autoFil_->isChecked();
    v.cekLimitMax = limitMax_->value();
    v.cekLimitMin = limitMin_->value();
    v.printer = stampac_->currentIndex();
    v.printerVir = stampacVir_->currentIndex();
    v.printerVirTip = stampacVirTip_->currentIndex();
    v.papir = papir_->currentIndex();
    v.brSpecUPozivu = brSpecUPozivu_->isChecked();
    v.oznakaUPozivu = oznakaUPozivu_->isChecked();
    v.korekcijaDRealizacije = korekcija_->isChecked();
    v.proveraBanke = proveraBanke_->isChecked();
    v.svrhaPl = svrhaPl_->text();
    v.grupisanjeSpec = grupisanje_->isChecked();
    v.desnaMarigina = desna_->value();
    v.levaMarigina = leva_->value();
}

void OptionsTab::StampacChange() {
    printers_.setCurrentPrinter(stampac_->currentIndex() >= 0 ? stampac_->currentText()
                                                               : QString());
    papir_->clear();
    papir_->addItems(printers_.paperNames(printers_.currentPrinter()));
    papir_->setCurrentIndex(-1);
}

void OptionsTab::PapirChange() {
    if (papir_->currentIndex() >= 0)
        printers_.setCurrentPaper(papir_->currentText());
}
