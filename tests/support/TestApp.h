#pragma once

#include "FakeInteraction.h"
#include "TestDb.h"
#include "AppContext.h"

#include <QStringList>
#include <memory>

// Everything a tab or dialog needs from the main window, with test doubles:
// a fresh database, scripted answers, a fixed day (15 March 2025 unless
// given), plain options and a fixed printer list.
class TestApp {
public:
    explicit TestApp(const QDate& today = QDate(2025, 3, 15));
    ~TestApp();

    TestDb db;
    FakeInteraction ui;
    FixedClock clock;
    PlainOptions options;
    RememberedIds remembered;
    ListPrinters printers;
    RecordingShell shell;
    Database database;
    Query upit{database};
    Query upit1{database};
    Tucitavanje wait;
    ErrorBoundary boundary{database, ui};
    QStringList statusTexts;
    std::unique_ptr<AppContext> ctx;
};
