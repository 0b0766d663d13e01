#pragma once

#include "ReturnedCheque.h"

#include <QDate>
#include <QString>

// The rules of returned cheques that do not depend on a window: what a
// return's date and reason may be, which follow-up steps a state allows,
// what each step makes of the record, and the words of the warning at the
// drawer's next cheque. Each check gives the Serbian sentence the user reads,
// or an empty text when the input passes.
namespace returns {

// "Vraćen od banke…": the date the cheque came back (not before its
// specification's date, not after today; for a return already followed up,
// not after the day of its state) and one of the fixed reasons.
QString entryProblem(const ReturnEntry& entry, const QDate& specDate, const QDate& today,
                     const ReturnedCheque* recorded = nullptr);

// A step of the follow-up.
enum class FollowUp {
    Payment,     // the drawer paid all or part of what is owed
    Replacement, // a new cheque was taken for it (entered in the cheque dialog)
    Suit,        // handed to the court
    WriteOff,    // given up
    Reopen,      // back to open: a step taken by mistake is undone
};

// The caption of the step in menus and dialogs ("Naplaćen…").
QString followUpCaption(FollowUp step);
// Whether the step may follow the state: payment, replacement and
// write-off while the return is open or sued, a suit while it is open,
// reopening once it is in any other state.
bool allows(ReturnState state, FollowUp step);

// What the user enters for a step.
struct FollowUpEntry {
    FollowUp step = FollowUp::Payment;
    QDate date = {};        // the step's day (replacement: the new cheque's receipt)
    Money amount = {};      // payment: what is paid now
    qint32 newChequeId = 0; // replacement: the new cheque
};

// The step is allowed in the record's state, its date lies between the
// return and today, and a payment is more than nothing and at most what is
// still owed.
QString followUpProblem(const ReturnedCheque& r, const FollowUpEntry& e, const QDate& today);

// The record after the step: a payment adds to what is collected and
// settles the return once all of it is paid (a part leaves it as it was);
// a replacement links the new cheque; reopening clears what the steps
// wrote. The step must have passed followUpProblem().
ReturnedCheque followedUp(const ReturnedCheque& r, const FollowUpEntry& e);

// What the warning at a cheque of the same account names: how many returns
// are still followed up, what is owed on them and the oldest return date.
// No question: the caller adds it, alone or after another warning.
QString openReturnsNotice(const QString& account, const OpenReturns& open);

// The returns of the whole register still followed up, as the start-up
// notice and the cheque register's status name them.
QString openReturnsCount(const OpenReturns& open);

} // namespace returns
