#pragma once

#include <QString>
#include <functional>
#include <optional>

// Everything that waits for the user but a window of the program's own:
// message boxes, questions, the one-line input box, the password question
// and the choice of a file to save. The program talks to the user only
// through this and, for its own dialogs, WindowInteraction, so tests can
// answer in its place. No widget is named here: the core of the program
// (the session, the registers' controllers) uses it without a display.
class Interaction {
public:
    virtual ~Interaction() = default;

    // A plain message box with an OK button, titled with the program's name.
    virtual void message(const QString& text) = 0;
    virtual void warning(const QString& text) = 0;
    virtual void error(const QString& title, const QString& text) = 0;
    virtual void information(const QString& text) = 0;

    // The button Enter answers a question with. Yes suits a question the
    // user has just asked for (a deletion they started); No suits a question
    // the user did not expect, which a fast typist's Enter would otherwise
    // answer without reading it.
    enum class Preselected { Yes, No };

    // A warning with Yes and No; true only for Yes.
    virtual bool askYesNo(const QString& title, const QString& text,
                          Preselected preselected = Preselected::Yes) = 0;
    // A warning with OK and No; true only for OK.
    virtual bool askOkNo(const QString& title, const QString& text) = 0;

    // One line of text; no value when the user cancels.
    virtual std::optional<QString> inputBox(const QString& title, const QString& prompt,
                                            const QString& initial) = 0;

    // A password, typed hidden; no value when the user cancels. What is
    // typed is never logged.
    virtual std::optional<QString> askPassword(const QString& prompt) = 0;

    // Where to save a file: the path the user chose, starting from the
    // suggested one; no value when the user cancels. `filter` names the file
    // types as the file dialog shows them ("PDF datoteke (*.pdf)").
    virtual std::optional<QString> askSaveFile(const QString& title, const QString& suggestedPath,
                                               const QString& filter) = 0;

    // A failed operation: shows the engine's message and asks whether to go on
    // working; false means the user chose to end the program.
    virtual bool continueAfterError(const QString& text) = 0;

    // Runs whenever the program is about to wait for the user (any box,
    // question, input or dialog): the owner lets go of what a waiting
    // program must not hold, such as a lock on the database file.
    void setBeforeWaiting(std::function<void()> f) { beforeWaiting_ = std::move(f); }

protected:
    void beforeWaiting() const {
        if (beforeWaiting_)
            beforeWaiting_();
    }

private:
    std::function<void()> beforeWaiting_;
};
