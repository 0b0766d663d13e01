#pragma once

#include <QString>
#include <functional>
#include <utility>

class Database;
class Interaction;

// The one place a failed operation ends up. Every handler (slot, key
// handler, menu action, timer) runs through run(): when a statement fails,
// the open transaction is rolled back (so no later commit can store half of
// the operation), the engine's message is shown, and the user chooses
// between going on and ending the program. run() returns normally, so no
// exception ever unwinds through the toolkit's event code.
//
// When the outermost handler is over, the database lets go of what the
// operation held: its statements are closed and a transaction that wrote
// nothing is ended, so other programs can use the file while the user is
// idle.
class ErrorBoundary {
public:
    ErrorBoundary(Database& db, Interaction& ui) : db_(db), ui_(ui) {}

    template <class F> void run(F&& handler) noexcept {
        ++depth_;
        try {
            std::forward<F>(handler)();
        } catch (const std::exception& e) {
            fail(e);
        } catch (...) {
            fail(QStringLiteral("Nepoznata greška."));
        }
        if (--depth_ == 0)
            operationDone();
    }

    // A callable for connect(): the handler wrapped in run().
    template <class F> auto guard(F handler) {
        return [this, handler](auto&&...) { run(handler); };
    }

    void fail(const QString& message) noexcept;
    void fail(const std::exception& e) noexcept;

    // What ending the program means (closing the main window by default).
    void setQuitAction(std::function<void()> quit) { quit_ = std::move(quit); }
    // Reads the list the user works on anew (the register of the page the
    // operation came from). Run once the operation is over, when a change
    // may or may not have been stored (the connection went while it was
    // being committed), so the user sees what the register holds before
    // entering it again.
    void setReloadAction(std::function<void()> reload) { reload_ = std::move(reload); }

    // Said when another program holds the file locked for too long.
    static const QString kBusyMessage;

private:
    // TryAgain: nothing is wrong with the program, and the operation may
    // succeed as it is once the cause is gone (a busy file, a conflict on
    // the server, a lost connection, a register protected from writing);
    // Fault: anything else, after which the user may end the program.
    enum class Severity { TryAgain, Fault };
    void operationDone() noexcept;
    void report(const QString& message, Severity severity) noexcept;
    // The list read anew, then the user told that the change's fate is
    // unknown.
    void reloadAfterUnknownOutcome() noexcept;

    Database& db_;
    Interaction& ui_;
    std::function<void()> quit_;
    std::function<void()> reload_;
    // The message of a change whose commit had no answer, told when the
    // operation is over.
    QString unknownOutcome_;
    bool failing_ = false;
    int depth_ = 0;
};
