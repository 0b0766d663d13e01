#include "DocumentRun.h"

#include "Query.h"
#include "QueryDataSet.h"
#include "Report.h"
#include "ReportTemplates.h"

namespace report {

DocumentOutcome documentOutcome(ReportRun::Outcome o) {
    switch (o) {
    case ReportRun::Outcome::Printed:
        return DocumentOutcome::Printed;
    case ReportRun::Outcome::Closed:
        return DocumentOutcome::Closed;
    case ReportRun::Outcome::Failed:
        break;
    }
    return DocumentOutcome::Failed;
}

RunRequest documentRequest(const QString& templateFile, const QString& title,
                           const ReportPrinter& printer) {
    RunRequest r;
    r.templateFile = templateFile;
    r.title = title;
    r.paperIndex = printer.paper;
    r.printerIndex = printer.printer;
    r.copies = 1;
    return r;
}

QString periodLine(const QString& what, const QDate& from, const QDate& to) {
    const QString format = QStringLiteral("dd.MM.yyyy");
    return what + from.toString(format) + QStringLiteral(" do ") + to.toString(format);
}

DocumentData::DocumentData(Report& report,
                           std::initializer_list<std::pair<QString, DataSet*>> dataSets,
                           std::initializer_list<Query*> queries)
    : report_(report), queries_(queries) {
    for (const auto& [name, dataSet] : dataSets) {
        report_.setDataSet(name, dataSet);
        names_ << name;
    }
}

DocumentData::~DocumentData() {
    for (const QString& name : std::as_const(names_))
        report_.setDataSet(name, nullptr);
    for (Query* q : std::as_const(queries_))
        q->close();
}

DocumentOutcome runFirmDocument(DocumentContext& c, const FirmDocument& document,
                                const ReportPrinter& printer, Query& firmQuery,
                                const std::function<void()>& firmStatement, Query& rowsQuery,
                                const std::function<void()>& rowsStatement) {
    QueryDataSet firm(firmQuery);
    QueryDataSet rows(rowsQuery);
    Report report;
    report.setMainDataSet(document.rowsDataSet);
    const DocumentData data(report, {{templates::kFirmData, &firm}, {document.rowsDataSet, &rows}},
                            {&rowsQuery, &firmQuery});
    firmStatement();
    firm.open();
    ReportRun run(c.ui, c.printers, c.clock, c.programDir); // the hourglass from here
    rowsStatement();
    rows.open();
    return documentOutcome(
        run.exec(report, documentRequest(document.templateFile, document.title, printer),
                 [&document](NamedObjects& objects) {
                     if (!document.heading.isEmpty())
                         objects.setText(templates::kHeadingMemo, document.heading);
                     objects.setText(templates::kPeriodLineMemo, document.period);
                 }));
}

} // namespace report
