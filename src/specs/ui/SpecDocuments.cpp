/*
 * Prints three documents about the selected specifications: the specifications themselves, a
 * summary and a recapitulation by business unit. Every function first checks the filters it needs
 * and returns Warned before any row is read. After that it brings rows of the store together with
 * a template and leaves the showing and printing to the shared report code. The first two drive a
 * ReportRun themselves; the recapitulation fills in a FirmDocument and lets runFirmDocument do the
 * rest.
 */
#include "SpecDocuments.h"

#include "WindowInteraction.h"
#include "Report.h"
#include "ReportRun.h"
#include "ReportTemplates.h"
#include "SpecDocumentsStore.h"

namespace specs {

using report::DocumentOutcome;
namespace templates = report::templates;

DocumentOutcome printSpecifications(report::DocumentContext& c, SpecDocumentsStore& store,
                                    report::Report& mainReport, const SpecSelection& selection,
                                    const report::ReportPrinter& printer) {
    if (!selection.filter.firm) {
        c.ui.warning(
            QStringLiteral("Ukoliko želite štampati specifikacije, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    report::ReportRun run(c.ui, c.printers, c.clock, c.programDir);
    // Each specification's cheques are read for it while the pages are
    // prepared.
    const report::DocumentRows rows = store.specifications(selection);
    // The data object is given the address of rows, so rows is declared first: locals are
    // destroyed in reverse order, and the rows outlive what points to them.
    const report::DocumentData data(mainReport, {&rows});
    // The report object is the caller's and lives on after this call, so its main data set is
    // named here again instead of relying on what an earlier document left in it.
    mainReport.setMainDataSet(templates::kSpecificationsData);
    return report::documentOutcome(run.exec(
        mainReport, report::documentRequest(templates::kSpecification,
                                            QStringLiteral("Specifikacija čekova"), printer)));
}

DocumentOutcome printSummarySpecification(report::DocumentContext& c, SpecDocumentsStore& store,
                                          const SpecSelection& selection,
                                          const report::ReportPrinter& printer) {
    // Both choices are needed: with a firm chosen but the receiving bank on "<sve>", the call
    // still ends here with the warning.
    if (!selection.filter.firm || !selection.filter.receiving) {
        c.ui.warning(QStringLiteral("Ukoliko želite zbirnu specifikaciju, morate izabrati firmu "
                                    "i prijemno mesto (banku)!"));
        return DocumentOutcome::Warned;
    }
    report::ReportRun run(c.ui, c.printers, c.clock, c.programDir);
    // A report of its own, so nothing set here reaches the caller's shared report object.
    report::Report report;
    report.setMainDataSet(templates::kSpecificationsData);
    const report::DocumentRows rows = store.summarySpecifications(selection);
    const report::DocumentData data(report, {&rows});
    return report::documentOutcome(run.exec(
        report, report::documentRequest(templates::kSummarySpecification,
                                        QStringLiteral("Zbirna specifikacija čekova"), printer)));
}

DocumentOutcome printSpecificationRecapitulation(report::DocumentContext& c,
                                                 SpecDocumentsStore& store,
                                                 const SpecSelection& selection,
                                                 const report::ReportPrinter& printer) {
    if (!selection.filter.firm) {
        c.ui.warning(
            QStringLiteral("Ukoliko želite rekapitulaciju po jedinicama, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    report::FirmDocument document;
    document.templateFile = templates::kUnitRecapitulation;
    document.title = QStringLiteral("Rekapitulacija realizovanih čekova po prodavnicama");
    document.rowsDataSet = templates::kUnitsData;
    document.heading = QStringLiteral("REKAPITULACIJA REALIZOVANIH ČEKOVA PO POSLOVNIM JEDINICAMA");
    document.period =
        report::periodLine(QStringLiteral("za realizovane čekove - sa datumom prometa od "),
                           selection.filter.from, selection.filter.to);
    // Reading the optional is valid because the check above has returned when it is empty. The id
    // is copied into the lambda, while store and selection are held by reference and must outlive
    // the run.
    const int firm = *selection.filter.firm;
    return report::runFirmDocument(
        c, document, printer, [&store, firm] { return store.firm(firm); },
        [&store, &selection] { return store.unitsOfSpecifications(selection.ids); });
}

} // namespace specs
