/*
 * Prints two reports over the cheques selected in the register: a list of the cheques and a
 * recapitulation by business unit. Both calls refuse a selection without a firm, then fill a
 * FirmDocument with template, title, data set and period line and hand it to runList. runList adds
 * a function that reads the firm, and report::runFirmDocument gets that together with the function
 * that reads the rows. Nothing is kept between calls; the store and the selection stay the
 * caller's.
 */
#include "ChequeLists.h"

#include "WindowInteraction.h"
#include "ReportTemplates.h"

using report::DocumentOutcome;
namespace templates = report::templates;

namespace {

const QString kReceivedPeriod = QStringLiteral("za primljene čekove (datum prijema) od ");

// Needs selection.filter.firm to be set, since it is dereferenced without a check; both callers
// return earlier when it is empty.
DocumentOutcome runList(report::DocumentContext& c, ChequeListStore& store,
                        const ChequeSelection& selection, const report::FirmDocument& document,
                        const report::ReportPrinter& printer, const report::RowsOfDocument& rows) {
    const int firm = *selection.filter.firm;
    // The lambda copies the firm's id but refers to the store, so the store has to live until the
    // run is over.
    return report::runFirmDocument(
        c, document, printer, [&store, firm] { return store.firm(firm); }, rows);
}

} // namespace

DocumentOutcome printChequeList(report::DocumentContext& c, ChequeListStore& store,
                                const ChequeSelection& selection,
                                const report::ReportPrinter& printer) {
    if (!selection.filter.firm) {
        c.ui.warning(QStringLiteral("Ukoliko želite specifikaciju čekova, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    report::FirmDocument document;
    document.templateFile = templates::kChequeList;
    document.title = QStringLiteral("Lista unetih čekova");
    document.rowsDataSet = templates::kChequesData;
    document.period = report::periodLine(kReceivedPeriod, selection.filter.receivedFrom,
                                         selection.filter.receivedTo);
    return runList(c, store, selection, document, printer,
                   [&store, &selection] { return store.chequeList(selection); });
}

DocumentOutcome printChequeRecapitulation(report::DocumentContext& c, ChequeListStore& store,
                                          const ChequeSelection& selection,
                                          const report::ReportPrinter& printer) {
    if (!selection.filter.firm) {
        c.ui.warning(
            QStringLiteral("Ukoliko želite rekapitulaciju po jedinicama, morate izabrati firmu!"));
        return DocumentOutcome::Warned;
    }
    report::FirmDocument document;
    document.templateFile = templates::kUnitRecapitulation;
    document.title = QStringLiteral("Rekapitulacija čekova po prodavnicama");
    document.rowsDataSet = templates::kUnitsData;
    // Set for this document and not for the plain list; the other fields are filled in both.
    document.heading = QStringLiteral("REKAPITULACIJA PRIMLJENIH ČEKOVA PO POSLOVNIM JEDINICAMA");
    document.period = report::periodLine(kReceivedPeriod, selection.filter.receivedFrom,
                                         selection.filter.receivedTo);
    return runList(c, store, selection, document, printer,
                   [&store, &selection] { return store.unitsOfCheques(selection); });
}
