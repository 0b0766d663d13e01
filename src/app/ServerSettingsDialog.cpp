/*
 * Asks the user what to do when the database server does not answer, and turns the answer into a
 * SessionRun::ServerChoice. The constructor fills the fields from the settings, the three buttons
 * go through choose, and choose records the choice before it closes the dialog. The function made
 * by question runs the dialog, reads that choice and copies the fields back into the settings for
 * Connect alone, so the other two answers leave the settings as they were.
 */
#include "ServerSettingsDialog.h"

#include "Controls.h"
#include "Settings.h"
#include "WindowInteraction.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

ServerSettingsDialog::ServerSettingsDialog(const QString& failure, const SettingsValues& settings,
                                           bool fileBeside, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("serverSettingsDialog"));
    setWindowTitle(QStringLiteral("Server baze nije dostupan"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* reason = new QLabel(failure, this);
    reason->setObjectName(QStringLiteral("failureText"));
    reason->setWordWrap(true);
    // Lets the user select and copy the connection's message, for example to pass it on.
    reason->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* where = new QLabel(
        QStringLiteral("Gde je baza, podešava se u datoteci Opcije.ini pored programa, u odeljku "
                       "[Baza] (ključevi Server, Port, Ime i Korisnik), ili na kartici \"Opcije\". "
                       "Ispravite podešavanja i povežite se ponovo, ili otvorite ovaj put bazu "
                       "baza.db pored programa; prazno polje Server znači baza.db pored programa "
                       "i ubuduće."),
        this);
    where->setObjectName(QStringLiteral("settingsPlaceText"));
    where->setWordWrap(true);

    // The same names as the options tab's fields of the same keys.
    server_ = controls::textField("Server", this);
    server_->setText(settings.server);
    server_->setPlaceholderText(QStringLiteral("prazno: baza.db pored programa"));
    port_ = new QSpinBox(this);
    port_->setObjectName(QStringLiteral("Port"));
    port_->setRange(1, 65535);
    // The range must be set first, because setValue clamps to it: a saved 70000 shows as 65535,
    // and that is what Connect then puts into the settings.
    port_->setValue(settings.port);
    port_->setAlignment(Qt::AlignRight);
    databaseName_ = controls::textField("Ime", this);
    databaseName_->setText(settings.databaseName);
    user_ = controls::textField("Korisnik", this);
    user_->setText(settings.user);
    user_->setPlaceholderText(QStringLiteral("prazno: korisnik računara"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Server:"), server_);
    form->addRow(QStringLiteral("Port:"), port_);
    form->addRow(QStringLiteral("Baza na serveru:"), databaseName_);
    form->addRow(QStringLiteral("Korisnik:"), user_);
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("entryProblemText"));
    problem_->setWordWrap(true);
    // Stays hidden, taking no visible place in the form, until choose refuses an entry.
    problem_->hide();
    form->addRow(problem_);

    auto* connectButton = new QPushButton(QStringLiteral("Poveži se ponovo"), this);
    connectButton->setObjectName(QStringLiteral("connectButton"));
    // Enter in one of the fields then connects with the corrected values.
    connectButton->setDefault(true);
    auto* fileButton = new QPushButton(QStringLiteral("Otvori baza.db ovaj put"), this);
    fileButton->setObjectName(QStringLiteral("openFileButton"));
    // The button stays visible but disabled when there is no file to open, and its tooltip says
    // why.
    fileButton->setEnabled(fileBeside);
    if (!fileBeside)
        fileButton->setToolTip(QStringLiteral("Pored programa nema datoteke baza.db."));
    auto* quitButton = new QPushButton(QStringLiteral("Završi program"), this);
    quitButton->setObjectName(QStringLiteral("quitButton"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(connectButton);
    buttons->addWidget(fileButton);
    buttons->addWidget(quitButton);

    auto* lay = new QVBoxLayout(this);
    lay->addWidget(reason);
    lay->addSpacing(6);
    lay->addWidget(where);
    lay->addLayout(form);
    lay->addWidget(controls::bevel(this));
    lay->addLayout(buttons);

    connect(connectButton, &QPushButton::clicked, this, [this] { choose(Choice::Connect); });
    connect(fileButton, &QPushButton::clicked, this, [this] { choose(Choice::OpenFileOnce); });
    connect(quitButton, &QPushButton::clicked, this, [this] { choose(Choice::Quit); });
    // Esc or the window's close button end the program, as "Završi program".
    connect(this, &QDialog::rejected, this, [this] { choice_ = Choice::Quit; });
    setMinimumWidth(480);
    server_->setFocus();
}

// Closes the dialog with the given choice, or keeps it open when Connect has no database name. The
// name is trimmed for the test just as applyTo trims it, so a name of blanks alone is refused too.
// Quit and OpenFileOnce skip the test and work with the field empty.
void ServerSettingsDialog::choose(Choice c) {
    // Without a name the server would be asked for a database named after
    // the user.
    if (c == Choice::Connect && databaseName_->text().trimmed().isEmpty()) {
        problem_->setText(QStringLiteral("Upišite ime baze na serveru."));
        problem_->show();
        databaseName_->setFocus();
        return;
    }
    // Set before closing, since the caller reads choice() once the dialog has finished. For Quit,
    // reject() also fires the rejected handler, which sets the same value again.
    choice_ = c;
    if (c == Choice::Quit)
        reject();
    else
        accept();
}

// Text is stored without surrounding blanks, so a server field holding only spaces counts as
// empty, which means baza.db beside the program.
void ServerSettingsDialog::applyTo(SettingsValues& settings) const {
    settings.server = server_->text().trimmed();
    settings.port = port_->value();
    settings.databaseName = databaseName_->text().trimmed();
    settings.user = user_->text().trimmed();
    // The four values now come from the fields, so a note that the file held an unusable value for
    // one of these keys no longer applies.
    for (const char* key : {"Server", "Port", "Ime", "Korisnik"})
        forgetUnusable(settings, QStringLiteral("Baza"), QLatin1String(key));
}

// The returned function keeps a reference to `ui`, so `ui` must outlive it. Each call builds a new
// dialog from the settings passed in, so a repeated question shows the values of the last attempt.
SessionRun::ServerQuestion ServerSettingsDialog::question(WindowInteraction& ui) {
    return [&ui](const QString& failure, SettingsValues& settings, bool fileBeside) {
        ServerSettingsDialog dialog(failure, settings, fileBeside, ui.parentWindow());
        ui.runDialog(dialog);
        switch (dialog.choice()) {
        case Choice::Connect:
            dialog.applyTo(settings);
            return SessionRun::ServerChoice::Retry;
        case Choice::OpenFileOnce:
            return SessionRun::ServerChoice::OpenFileOnce;
        case Choice::Quit:
            break;
        }
        return SessionRun::ServerChoice::Quit;
    };
}
