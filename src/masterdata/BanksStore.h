#pragma once

#include "InUse.h"
#include "ListEntry.h"
#include "Query.h"

#include <QString>
#include <vector>

class Database;

// A bank, in either of its roles (drawee, receiving bank).
struct Bank {
    int id = 0;
    QString naziv, mesto, brRn;
};

// The statements of banks, on statement objects of the store's own; each
// change is one operation ended by one commit.
class BanksStore {
public:
    explicit BanksStore(Database& db);

    std::vector<Bank> banks();
    // Inserts and commits; returns the new bank's id.
    int insertBank(const Bank& b);
    void updateBank(const Bank& b);
    // The bank, in one commit; unless a cheque refers to it as its drawee
    // bank or a specification as its drawee or receiving bank: then nothing
    // is deleted and what uses it is returned. Counted and deleted under the
    // lock kInUseLock.
    InUse deleteBank(int id);

    QVector<ListEntry> bankEntries();
    // The bank's own account, against which typed accounts are checked;
    // empty when the bank is gone.
    QString accountOf(int bankId);

private:
    Database& db_;
    // The list, the saves and the account asked for at every check of a
    // typed account run their one statement each, compiled once.
    Query banks_, insert_, update_, bankEntries_, account_;
    // A deletion: what uses the bank, then the bank.
    Query bankUse_, deleteBank_;
};
