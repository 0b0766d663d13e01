#include "OptionsTab.h"

#include "NumberEdit.h"
#include "Printers.h"

#include <variant>

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

namespace {
// The caption of a switch beside its box: it wraps onto a second line when
// the column is narrow (a check box's own text never wraps, and would run
// under the column beside it), and a click on it works the box.
class SwitchCaption : public QLabel {
public:
    SwitchCaption(const QString& text, QCheckBox* box, QWidget* parent)
        : QLabel(text, parent), box_(box) {
        setWordWrap(true);
        setBuddy(box);
        setObjectName(box->objectName() + QStringLiteral("Caption"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) &&
            box_->isEnabled())
            box_->click();
        QLabel::mouseReleaseEvent(e);
    }

private:
    QCheckBox* box_;
};

struct Switch {
    QCheckBox* box;
    QHBoxLayout* row;
};

Switch check(const QString& name, const QString& caption, QWidget* parent) {
    auto* c = new QCheckBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(caption);
    auto* label = new SwitchCaption(caption, c, parent);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(c, 0, Qt::AlignTop);
    row->addWidget(label, 1);
    return {c, row};
}
QComboBox* list(const QString& name, QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(false);
    c->setMinimumWidth(180);
    return c;
}
} // namespace

OptionsTab::OptionsTab(Printers& printers, SettingsValues& settings, QWidget* parent)
    : TabPage(parent), printers_(printers), settings_(settings) {
    setObjectName(QStringLiteral("optionsTab"));
}

void OptionsTab::build() {
    const Switch brSpecUPozivu =
        check("BrSpecUPozivu", "U pozivu na broj navesti broj specifikacije", this);
    const Switch oznakaUPozivu =
        check("OznakaUPozivu", "U pozivu na broj navesti oznaku poslovne jedinice", this);
    const Switch korekcija = check(
        "KorekcijaDRealizacije",
        "Koriguj datum dospeća čeka na datuma izvršenja prilikom kreiranja specifikacija", this);
    const Switch proveraBanke =
        check("ProveraBanke", "Provera dal broj računa pripada izabranoj banci prilikom unosa čeka",
              this);
    const Switch grupisanje =
        check("GrupisanjeSpec", "Grupisanje specifikacija po bankama - trasatima", this);
    const Switch autoFil = check("AutoFil", "Automatsko filtriranje listi nakon svake promene", this);
    const QString autoHint =
        QStringLiteral("Automatsko filtriranje tabela nakon bilo koje promene u filteru");
    for (QWidget* w : {static_cast<QWidget*>(autoFil.box),
                       autoFil.row->itemAt(1)->widget()}) {
        w->setToolTip(autoHint);
        w->setStatusTip(autoHint);
    }

    auto* svrhaPl = new QLineEdit(this);
    svrhaPl->setObjectName("SvrhaPl");
    svrhaPl->setMaxLength(std::numeric_limits<int>::max()); // no length limit
    svrhaPl->setMinimumWidth(150);
    auto* limitMax = new NumberEdit("LimitCekaMax", 2, true, this);
    auto* limitMin = new NumberEdit("LimitCekaMin", 2, true, this);
    limitMax->setMinimumWidth(80);
    limitMin->setMinimumWidth(80);
    auto* leva = new NumberEdit("LevaMarigina", 0, false, this);
    auto* desna = new NumberEdit("DesnaMarigina", 0, false, this);
    leva->setMaximumWidth(48);
    desna->setMaximumWidth(48);

    reportPrinterBox_ = list("Stampac", this);
    paperBox_ = list("Papir", this);
    orderPrinterKindBox_ = list("StampacVirTip", this);
    orderPrinterKindBox_->addItems(
        {QStringLiteral("Matrični štampač"), QStringLiteral("Laserski štampač")});
    orderPrinterBox_ = list("StampacVir", this);
    auto* brKopija = new QSpinBox(this);
    brKopija->setObjectName("BrKopijaVir");
    // Any whole number the settings hold is kept as it is.
    brKopija->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    brKopija->setValue(2);
    brKopija->setAlignment(Qt::AlignCenter);
    brKopija->setButtonSymbols(QAbstractSpinBox::NoButtons);
    brKopija->setMaximumWidth(40);

    // Left column: the switches and the two printer groups.
    auto* left = new QVBoxLayout;
    for (const Switch& c : std::initializer_list<Switch>
         {brSpecUPozivu, oznakaUPozivu, korekcija, proveraBanke, grupisanje, autoFil})
        left->addLayout(c.row);

    auto* spec = new QGroupBox(QStringLiteral("Specifikacija: "), this);
    spec->setObjectName("reportPrinterGroup");
    auto* specForm = new QFormLayout(spec);
    specForm->addRow(QStringLiteral("Štampač:"), reportPrinterBox_);
    specForm->addRow(QStringLiteral("Papir za štampu:"), paperBox_);
    left->addSpacing(8);
    left->addWidget(spec);

    auto* vir = new QGroupBox(QStringLiteral("Virmana: "), this);
    vir->setObjectName("orderPrinterGroup");
    auto* virForm = new QFormLayout(vir);
    virForm->addRow(QStringLiteral("Vrsta štampača"), orderPrinterKindBox_);
    virForm->addRow(QStringLiteral("Štampač:"), orderPrinterBox_);
    auto* copies = new QHBoxLayout;
    copies->addStretch();
    copies->addWidget(new QLabel(QStringLiteral("Broj kopija: "), vir));
    copies->addWidget(brKopija);
    virForm->addRow(copies);
    left->addWidget(vir);
    left->addStretch();

    // Right column: texts and numbers.
    auto* right = new QFormLayout;
    right->setLabelAlignment(Qt::AlignRight);
    right->setRowWrapPolicy(QFormLayout::WrapLongRows); // the purpose under its label
    right->addRow(QStringLiteral("Svrha plaćanja:"), svrhaPl);
    right->addRow(QStringLiteral("Limit čeka - maksimum:"), limitMax);
    right->addRow(QStringLiteral("Limit  čeka - minimum:"), limitMin);
    auto* margins =
        new QGroupBox(QStringLiteral("Pozicije teksta naloga (matrični štampač)"), this);
    margins->setObjectName("orderMarginsGroup");
    auto* marginForm = new QFormLayout(margins);
    marginForm->addRow(QStringLiteral("Pozicija leve strane naloga"), leva);
    marginForm->addRow(QStringLiteral("Pozicija desne strane naloga"), desna);
    // Deposit deadlines of the cheque register and the automatic backups.
    auto* rok = new QSpinBox(this);
    rok->setObjectName("RokPrezentacije");
    rok->setRange(0, 365);
    rok->setAlignment(Qt::AlignRight);
    rok->setMaximumWidth(64);
    auto* kopije = new QSpinBox(this);
    kopije->setObjectName("BrojRezervnihKopija");
    kopije->setRange(0, 9999);
    kopije->setAlignment(Qt::AlignRight);
    kopije->setMaximumWidth(64);
    auto* extra = new QGroupBox(QStringLiteral("Rokovi i rezervne kopije"), this);
    extra->setObjectName("deadlinesAndBackupsGroup");
    auto* extraForm = new QFormLayout(extra);
    extraForm->addRow(QStringLiteral("Rok za deponovanje (dana od dospeća):"), rok);
    extraForm->addRow(QStringLiteral("Broj rezervnih kopija baze (0 - bez kopija):"), kopije);

    // Where the register is: baza.db beside the program, or a database on a
    // PostgreSQL server. Read at the start, so a change holds from the next.
    auto* server = new QLineEdit(this);
    server->setObjectName("Server");
    server->setPlaceholderText(QStringLiteral("prazno: baza.db pored programa"));
    auto* port = new QSpinBox(this);
    port->setObjectName("Port");
    port->setRange(1, 65535);
    port->setAlignment(Qt::AlignRight);
    port->setMaximumWidth(80);
    auto* databaseName = new QLineEdit(this);
    databaseName->setObjectName("Ime");
    auto* user = new QLineEdit(this);
    user->setObjectName("Korisnik");
    user->setPlaceholderText(QStringLiteral("prazno: korisnik računara"));
    // How the connection is protected: libpq's own words, the entry of
    // each as it is written to Opcije.ini; the empty one is the default.
    auto* sslMode = list("SslMode", this);
    sslMode->addItem(QStringLiteral("podrazumevano (require)"), QString());
    for (const char* mode : {"disable", "require", "verify-ca", "verify-full"})
        sslMode->addItem(QString::fromLatin1(mode), QString::fromLatin1(mode));
    const QString sslHint = QStringLiteral(
        "require: šifrovana veza i lozinka samo na način SCRAM; verify-full: uz to se proverava "
        "i sertifikat servera (najbolje); disable: bez šifrovanja, samo za server na ovom "
        "računaru. Za soket na ovom računaru se ne primenjuje.");
    sslMode->setToolTip(sslHint);
    sslMode->setStatusTip(sslHint);
    auto* sslRootCert = new QLineEdit(this);
    sslRootCert->setObjectName("SslRootCert");
    sslRootCert->setPlaceholderText(
        QStringLiteral("sertifikat izdavaoca (CA), za verify-ca i verify-full"));
    auto* place =
        new QGroupBox(QStringLiteral("Baza (važi od sledećeg pokretanja programa)"), this);
    place->setObjectName("registerPlaceGroup");
    auto* placeForm = new QFormLayout(place);
    placeForm->addRow(QStringLiteral("Server:"), server);
    placeForm->addRow(QStringLiteral("Port:"), port);
    placeForm->addRow(QStringLiteral("Baza na serveru:"), databaseName);
    placeForm->addRow(QStringLiteral("Korisnik:"), user);
    placeForm->addRow(QStringLiteral("Šifrovanje veze (SslMode):"), sslMode);
    placeForm->addRow(QStringLiteral("Sertifikat izdavaoca (SslRootCert):"), sslRootCert);
    // A value of the file that cannot be used, or one typed here that is
    // not taken.
    placeProblem_ = new QLabel(this);
    placeProblem_->setObjectName("placeProblemText");
    placeProblem_->setWordWrap(true);
    placeProblem_->setStyleSheet(QStringLiteral("color: #b00000"));
    placeProblem_->hide();
    placeForm->addRow(placeProblem_);

    auto* rightBox = new QVBoxLayout;
    rightBox->addLayout(right);
    rightBox->addWidget(margins);
    rightBox->addWidget(extra);
    rightBox->addWidget(place);
    rightBox->addStretch();

    auto* lay = new QHBoxLayout(this);
    // The switches keep their whole captions; the right column takes what
    // is left.
    lay->setContentsMargins(16, 12, 16, 12);
    lay->addLayout(left, 0);
    lay->addSpacing(16);
    lay->addLayout(rightBox, 1);

    for (QComboBox* box : {reportPrinterBox_, orderPrinterBox_, orderPrinterKindBox_})
        connect(box, &QComboBox::activated, this, &OptionsTab::listPapers);
    connect(paperBox_, &QComboBox::activated, this, &OptionsTab::usePaper);
}

namespace {
// An index outside the list selects nothing new.
void selectIfInRange(QComboBox* box, int index) {
    if (index >= 0 && index < box->count())
        box->setCurrentIndex(index);
}
} // namespace

// The controls show the settings, through the table of keys. A list shows
// a saved index only when it has that entry.
void OptionsTab::showSettings() {
    for (const SettingKey& k : settingKeys()) {
        if (k.control.isEmpty())
            continue;
        QWidget* w = findChild<QWidget*>(k.control);
        std::visit(
            [&](auto get) {
                const auto& value = get(settings_);
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>)
                    qobject_cast<QCheckBox*>(w)->setChecked(value);
                else if constexpr (std::is_same_v<T, double>)
                    qobject_cast<QDoubleSpinBox*>(w)->setValue(value);
                else if constexpr (std::is_same_v<T, QString>) {
                    if (auto* box = qobject_cast<QComboBox*>(w)) {
                        // A word the list does not offer stays as it is, seen.
                        int i = box->findData(value);
                        if (i < 0) {
                            box->addItem(value, value);
                            i = box->count() - 1;
                        }
                        box->setCurrentIndex(i);
                    } else {
                        qobject_cast<QLineEdit*>(w)->setText(value);
                    }
                } else if (auto* spin = qobject_cast<QSpinBox*>(w))
                    spin->setValue(value);
                else
                    selectIfInRange(qobject_cast<QComboBox*>(w), value);
            },
            k.field);
    }
}

// What the place group says of the [Baza] values: one of the file that
// cannot be used, else nothing.
void OptionsTab::showPlaceProblem(const QString& typed) {
    QString text = typed;
    if (text.isEmpty())
        if (const auto u = firstUnusable(settings_, QStringLiteral("Baza")))
            text = unusableMessage(*u);
    placeProblem_->setText(text);
    placeProblem_->setVisible(!text.isEmpty());
}

// From now on every change of a control is the setting at once; the
// settings take the controls' values first (a list keeps its selection when
// the saved index was beyond it, and that selection is what is saved). A
// changed control replaces a value of the file that could not be used; a
// text that cannot be used (a blank database name) is not taken, and the
// tab says so.
void OptionsTab::followControls() {
    showPlaceProblem();
    for (const SettingKey& k : settingKeys()) {
        if (k.control.isEmpty())
            continue;
        const auto taken = [this, &k] {
            forgetUnusable(settings_, k.section, k.key);
            showPlaceProblem();
        };
        QWidget* w = findChild<QWidget*>(k.control);
        std::visit(
            [&](auto get) {
                auto& value = get(settings_);
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>) {
                    auto* c = qobject_cast<QCheckBox*>(w);
                    value = c->isChecked();
                    connect(c, &QCheckBox::toggled, this, [&value](bool on) { value = on; });
                } else if constexpr (std::is_same_v<T, double>) {
                    auto* c = qobject_cast<QDoubleSpinBox*>(w);
                    value = c->value();
                    connect(c, &QDoubleSpinBox::valueChanged, this,
                            [&value](double v) { value = v; });
                } else if constexpr (std::is_same_v<T, QString>) {
                    if (auto* box = qobject_cast<QComboBox*>(w)) {
                        value = box->currentData().toString();
                        connect(box, &QComboBox::currentIndexChanged, this,
                                [&value, box] { value = box->currentData().toString(); });
                    } else {
                        auto* c = qobject_cast<QLineEdit*>(w);
                        value = c->text();
                        connect(c, &QLineEdit::textChanged, this,
                                [this, &value, &k, taken](const QString& t) {
                                    const QString hint = k.problem ? k.problem(t) : QString();
                                    if (hint.isEmpty()) {
                                        value = t;
                                        taken();
                                        return;
                                    }
                                    showPlaceProblem(
                                        QStringLiteral("Vrednost %1=%2 se ne upisuje: %3. U "
                                                       "datoteci Opcije.ini ostaje %1=%4.")
                                            .arg(k.key, t, hint, value));
                                });
                    }
                } else if (auto* spin = qobject_cast<QSpinBox*>(w)) {
                    value = spin->value();
                    connect(spin, &QSpinBox::valueChanged, this, [&value, taken](int v) {
                        value = v;
                        taken();
                    });
                } else {
                    auto* c = qobject_cast<QComboBox*>(w);
                    value = c->currentIndex();
                    connect(c, &QComboBox::currentIndexChanged, this,
                            [&value](int i) { value = i; });
                }
            },
            k.field);
    }
}

void OptionsTab::loadPrinters() {
    if (built_)
        return;
    build();
    built_ = true;
    const SettingsValues saved = settings_;
    showSettings();

    const QStringList names = printers_.printerNames();
    for (QComboBox* box : {reportPrinterBox_, orderPrinterBox_}) {
        box->clear();
        box->addItems(names);
        box->setCurrentIndex(names.isEmpty() ? -1 : 0);
    }
    selectIfInRange(reportPrinterBox_, saved.printer);
    selectIfInRange(orderPrinterBox_, saved.printerVir);
    listPapers();
    selectIfInRange(paperBox_, saved.papir);
    usePaper();
    followControls();
    // The orders' printer is kept by the name the list shows.
    const auto followOrderPrinter = [this] {
        settings_.printerVirName =
            orderPrinterBox_->currentIndex() >= 0 ? orderPrinterBox_->currentText() : QString();
    };
    followOrderPrinter();
    connect(orderPrinterBox_, &QComboBox::currentIndexChanged, this, followOrderPrinter);
}

void OptionsTab::listPapers() {
    printers_.setCurrentPrinter(
        reportPrinterBox_->currentIndex() >= 0 ? reportPrinterBox_->currentText() : QString());
    paperBox_->clear();
    paperBox_->addItems(printers_.paperNames(printers_.currentPrinter()));
    paperBox_->setCurrentIndex(-1);
}

void OptionsTab::usePaper() {
    if (paperBox_->currentIndex() >= 0)
        printers_.setCurrentPaper(paperBox_->currentText());
}
