#pragma once

#include "Interaction.h"

#include <QList>
#include <QStringList>
#include <functional>

class QDialog;

// Answers in the user's place and remembers every box it was shown.
// Queue the answers before the action; a box or dialog that finds its queue
// empty is answered negatively and noted in `unexpected`.
class FakeInteraction : public Interaction {
public:
    struct Shown {
        QString kind; // message, warning, error, information, question, input, password, save, failure
        QString title;
        QString text;
        QString buttons = {}; // of a question: "YesNo" or "OkNo"
        // of a question: the button Enter answers with ("Yes", "No", "Ok")
        QString preselected = {};
    };

    void message(const QString& text) override;
    void warning(const QString& text) override;
    void error(const QString& title, const QString& text) override;
    void information(const QString& text) override;
    bool askYesNo(const QString& title, const QString& text,
                  Preselected preselected = Preselected::Yes) override;
    bool askOkNo(const QString& title, const QString& text) override;
    std::optional<QString> inputBox(const QString& title, const QString& prompt,
                                    const QString& initial) override;
    std::optional<QString> askPassword(const QString& prompt) override;
    int runDialog(QDialog& dialog) override;
    std::optional<QString> askSaveFile(const QString& title, const QString& suggestedPath,
                                       const QString& filter) override;
    bool continueAfterError(const QString& text) override;

    // A dialog answer fills the dialog's controls and presses its buttons;
    // runDialog() then returns the dialog's result.
    using DialogAnswer = std::function<void(QDialog&)>;
    void answerDialog(DialogAnswer a) { dialogs.append(std::move(a)); }
    void answerYes() { answers.append(true); }
    void answerNo() { answers.append(false); }
    void answerInput(const QString& text) { inputs.append(text); }
    void cancelInput() { inputs.append(std::nullopt); }
    void answerPassword(const QString& text) { passwords.append(text); }
    void cancelPassword() { passwords.append(std::nullopt); }
    void answerSaveFile(const QString& path) { saveFiles.append(path); }
    void cancelSaveFile() { saveFiles.append(std::nullopt); }

    // What a dialog answer finds wrong (a dialog that refused its values, a
    // field that lost its text): noted in `unexpected` of the fake running
    // the answer, so the test fails on it once the action is over instead of
    // going on from inside the answer.
    static void answerProblem(const QString& what);

    // The texts shown, in order (optionally of one kind only).
    QStringList texts(const QString& kind = {}) const;
    void reset();

    QList<Shown> shown;
    QList<bool> answers;
    QList<std::optional<QString>> inputs;
    QList<DialogAnswer> dialogs;
    QList<std::optional<QString>> passwords;
    QStringList prompts; // title | prompt | initial text of each input box
    QList<std::optional<QString>> saveFiles;
    QStringList saveQuestions; // title | suggested path | filter of each save question
    QStringList unexpected;
    bool continueOnError = true;
    int dialogsRun = 0;

private:
    static inline FakeInteraction* answering_ = nullptr;
};
