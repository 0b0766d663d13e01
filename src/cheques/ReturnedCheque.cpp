/*
 * Holds the fixed texts for return reasons and states, converts states to and from their stored
 * text, and counts the days a return has been followed up.
 */
#include "ReturnedCheque.h"

namespace returns {

// Built at the first call and shared afterwards. Rewording an entry makes records with the old
// text fail entryProblem() when they are corrected.
const QStringList& reasons() {
    static const QStringList list{
        QStringLiteral("formalni nedostatak"),
        QStringLiteral("potpis se ne slaže"),
        QStringLiteral("ček opozvan / amortizovan"),
        QStringLiteral("račun ugašen ili blokiran"),
        QStringLiteral("nema pokrića"),
        QStringLiteral("ostalo"),
    };
    return list;
}

} // namespace returns

namespace {

struct StateName {
    ReturnState state;
    const char* text;
};

// Read in both directions. A state without a row here would get an empty text, which storedState()
// reads back as open.
constexpr StateName kStates[] = {
    {ReturnState::Open, "otvoren"},
    {ReturnState::Collected, "naplaćen"},
    {ReturnState::Replaced, "zamenjen novim čekom"},
    {ReturnState::Sued, "utužen"},
    {ReturnState::WrittenOff, "otpisan"},
};

} // namespace

QString stateText(ReturnState s) {
    for (const StateName& n : kStates)
        if (n.state == s)
            return QString::fromUtf8(n.text);
    return {};
}

std::optional<ReturnState> stateFromText(const QString& text) {
    for (const StateName& n : kStates)
        if (text == QString::fromUtf8(n.text))
            return n.state;
    return std::nullopt;
}

ReturnState storedState(const QString& text) {
    return stateFromText(text).value_or(ReturnState::Open);
}

// Returned on 3 May and paid on 10 May gives 7 on any later day; still open on 12 May, it gives 9.
// A settled return without a valid state date is counted to today.
int ReturnedCheque::days(const QDate& today) const {
    const QDate until = isOutstanding(state) || !stateDate.isValid() ? today : stateDate;
    if (!returned.isValid() || !until.isValid())
        return 0;
    return int(returned.daysTo(until));
}
