#include "DepositDeadline.h"

#include "WorkingDays.h"

#include <algorithm>

namespace {
// Far longer than any run of days without work (at most five: Good Friday to
// the Tuesday freed by 2 May on Easter Sunday), so a search over due dates
// ends on its own long before.
constexpr int kSearchDays = 31;
} // namespace

QDate DepositRule::periodEnd(const QDate& due) const {
    return workdays::onOrAfter(due.addDays(period()));
}

DepositState DepositRule::state(const QDate& due, bool realised) const {
    if (realised || !due.isValid())
        return DepositState::None;
    const qint64 dueDay = due.toJulianDay();
    if (dueDay > today.toJulianDay() || dueDay <= kNoDate)
        return DepositState::None;
    const QDate end = periodEnd(due);
    if (end < today)
        return DepositState::Over;
    // The period ends on a working day: by the last warning day it has at
    // most kWarnDays working days left.
    return end <= lastWarningDay() ? DepositState::Ending : DepositState::Due;
}

QDate DepositRule::lastWarningDay() const {
    return workdays::after(today, kWarnDays);
}

QDate DepositRule::endingDueFrom() const {
    // A period that ended on days off just before today runs on to today.
    QDate from = today.addDays(-period());
    for (int i = 0; i < kSearchDays && periodEnd(from.addDays(-1)) >= today; ++i)
        from = from.addDays(-1);
    return from;
}

QDate DepositRule::endingDueTo() const {
    // A period that would end by the last warning day but runs on past it is
    // not ending yet.
    const QDate last = lastWarningDay();
    QDate to = last.addDays(-period());
    for (int i = 0; i < kSearchDays && periodEnd(to) > last; ++i)
        to = to.addDays(-1);
    return std::min(today, to);
}
