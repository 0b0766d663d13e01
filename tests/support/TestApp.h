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

// The program's run over a fresh register (TestSession) with what the main
// window adds for its tabs and dialogs: scripted answers that also run
// dialogs, and the wait window. The members name the run's parts (its error
// boundary among them), for the tests' convenience.
class TestApp {
public:
    explicit TestApp(const QDate& today = QDate(2025, 3, 15));
    // `server`: the register is a fresh database on the test executable's
    // private PostgreSQL server instead of baza.db.
    explicit TestApp(bool server, const QDate& today = QDate(2025, 3, 15));

    FakeInteraction ui;
    // The main window's wait, which the run is given (it exists first).
    WaitWindow wait;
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
    ErrorBoundary& boundary;
    QStringList statusTexts;

    UiServices uiServices() { return {ui, boundary, wait}; }
    ChequeDialog::Services chequeDialogServices() {
        return {uiServices(), firms, banks, clock, options};
    }
    ChequesTab::Services chequesServices();
    SpecsTab::Services specsServices();
};
