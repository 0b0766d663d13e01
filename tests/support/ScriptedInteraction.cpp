/*
 * Stands in for the user by recording each box and taking replies from queues filled beforehand.
 * Every override first calls beforeWaiting(), then appends to `shown`, and those that need a reply
 * take the front of their queue, so replies must be queued in the order the boxes will come. Both
 * yes/no questions share one queue, while inputs, passwords and save paths each have their own. An
 * empty queue never blocks: the box gets a negative reply and leaves a line in `unexpected`.
 */
#include "ScriptedInteraction.h"

void ScriptedInteraction::message(const QString& text) {
    beforeWaiting();
    shown.append({"message", {}, text});
}
void ScriptedInteraction::warning(const QString& text) {
    beforeWaiting();
    shown.append({"warning", {}, text});
}
void ScriptedInteraction::error(const QString& title, const QString& text) {
    beforeWaiting();
    shown.append({"error", title, text});
}
void ScriptedInteraction::information(const QString& text) {
    beforeWaiting();
    shown.append({"information", {}, text});
}

namespace {
// Shared by askYesNo and askOkNo, whose replies therefore come from the same queue in call order.
// The preselected button is only recorded; with no reply queued the result is false even when
// "Yes" is preselected.
bool answer(ScriptedInteraction& f, const QString& title, const QString& text, const char* buttons,
            const char* preselected) {
    f.shown.append({"question", title, text, buttons, preselected});
    if (f.answers.isEmpty()) {
        f.unexpected << "question: " + text;
        return false;
    }
    return f.answers.takeFirst();
}
} // namespace

bool ScriptedInteraction::askYesNo(const QString& title, const QString& text,
                                   Preselected preselected) {
    beforeWaiting();
    return answer(*this, title, text, "YesNo", preselected == Preselected::No ? "No" : "Yes");
}

bool ScriptedInteraction::askOkNo(const QString& title, const QString& text) {
    beforeWaiting();
    return answer(*this, title, text, "OkNo", "Ok");
}

std::optional<QString> ScriptedInteraction::inputBox(const QString& title, const QString& prompt,
                                                     const QString& initial) {
    beforeWaiting();
    shown.append({"input", title, prompt});
    prompts << title + " | " + prompt + " | " + initial;
    if (inputs.isEmpty()) {
        unexpected << "input: " + prompt;
        return std::nullopt;
    }
    // A queued nullopt is a scripted cancel: the caller gets the same value as from an empty
    // queue, but nothing is added to `unexpected`.
    return inputs.takeFirst();
}

std::optional<QString> ScriptedInteraction::askPassword(const QString& prompt) {
    beforeWaiting();
    shown.append({"password", QStringLiteral("Lozinka"), prompt});
    if (passwords.isEmpty()) {
        unexpected << "password: " + prompt;
        return std::nullopt;
    }
    return passwords.takeFirst();
}

std::optional<QString> ScriptedInteraction::askSaveFile(const QString& title,
                                                        const QString& suggestedPath,
                                                        const QString& filter) {
    beforeWaiting();
    // The suggested path is stored as the text, so texts("save") lists paths.
    shown.append({"save", title, suggestedPath});
    saveQuestions << title + " | " + suggestedPath + " | " + filter;
    if (saveFiles.isEmpty()) {
        unexpected << "save: " + suggestedPath;
        return std::nullopt;
    }
    return saveFiles.takeFirst();
}

// Uses no queue: continueOnError answers each call until the test changes it.
bool ScriptedInteraction::continueAfterError(const QString& text) {
    beforeWaiting();
    shown.append({"failure", {}, text});
    return continueOnError;
}

QStringList ScriptedInteraction::texts(const QString& kind) const {
    QStringList out;
    for (const Shown& s : shown)
        if (kind.isEmpty() || s.kind == kind)
            out << s.text;
    return out;
}

void ScriptedInteraction::reset() {
    shown.clear();
    answers.clear();
    inputs.clear();
    prompts.clear();
    saveFiles.clear();
    saveQuestions.clear();
    unexpected.clear();
}
