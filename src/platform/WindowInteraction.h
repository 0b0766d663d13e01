#pragma once

#include "Interaction.h"

#include <memory>

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

// The user's boxes over the program's windows, and the program's own modal
// dialogs. A virtual base, so a test double can take its boxes from a
// widget-free double of Interaction and add the dialogs.
class WindowInteraction : public virtual Interaction {
public:
    // Runs a dialog modally and returns its result (QDialog::Accepted for OK).
    virtual int runDialog(QDialog& dialog) = 0;

    // The window that boxes and dialogs are shown over.
    void setParentWindow(QWidget* w) { parent_ = w; }
    QWidget* parentWindow() const { return parent_; }

private:
    QWidget* parent_ = nullptr;
};

// Message boxes and dialogs of the widget toolkit.
class QtInteraction : public WindowInteraction {
public:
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
};

// The toolkit's boxes behind QtInteraction, made but not yet shown: the Yes/No
// question of askYesNo (a warning, Enter giving the preselected answer) and
// the save dialog of askSaveFile (the system's own where there is one).
std::unique_ptr<QMessageBox>
makeYesNoQuestion(QWidget* parent, const QString& title, const QString& text,
                  Interaction::Preselected preselected = Interaction::Preselected::Yes);
std::unique_ptr<QFileDialog> makeSaveFileDialog(QWidget* parent, const QString& title,
                                                const QString& suggestedPath,
                                                const QString& filter);
