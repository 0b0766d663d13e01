#pragma once

#include "Interaction.h"

#include <QList>
#include <QStringList>

// Answers in the user's place and remembers every box it was shown, without
// a widget: the double of Interaction for the tests of the program's core.
// Queue the answers before the action; a box that finds its queue empty is
// answered negatively and noted in `unexpected`.
class ScriptedInteraction : public virtual Interaction {
public:
    struct Shown {
        QString
            kind; // message, warning, error, information, question, input, password, save, failure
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
    std::optional<QString> askSaveFile(const QString& title, const QString& suggestedPath,
                                       const QString& filter) override;
    bool continueAfterError(const QString& text) override;

    void answerYes() { answers.append(true); }
    void answerNo() { answers.append(false); }
    void answerInput(const QString& text) { inputs.append(text); }
    void cancelInput() { inputs.append(std::nullopt); }
    void answerPassword(const QString& text) { passwords.append(text); }
    void cancelPassword() { passwords.append(std::nullopt); }
    void answerSaveFile(const QString& path) { saveFiles.append(path); }
    void cancelSaveFile() { saveFiles.append(std::nullopt); }

    // The texts shown, in order (optionally of one kind only).
    QStringList texts(const QString& kind = {}) const;
    virtual void reset();

    QList<Shown> shown;
    QList<bool> answers;
    QList<std::optional<QString>> inputs;
    QList<std::optional<QString>> passwords;
    QStringList prompts; // title | prompt | initial text of each input box
    QList<std::optional<QString>> saveFiles;
    QStringList saveQuestions; // title | suggested path | filter of each save question
    QStringList unexpected;
    bool continueOnError = true;
};
