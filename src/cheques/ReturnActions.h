#pragma once

#include "ReturnForms.h"
#include "ReturnedCheque.h"
#include "ReturnedChequesStore.h"

#include <optional>
#include <vector>

class ChequesStore;
class Clock;
class Interaction;

// The operations on a cheque's return, the same from every register that
// offers them (the cheque register, a specification's cheques, the
// follow-up register "Vraćeni čekovi"): the dialog, the checks, the store's
// change and what the user is told. Without widgets: the user is reached
// through Interaction and the dialogs through ReturnForms.
class ReturnActions {
public:
    struct Services {
        Interaction& ui;
        ReturnedChequesStore& store;
        ChequesStore& cheques;
        const Clock& clock;
        ReturnForms& forms;
    };
    explicit ReturnActions(const Services& services) : s_(services) {}

    // What became of an operation.
    struct Done {
        bool saved = false; // something was stored
        // The return as stored after it; none when it was removed or never
        // recorded.
        std::optional<ReturnedCheque> record;
        // Another PC changed the cheque or its return since the list was
        // read: the caller reads its list anew.
        bool stale = false;
    };

    // "Vraćen od banke…" on a cheque: a realised cheque without a return
    // gets one; one already returned has its record corrected.
    Done returnCheque(qint32 chequeId);
    // The date, reason and note of a recorded return.
    Done correct(qint32 chequeId);
    // The records of the cheques' returns removed, after the usual
    // question (made by mistake).
    Done remove(const std::vector<qint32>& chequeIds);
    // A step of the follow-up on the return as the list shows it.
    Done followUp(const ReturnedCheque& r, returns::FollowUp step);

    // Said when a cheque that is on no specification is to be returned.
    static const QString kNotRealised;

private:
    Done stored(const ReturnForms::ReturnForm& form, bool correction);
    Done done(const std::optional<ReturnedChequesStore::Result>& result);
    Done replace(const ReturnedCheque& r);
    // Tells the user what an outcome other than Saved means; true when it
    // was saved.
    bool told(int outcome, const QString& problem);

    Services s_;
};
