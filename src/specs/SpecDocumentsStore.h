#pragma once

#include "Query.h"
#include "SpecFilter.h"

#include <QList>

class Database;

// The statements of the specification register's printed documents, on two
// query objects of their own: the document's main rows and the rows read for
// each of them. Each function closes its query, clears it, adds the
// statement's lines and binds its parameters; the document's dataset runs
// it. Only ids from the program's own lists are written into the text.
class SpecDocumentsStore {
public:
    explicit SpecDocumentsStore(Database& db) : rows_(db), details_(db) {}

    Query& rows() { return rows_; }
    Query& details() { return details_; }

    // On rows(): the selected specifications that match the filter and the
    // date range, with their firm's, drawee's and receiving bank's names,
    // places and accounts (the dataset "specifications" of spec.lrf).
    void specifications(const SpecSelection& s);
    // On rows(): the same with the number of cheques of each, BrojC (the
    // summary).
    void summarySpecifications(const SpecSelection& s);
    // On details(): the cheques of the master's current specification, with
    // their unit's mark OZNAKA; its parameter id is the master's ("cheques").
    void specificationCheques();

    // On rows(): the firm's row (the dataset "firm" of the recapitulation).
    void firm(int firmId);
    // On details(): one row per business unit of the cheques on the
    // selected specifications: jedinica, oznaka, kol, vrednost ("units").
    void unitsOfSpecifications(const QList<int>& specIds);

private:
    Query rows_;
    Query details_;
};
