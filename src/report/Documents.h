#pragma once

#include "Query.h"
#include "ReportStore.h"

#include <QString>

class Clock;
class Database;
class Interaction;
class Printers;

namespace report {

class Report;

// What the printed documents use of the main window: the seams, the program
// directory (where the templates lie) and the documents' own two statement
// objects. Everything referred to must outlive the call.
struct DocumentContext {
    DocumentContext(Interaction& ui, Printers& printers, const Clock& clock, QString programDir,
                    Database& database)
        : ui(ui), printers(printers), clock(clock), programDir(std::move(programDir)),
          master(database), detail(database) {}

    Interaction& ui;
    Printers& printers;
    const Clock& clock;
    QString programDir;
    Query master; // the reports' master rows
    Query detail; // the reports' detail rows
};

// The printer and paper of the reports, as chosen on the options tab.
struct ReportPrinter {
    int printer = 0; // selected index of Stampac
    int paper = -1;  // selected index of Papir; -1: none, each page keeps its own
};

// How a document's run ended.
enum class DocumentOutcome {
    Warned,  // a filter the document needs is on "<sve>": the warning was shown, nothing ran
    Printed, // "Štampaj" in the preview, and the printer took the job
    Closed,  // the preview was closed without printing
    Failed,  // a template or printer failure, told to the user in Serbian
};

// The documents of the specification register and of the cheque register.
// Each shows its warning and stops when a filter it needs is on "<sve>";
// otherwise it reads its rows (under the hourglass), loads its template from
// the program directory, fits it to the report printer and paper, shows it in
// "Pregled štampe" with one copy and prints it on "Štampaj".
//
// The rows are read before the preview shows, and the context's statement
// objects are closed when the call returns, however it ends. A failure of the template
// or of the printer is told to the user and ends the run; a database error
// is thrown as DbError for the caller's error boundary.
//
// "Štampaj sve" is the caller's: select every row, then call the same
// function with all the ids.

// "Specifikacija čekova" (MenuItem5Click, Ctrl+S; MenuItem6Click): spec.lrf
// with every selected specification that matches the filters and the date
// range, each with its cheques, on the main window's report object.
DocumentOutcome printSpecifications(DocumentContext& context, Report& mainReport,
                                    const SpecSelection& selection, const ReportPrinter& printer);

// "Zbirna specifikacija" (MenuItem7Click, Ctrl+Z; MenuItem8Click):
// zbirna-spec.lrf; needs a firm and a receiving bank.
DocumentOutcome printSummarySpecification(DocumentContext& context, const SpecSelection& selection,
                                          const ReportPrinter& printer);

// "Rekapitulacija po jedinicama" (MenuItem20Click, MenuItem21Click):
// zbirna-spec-po-jedinicama.lrf over the cheques of the selected
// specifications, whatever the other filters and the dates; the dates are
// only named in the period line.
DocumentOutcome printSpecificationRecapitulation(DocumentContext& context,
                                                 const SpecSelection& selection,
                                                 const ReportPrinter& printer);

// "Specifikacija čekova" of the cheque register (MenuItem16Click,
// MenuItem17Click): spec-cekova-lista.lrf with the selected cheques
// received in the range.
DocumentOutcome printChequeList(DocumentContext& context, const ChequeSelection& selection,
                                const ReportPrinter& printer);

// "Rekapitulacija po poslovnim jedinicama" of the cheque register
// (MenuItem14Click, MenuItem15Click): zbirna-spec-po-jedinicama.lrf over
// the selected cheques received in the range.
DocumentOutcome printChequeRecapitulation(DocumentContext& context,
                                          const ChequeSelection& selection,
                                          const ReportPrinter& printer);

} // namespace report
