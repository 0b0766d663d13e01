#pragma once

#include <QString>
#include <functional>
#include <utility>

class Database;
class Interaction;

// The one place a failed operation ends up. Every handler runs through run():
// when a statement fails, the open transaction is rolled back (so no later
// commit can store half of the operation), the engine's message is shown, and
// the user chooses between going on and ending the program.
class ErrorBoundary {
public:
    ErrorBoundary(Database& db, Interaction& ui) : db_(db), ui_(ui) {}

    template <class F> void run(F&& handler) noexcept {
        try {
            std::forward<F>(handler)();
        } catch (const std::exception& e) {
            fail(describe(e));
        } catch (...) {
            fail(QStringLiteral("Nepoznata greška."));
        }
    }

    // A callable for connect(): the handler wrapped in run().
    template <class F> auto guard(F handler) {
        return [this, handler](auto&&...) { run(handler); };
    }

    void fail(const QString& message) noexcept;

    // What ending the program means (closing the main window by default).
    void setQuitAction(std::function<void()> quit) { quit_ = std::move(quit); }

private:
    static QString describe(const std::exception& e);

    Database& db_;
    Interaction& ui_;
    std::function<void()> quit_;
    bool failing_ = false;
};
