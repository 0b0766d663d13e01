#pragma once

#include "ListEntry.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
class Query;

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

// The statements of firms and their business units. They run on the main
// window's query object; each change is one operation ended by one commit.
class FirmsStore {
public:
    FirmsStore(Database& db, Query& upit) : db_(db), upit_(upit) {}

    std::vector<Firm> firms();
    // The firm's accounts as stored (the list and the chosen position), or
    // nothing when the firm is gone.
    std::optional<std::pair<QStringList, int>> accountsOf(int firmId);
    // Inserts and commits; returns the new firm's id.
    int insertFirm(const FirmInput& f);
    void updateFirm(int id, const FirmInput& f);
    // The firm and its units, in one commit.
    void deleteFirm(int id);

    std::vector<Unit> units(int firmId);
    int insertUnit(int firmId, const Unit& u);
    void updateUnit(const Unit& u);
    void deleteUnit(int id);

    // The entries of the filter boxes and lookups.
    QVector<ListEntry> firmEntries();
    QVector<ListEntry> unitEntries(int firmId);

private:
    Database& db_;
    Query& upit_;
};
