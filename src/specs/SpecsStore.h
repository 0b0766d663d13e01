#pragma once

#include "Query.h"
#include "SpecCreation.h"
#include "SpecFilter.h"
#include "SpecRows.h"

#include <vector>

class Database;

// The statements of the specification register, on statement objects of the
// store's own; each change is one operation ended by one commit.
class SpecsStore {
public:
    explicit SpecsStore(Database& db);

    std::vector<SpecRow> list(const SpecFilter& f);
    std::vector<SpecChequeRow> cheques(int specId);
    // The specifications go and their cheques are unrealised again, in one
    // commit, under the lock of cheque saves, which a creation run holds
    // while it reads the unrealised cheques and realises them.
    void remove(const std::vector<int>& specIds);
    // What became of taking cheques out of a specification.
    struct TakeOut {
        bool specFound = true;    // false: deleted since it was read, nothing written
        double value = 0;         // the specification's value after
        std::vector<int> notOnIt; // of the cheques asked for, those no longer on it
    };
    // The cheques still on the specification leave it, whose value drops by
    // their sum as the file holds their amounts (read before they leave it,
    // in the same transaction), in one commit. Those another PC has taken
    // off it since the list was read (and maybe put on another one, or
    // deleted) are left as they are.
    TakeOut takeOut(const std::vector<int>& chequeIds, int specId);
    // The automatic creation run (see SpecCreation.h).
    std::vector<int> create(const specs::CreationInput& in);
    // The Wings transfer text of the cheques of these specifications.
    QByteArray wingsTransfer(const std::vector<int>& specIds);

private:
    Database& db_;
    // The two lists run at every load, compiled once.
    Query list_, cheques_;
    // The rarer statements, one after another.
    Query other_;
};
