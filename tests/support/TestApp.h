#pragma once

#include "ChequeDialog.h"
#include "ChequesTab.h"
#include "ErrorBoundary.h"
#include "FakeInteraction.h"
#include "SpecsTab.h"
#include "TestSession.h"
#include "UiServices.h"
#include "WaitWindow.h"

#include <QStringList>

// The program's Session over a fresh register (TestSession) with what the
// main window adds for its tabs and dialogs: scripted answers that also run
// dialogs, the wait window and the error boundary. The members name the
// session's parts, for the tests' convenience.
class TestApp {
public:
    explicit TestApp(const QDate& today = QDate(2025, 3, 15));
    // `server`: the register is a fresh database on the test executable's
    // private PostgreSQL server instead of baza.db.
    explicit TestApp(bool server, const QDate& today = QDate(2025, 3, 15));
    ~TestApp();

    FakeInteraction ui;
    TestSession run;
    TestDb& db;
    FixedClock& clock;
    ListPrinters& printers;
    RecordingShell& shell;
    RecordingRawPrinter& rawPrinter;
    Session& session;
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
    WaitWindow wait;
    ErrorBoundary boundary{database, ui};
    QStringList statusTexts;

    UiServices uiServices() { return {ui, boundary, wait}; }
    ChequeDialog::Services chequeDialogServices() {
        return {uiServices(), firms, banks, clock, options};
    }
    ChequesTab::Services chequesServices();
    SpecsTab::Services specsServices();
};
