#pragma once

#include "ChequesStore.h"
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

// The statements of the cheque register's printed lists, on two query
// objects of their own: the firm's row and the list's rows. Each function
// closes its query, clears it, adds the statement's lines and binds its
// parameters; the document's dataset runs it. Only ids from the program's
// own lists are written into the text.
class ChequeListStore {
public:
    explicit ChequeListStore(Database& db) : firm_(db), rows_(db) {}

    Query& firmQuery() { return firm_; }
    Query& rowsQuery() { return rows_; }

    // On firmQuery(): the firm's row (the dataset "firm").
    void firm(int firmId);
    // On rowsQuery(): the selected cheques received in the range, by
    // business unit, with their unit's mark oznaka ("cheques").
    void chequeList(const ChequeSelection& s);
    // On rowsQuery(): one row per business unit of the selected cheques
    // received in the range: naziv (the firm), jedinica, oznaka, kol,
    // vrednost ("units").
    void unitsOfCheques(const ChequeSelection& s);

private:
    Query firm_;
    Query rows_;
};
