#pragma once

#include "Cheque.h"
#include "ReturnRules.h"
#include "ReturnedCheque.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// The dialogs of returned cheques, as their operations see them: what each
// is shown and what it gives back. The program's are widgets (cheques/ui);
// the tests answer in their place. A dialog checks its fields with the rules
// (ReturnRules.h) and closes with a value only when they pass.
class ReturnForms {
public:
    virtual ~ReturnForms() = default;

    // "Vraćen od banke…": the cheque, the day, and the return as recorded
    // when it is corrected (otherwise the date is today and no reason is
    // chosen). No value when the user closes the dialog.
    struct ReturnForm {
        QString title;
        ReturnSubject cheque;
        QDate today;
        ReturnEntry preset;
    };
    virtual std::optional<ReturnEntry> askReturn(const ReturnForm& form) = 0;

    // The date of a step (and, for a payment, the amount, what is still
    // owed to begin with). No value when the user closes the dialog.
    struct FollowUpForm {
        ReturnedCheque record;
        returns::FollowUp step;
        QDate today;
    };
    virtual std::optional<returns::FollowUpEntry> askFollowUp(const FollowUpForm& form) = 0;

    // The cheque that replaces a returned one, entered in the cheque dialog
    // with the returned cheque's firm, unit, bank, account and what is still
    // owed. `save` stores it when the dialog's OK passes (a failure keeps
    // the dialog open with what was typed). True when it was stored.
    virtual bool enterReplacement(const ReturnedCheque& returned,
                                  const std::function<void(Cheque&)>& save) = 0;
};
