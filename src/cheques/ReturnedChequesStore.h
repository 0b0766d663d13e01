#pragma once

#include "DocumentRows.h"
#include "Query.h"
#include "ReturnRules.h"
#include "ReturnedCheque.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <unordered_map>
#include <vector>

class ChequesStore;
class Database;
struct Cheque;

// What the follow-up register is filtered by: a firm, unit and drawee bank
// of the cheque only when one is chosen (ids from the program's own lists,
// written into the statement), a state (bound), and the range of return
// dates (both ends included).
struct ReturnFilter {
    std::optional<int> firm, unit, bank;
    std::optional<ReturnState> state;
    QDate returnedFrom, returnedTo;
};

// The statements of returned cheques (table cekovi_vraceni), on statement
// objects of the store's own; each change is one operation ended by one
// commit.
//
// A register that lacks the table and could not gain it at the start (a
// read-only file, a server user without the right to create tables) has no
// returns: available() is false, whyUnavailable() says why, the reads find
// nothing and every change throws DbError with that reason.
class ReturnedChequesStore {
public:
    explicit ReturnedChequesStore(Database& db);

    // Each change reads the cheque's return and decides on it under this
    // lock, keyed by the cheque, held for update until its commit, so two
    // PCs never change one return at once. Recording a return also holds
    // the lock of cheque saves shared (ChequesStore::kSaveLock), which the
    // specification register takes for update when cheques leave their
    // specification: a cheque is returned only while it is realised.
    static constexpr qint32 kReturnLock = 5;

    void setAvailable(bool available, const QString& why = {});
    bool available() const { return available_; }
    // A Serbian sentence; empty while the returns are available.
    QString whyUnavailable() const;

    // The cheque with what recording its return needs; no value when the
    // register has no such cheque.
    std::optional<ReturnSubject> subject(qint32 chequeId);

    // How a change ended.
    enum class Outcome {
        Saved,
        ChequeMissing, // the cheque was deleted since it was read
        NotRealised,   // the cheque is on no specification (any more)
        Returned,      // a return was recorded for it meanwhile
        NotReturned,   // its return was removed meanwhile
        Refused,       // the rules refuse it as it stands now: `problem` says why
    };
    struct Result {
        Outcome outcome = Outcome::Saved;
        QString problem;                      // with Refused
        std::optional<ReturnedCheque> record; // the return as stored after the change
    };

    // Records the return of a realised cheque, open, with nothing collected;
    // the date and reason are checked against the cheque's specification as
    // it stands and against `today`.
    Result record(qint32 chequeId, const ReturnEntry& entry, const QDate& today);
    // Corrects the date, reason and note of a recorded return.
    Result correct(qint32 chequeId, const ReturnEntry& entry, const QDate& today);
    // Removes the records of the cheques' returns (made by mistake), in one
    // commit; a cheque without one is passed over.
    void remove(const std::vector<qint32>& chequeIds);
    // A step of the follow-up, checked against the return as stored now.
    // A replacement goes through replace().
    Result followUp(qint32 chequeId, const returns::FollowUpEntry& entry, const QDate& today);
    // The drawer gave `newCheque` for the returned one: it is inserted
    // (ChequesStore::insert) and linked to the return, settled on its date
    // of receipt, in one commit; the rules refusing it, nothing is stored.
    Result replace(qint32 chequeId, Cheque& newCheque, const QDate& today, ChequesStore& cheques);

    // The follow-up register: the returns the filter names, in the order of
    // their return dates, numbered from 1.
    std::vector<ReturnedRow> list(const ReturnFilter& f, std::size_t expectedRows = 0);
    // The text of the list's last statement.
    QString listStatement() const { return list_.text(); }

    // The returns of the drawer's account still followed up, the account
    // compared as the duplicate warning compares it (accountKey); the return
    // of `exceptCheque` left out (the one a new cheque replaces). One
    // statement on the index of the compared account, reading no cheque.
    OpenReturns openReturnsOf(const QString& account, qint32 exceptCheque = 0);
    // Of the whole register.
    OpenReturns openReturns();

    // The returned cheques of every specification that has some, by its id.
    std::unordered_map<qint32, SpecReturns> returnsBySpecification();
    // The returned cheques of one specification, with the day each came
    // back.
    std::unordered_map<qint32, QDate> returnDatesOfSpecification(qint32 specId);

    // The rows of the printed list "Lista vraćenih čekova": the firms of
    // the returns ("firm", ordered by name, read now) and, for each firm when
    // the pages come to it, its returns among them ("returns"), in the order
    // of their return dates. Besides the columns of a return with its
    // cheque: iznos and naplaceno in dinars, nenaplaceno (what is still
    // owed, 0 once settled) and dana (as ReturnedCheque::days()).
    report::DocumentRows returnedList(const std::vector<qint32>& returnIds, const QDate& today);

private:
    void requireAvailable() const;
    // The cheque's return as stored now, read after the lock is taken.
    std::optional<ReturnedCheque> storedReturn(qint32 chequeId);
    // Where readReturn() finds each column of the statement.
    struct Columns {
        explicit Columns(const Query& q);
        int id, cheque, returned, reason, note, state, stateDate, collected, newCheque, firmId,
            unitId, bankId, specId, account, serial, amount, received, due, specNumber, specDate,
            firm, unitCode, bank;
    };
    // The names already read in a list, by their ids.
    struct Names {
        QHash<qint32, QString> firms, units, banks;
    };
    static void readReturn(const Query& q, const Columns& c, ReturnedCheque& r,
                           Names* names = nullptr);
    void writeState(const ReturnedCheque& r);
    OpenReturns sumOpen(Query& q);

    Database& db_;
    bool available_ = true;
    QString why_;
    // The list, the subject of a return and the stored return; the
    // changes; the sums of the warnings and of the specifications.
    Query list_, subject_, stored_;
    Query insert_, correct_, remove_, state_;
    Query openOf_, open_, bySpec_, ofSpec_;
    Query printFirms_, printRows_;
};
