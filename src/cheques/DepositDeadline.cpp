#include "DepositDeadline.h"

#include <algorithm>

QDate DepositRule::endingDueFrom() const {
    return today.addDays(-std::max(days, 0));
}

QDate DepositRule::endingDueTo() const {
    return std::min(today, today.addDays(kWarnDays - std::max(days, 0)));
}
