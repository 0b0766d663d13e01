#pragma once

#include "ChequeDialog.h"
#include "ChequesTab.h"
#include "ErrorBoundary.h"
#include "FakeInteraction.h"
#include "FixedClock.h"
#include "ListPrinters.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "Session.h"
#include "SpecsTab.h"
#include "TestDb.h"
#include "UiServices.h"
#include "WaitWindow.h"

#include <QStringList>

// The program's Session over a fresh register (baza.db, or a database on a
// private PostgreSQL server), built as the main window
// builds it but with test doubles for the platform: scripted answers, a fixed
// day (15 March 2025 unless given), a fixed printer list, a recording shell
// and raw printer. The settings are those of a first start. The members
// below the session name its parts, for the tests' convenience.
class TestApp {
public:
    explicit TestApp(const QDate& today = QDate(2025, 3, 15));
    // `server`: the register is a fresh database on the test executable's
    // private PostgreSQL server instead of baza.db.
    explicit TestApp(bool server, const QDate& today = QDate(2025, 3, 15));
    ~TestApp();

    TestDb db;
    FakeInteraction ui;
    FixedClock clock;
    ListPrinters printers;
    RecordingShell shell;
    RecordingRawPrinter rawPrinter;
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
    WaitWindow wait;
    ErrorBoundary boundary{database, ui};
    QStringList statusTexts;

    UiServices uiServices() { return {ui, boundary, wait}; }
    ChequeDialog::Services chequeDialogServices() { return {uiServices(), firms, banks, clock, options}; }
    ChequesTab::Services chequesServices();
    SpecsTab::Services specsServices();
};
