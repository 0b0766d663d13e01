/*
 * Prints the list of returned cheques for the given ids. The rows are read from the store with
 * today's date, attached to the report, and run through the shared document run, whose result
 * becomes the outcome for the caller.
 */
#include "ReturnedList.h"

#include "Clock.h"
#include "Report.h"
#include "ReportRun.h"
#include "ReportTemplates.h"
#include "ReturnedChequesStore.h"

namespace templates = report::templates;

report::DocumentOutcome printReturnedList(report::DocumentContext& c, ReturnedChequesStore& store,
                                          const std::vector<qint32>& returnIds,
                                          const QDate& returnedFrom, const QDate& returnedTo,
                                          const report::ReportPrinter& printer) {
    report::ReportRun run(c.ui, c.printers, c.clock, c.programDir); // the hourglass from here
    report::Report report;
    report.setMainDataSet(templates::kFirmData);
    // Each firm's returns are read for it while the pages are prepared.
    const report::DocumentRows rows = store.returnedList(returnIds, c.clock.today());
    // Built on the address of `rows` and on `report`, so both are declared before it: locals go in
    // reverse order, and this one ends before what it refers to.
    const report::DocumentData data(report, {&rows});
    const QString period = report::periodLine(
        QStringLiteral("za vraćene čekove (datum vraćanja) od "), returnedFrom, returnedTo);
    return report::documentOutcome(
        run.exec(report,
                 report::documentRequest(templates::kReturnedList,
                                         QStringLiteral("Lista vraćenih čekova"), printer),
                 [&period](report::NamedObjects& objects) {
                     objects.setText(templates::kPeriodLineMemo, period);
                 }));
}
