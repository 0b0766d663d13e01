#pragma once

#include "Cheque.h"
#include "ReturnRules.h"
#include "ReturnedCheque.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// The dialogs of returned cheques, as their operations see them: what each
// is shown, and the operation's step that stores what the user entered. The
// program's are widgets (cheques/ui); the tests answer in their place. OK
// checks the fields with the rules (ReturnRules.h) and then runs `save`; a
// save that fails (DbError) keeps the dialog open with what was typed. Each
// returns true when the dialog closed after its save, false when the user
// closed it.
class ReturnForms {
public:
    virtual ~ReturnForms() = default;

    // "Vraćen od banke…": the cheque, the day, and the return as recorded
    // when it is corrected (otherwise the date is today and no reason is
    // chosen).
    struct ReturnForm {
        QString title;
        ReturnSubject cheque;
        QDate today;
        ReturnEntry preset;
    };
    virtual bool askReturn(const ReturnForm& form,
                           const std::function<void(const ReturnEntry&)>& save) = 0;

    // The date of a step (and, for a payment, the amount, what is still
    // owed to begin with).
    struct FollowUpForm {
        ReturnedCheque record;
        returns::FollowUp step;
        QDate today;
    };
    virtual bool askFollowUp(const FollowUpForm& form,
                             const std::function<void(const returns::FollowUpEntry&)>& save) = 0;

    // The cheque that replaces a returned one, entered in the cheque dialog
    // with the returned cheque's firm, unit, bank, account and what is still
    // owed. `save` says whether it stored the cheque: false (the user chose
    // not to save it after a warning) keeps the dialog open as typed.
    virtual bool enterReplacement(const ReturnedCheque& returned,
                                  const std::function<bool(Cheque&)>& save) = 0;
};
