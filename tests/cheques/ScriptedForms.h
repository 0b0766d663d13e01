/*
 * Stands in for the dialogs of returns: each request stores what it was given, then takes one
 * prepared answer from the queue of its kind. An answer without a value is a dialog closed by the
 * user; one with a value is passed to the caller's save step. If that step throws, the exception
 * goes on to the caller and the answer is already used up.
 */
#pragma once

#include "ReturnForms.h"

#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// The dialogs of returns, answered from queues; a dialog that finds its
// queue empty is closed and noted.
class ScriptedForms : public ReturnForms {
public:
    bool askReturn(const ReturnForm& form,
                   const std::function<void(const ReturnEntry&)>& save) override {
        returnForms.push_back(form);
        if (returns.empty()) {
            unexpected << "return: " + form.title;
            return false;
        }
        const auto a = returns.front();
        returns.pop_front();
        if (a)
            save(*a);
        return bool(a);
    }
    bool askFollowUp(const FollowUpForm& form,
                     const std::function<void(const returns::FollowUpEntry&)>& save) override {
        followUpForms.push_back(form);
        if (steps.empty()) {
            unexpected << "follow-up";
            return false;
        }
        const auto a = steps.front();
        steps.pop_front();
        if (a)
            save(*a);
        return bool(a);
    }
    bool enterReplacement(const ReturnedCheque& returned,
                          const std::function<bool(Cheque&)>& save) override {
        replaced.push_back(returned);
        if (replacements.empty()) {
            unexpected << "replacement";
            return false;
        }
        std::optional<Cheque> c = replacements.front();
        replacements.pop_front();
        // The answer is copied into a variable because save takes a Cheque& and may change it.
        // Here the result is save's own verdict, while the two dialogs above report true once save
        // has returned.
        return c && save(*c);
    }

    std::deque<std::optional<ReturnEntry>> returns;
    std::deque<std::optional<returns::FollowUpEntry>> steps;
    std::deque<std::optional<Cheque>> replacements;
    std::vector<ReturnForm> returnForms;
    std::vector<FollowUpForm> followUpForms;
    std::vector<ReturnedCheque> replaced;
    QStringList unexpected;
};
