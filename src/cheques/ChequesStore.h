#pragma once

#include "DepositDeadline.h"
#include "TCekovi.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class Database;
class Query;

// What the cheque list is filtered by: a firm, unit and bank only when one is
// chosen (their ids come from the program's own lists and are written into
// the statement), the serial number (bound, as typed) and the two date ranges.
struct ChequeFilter {
    QString serial;
    std::optional<int> firm, unit, bank;
    bool onlyUnrealised = true;
    QDate receivedFrom, receivedTo, dueFrom, dueTo;
};

// The statements of the cheque register. They run on the main window's query
// object; each change is one operation ended by one commit.
class ChequesStore {
public:
    ChequesStore(Database& db, Query& upit) : db_(db), upit_(upit) {}

    // The filtered list, numbered from 1 in the order the engine returns it.
    // The firm names and unit codes that many rows share are kept once.
    std::vector<ChequeRow> list(const ChequeFilter& f, std::size_t expectedRows = 0);

    // Inserts and commits the cheque, then reads back its id, firm name and
    // unit code into it.
    void insert(TCekovi& c);
    // Updates and commits the cheque, then reads back its firm name and unit
    // code.
    void update(TCekovi& c);
    // Deletes the cheques in one commit.
    void remove(const std::vector<int>& ids);

    // The unrealised cheques of the whole register whose presentation period
    // ends within the rule's warning days: one statement on the due-date
    // index.
    DeadlineNotice endingDeadlines(const DepositRule& rule);

private:
    QString shared(const QString& text);
    static void bindCheque(Query& q, const TCekovi& c);
    void readBack(TCekovi& c);

    Database& db_;
    Query& upit_;
    QSet<QString> sharedTexts_;
};
