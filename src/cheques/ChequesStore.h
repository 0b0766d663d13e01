#pragma once

#include "Cheque.h"
#include "DepositDeadline.h"
#include "InUse.h"
#include "Query.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Database;

// What the cheque list is filtered by: a firm, unit and bank only when one is
// chosen (their ids come from the program's own lists and are written into
// the statement), the serial number (bound, as typed) and the two date ranges.
// With the dates of specifications set, only the cheques on specifications
// dated within them (what the inflow view shows as deposited).
struct ChequeFilter {
    QString serial;
    std::optional<int> firm, unit, bank;
    bool onlyUnrealised = true;
    QDate receivedFrom, receivedTo, dueFrom, dueTo;
    QDate specifiedFrom, specifiedTo;
};

// A cheque already in the register that one being saved repeats (the same
// account and serial number), with what the user needs to recognise it.
struct EarlierCheque {
    int position = 0; // which of the serial numbers asked about it repeats
    qint32 id = 0;
    QString ser_br;
    QString br_rn;
    QString firma;    // name of the firm
    QString jedinica; // name of the business unit
    QString oznaka;   // its code
    QDate d_prijema;
    QDate d_dospeca;
    Money iznos;
    bool realizovano = false;
    QDate d_realizacije;
};

// The statements of the cheque register, on statement objects of the store's
// own; each change is one operation ended by one commit.
class ChequesStore {
public:
    explicit ChequesStore(Database& db);

    // The lock of changes to which cheques are realised, held until their
    // commit. A duplicate check and the save after it, a correction and a
    // deletion of cheques hold it shared (Database::lockShared), so the
    // office's PCs save side by side; the creation run, taking cheques off
    // a specification or deleting one hold it for update
    // (Database::lockForUpdate), and so does the deletion of a firm, unit
    // or bank, which is done only when unused (kInUseLock), so no cheque is
    // saved between its count and its deletion.
    static constexpr qint32 kSaveLock = kInUseLock;
    // Beside it, a duplicate check and the save after it hold this lock
    // for update, keyed by each serial number's compared form (without
    // blanks, capital ASCII letters): two PCs saving the same cheque wait
    // for each other, other cheques do not.
    static constexpr qint32 kSerialLock = 4;

    // The filtered list, numbered from 1 in the order the engine returns it.
    // The firm names and unit codes that many rows share are kept once.
    std::vector<ChequeRow> list(const ChequeFilter& f, std::size_t expectedRows = 0);

    // Inserts and commits the cheque, then reads back its id, firm name and
    // unit code into it.
    void insert(Cheque& c);
    // The same, with `alongside` run with the new cheque's id before the
    // commit: what it writes is stored with the cheque, or neither is.
    void insert(Cheque& c, const std::function<void(qint32 id)>& alongside);
    // What became of a correction.
    enum class Correction {
        Saved,
        Realised, // put on a specification since it was read: left as it is
        Missing,  // deleted since it was read
    };
    // Updates and commits the cheque, then reads back its firm name and unit
    // code. The cheque is checked under the lock of cheque saves, which a
    // creation run holds while it realises cheques: one that another PC has
    // realised or deleted since the list was read is not written.
    Correction update(Cheque& c);
    // Inserts the cheques in one commit, or none of them when one fails (the
    // error is thrown after everything written is rolled back); reads back
    // their ids, firm name and unit code into them.
    void insertSeries(std::vector<Cheque>& series);
    // Deletes the cheques in one commit, except those another PC has put on
    // a specification since the list was read (checked under the lock of
    // cheque saves, as a correction is): their ids are returned.
    std::vector<int> remove(const std::vector<int>& ids);

    // The cheques in the register with the account and one of the serial
    // numbers, blanks and letter case aside, other than the cheque `exceptId`
    // (the one being corrected), oldest first; accounts are compared in
    // canonical form where they are valid (accountKey). One statement: where
    // the file has the index of the serial number written that way
    // (cekovi_ser_br) it finds them through it, otherwise it reads the whole
    // table. The statement runs on a query object of the store's own,
    // compiled once for as many serial numbers as the last call had.
    std::vector<EarlierCheque> findDuplicates(const QString& account, const QStringList& serials,
                                              qint32 exceptId = 0);
    // The text of the last lookup's statement.
    QString lookupStatement() const { return lookup_.text(); }
    // The unrealised cheques of the whole register whose presentation period
    // ends within the rule's warning days: one statement on the due-date
    // index.
    DeadlineNotice endingDeadlines(const DepositRule& rule);

private:
    QString shared(const QString& text);
    static void bindCheque(Query& q, const Cheque& c);
    // The start of the statement that reads back a stored cheque's id, firm
    // name and unit code; the caller adds its from clause.
    static void addReadBack(Query& q);
    void readBack(const Query& q, Cheque& c);
    // Reads back the stored cheque c.id.
    void readBack(Cheque& c);
    // Inserts the cheque and gives its new id.
    qint32 insertRow(const Cheque& c);
    // kSaveLock shared and kSerialLock for the serial numbers, in one order
    // on every PC, so two saves of overlapping series cannot deadlock.
    void lockSaves(const QStringList& serials);

    Database& db_;
    // The list, the saves with their read-backs and the lookup run their one
    // statement each, compiled once.
    Query list_, insert_, update_, updated_, lookup_;
    // Whether a corrected cheque is realised; the notice of deposit
    // deadlines that end soon.
    Query realised_, endingDeadlines_;
    QSet<QString> sharedTexts_;
};
