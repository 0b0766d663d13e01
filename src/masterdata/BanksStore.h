#pragma once

#include "ListEntry.h"

#include <QString>
#include <vector>

class Database;
class Query;

// A bank, in either of its roles (drawee, receiving bank).
struct Bank {
    int id = 0;
    QString naziv, mesto, brRn;
};

// The statements of banks. They run on the main window's query object; each
// change is one operation ended by one commit.
class BanksStore {
public:
    BanksStore(Database& db, Query& upit) : db_(db), upit_(upit) {}

    std::vector<Bank> banks();
    // Inserts and commits; returns the new bank's id.
    int insertBank(const Bank& b);
    void updateBank(const Bank& b);
    void deleteBank(int id);

    QVector<ListEntry> bankEntries();
    // The bank's own account, against which typed accounts are checked;
    // empty when the bank is gone.
    QString accountOf(int bankId);

private:
    Database& db_;
    Query& upit_;
};
