#pragma once

#include "BanksStore.h"
#include "ChequesStore.h"
#include "ChequesTab.h"
#include "Database.h"
#include "Documents.h"
#include "DatabaseBackup.h"
#include "ErrorBoundary.h"
#include "FakeInteraction.h"
#include "FirmsStore.h"
#include "FixedClock.h"
#include "ListPrinters.h"
#include "PaymentOrders.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "Report.h"
#include "Settings.h"
#include "SpecsStore.h"
#include "SpecsTab.h"
#include "ChequeDialog.h"
#include "TestDb.h"
#include "UiServices.h"
#include "WaitWindow.h"

#include <QStringList>

// Everything a tab or dialog gets from the main window, with test doubles:
// a fresh database with the stores over it, scripted answers, a fixed day
// (15 March 2025 unless given), the settings of a first start, a fixed
// printer list and the daily copies of the database.
class TestApp {
public:
    explicit TestApp(const QDate& today = QDate(2025, 3, 15));
    ~TestApp();

    TestDb db;
    FakeInteraction ui;
    FixedClock clock;
    SettingsValues options;
    ListPrinters printers;
    RecordingShell shell;
    Database database;
    report::Report mainReport;
    RecordingRawPrinter rawPrinter;
    FirmsStore firms{database};
    BanksStore banks{database};
    ChequesStore cheques{database};
    SpecsStore specs{database};
    // Copies of baza.db go to the folder "backup" of the program directory.
    DatabaseBackup backup;
    WaitWindow wait;
    ErrorBoundary boundary{database, ui};
    QStringList statusTexts;
    // The program directory is the database's folder (templates are copied
    // there by tests that print).
    report::DocumentContext documents{ui, printers, clock, db.dir(), database};
    PaymentOrderContext orders{ui,       printers,   clock, db.dir(),
                               database, mainReport, wait,  rawPrinter};

    UiServices uiServices() { return {ui, boundary, wait}; }
    ChequeDialog::Services addCekServices() { return {uiServices(), firms, banks, clock, options}; }
    ChequesTab::Services chequesServices();
    SpecsTab::Services specsServices();
};
