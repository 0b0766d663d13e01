/*
 * Plays the user for the program's dialogs: every runDialog() takes the next queued answer, lets
 * it work on the dialog and returns the result it left.
 */
#include "FakeInteraction.h"

#include <QDialog>
#include <utility>

int FakeInteraction::runDialog(QDialog& dialog) {
    beforeWaiting();
    ++dialogsRun;
    if (dialogs.isEmpty()) {
        unexpected << "dialog: " + dialog.windowTitle();
        return QDialog::Rejected;
    }
    auto answer = dialogs.takeFirst();
    dialog.setResult(QDialog::Rejected);
    // An answer may open another dialog, so the outer fake is put back afterwards.
    FakeInteraction* outer = std::exchange(answering_, this);
    answer(dialog);
    answering_ = outer;
    return dialog.result();
}

void FakeInteraction::answerProblem(const QString& what) {
    if (answering_)
        answering_->unexpected << "answer: " + what;
    else
        qFatal("a dialog answer's problem outside of any answer: %s", qPrintable(what));
}

void FakeInteraction::reset() {
    ScriptedInteraction::reset();
    dialogs.clear();
    dialogsRun = 0;
}
