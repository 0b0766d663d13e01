#pragma once

#include "DocumentRun.h"

#include <QDate>
#include <vector>

class ReturnedChequesStore;

// "Lista vraćenih čekova": vraceni-cekovi.lrf with the given returns, a list
// for each of their firms (each from a new page, with its own page numbers
// and totals), the period of the return dates named above it. The rows are
// read under the hourglass before the preview shows it with one copy on
// the report printer and paper; "Štampaj" prints it. The store's statements
// are closed when the call returns, however it ends; a database error is
// thrown as DbError for the caller's error boundary.
report::DocumentOutcome printReturnedList(report::DocumentContext& context,
                                          ReturnedChequesStore& store,
                                          const std::vector<qint32>& returnIds,
                                          const QDate& returnedFrom, const QDate& returnedTo,
                                          const report::ReportPrinter& printer);
