#pragma once

#include "ChequeEntry.h"
#include "ChequePrinting.h"
#include "ChequeRegister.h"
#include "ErrorBoundary.h"
#include "ScriptedInteraction.h"
#include "TestSession.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

// The cheque register's logic over a fresh register, without a display: the
// user answers from scripts, cheques are entered by a script in place of the
// cheque dialog, and the printed lists are recorded instead of run.

// The scripted user; a script entering a cheque waits for the user as a
// dialog does (what the program must not hold meanwhile is let go).
class RegisterUser : public ScriptedInteraction {
public:
    void waitForUser() { beforeWaiting(); }
};

// Enters cheques in place of the cheque dialog. Each entry takes the next
// answer of the queue (none left: the entry is closed, noted in
// `unexpected`). An answer presses OK as often as it likes: each press runs
// the register's save step through the error boundary, as the dialog's OK
// does, so a failed save leaves the entry open.
class ScriptedEntry : public ChequeEntry {
public:
    // What an entry started from: a new cheque's start, or the cheque to be
    // corrected.
    struct Form {
        bool correction = false;
        NewCheque start;
        Cheque cheque;
    };
    // An answer: given the form and the steps, saves what it likes and says
    // how the entry ended (`saved` with the firm, unit and "Pokreni ponovo"
    // the user left).
    using Answer = std::function<Entered(const Form&, const Steps&)>;

    ScriptedEntry(RegisterUser& user, ErrorBoundary& boundary) : user_(user), boundary_(boundary) {}

    Entered enterNew(const NewCheque& start, const Steps& steps) override;
    void enterCorrection(const QVector<ListEntry>& firms, const QVector<ListEntry>& banks,
                         const Cheque& cheque, const Steps& steps) override;

    void answer(Answer a) { answers.append(std::move(a)); }
    // OK pressed once with `c`; saved, or closed when the register did not
    // store it. `again`: "Pokreni ponovo" left checked.
    void enter(const Cheque& c, bool again = false);
    // The series dialog's OK pressed once with `series`, as above.
    void enterSeries(const std::vector<Cheque>& series);
    // A correction: the cheque as the entry shows it, changed by `change`,
    // OK pressed once; closed when the register did not store it.
    void correct(std::function<void(Cheque&)> change);
    // The entry closed without OK.
    void close();

    // OK pressed: the step run through the error boundary; false when it
    // declined or failed.
    bool press(const std::function<bool()>& step);

    QList<Form> forms; // every entry started, in order
    QList<Answer> answers;
    QStringList unexpected;
    int presses = 0;

private:
    Entered run(const Form& form, const Steps& steps);
    RegisterUser& user_;
    ErrorBoundary& boundary_;
};

// The printed lists the register chose, in order.
class RecordedPrinting : public ChequePrinting {
public:
    struct Printed {
        QString list; // "cheques" or "units"
        ChequeSelection selection;
    };
    void printChequeList(const ChequeSelection& s) override { printed.append({"cheques", s}); }
    void printRecapitulation(const ChequeSelection& s) override { printed.append({"units", s}); }
    QList<Printed> printed;
};

// A cheque as the dialog hands it over: firm, unit, bank, amount, serial
// number, due and receipt dates (today: 15 March 2025) and account.
Cheque entered(int firm, int unit, int bank, double amount, const QString& serial,
               const QDate& due = QDate(2025, 3, 15), const QDate& received = QDate(2025, 3, 15),
               const QString& account = QStringLiteral("160-0000000123456-54"));

// The register (on baza.db or, `server`, a database of the private
// PostgreSQL server) and its controller, as the tab would have it, over the
// doubles above; the day is 15 March 2025 unless given.
struct RegisterFixture {
    explicit RegisterFixture(bool server = false, const QDate& today = QDate(2025, 3, 15));
    ~RegisterFixture();

    RegisterUser ui;
    TestSession run;
    TestDb& db;
    SettingsValues& options;
    ErrorBoundary boundary;
    ScriptedEntry entry;
    RecordedPrinting printing;
    QStringList statusBar; // the main window's status bar
    ChequeRegister reg;

    // A user's operation, run through the error boundary as the tab's
    // handlers are.
    void act(const std::function<void()>& operation) { boundary.run(operation); }
    // Lets the test's own connection write: the program holds no lock
    // between operations once its reading transaction is given up.
    void release() { run.database.rollback(); }
    // How many times the wait was shown (each load shows it).
    int loads() const { return run.wait.timesShown(); }

    // The list: the text of a column in every row, the serial numbers
    // (sorted, as the engine's order is its own), a row's texts.
    QStringList column(int c) const;
    QStringList serials() const { return column(1); }
    QStringList sortedSerials() const;
    int rowOf(const QString& serial) const;
    QStringList rowTexts(int row) const;
    // The serial numbers in the file, by id.
    QStringList fileSerials(const QString& where = QStringLiteral("1=1")) const;
    // The index of the entry with `text` in a box's entries.
    static int indexOf(const QVector<ListEntry>& entries, const QString& text);
    // The realised state set on a cheque as a creation run sets it.
    void realise(int id, const QDate& on);
};
