#include "ReturnedList.h"

#include "Clock.h"
#include "QueryDataSet.h"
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
    report::QueryDataSet firms(store.printFirmsQuery());
    report::QueryDataSet returns(store.printRowsQuery());
    returns.setMaster(&firms);
    report::Report report;
    report.setMainDataSet(templates::kFirmData);
    const report::DocumentData data(
        report, {{templates::kFirmData, &firms}, {templates::kReturnsData, &returns}},
        {&store.printRowsQuery(), &store.printFirmsQuery()});
    store.printStatements(returnIds, c.clock.today());
    firms.open();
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
