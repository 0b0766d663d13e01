#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class Query;

namespace report {

// What the specification register hands to its documents and payment
// orders: the selected rows and the register's filters as they stand.
struct SpecSelection {
    QList<int> ids;                   // the selected specifications' ids, in list order
    std::optional<int> firm;          // cbFirmaSpec; no value: "<sve>"
    std::optional<int> drawee;        // cbBankeSpec
    std::optional<int> receivingBank; // cbBankePM
    QDate from;                       // dODSpec
    QDate to;                         // dDOSpec
};

// What the cheque register hands to its cheque list reports.
struct ChequeSelection {
    QList<int> ids;          // the selected cheques' ids, in list order
    std::optional<int> firm; // cbFirma; no value: "<sve>"
    QDate from;              // dpOD (receipt date)
    QDate to;                // dpDO
};

// The statements of the printed documents and of the payment orders. Each
// function closes the query, clears it, adds the statement's lines and binds
// its parameters; the caller runs it (a report dataset reads it). Only ids
// from the program's own lists are written into the text.
class ReportStore {
public:
    // The register's filter conditions: " and ID_FIRME=", " and ID_TRASATA=",
    // " and ID_PRIJEMNO=" with the chosen ids; empty with every filter on
    // "<sve>".
    static QString filterText(const SpecSelection& s);

    // The selected specifications that match the filters and the date range,
    // with their firm's, drawee's and receiving bank's names, places and
    // accounts (frDBDataSet1 of the specification document).
    static void specifications(Query& q, const SpecSelection& s);
    // The same with the number of cheques of each, BrojC (the summary).
    static void summarySpecifications(Query& q, const SpecSelection& s);
    // The cheques of the master's current specification, with their unit's
    // mark OZNAKA; its parameter id is the master's (frDBDataSet2).
    static void specificationCheques(Query& q);

    // The firm's row (frDBDataSet1 of the recapitulations and the list).
    static void firm(Query& q, int firmId);
    // One row per business unit of the cheques on the selected
    // specifications: jedinica, oznaka, kol, vrednost.
    static void unitsOfSpecifications(Query& q, const QList<int>& specIds);
    // The selected cheques received in the range, by business unit, with
    // their unit's mark oznaka.
    static void chequeList(Query& q, const ChequeSelection& s);
    // One row per business unit of the selected cheques received in the
    // range: naziv (the firm), jedinica, oznaka, kol, vrednost.
    static void unitsOfCheques(Query& q, const ChequeSelection& s);

    // The payment orders of the selected specifications that match the
    // filters and the date range (frDBDataSetNalog).
    static void paymentOrders(Query& q, const SpecSelection& s);
};

} // namespace report
