/*
 * Prints the documents of the specification and cheque registers. Each print function stops with a
 * warning when a filter it needs is unset; otherwise ReportStore sets up a statement on the
 * context's queries, a QueryDataSet reads it, DocumentData lends it to a Report under a template
 * name, and ReportRun does the rest. The recapitulations and the cheque list go through
 * runFirmDocument, which adds the firm's row. The documents share the context's queries, so one
 * must end before the next begins on the same context.
 */
#include "Documents.h"

#include "ReportTemplates.h"

#include "Interaction.h"
#include "Query.h"
#include "QueryDataSet.h"
#include "Report.h"
#include "ReportRun.h"
#include "ReportStore.h"

#include <functional>
#include <initializer_list>
#include <utility>

namespace report {

namespace {

// The roles of these names differ by document: printSpecifications and printSummarySpecification
// take frDBDataSet1 as the main dataset, while runFirmDocument puts the firm's row there and makes
// frDBDataSet2 the main one.
const QString kFrDBDataSet1 = QStringLiteral("frDBDataSet1");
const QString kFrDBDataSet2 = QStringLiteral("frDBDataSet2");

// Datasets given to a report for one document. When the document ends,
// however it ends, the report lets go of them (the main window's report
// object outlives them) and the report queries are closed.
class DocumentData {
public:
    // Owns neither the report, the datasets nor the queries, so they must all outlive this object.
    // The names are kept because the destructor needs them to undo each setDataSet.
    DocumentData(Report& report, std::initializer_list<std::pair<QString, DataSet*>> dataSets,
                 std::initializer_list<Query*> queries)
        : report_(report), queries_(queries) {
        for (const auto& [name, dataSet] : dataSets) {
            report_.setDataSet(name, dataSet);
            names_ << name;
        }
    }
    ~DocumentData() {
        // Detaching comes first, so the report no longer holds a dataset when its query is closed.
        for (const QString& name : std::as_const(names_))
            report_.setDataSet(name, nullptr);
        // Queries close in the order the caller listed them: the detail before the master.
        for (Query* q : std::as_const(queries_))
            q->close();
    }
    // A copy going out of scope would detach the datasets and close the queries while the other
    // was still in use.
    DocumentData(const DocumentData&) = delete;
    DocumentData& operator=(const DocumentData&) = delete;

private:
    Report& report_;
    QStringList names_;
    QList<Query*> queries_;
};

// Warned has no counterpart here: the print functions return it themselves before a run exists. A
// value outside the cases ends as Failed, like Failed itself.
DocumentOutcome outcomeOf(ReportRun::Outcome o) {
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

RunRequest request(const QString& templateFile, const QString& title,
                   const ReportPrinter& printer) {
    RunRequest r;
    r.templateFile = templateFile;
    r.title = title;
    r.paperIndex = printer.paper;
    r.printerIndex = printer.printer;
    r.copies = 1;
    return r;
}

// A period line: what is counted, then "dd.mm.yyyy do dd.mm.yyyy", without
// the lists' final dot.
QString periodLine(const QString& what, const QDate& from, const QDate& to) {
    // Days and months are padded to two digits, so day 5 of month 3 starts "05.03.". An invalid
    // date gives an empty string and leaves only the words around it.
    const QString format = QStringLiteral("dd.MM.yyyy");
    return what + from.toString(format) + QStringLiteral(" do ") + to.toString(format);
}

// The recapitulation by business unit and the list of cheques: the firm's
// row as frDBDataSet1, the document's rows as frDBDataSet2 (the main
// dataset) on a report object of the document's own.
struct FirmDocument {
    QString templateFile;
    QString title;
    QString heading; // Memo16; empty: the template has none to set
    QString period;  // Memo7
};

// Reads the firm's row through the master query and the document's rows through the detail query.
// The two sets are not linked as master and detail; `rowsStatement` only has to set up the
// statement, since opening it is done here.
DocumentOutcome runFirmDocument(DocumentContext& c, int firmId, const FirmDocument& document,
                                const ReportPrinter& printer,
                                const std::function<void(Query&)>& rowsStatement) {
    QueryDataSet firm(c.master);
    QueryDataSet rows(c.detail);
    Report report;
    report.setMainDataSet(kFrDBDataSet2);
    // Made before either statement is set up, so that an exception from the reads below still
    // detaches the sets and closes both queries. Declared after the sets and the report, so it is
    // destroyed while they still exist.
    const DocumentData data(report, {{kFrDBDataSet1, &firm}, {kFrDBDataSet2, &rows}},
                            {&c.detail, &c.master});
    ReportStore::firm(c.master, firmId);
    firm.open();
    ReportRun run(c.ui, c.printers, c.clock, c.programDir); // the hourglass from here
    rowsStatement(c.detail);
    rows.open();
    return outcomeOf(run.exec(report, request(document.templateFile, document.title, printer),
                              [&document](NamedObjects& objects) {
                                  // An empty heading leaves Memo16 as the template has it; Memo7
                                  // is set every time.
                                  if (!document.heading.isEmpty())
                                      objects.setText(QStringLiteral("Memo16"), document.heading);
                                  objects.setText(QStringLiteral("Memo7"), document.period);
                              }));
}

} // namespace

DocumentOutcome printSpecifications(DocumentContext& c, Report& mainReport,
                                    const SpecSelection& selection, const ReportPrinter& printer) {
    if (!selection.firm) {
        c.ui.warning(
            QStringLiteral("Ukoliko želite štampati specifikacije, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    // Comes after the filter check, so the warning is not shown under the hourglass.
    ReportRun run(c.ui, c.printers, c.clock, c.programDir);
    QueryDataSet specifications(c.master);
    QueryDataSet cheques(c.detail);
    // Ties the cheques to the current specification row, which is why this set is not opened below
    // as the specifications are.
    cheques.setMaster(&specifications);
    // The caller's report outlives this call, so the datasets, which are locals here, must be
    // detached before they are destroyed; declaring `data` after them ensures that.
    const DocumentData data(mainReport,
                            {{kFrDBDataSet1, &specifications}, {kFrDBDataSet2, &cheques}},
                            {&c.detail, &c.master});
    ReportStore::specifications(c.master, selection);
    specifications.open();
    // Each specification's cheques are read for it while the pages are
    // prepared.
    ReportStore::specificationCheques(c.detail);
    // Set on each call because the report object belongs to the caller; the pages follow the
    // specifications, not the cheques.
    mainReport.setMainDataSet(kFrDBDataSet1);
    return outcomeOf(
        run.exec(mainReport, request(templates::kSpecification,
                                     QStringLiteral("Specifikacija čekova"), printer)));
}

DocumentOutcome printSummarySpecification(DocumentContext& c, const SpecSelection& selection,
                                          const ReportPrinter& printer) {
    // Both filters are required: a firm chosen without a receiving bank still ends in the warning.
    if (!selection.firm || !selection.receivingBank) {
        c.ui.warning(QStringLiteral("Ukoliko želite zbirnu specifikaciju, morate izabrati firmu "
                                    "i prijemno mesto (banku)!"));
        return DocumentOutcome::Warned;
    }
    ReportRun run(c.ui, c.printers, c.clock, c.programDir);
    QueryDataSet specifications(c.master);
    Report report;
    report.setMainDataSet(kFrDBDataSet1);
    // Only the master query is used here, so it is the only one to close.
    const DocumentData data(report, {{kFrDBDataSet1, &specifications}}, {&c.master});
    ReportStore::summarySpecifications(c.master, selection);
    specifications.open();
    return outcomeOf(
        run.exec(report, request(templates::kSummarySpecification,
                                 QStringLiteral("Zbirna specifikacija čekova"), printer)));
}

DocumentOutcome printSpecificationRecapitulation(DocumentContext& c, const SpecSelection& selection,
                                                 const ReportPrinter& printer) {
    if (!selection.firm) {
        c.ui.warning(
            QStringLiteral("Ukoliko želite rekapitulaciju po jedinicama, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    FirmDocument document;
    document.templateFile = templates::kUnitRecapitulation;
    document.title = QStringLiteral("Rekapitulacija realizovanih čekova po prodavnicama");
    document.heading = QStringLiteral("REKAPITULACIJA REALIZOVANIH ČEKOVA PO POSLOVNIM JEDINICAMA");
    document.period = periodLine(QStringLiteral("za realizovane čekove - sa datumom prometa od "),
                                 selection.from, selection.to);
    // The firm may be dereferenced because the check above has returned when it was unset. The
    // lambda can hold `selection` by reference since it is called before runFirmDocument returns.
    return runFirmDocument(c, *selection.firm, document, printer, [&selection](Query& q) {
        ReportStore::unitsOfSpecifications(q, selection.ids);
    });
}

DocumentOutcome printChequeList(DocumentContext& c, const ChequeSelection& selection,
                                const ReportPrinter& printer) {
    if (!selection.firm) {
        c.ui.warning(
            QStringLiteral("Ukoliko želite specifikaciju čekova, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    FirmDocument document;
    document.templateFile = templates::kChequeList;
    document.title = QStringLiteral("Lista unetih čekova");
    // The heading stays empty for this template, so runFirmDocument does not touch Memo16.
    document.period = periodLine(QStringLiteral("za primljene čekove (datum prijema) od "),
                                 selection.from, selection.to);
    return runFirmDocument(c, *selection.firm, document, printer,
                           [&selection](Query& q) { ReportStore::chequeList(q, selection); });
}

DocumentOutcome printChequeRecapitulation(DocumentContext& c, const ChequeSelection& selection,
                                          const ReportPrinter& printer) {
    if (!selection.firm) {
        c.ui.warning(
            QStringLiteral("Ukoliko želite rekapitulaciju po jedinicama, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    FirmDocument document;
    // The same template serves the recapitulation of specifications; the title, heading, period
    // line and statement make the difference.
    document.templateFile = templates::kUnitRecapitulation;
    document.title = QStringLiteral("Rekapitulacija čekova po prodavnicama");
    document.heading = QStringLiteral("REKAPITULACIJA PRIMLJENIH ČEKOVA PO POSLOVNIM JEDINICAMA");
    document.period = periodLine(QStringLiteral("za primljene čekove (datum prijema) od "),
                                 selection.from, selection.to);
    // Takes the whole selection, unlike the recapitulation of specifications, which passes only
    // the ids.
    return runFirmDocument(c, *selection.firm, document, printer,
                           [&selection](Query& q) { ReportStore::unitsOfCheques(q, selection); });
}

} // namespace report
