#pragma once

#include "ScriptedInteraction.h"
#include "WindowInteraction.h"

#include <functional>

class QDialog;

// ScriptedInteraction with the program's own dialogs: a dialog answer fills
// the dialog's controls and presses its buttons. A dialog that finds its
// queue empty is rejected and noted in `unexpected`.
class FakeInteraction : public ScriptedInteraction, public WindowInteraction {
public:
    int runDialog(QDialog& dialog) override;

    // runDialog() returns the dialog's result once the answer has run.
    using DialogAnswer = std::function<void(QDialog&)>;
    void answerDialog(DialogAnswer a) { dialogs.append(std::move(a)); }

    // What a dialog answer finds wrong (a dialog that refused its values, a
    // field that lost its text): noted in `unexpected` of the fake running
    // the answer, so the test fails on it once the action is over instead of
    // going on from inside the answer.
    static void answerProblem(const QString& what);

    void reset() override;

    QList<DialogAnswer> dialogs;
    int dialogsRun = 0;

private:
    static inline FakeInteraction* answering_ = nullptr;
};
