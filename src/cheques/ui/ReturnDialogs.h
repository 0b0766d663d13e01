#pragma once

#include "ChequeDialog.h"
#include "EntryDialog.h"
#include "ReturnForms.h"
#include "UiServices.h"

#include <functional>

class DateEdit;
class NumberEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Vraćen od banke…": the day the cheque came back, the reason from the
// fixed list and a note. OK checks them with the rules (returns::entryProblem)
// and runs the save step; the dialog closes once it has stored them.
class ReturnDialog : public EntryDialog {
    Q_OBJECT
public:
    ReturnDialog(const UiServices& ui, const ReturnForms::ReturnForm& form,
                 QWidget* parent = nullptr);

    ReturnEntry entry() const;
    void checkAndSave();

private:
    UiServices ui_;
    ReturnForms::ReturnForm form_;
    DateEdit* returnedEdit_;
    QComboBox* reasonBox_;
    QLineEdit* note_;
    QPushButton* ok_;
    QPushButton* close_;
};

// A step of the follow-up that takes a date (and, for a payment, the amount
// paid now, what is still owed to begin with). OK checks it with the rules
// (returns::followUpProblem) and runs the save step.
class FollowUpDialog : public EntryDialog {
    Q_OBJECT
public:
    FollowUpDialog(const UiServices& ui, const ReturnForms::FollowUpForm& form,
                   QWidget* parent = nullptr);

    returns::FollowUpEntry entry() const;
    void checkAndSave();

private:
    UiServices ui_;
    ReturnForms::FollowUpForm form_;
    DateEdit* dateEdit_;
    NumberEdit* amountEdit_ = nullptr;
    QPushButton* ok_;
    QPushButton* close_;
};

// The dialogs of returned cheques as the program shows them, over the main
// window: the two above, and the cheque dialog for a replacing cheque.
class WindowReturnForms : public ReturnForms {
public:
    struct Services {
        ChequeDialog::Services cheque;
        QWidget* parent = nullptr;
    };
    explicit WindowReturnForms(const Services& s) : s_(s) {}

    bool askReturn(const ReturnForm& form,
                   const std::function<void(const ReturnEntry&)>& save) override;
    bool askFollowUp(const FollowUpForm& form,
                     const std::function<void(const returns::FollowUpEntry&)>& save) override;
    bool enterReplacement(const ReturnedCheque& returned,
                          const std::function<bool(Cheque&)>& save) override;

private:
    Services s_;
};
