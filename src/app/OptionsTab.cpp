#include "OptionsTab.h"

#include "NumberEdit.h"
#include "Printers.h"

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

#include <limits>

namespace {
QCheckBox* check(const QString& name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setMinimumWidth(c->sizeHint().width()); // the whole caption, always
    return c;
}
QComboBox* list(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setMinimumWidth(180);
    return c;
}
} // namespace

OptionsTab::OptionsTab(Printers& printers, QWidget* parent)
    : TabPage(parent), printers_(printers) {
    setObjectName(QStringLiteral("TabSheet5"));
}

void OptionsTab::build() {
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
    svrhaPl_->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    svrhaPl_->setMinimumWidth(150);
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
    // Any whole number the settings hold is kept as it is.
    brKopija_->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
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
    right->setRowWrapPolicy(QFormLayout::WrapLongRows); // the purpose under its label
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
    // The switches keep their whole captions; the right column takes what
    // is left.
    lay->setContentsMargins(16, 12, 16, 12);
    lay->addLayout(left, 0);
    lay->addSpacing(16);
    lay->addLayout(rightBox, 1);

    for (QComboBox* box : {stampac_, stampacVir_, stampacVirTip_})
        connect(box, &QComboBox::activated, this, &OptionsTab::StampacChange);
    connect(papir_, &QComboBox::activated, this, &OptionsTab::PapirChange);
}

double OptionsTab::limitMin() const { return built_ ? limitMin_->value() : values_.cekLimitMin; }
double OptionsTab::limitMax() const { return built_ ? limitMax_->value() : values_.cekLimitMax; }
bool OptionsTab::autoFil() const { return built_ ? autoFil_->isChecked() : values_.autoFil; }
bool OptionsTab::proveraBanke() const {
    return built_ ? proveraBanke_->isChecked() : values_.proveraBanke;
}
bool OptionsTab::grupisanjeSpec() const {
    return built_ ? grupisanje_->isChecked() : values_.grupisanjeSpec;
}
bool OptionsTab::korekcijaDRealizacije() const {
    return built_ ? korekcija_->isChecked() : values_.korekcijaDRealizacije;
}
bool OptionsTab::brSpecUPozivu() const {
    return built_ ? brSpecUPozivu_->isChecked() : values_.brSpecUPozivu;
}
bool OptionsTab::oznakaUPozivu() const {
    return built_ ? oznakaUPozivu_->isChecked() : values_.oznakaUPozivu;
}
QString OptionsTab::svrhaPl() const { return built_ ? svrhaPl_->text() : values_.svrhaPl; }
double OptionsTab::levaMargina() const { return built_ ? leva_->value() : values_.levaMarigina; }
double OptionsTab::desnaMargina() const {
    return built_ ? desna_->value() : values_.desnaMarigina;
}
int OptionsTab::brKopija() const { return built_ ? brKopija_->value() : values_.brKopija; }
int OptionsTab::printerVirTip() const {
    return built_ ? stampacVirTip_->currentIndex() : values_.printerVirTip;
}


namespace {
// An index outside the list selects nothing new.
void selectIfInRange(QComboBox* box, int index) {
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}
} // namespace

void OptionsTab::apply(const SettingsValues& v) {
    values_ = v;
    if (built_)
        applyToControls(v);
}

void OptionsTab::applyToControls(const SettingsValues& v) {
    brKopija_->setValue(v.brKopija);
    autoFil_->setChecked(v.autoFil);
    limitMax_->setValue(v.cekLimitMax);
    limitMin_->setValue(v.cekLimitMin);
    selectIfInRange(stampacVirTip_, v.printerVirTip);
    brSpecUPozivu_->setChecked(v.brSpecUPozivu);
    oznakaUPozivu_->setChecked(v.oznakaUPozivu);
    korekcija_->setChecked(v.korekcijaDRealizacije);
    proveraBanke_->setChecked(v.proveraBanke);
    svrhaPl_->setText(v.svrhaPl);
    grupisanje_->setChecked(v.grupisanjeSpec);
    desna_->setValue(v.desnaMarigina);
    leva_->setValue(v.levaMarigina);
}

void OptionsTab::loadPrinters() {
    if (built_)
        return;
    build();
    built_ = true;
    applyToControls(values_);

    const QStringList names = printers_.printerNames();
    for (QComboBox* box : {stampac_, stampacVir_}) {
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    selectIfInRange(stampac_, values_.printer);
    selectIfInRange(stampacVir_, values_.printerVir);
    StampacChange();
    selectIfInRange(papir_, values_.papir);
    PapirChange();
}

void OptionsTab::collect(SettingsValues& v) const {
    if (!built_) {
        const SettingsValues window = v; // the main window's own part
        v = values_;
        v.activePage = window.activePage;
        v.remembered = window.remembered;
        v.width = window.width;
        v.height = window.height;
        v.maximized = window.maximized;
        return;
    }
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
