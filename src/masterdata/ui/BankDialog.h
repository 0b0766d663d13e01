#pragma once

#include "EntryDialog.h"
#include "UiServices.h"

class QLineEdit;
class QPushButton;

// Entry and correction of a bank. OK stores through the register's save
// step (EntryDialog).
class BankDialog : public EntryDialog {
    Q_OBJECT
public:
    explicit BankDialog(const UiServices& ui, QWidget* parent = nullptr);

    QString naziv() const;
    QString mesto() const;
    QString brRacuna() const;
    void setTexts(const QString& naziv, const QString& mesto, const QString& brRacuna);

    // OK: name and account are required, and an account with wrong control
    // digits is saved only when the user keeps it; then the register's save
    // step.
    void checkAndSave();

private:
    UiServices ui_;
    QLineEdit* naziv_;
    QLineEdit* mesto_;
    QLineEdit* brRacuna_;
    QPushButton* ok_;
    QPushButton* close_;
};
