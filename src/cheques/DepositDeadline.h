#pragma once

#include "Cheque.h"

#include <QDate>
#include <vector>

// Where an unrealised cheque stands against its presentation period: it must
// reach the bank within a number of days after its due date, or the bank's
// guarantee is lost. A period that ends on a day the banks do not work (a
// Saturday, a Sunday, a public holiday) runs on to the next working day.
// The days left are counted in working days too: on a Thursday, a period
// that runs on from Saturday to Monday has two days left (Friday, Monday).
enum class DepositState {
    None,   // realised, or not yet due
    Due,    // due, with more than kWarnDays working days of the period left
    Ending, // the period ends today or within kWarnDays working days
    Over,   // the period has ended
};

// The period and the day the states are taken on. The cheque register takes
// one when it loads, so every row of a load is judged by the same day and
// period without asking the database again. The marks in the list, the
// status text and the start-up notice all go through periodEnd().
struct DepositRule {
    static constexpr int kDefaultDays = 8;
    static constexpr int kWarnDays = 2;

    QDate today;
    int days = kDefaultDays; // a negative period counts as 0

    // The last day on which a cheque due on `due` reaches the bank in time.
    QDate periodEnd(const QDate& due) const;

    DepositState state(const QDate& due, bool realised) const;
    DepositState state(const Cheque& c) const { return state(c.d_dospeca, c.realizovano); }

    // The due dates of the cheques whose period ends within kWarnDays
    // working days (today included) and which are already due; the dates
    // between them are all such, since a later due date never ends its
    // period earlier. When no period ends in those days, `from` is after
    // `to`. `from` is also the earliest due date whose period has not ended.
    QDate endingDueFrom() const;
    QDate endingDueTo() const;

private:
    int period() const { return days > 0 ? days : 0; }
    // The last day of the warning: the kWarnDays-th working day after today.
    QDate lastWarningDay() const;
    // An empty date column reads as day 0 (30 December 1899): no due date.
    static constexpr qint64 kNoDate = 2415019;
};

// How many cheques of a list are marked (due, ending or over) and their sum,
// and how many of them have their period ending or over.
struct DepositTotals {
    int count = 0;
    Money amount;
    int ending = 0;
    int over = 0;

    void add(const Cheque& c, const DepositRule& rule) {
        const DepositState s = rule.state(c);
        if (s == DepositState::None)
            return;
        ++count;
        amount += c.iznos;
        ending += s == DepositState::Ending;
        over += s == DepositState::Over;
    }
};

// The unrealised cheques whose period ends within kWarnDays working days,
// whatever the list shows: their number, and the due and receipt dates that
// a list filter needs to show them all.
struct DeadlineNotice {
    int count = 0;
    QDate dueFrom, dueTo;
    QDate receivedFrom, receivedTo;
};
