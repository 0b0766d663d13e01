/*
 * Runs a document whose rows come from callbacks: runFirmDocument reads the firm and the document
 * rows, lends them to a report of its own through DocumentData, and lets ReportRun fill in the
 * memos and show the result. The small helpers translate between this module's types and those of
 * ReportRun.
 */
#include "DocumentRun.h"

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
    // Reached by Failed and by a value outside the cases. Warned does not come from here.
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

DocumentData::DocumentData(Report& report, std::initializer_list<const DocumentRows*> rows)
    : report_(report) {
    for (const DocumentRows* r : rows) {
        for (const QString& name : r->names()) {
            // The report gets a bare pointer; the DocumentRows keeps the dataset and must outlive
            // this object.
            report_.setDataSet(name, r->find(name));
            names_ << name;
        }
    }
}

DocumentData::~DocumentData() {
    for (const QString& name : std::as_const(names_))
        report_.setDataSet(name, nullptr);
}

DocumentOutcome runFirmDocument(DocumentContext& c, const FirmDocument& document,
                                const ReportPrinter& printer, const RowsOfDocument& firm,
                                const RowsOfDocument& rows) {
    // The order of these locals matters: they are destroyed in reverse, so `data` detaches the
    // datasets while both the rows and the report still exist.
    Report report;
    report.setMainDataSet(document.rowsDataSet);
    const DocumentRows firmRows = firm();
    ReportRun run(c.ui, c.printers, c.clock, c.programDir); // the hourglass from here
    const DocumentRows documentRows = rows();
    const DocumentData data(report, {&firmRows, &documentRows});
    return documentOutcome(
        run.exec(report, documentRequest(document.templateFile, document.title, printer),
                 [&document](NamedObjects& objects) {
                     if (!document.heading.isEmpty())
                         objects.setText(templates::kHeadingMemo, document.heading);
                     objects.setText(templates::kPeriodLineMemo, document.period);
                 }));
}

} // namespace report
