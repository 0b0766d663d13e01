#pragma once

#include "SpecCreation.h"
#include "SpecFilter.h"
#include "SpecRows.h"

#include <vector>

class Database;
class Query;

// The statements of the specification register. They run on the main
// window's query objects; each change is one operation ended by one commit.
class SpecsStore {
public:
    SpecsStore(Database& db, Query& upit, Query& upit1) : db_(db), upit_(upit), upit1_(upit1) {}

    std::vector<SpecRow> list(const SpecFilter& f);
    std::vector<SpecChequeRow> cheques(int specId);
    // The specifications go and their cheques are unrealised again, in one commit.
    void remove(const std::vector<int>& specIds);
    // The cheques leave their specification, whose value drops by their sum,
    // in one commit.
    void takeOut(const std::vector<int>& chequeIds, int specId, double sum);
    // The automatic creation run (see SpecCreation.h).
    std::vector<int> create(const specs::CreationInput& in);
    // The Wings transfer text of the cheques of these specifications.
    QByteArray wingsTransfer(const std::vector<int>& specIds);

private:
    Database& db_;
    Query& upit_;
    Query& upit1_;
};
