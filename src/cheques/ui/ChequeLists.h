#pragma once

#include "ChequeListStore.h"
#include "DocumentRun.h"

// The printed lists of the cheque register. Each shows its warning and stops
// when no firm is chosen; otherwise it reads the firm's row and, under the
// hourglass, the selected cheques received in the range with the store's
// statements, loads its template from the program directory, fits it to the
// report printer and paper, shows it in "Pregled štampe" with one copy and
// prints it on "Štampaj".
//
// The store's statements are closed when the call returns, however it ends. A
// failure of the template or of the printer is told to the user and ends the
// run; a database error is thrown as DbError for the caller's error
// boundary. "Štampa cele liste" is the caller's: select every row first.

// "Specifikacija čekova" of the cheque register: spec-cekova-lista.lrf with
// the selected cheques received in the range.
report::DocumentOutcome printChequeList(report::DocumentContext& context, ChequeListStore& store,
                                        const ChequeSelection& selection,
                                        const report::ReportPrinter& printer);

// "Rekapitulacija po poslovnim jedinicama" of the cheque register:
// zbirna-spec-po-jedinicama.lrf over the selected cheques received in the
// range.
report::DocumentOutcome printChequeRecapitulation(report::DocumentContext& context,
                                                  ChequeListStore& store,
                                                  const ChequeSelection& selection,
                                                  const report::ReportPrinter& printer);
