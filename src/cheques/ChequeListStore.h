#pragma once

#include "ChequesStore.h"
#include "DocumentRows.h"
#include "Query.h"

#include <QList>

class Database;

// The selected cheques, in list order, with the register's filter as it
// stands: what the cheque register hands to its printed lists, which read
// the firm and the receipt dates of it.
struct ChequeSelection {
    ChequeFilter filter;
    QList<int> ids;
};

// The rows of the cheque register's printed lists. Each statement is a query
// object of the store's own; each function builds its statement (only ids
// from the program's own lists are written into the text, everything else is
// bound), reads the rows whole, closes the statement and hands the rows out
// as the dataset the template reads (report::DocumentRows).
class ChequeListStore {
public:
    explicit ChequeListStore(Database& db);

    // "firm": the firm's row.
    report::DocumentRows firm(int firmId);
    // "cheques": the selected cheques received in the range, by business
    // unit, with their unit's mark oznaka.
    report::DocumentRows chequeList(const ChequeSelection& s);
    // "units": one row per business unit of the selected cheques received in
    // the range: naziv (the firm), jedinica, oznaka, kol, vrednost.
    report::DocumentRows unitsOfCheques(const ChequeSelection& s);

private:
    Query firm_, cheques_, units_;
};
