#pragma once

#include "DocumentRows.h"
#include "MatrixOrder.h"
#include "Query.h"
#include "SpecFilter.h"

#include <QList>
#include <vector>

class Database;

// The rows of the specification register's printed documents and payment
// orders. Each statement is a query object of the store's own; each function
// builds its statement (only ids from the program's own lists are written
// into the text, everything else is bound), reads the rows and hands them
// out as the datasets the template reads (report::DocumentRows). The rows
// are read whole and the statement closed at once, so nothing holds the
// register while the user looks at the preview, and the pages printed after
// it show the rows it showed.
class SpecDocumentsStore {
public:
    explicit SpecDocumentsStore(Database& db);

    // "specifications" of spec.lrf: the selected specifications that match
    // the filter and the date range, with their firm's, drawee's and
    // receiving bank's names, places and accounts; and "cheques": the
    // cheques of the current specification with their unit's mark OZNAKA,
    // read for each specification (by its id) when the pages come to it.
    report::DocumentRows specifications(const SpecSelection& s);
    // "specifications" of zbirna-spec.lrf: the same with the number of
    // cheques of each, BrojC.
    report::DocumentRows summarySpecifications(const SpecSelection& s);

    // "firm": the firm's row (zbirna-spec-po-jedinicama.lrf).
    report::DocumentRows firm(int firmId);
    // "units": one row per business unit of the cheques on the selected
    // specifications: jedinica, oznaka, kol, vrednost, by unit, the cheques
    // without a unit first.
    report::DocumentRows unitsOfSpecifications(const QList<int>& specIds);

    // The payment orders of the selected specifications that match the
    // filter and the date range, in id order, read once: as the dataset
    // "orders" of nalog_prenos.lrf (with the firm's, drawee's and receiving
    // bank's names, places and accounts, and the mark of the firm's first
    // business unit), and as the records of the matrix page.
    struct PaymentOrders {
        report::DocumentRows data;
        std::vector<OrderRow> records;
    };
    PaymentOrders paymentOrders(const SpecSelection& s);

private:
    Query specifications_, summary_, cheques_, firm_, units_, orders_;
};
