#pragma once

#include "Money.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

// Cheques the bank returned unpaid, as the office follows them up: the
// record of each return (table cekovi_vraceni), its state and what has been
// collected of it. Amounts are Money (whole para).
namespace returns {

// The reasons a bank gives, as the user picks them and as they are stored.
const QStringList& reasons();

} // namespace returns

// How a returned cheque stands. Stored as its text (stateText()).
enum class ReturnState {
    Open,       // "otvoren": came back, nothing settled yet
    Collected,  // "naplaćen": the drawer paid the whole amount
    Replaced,   // "zamenjen novim čekom": the drawer gave a new cheque for it
    Sued,       // "utužen": handed to the court
    WrittenOff, // "otpisan": given up
};

QString stateText(ReturnState s);
// The state a stored text names; no value for a text that names none.
std::optional<ReturnState> stateFromText(const QString& text);
// A state stored as the text: one the program does not know counts as open,
// so a return is never taken for settled by mistake.
ReturnState storedState(const QString& text);
// Still to be followed up: open or sued. These are what the warning at the
// drawer's next cheque and the notices count.
inline bool isOutstanding(ReturnState s) {
    return s == ReturnState::Open || s == ReturnState::Sued;
}

// What the user enters when a cheque comes back: "Vraćen od banke…".
struct ReturnEntry {
    QDate returned;
    QString reason; // one of returns::reasons()
    QString note;
};

// One returned cheque with what the follow-up register shows of it.
struct ReturnedCheque {
    qint32 id = 0;       // the return's own record
    qint32 chequeId = 0; // cekovi.id
    // The cheque.
    qint32 firmId = 0;
    qint32 unitId = -1;
    qint32 bankId = 0; // the drawee bank
    qint32 specId = 0;
    QString account; // as stored with the cheque
    QString serial;
    Money amount;
    QDate received, due;
    QString firm;     // name
    QString unitCode; // the unit's code
    QString bank;     // the drawee bank's name
    int specNumber = 0;
    QDate specDate;
    // The return.
    QDate returned;
    QString reason;
    QString note;
    ReturnState state = ReturnState::Open;
    QDate stateDate;
    Money collected; // paid so far
    qint32 newChequeId = 0;

    // What the drawer still owes while the return is followed up; nothing
    // once it is settled in any way.
    Money outstanding() const { return isOutstanding(state) ? amount - collected : Money(); }
    // What was given up: the rest of a written-off cheque.
    Money writtenOff() const {
        return state == ReturnState::WrittenOff ? amount - collected : Money();
    }
    // Days from the return to `today` while it is followed up, to the day
    // it was settled otherwise.
    int days(const QDate& today) const;
};

// A row of the follow-up register: the return and the number it got in its
// load (kept when other rows go).
struct ReturnedRow {
    ReturnedCheque r;
    int number = 0;
};

// A cheque as recording its return needs it: whether it is realised, the
// date of its specification, and its return record when it has one.
struct ReturnSubject {
    qint32 chequeId = 0;
    bool realised = false;
    qint32 specId = 0;
    QDate specDate; // invalid when the cheque is on no specification
    QString account;
    QString serial;
    Money amount;
    std::optional<ReturnedCheque> record;
};

// The returns of one drawer's account still followed up (open or sued):
// what the warning at the drawer's next cheque names.
struct OpenReturns {
    int count = 0;
    Money outstanding;
    QDate oldest; // the earliest return date
};

// The returned cheques of one specification.
struct SpecReturns {
    int count = 0;
    Money amount;
};
