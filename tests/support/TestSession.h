#pragma once

#include "CountingWait.h"
#include "FixedClock.h"
#include "ListPrinters.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "Session.h"
#include "TestDb.h"

class Interaction;

// The program's Session over a fresh register (baza.db, or a database on the
// test executable's private PostgreSQL server), without a widget: the user is
// the given double of Interaction, the day is fixed (15 March 2025 unless
// given), the printer list fixed, the shell and the raw printer record what
// they are asked. The settings are those of a first start. The members below
// the session name its parts, for the tests' convenience.
class TestSession {
public:
    explicit TestSession(Interaction& ui, bool server = false,
                         const QDate& today = QDate(2025, 3, 15));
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
    Session session;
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
};
