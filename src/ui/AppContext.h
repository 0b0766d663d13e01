#pragma once

#include "ErrorBoundary.h"
#include "Options.h"
#include "WaitWindow.h"
#include "Database.h"
#include "Query.h"
#include "Clock.h"
#include "Interaction.h"
#include "Printers.h"
#include "Shell.h"

#include <QString>
#include <functional>

// What the main window shares with its tabs and their dialogs. The main
// window owns every object referred to here for the whole run.
struct AppContext {
    Database& db;
    Query& upit;  // the general statement object
    Query& upit1; // statements issued while upit is still being read
    Interaction& ui;
    const Clock& clock;
    const Options& options;
    RememberedIds& remembered;
    Tucitavanje& wait;
    ErrorBoundary& boundary;
    Printers& printers;
    Shell& shell;
    QString programDir;
    // Writes a text into the main window's status bar.
    std::function<void(const QString&)> showStatus;
};
