#pragma once

#include "TCekovi.h"

#include <QDate>
#include <vector>

// Where an unrealised cheque stands against its presentation period: it must
// reach the bank within a number of days after its due date, or the bank's
// guarantee is lost.
enum class DepositState {
    None,   // realised, or not yet due
    Due,    // due, with more than kWarnDays of the period left
    Ending, // the period ends today or within kWarnDays days
    Over,   // the period has ended
};

// The period and the day the states are taken on. The cheque register takes
// one when it loads, so every row of a load is judged by the same day and
// period without asking the database again.
struct DepositRule {
    static constexpr int kDefaultDays = 8;
    static constexpr int kWarnDays = 2;

    QDate today;
    int days = kDefaultDays; // a negative period counts as 0

    DepositState state(const QDate& due, bool realised) const {
        if (realised || !due.isValid())
            return DepositState::None;
        const qint64 dueDay = due.toJulianDay();
        const qint64 now = today.toJulianDay();
        if (dueDay > now || dueDay <= kNoDate)
            return DepositState::None;
        const qint64 left = dueDay + (days > 0 ? days : 0) - now; // days until the period ends
        if (left < 0)
            return DepositState::Over;
        return left <= kWarnDays ? DepositState::Ending : DepositState::Due;
    }
    DepositState state(const TCekovi& c) const { return state(c.d_dospeca, c.realizovano); }

    // The due dates of the cheques whose period ends within kWarnDays days
    // (today included): from today minus the period up to today, and no
    // later than today plus kWarnDays minus the period.
    QDate endingDueFrom() const;
    QDate endingDueTo() const;

private:
    // An empty date column reads as day 0 (30 December 1899): no due date.
    static constexpr qint64 kNoDate = 2415019;
};

// How many cheques of a list are marked (due, ending or over) and their sum.
struct DepositTotals {
    int count = 0;
    double amount = 0;

    void add(const TCekovi& c, const DepositRule& rule) {
        if (rule.state(c) != DepositState::None) {
            ++count;
            amount += c.iznos;
        }
    }
};

// The unrealised cheques whose period ends within kWarnDays days, whatever
// the list shows: their number, and the due and receipt dates that a list
// filter needs to show them all.
struct DeadlineNotice {
    int count = 0;
    QDate dueFrom, dueTo;
    QDate receivedFrom, receivedTo;
};
