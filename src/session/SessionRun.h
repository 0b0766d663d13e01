#pragma once

#include "ErrorBoundary.h"
#include "Session.h"

#include <QString>
#include <functional>
#include <memory>

class Clock;
class Interaction;
class Printers;
class RawPrinter;
class ServerWait;
class Shell;
class WaitIndicator;

// One run of the program, started and ended in one place, without a widget:
// the program, the tests and the benchmarks all start theirs with start().
// It owns the Session and what every window of the run shares with it: the
// error boundary of the operations, the hook that lets go of the register
// before the user is waited for, and the wait of a statement at the server.
class SessionRun {
public:
    // The platform's seams and the program directory.
    struct Seams {
        Interaction& ui;
        const Clock& clock;
        Printers& printers;
        RawPrinter& rawPrinter;
        Shell& shell;
        // The wait of long work, which gives way to every box, and what the
        // user sees while a statement waits for the server (the start's own
        // look at the server included).
        WaitIndicator& wait;
        ServerWait& serverWait;
        QString programDir; // where baza.db, Opcije.ini, the templates and help.pdf lie
    };

    // The server that [Baza] names cannot be reached: what the user chose,
    // asked with the reason (`failure`) and the settings to correct
    // (`settings`, changed in place for Retry); `fileBeside`: baza.db lies
    // beside the program.
    enum class ServerChoice { Retry, OpenFileOnce, Quit };
    using ServerQuestion = std::function<ServerChoice(const QString& failure,
                                                      SettingsValues& settings, bool fileBeside)>;

    // A ready run: Opcije.ini read (defaults where it is missing), the
    // register the settings name opened (a server's password asked through
    // Interaction::askPassword; at a server that cannot be reached,
    // `askServer` offers to correct [Baza] or to open baza.db this once;
    // without it the start ends), the tables added since made where they
    // are missing. Null when the register cannot be had: the user has been
    // told, and the program is to end.
    static std::unique_ptr<SessionRun> start(const Seams& seams,
                                             const ServerQuestion& askServer = {});
    ~SessionRun();
    SessionRun(const SessionRun&) = delete;
    SessionRun& operator=(const SessionRun&) = delete;

    Session& session() { return session_; }
    const Session& session() const { return session_; }
    ErrorBoundary& boundary() { return boundary_; }

    // What the main window leaves for the next start: the shown tab and
    // the window's size (the maximised size when maximised).
    struct WindowPlace {
        int activePage = 0;
        int width = 0;
        int height = 0;
        bool maximized = false;
    };
    void keepWindowPlace(const WindowPlace& place);

    // The end of the run, once its windows are gone: Opcije.ini written over
    // the file as it then stands, then the copy of baza.db as the run leaves
    // it. Either failure is told to the user (a warning) and the end goes
    // on. A run that is not ended leaves both as they were.
    void end();

private:
    explicit SessionRun(const Seams& seams);
    bool openRegister(const ServerQuestion& askServer);
    void writeSettingsFile();
    void backupOnExit();

    Seams seams_;
    Session session_;
    ErrorBoundary boundary_;
    bool ended_ = false;
};
