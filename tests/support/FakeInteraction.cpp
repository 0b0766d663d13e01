#include "FakeInteraction.h"

#include <QDialog>
#include <utility>

void FakeInteraction::message(const QString& text) {
    beforeWaiting();
    shown.append({"message", {}, text});
}
void FakeInteraction::warning(const QString& text) {
    beforeWaiting();
    shown.append({"warning", {}, text});
}
void FakeInteraction::error(const QString& title, const QString& text) {
    beforeWaiting();
    shown.append({"error", title, text});
}
void FakeInteraction::information(const QString& text) {
    beforeWaiting();
    shown.append({"information", {}, text});
}

namespace {
bool answer(FakeInteraction& f, const QString& title, const QString& text, const char* buttons,
            const char* preselected) {
    f.shown.append({"question", title, text, buttons, preselected});
    if (f.answers.isEmpty()) {
        f.unexpected << "question: " + text;
        return false;
    }
    return f.answers.takeFirst();
}
} // namespace

bool FakeInteraction::askYesNo(const QString& title, const QString& text, Preselected preselected) {
    beforeWaiting();
    return answer(*this, title, text, "YesNo", preselected == Preselected::No ? "No" : "Yes");
}

bool FakeInteraction::askOkNo(const QString& title, const QString& text) {
    beforeWaiting();
    return answer(*this, title, text, "OkNo", "Ok");
}

std::optional<QString> FakeInteraction::inputBox(const QString& title, const QString& prompt,
                                                 const QString& initial) {
    beforeWaiting();
    shown.append({"input", title, prompt});
    prompts << title + " | " + prompt + " | " + initial;
    if (inputs.isEmpty()) {
        unexpected << "input: " + prompt;
        return std::nullopt;
    }
    return inputs.takeFirst();
}

std::optional<QString> FakeInteraction::askPassword(const QString& prompt) {
    beforeWaiting();
    shown.append({"password", QStringLiteral("Lozinka"), prompt});
    if (passwords.isEmpty()) {
        unexpected << "password: " + prompt;
        return std::nullopt;
    }
    return passwords.takeFirst();
}

int FakeInteraction::runDialog(QDialog& dialog) {
    beforeWaiting();
    ++dialogsRun;
    if (dialogs.isEmpty()) {
        unexpected << "dialog: " + dialog.windowTitle();
        return QDialog::Rejected;
    }
    auto answer = dialogs.takeFirst();
    dialog.setResult(QDialog::Rejected);
    FakeInteraction* outer = std::exchange(answering_, this);
    answer(dialog);
    answering_ = outer;
    return dialog.result();
}

std::optional<QString> FakeInteraction::askSaveFile(const QString& title,
                                                    const QString& suggestedPath,
                                                    const QString& filter) {
    beforeWaiting();
    shown.append({"save", title, suggestedPath});
    saveQuestions << title + " | " + suggestedPath + " | " + filter;
    if (saveFiles.isEmpty()) {
        unexpected << "save: " + suggestedPath;
        return std::nullopt;
    }
    return saveFiles.takeFirst();
}

bool FakeInteraction::continueAfterError(const QString& text) {
    beforeWaiting();
    shown.append({"failure", {}, text});
    return continueOnError;
}

void FakeInteraction::answerProblem(const QString& what) {
    if (answering_)
        answering_->unexpected << "answer: " + what;
    else
        qFatal("a dialog answer's problem outside of any answer: %s", qPrintable(what));
}

QStringList FakeInteraction::texts(const QString& kind) const {
    QStringList out;
    for (const Shown& s : shown)
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    return out;
}

void FakeInteraction::reset() {
    shown.clear();
    answers.clear();
    inputs.clear();
    dialogs.clear();
    prompts.clear();
    saveFiles.clear();
    saveQuestions.clear();
    unexpected.clear();
    dialogsRun = 0;
}
