#include "SessionRun.h"

#include "Interaction.h"
#include "ServerWait.h"
#include "WaitIndicator.h"

#include <QFileInfo>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcSettings, "taliro.settings")
Q_LOGGING_CATEGORY(lcBackup, "taliro.backup")

SessionRun::SessionRun(const Seams& seams)
    : seams_(seams), session_({seams.ui, seams.clock, seams.printers, seams.rawPrinter, seams.shell,
                               seams.programDir}),
      boundary_(session_.database(), seams.ui) {
    session_.database().setServerWait(&seams_.serverWait);
    // Waiting for the user (a box, a question, a dialog, the preview) holds
    // no lock on the file: a transaction that has written nothing is ended
    // first. And the wait, which stays on top, goes, so it covers nothing
    // the user has to read or answer.
    seams_.ui.setBeforeWaiting([this] {
        session_.database().endIdleTransaction();
        seams_.wait.hideForUser();
    });
}

SessionRun::~SessionRun() {
    seams_.ui.setBeforeWaiting({});
    session_.database().setServerWait(nullptr);
}

std::unique_ptr<SessionRun> SessionRun::start(const Seams& seams, const ServerQuestion& askServer) {
    std::unique_ptr<SessionRun> run(new SessionRun(seams));
    // The settings choose the register, and later the window's tab and size
    // and the options.
    run->session_.loadSettings();
    // baza.db must be beside the program; it is opened by the first
    // statement and never created. A server is asked now.
    if (!run->openRegister(askServer))
        return nullptr;
    run->session_.addMissingTables();
    return run;
}

bool SessionRun::openRegister(const ServerQuestion& askServer) {
    Interaction& ui = seams_.ui;
    const auto askPassword = [&ui](const QString& prompt) { return ui.askPassword(prompt); };
    for (;;) {
        QString failure;
        if (session_.openRegister(&failure, askPassword))
            return true;
        if (!session_.serverUnreachable()) {
            ui.message(failure);
            return false;
        }
        if (!askServer) {
            ui.message(failure + QStringLiteral("\n\nProgram će biti ugašen."));
            return false;
        }
        // A server that cannot be reached (a mistyped address, the server
        // down) must not lock the user out: the settings that name it are
        // corrected, or baza.db beside the program is opened this once.
        switch (
            askServer(failure, session_.settings(), QFileInfo(session_.databasePath()).isFile())) {
        case ServerChoice::Retry:
            break;
        case ServerChoice::OpenFileOnce:
            if (session_.openFileThisOnce(&failure))
                return true;
            ui.message(failure);
            return false;
        case ServerChoice::Quit:
            return false;
        }
    }
}

void SessionRun::keepWindowPlace(const WindowPlace& place) {
    SettingsValues& v = session_.settings();
    v.activePage = place.activePage;
    v.width = place.width;
    v.height = place.height;
    v.maximized = place.maximized;
}

void SessionRun::end() {
    if (ended_)
        return;
    ended_ = true;
    writeSettingsFile();
    backupOnExit();
}

void SessionRun::writeSettingsFile() {
    QString reason;
    if (session_.saveSettings(&reason))
        return;
    // A read-only folder or file: the settings of this run are lost, and the
    // user hears of it once, now.
    qCWarning(lcSettings).noquote() << "Opcije.ini not written:" << reason;
    seams_.ui.warning(
        QStringLiteral("Podešavanja nisu sačuvana: datoteka Opcije.ini ne može da se upiše (%1).")
            .arg(reason));
}

// A copy of the database as the run leaves it. It never keeps the program
// from ending: a failure is told, and the end goes on.
void SessionRun::backupOnExit() {
    const DatabaseBackup::Result r = session_.backupOnExit();
    const QString message = r.message();
    if (message.isEmpty())
        return;
    qCWarning(lcBackup).noquote() << message;
    seams_.ui.warning(message);
}
