#pragma once

#include "PreparedReport.h"

#include <QString>

namespace report {

// One print job of prepared pages, sent without a printer dialog.
struct PrintRequest {
    QString printerName; // as the system lists it
    QString pageRange;   // as the user typed it ("1-3", "2", "1,3,5-7"); empty: every page
    int copies = 1;
    QString jobName; // shown in the printer's queue; the report's title when empty
};

// Prints the chosen pages on the named printer, each page on its own paper
// size and orientation, painted from the same display lists as the preview.
// false with a Serbian message in *error: no such printer, a page range that
// names no page, a printer that could not start or refused the job (with the
// system's text).
bool printReport(const PreparedReport& report, const PrintRequest& request, QString* error);

} // namespace report
