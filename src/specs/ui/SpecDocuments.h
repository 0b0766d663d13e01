#pragma once

#include "DocumentRun.h"
#include "SpecFilter.h"

class SpecDocumentsStore;

namespace report {
class Report;
}

// The printed documents of the specification register. Each shows its
// warning and stops when a filter it needs is on "<sve>"; otherwise it reads
// its rows (under the hourglass) with the store's statements, loads its
// template from the program directory, fits it to the report printer and
// paper, shows it in "Pregled štampe" with one copy and prints it on
// "Štampaj".
//
// The rows are read before the preview shows, and the store's statements
// are closed when the call returns, however it ends. A failure of the template
// or of the printer is told to the user and ends the run; a database error
// is thrown as DbError for the caller's error boundary.
//
// "Štampaj sve" is the caller's: select every row, then call the same
// function with all the ids.
namespace specs {

// "Specifikacija čekova" (Ctrl+S): spec.lrf with every selected
// specification that matches the filter and the date range, each with its
// cheques, on the session's report object (Session::mainReport).
report::DocumentOutcome printSpecifications(report::DocumentContext& context,
                                            SpecDocumentsStore& store, report::Report& mainReport,
                                            const SpecSelection& selection,
                                            const report::ReportPrinter& printer);

// "Zbirna specifikacija" (Ctrl+Z): zbirna-spec.lrf; needs a firm and a
// receiving bank.
report::DocumentOutcome printSummarySpecification(report::DocumentContext& context,
                                                  SpecDocumentsStore& store,
                                                  const SpecSelection& selection,
                                                  const report::ReportPrinter& printer);

// "Rekapitulacija po jedinicama": zbirna-spec-po-jedinicama.lrf over the
// cheques of the selected specifications, whatever the other filters and
// the dates; the dates are only named in the period line.
report::DocumentOutcome printSpecificationRecapitulation(report::DocumentContext& context,
                                                         SpecDocumentsStore& store,
                                                         const SpecSelection& selection,
                                                         const report::ReportPrinter& printer);

} // namespace specs
