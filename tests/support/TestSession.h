#pragma once

#include "CountingWait.h"
#include "FixedClock.h"
#include "ListPrinters.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "SessionRun.h"
#include "TestDb.h"

#include <memory>

class Interaction;

// The program's run over a fresh register (baza.db, or a database on the
// test executable's private PostgreSQL server, which Opcije.ini names),
// started by SessionRun::start as every run is, without a widget: the user is
// the given double of Interaction, the day is fixed (15 March 2025 unless
// given), the printer list fixed, the shell and the raw printer record what
// they are asked, the wait counts (unless one is given). The settings are
// those of a first start. The run is not ended (no Opcije.ini written, no
// copy made at the end) unless a test calls started->end(). The members
// below the run name its parts, for the tests' convenience.
class TestSession {
public:
    // `windowWait`, `windowServerWait`: the waits of long work and of the server in
    // place of the counting one (a window's).
    explicit TestSession(Interaction& ui, bool server = false,
                         const QDate& today = QDate(2025, 3, 15),
                         WaitIndicator* windowWait = nullptr,
                         ServerWait* windowServerWait = nullptr);
    ~TestSession();
    TestSession(const TestSession&) = delete;
    TestSession& operator=(const TestSession&) = delete;

    Interaction& user;
    TestDb db;
    FixedClock clock;
    ListPrinters printers;
    RecordingShell shell;
    RecordingRawPrinter rawPrinter;
    CountingWait wait; // the wait of long work and of the server
    std::unique_ptr<SessionRun> started;
    Session& session;
    ErrorBoundary& boundary;
    Database& database;
    SettingsValues& options;
    report::Report& mainReport;
    FirmsStore& firms;
    BanksStore& banks;
    ChequesStore& cheques;
    SpecsStore& specs;
    // Copies of baza.db go to the folder "backup" of the program directory.
    DatabaseBackup& backup;
    // The statements of the printed specifications and cheque lists.
    SpecDocumentsStore& specDocuments;
    ChequeListStore& chequeLists;

private:
    static std::unique_ptr<SessionRun> start(const SessionRun::Seams& seams, const TestDb& db);
};
