#pragma once

#include "InUse.h"
#include "ListEntry.h"
#include "Query.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// A firm as its list shows it.
struct Firm {
    int id = 0;
    QString naziv, adresa, mesto, brRn;
};

// What a firm's dialog writes: its texts and its accounts, the chosen one by
// position (-1: none chosen) and as text.
struct FirmInput {
    QString naziv, adresa, mesto;
    QStringList accounts;
    int chosenAccount = -1;
    QString chosenAccountText;
};

// A business unit of a firm.
struct Unit {
    int id = 0;
    QString naziv, adresa, mesto, oznaka, oznWings;
};

// The statements of firms and their business units, on statement objects of
// the store's own; each change is one operation ended by one commit.
class FirmsStore {
public:
    explicit FirmsStore(Database& db);

    std::vector<Firm> firms();
    // The firm's accounts as stored (the list and the chosen position), or
    // nothing when the firm is gone.
    std::optional<std::pair<QStringList, int>> accountsOf(int firmId);
    // Inserts and commits; returns the new firm's id.
    int insertFirm(const FirmInput& f);
    void updateFirm(int id, const FirmInput& f);
    // The firm and its units, in one commit; unless a cheque or a
    // specification refers to the firm or a cheque to one of its units: then
    // nothing is deleted and what uses it is returned. Counted and deleted
    // under the lock kInUseLock.
    InUse deleteFirm(int id);

    std::vector<Unit> units(int firmId);
    int insertUnit(int firmId, const Unit& u);
    void updateUnit(const Unit& u);
    // The unit, in one commit; unless a cheque refers to it: then nothing is
    // deleted and its cheques and the specifications holding them are
    // counted. Under the lock kInUseLock, as a firm.
    InUse deleteUnit(int id);

    // The entries of the filter boxes and lookups.
    QVector<ListEntry> firmEntries();
    QVector<ListEntry> unitEntries(int firmId);

private:
    Database& db_;
    // The lists and the saves run their one statement each, compiled once.
    Query firms_, units_, insertFirm_, updateFirm_, insertUnit_, updateUnit_, firmEntries_,
        unitEntries_;
    // A firm's account list; the deletions: what uses the firm or the unit,
    // then the rows.
    Query accounts_, firmUse_, deleteFirm_, deleteFirmUnits_, unitUse_, deleteUnit_;
};
