/*
 * Decides whether a return or a follow-up step may be stored, and works out the record a step
 * leads to. A step is meant to pass through allows() and the rest of followUpProblem() before
 * followedUp() applies it, since followedUp() checks nothing itself. The functions keep no state
 * and change none of their arguments; today's date is passed in. Checks run in a fixed order, and
 * the user reads the first problem found.
 */
#include "ReturnRules.h"

#include "Format.h"

namespace returns {

QString entryProblem(const ReturnEntry& entry, const QDate& specDate, const QDate& today,
                     const ReturnedCheque* recorded) {
    if (!entry.returned.isValid())
        return QStringLiteral("Niste uneli datum vraćanja čeka!");
    if (specDate.isValid() && entry.returned < specDate)
        return QStringLiteral("Datum vraćanja ne može biti pre datuma specifikacije (%1)!")
            .arg(fmt::listDate(specDate));
    if (entry.returned > today)
        return QStringLiteral("Datum vraćanja ne može biti posle današnjeg dana!");
    // For a return marked as paid on 10 May, the corrected date may be 10 May but not 11 May. An
    // open return is exempt: reopening sets its state date to the return date, and this limit
    // would then forbid moving the date forward.
    if (recorded && recorded->state != ReturnState::Open && recorded->stateDate.isValid() &&
        entry.returned > recorded->stateDate)
        return QStringLiteral("Datum vraćanja ne može biti posle datuma poslednje promene "
                              "stanja (%1)!")
            .arg(fmt::listDate(recorded->stateDate));
    // The text must match an entry of the list exactly, letter case included.
    if (!reasons().contains(entry.reason))
        return QStringLiteral("Niste izabrali razlog vraćanja čeka!");
    return {};
}

QString followUpCaption(FollowUp step) {
    switch (step) {
    case FollowUp::Payment:
        return QStringLiteral("Naplaćen…");
    case FollowUp::Replacement:
        return QStringLiteral("Zamenjen novim čekom…");
    case FollowUp::Suit:
        return QStringLiteral("Utužen…");
    case FollowUp::WriteOff:
        return QStringLiteral("Otpisan…");
    case FollowUp::Reopen:
        return QStringLiteral("Ponovo otvoren");
    }
    return {};
}

// Part payments keep the state, so an open or sued return can take several of them. A settled one
// allows reopening and nothing else.
bool allows(ReturnState state, FollowUp step) {
    switch (step) {
    case FollowUp::Payment:
    case FollowUp::Replacement:
    case FollowUp::WriteOff:
        return isOutstanding(state);
    case FollowUp::Suit:
        return state == ReturnState::Open;
    case FollowUp::Reopen:
        return state != ReturnState::Open;
    }
    return false;
}

namespace {

// Completes the sentence "ne može da se %2" in followUpProblem(), so each text must be a verb form
// that fits after "se".
QString verb(FollowUp step) {
    switch (step) {
    case FollowUp::Payment:
        return QStringLiteral("naplati");
    case FollowUp::Replacement:
        return QStringLiteral("zameni novim čekom");
    case FollowUp::Suit:
        return QStringLiteral("utuži");
    case FollowUp::WriteOff:
        return QStringLiteral("otpiše");
    case FollowUp::Reopen:
        return QStringLiteral("ponovo otvori");
    }
    return {};
}

} // namespace

QString followUpProblem(const ReturnedCheque& r, const FollowUpEntry& e, const QDate& today) {
    if (!allows(r.state, e.step))
        return QStringLiteral("Vraćen ček u stanju \"%1\" ne može da se %2!")
            .arg(stateText(r.state), verb(e.step));
    // Reopening needs no date from the user: followedUp() puts the return date in its place.
    if (e.step == FollowUp::Reopen)
        return {};
    if (!e.date.isValid())
        return QStringLiteral("Niste uneli datum!");
    if (r.returned.isValid() && e.date < r.returned)
        return QStringLiteral("Datum ne može biti pre datuma vraćanja čeka (%1)!")
            .arg(fmt::listDate(r.returned));
    if (e.date > today)
        return QStringLiteral("Datum ne može biti posle današnjeg dana!");
    if (e.step == FollowUp::Payment) {
        if (e.amount <= Money())
            return QStringLiteral("Naplaćeni iznos mora biti veći od nule!");
        // With 1000 owed and 400 collected, 600 passes and anything above it is refused, so
        // `collected` never grows past `amount`. The state check above matters here, as
        // outstanding() is zero for a settled return.
        if (e.amount > r.outstanding())
            return QStringLiteral("Naplaćeni iznos ne može biti veći od nenaplaćenog dela čeka "
                                  "(%1 rsd)!")
                .arg(fmt::money(r.outstanding()));
    }
    // The new cheque must already be stored, since the record links to it by its id.
    if (e.step == FollowUp::Replacement && e.newChequeId <= 0)
        return QStringLiteral("Novi ček nije sačuvan!");
    return {};
}

ReturnedCheque followedUp(const ReturnedCheque& r, const FollowUpEntry& e) {
    ReturnedCheque out = r;
    // A part payment moves this date as well, although the state stays the same.
    out.stateDate = e.date;
    switch (e.step) {
    case FollowUp::Payment:
        out.collected += e.amount;
        // With 1000 due and 400 collected, a payment of 600 gives 1000 and settles the return; 500
        // gives 900, and an open return stays open, a sued one sued.
        if (out.collected >= out.amount)
            out.state = ReturnState::Collected;
        break;
    case FollowUp::Replacement:
        out.state = ReturnState::Replaced;
        out.newChequeId = e.newChequeId;
        break;
    case FollowUp::Suit:
        out.state = ReturnState::Sued;
        break;
    case FollowUp::WriteOff:
        // `collected` is kept, so that writtenOff() can give just the unpaid rest.
        out.state = ReturnState::WrittenOff;
        break;
    case FollowUp::Reopen:
        out.state = ReturnState::Open;
        // Replaces the step's date set above: an open return counts as standing so since the day
        // it came back.
        out.stateDate = r.returned;
        out.collected = Money();
        out.newChequeId = 0;
        break;
    }
    return out;
}

QString openReturnsNotice(const QString& account, const OpenReturns& open) {
    return QStringLiteral("Za broj računa \"%1\" u evidenciji ima vraćenih čekova koji nisu "
                          "naplaćeni:\n\n"
                          "Broj vraćenih čekova: %2\n"
                          "Nenaplaćeno: %3 rsd\n"
                          "Najstariji vraćen: %4")
        .arg(account, QString::number(open.count), fmt::money(open.outstanding),
             fmt::listDate(open.oldest));
}

QString openReturnsCount(const OpenReturns& open) {
    return QStringLiteral("Broj vraćenih čekova koji nisu naplaćeni (otvoreni i utuženi): %1, "
                          "ukupno %2 rsd.")
        .arg(QString::number(open.count), fmt::money(open.outstanding));
}

} // namespace returns
