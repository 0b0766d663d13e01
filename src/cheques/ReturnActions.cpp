/*
 * Takes a user's action on a returned cheque through the checks and the dialog to the store, and
 * reports what came of it. Where a dialog is used, its save callback writes to the store and
 * leaves the result in a local optional, which done() turns into a message and a Done after the
 * dialog has closed. An optional still empty at that point means nothing reached the store. The
 * day comes from the clock service, not from the system directly.
 */
#include "ReturnActions.h"

#include "ChequesStore.h"
#include "DuplicateWarning.h"
#include "Clock.h"
#include "Interaction.h"
#include "ReturnedChequesStore.h"

namespace {

const QString kErrorTitle = QStringLiteral("Greška");
using Outcome = ReturnedChequesStore::Outcome;

} // namespace

const QString ReturnActions::kNotRealised =
    QStringLiteral("Ček nije realizovan: kao vraćen od banke može se upisati samo ček koji je "
                   "na specifikaciji!");

// `problem` is read for Refused alone; the other outcomes have fixed sentences, so callers that
// find the trouble themselves pass an empty text.
bool ReturnActions::told(int outcome, const QString& problem) {
    switch (Outcome(outcome)) {
    case Outcome::Saved:
        return true;
    case Outcome::ChequeMissing:
        s_.ui.error(kErrorTitle, QStringLiteral("Ček je u međuvremenu obrisan!"));
        break;
    case Outcome::NotRealised:
        s_.ui.error(kErrorTitle, kNotRealised);
        break;
    case Outcome::Returned:
        s_.ui.information(QStringLiteral("Za ovaj ček je u međuvremenu već upisano da je vraćen "
                                         "od banke."));
        break;
    case Outcome::NotReturned:
        s_.ui.information(QStringLiteral("Zapis o vraćanju ovog čeka je u međuvremenu obrisan."));
        break;
    case Outcome::Refused:
        s_.ui.warning(problem);
        break;
    }
    return false;
}

ReturnActions::Done ReturnActions::returnCheque(qint32 chequeId) {
    if (!s_.store.available()) {
        s_.ui.warning(s_.store.whyUnavailable());
        return {};
    }
    const std::optional<ReturnSubject> cheque = s_.store.subject(chequeId);
    // The list the id came from may be older than the database: a cheque gone since then is
    // reported, and the third field, `stale`, asks the caller to reload.
    if (!cheque) {
        told(int(Outcome::ChequeMissing), {});
        return {false, std::nullopt, true};
    }
    // correct() reads the cheque again, so a record deleted between the two reads is caught there.
    if (cheque->record)
        return correct(chequeId);
    if (!cheque->realised || cheque->specId <= 0) {
        s_.ui.error(kErrorTitle, kNotRealised);
        return {};
    }
    ReturnForms::ReturnForm form{QStringLiteral("Vraćen od banke"), *cheque, s_.clock.today(), {}};
    // Only the date is filled in. The empty reason is not among returns::reasons(), so
    // entryProblem() turns the form down until one is chosen.
    form.preset.returned = form.today;
    return stored(form, false);
}

ReturnActions::Done ReturnActions::correct(qint32 chequeId) {
    if (!s_.store.available()) {
        s_.ui.warning(s_.store.whyUnavailable());
        return {};
    }
    const std::optional<ReturnSubject> cheque = s_.store.subject(chequeId);
    // Two cases share this exit: the cheque itself is gone, or it exists but its return record was
    // removed.
    if (!cheque || !cheque->record) {
        told(int(cheque ? Outcome::NotReturned : Outcome::ChequeMissing), {});
        return {false, std::nullopt, true};
    }
    const ReturnedCheque& r = *cheque->record;
    ReturnForms::ReturnForm form{QStringLiteral("Korekcija vraćenog čeka"),
                                 *cheque,
                                 s_.clock.today(),
                                 {r.returned, r.reason, r.note}};
    return stored(form, true);
}

// The callback captures locals by reference, so askReturn() must run it before returning and not
// keep it. What askReturn() returns is not used: `r` alone tells whether the store was reached.
// The clock is read again at the save, so a dialog left open past midnight passes the new day to
// the store.
ReturnActions::Done ReturnActions::stored(const ReturnForms::ReturnForm& form, bool correction) {
    const qint32 cheque = form.cheque.chequeId;
    std::optional<ReturnedChequesStore::Result> r;
    s_.forms.askReturn(form, [&](const ReturnEntry& entry) {
        r = correction ? s_.store.correct(cheque, entry, s_.clock.today())
                       : s_.store.record(cheque, entry, s_.clock.today());
    });
    return done(r);
}

// Without a result, as when the user closed the dialog or answered No, the Done is left at its
// defaults: nothing saved, nothing to reload and no message.
ReturnActions::Done ReturnActions::done(const std::optional<ReturnedChequesStore::Result>& r) {
    Done d;
    if (!r)
        return d;
    d.saved = told(int(r->outcome), r->problem);
    // Every outcome but Saved marks the list as stale, Refused included.
    d.stale = !d.saved;
    d.record = r->record;
    return d;
}

ReturnActions::Done ReturnActions::remove(const std::vector<qint32>& chequeIds) {
    if (chequeIds.empty())
        return {};
    if (!s_.store.available()) {
        s_.ui.warning(s_.store.whyUnavailable());
        return {};
    }
    if (!s_.ui.askYesNo(QStringLiteral("Provera"),
                        chequeIds.size() == 1
                            ? QStringLiteral("Sigurno želite obrisati selektovanu stavku?")
                            : QStringLiteral("Sigurno želite obrisati selektovane stavke?")))
        return {};
    s_.store.remove(chequeIds);
    return {true, std::nullopt, false};
}

// `r` is the row as the list holds it, so allows() here judges the state last read. It spares the
// user a dialog for a step that cannot follow; the store's own outcome still goes through done().
ReturnActions::Done ReturnActions::followUp(const ReturnedCheque& r, returns::FollowUp step) {
    if (!s_.store.available()) {
        s_.ui.warning(s_.store.whyUnavailable());
        return {};
    }
    const QDate today = s_.clock.today();
    if (!returns::allows(r.state, step)) {
        // followUpProblem() stops at its first check when the step is not allowed, so the empty
        // amount and the 0 cheque id are never looked at.
        s_.ui.warning(returns::followUpProblem(r, {step, today, {}, 0}, today));
        return {};
    }
    std::optional<ReturnedChequesStore::Result> result;
    switch (step) {
    case returns::FollowUp::Replacement:
        return replace(r);
    case returns::FollowUp::Reopen:
        if (!s_.ui.askYesNo(QStringLiteral("Provera"),
                            QStringLiteral("Sigurno želite da vraćeni ček ponovo bude otvoren?\n\n"
                                           "Naplaćeni iznos i veza sa novim čekom biće "
                                           "obrisani.")))
            return {};
        result = s_.store.followUp(r.chequeId, {step, today, {}, 0}, today);
        break;
    // Payment, suit and write-off: each needs a date from the user, and a payment an amount as
    // well.
    default:
        s_.forms.askFollowUp({r, step, today}, [&](const returns::FollowUpEntry& entry) {
            result = s_.store.followUp(r.chequeId, entry, today);
        });
        break;
    }
    return done(result);
}

// Relies on followUp() having checked the store and the state. The callback's false keeps the
// cheque dialog open and leaves `result` empty, so a user who then gives up gets an untouched
// Done.
ReturnActions::Done ReturnActions::replace(const ReturnedCheque& r) {
    std::optional<ReturnedChequesStore::Result> result;
    s_.forms.enterReplacement(r, [&](Cheque& c) {
        // The warnings of every new cheque, the drawer's other returns
        // named: this one is what the new cheque settles.
        if (!acceptSaveWarnings(s_.ui, {c}, false, s_.cheques.findDuplicates(c.br_rn, {c.ser_br}),
                                s_.store.openReturnsOf(c.br_rn, r.chequeId)))
            return false;
        result = s_.store.replace(r.chequeId, c, s_.clock.today(), s_.cheques);
        // True whatever the outcome: the dialog closes first, and done() then tells the user if
        // the store did not save.
        return true;
    });
    return done(result);
}
