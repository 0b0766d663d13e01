#pragma once

#include "BanksStore.h"
#include "ChequeListStore.h"
#include "ChequesStore.h"
#include "ChequesTab.h"
#include "Database.h"
#include "DocumentRun.h"
#include "DatabaseBackup.h"
#include "ErrorBoundary.h"
#include "FakeInteraction.h"
#include "FirmsStore.h"
#include "FixedClock.h"
#include "ListPrinters.h"
#include "PaymentOrders.h"
#include "Query.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "Report.h"
#include "Settings.h"
#include "SpecDocumentsStore.h"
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
    Query upit{database};
    Query upit1{database};
    report::Report mainReport;
    RecordingRawPrinter rawPrinter;
    FirmsStore firms{database, upit};
    BanksStore banks{database, upit};
    ChequesStore cheques{database, upit};
    SpecsStore specs{database, upit, upit1};
    // Copies of baza.db go to the folder "backup" of the program directory.
    DatabaseBackup backup;
    WaitWindow wait;
    ErrorBoundary boundary{database, ui};
    QStringList statusTexts;
    // The program directory is the database's folder (templates are copied
    // there by tests that print).
    report::DocumentContext documents{ui, printers, clock, db.dir()};
    SpecDocumentsStore specDocuments{database};
    ChequeListStore chequeLists{database};
    PaymentOrderContext orders{ui, printers, clock, db.dir(), upit, mainReport, wait, rawPrinter};

    UiServices uiServices() { return {ui, boundary, wait}; }
    ChequeDialog::Services addCekServices() { return {uiServices(), firms, banks, clock, options}; }
    ChequesTab::Services chequesServices();
    SpecsTab::Services specsServices();
};
