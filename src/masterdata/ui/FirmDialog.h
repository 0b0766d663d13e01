#pragma once

#include "EntryDialog.h"
#include "UiServices.h"

#include <QStringList>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// Entry and correction of a firm or of a business unit. The caller picks the
// mode before showing it; the mode only decides which controls are enabled.
// OK stores through the register's save step (EntryDialog).
class FirmDialog : public EntryDialog {
    Q_OBJECT
public:
    enum class Mode { Firm, Unit };

    explicit FirmDialog(const UiServices& ui, QWidget* parent = nullptr);

    void setMode(Mode mode);
    Mode mode() const { return mode_; }

    QString naziv() const;
    QString adresa() const;
    QString mesto() const;
    QString oznaka() const;
    QString oznWings() const;
    void setTexts(const QString& naziv, const QString& adresa, const QString& mesto,
                  const QString& oznaka = {}, const QString& oznWings = {});

    // The account box: its entries in order and the chosen one (-1: none).
    QStringList accounts() const;
    int chosenAccount() const;
    QString chosenAccountText() const; // empty when none is chosen
    // Fills the box; a position outside the entries leaves none chosen.
    void setAccounts(const QStringList& accounts, int chosen);

    // The account box's buttons: add one typed, correct the chosen one, delete
    // it (after asking). A typed account with wrong control digits is kept
    // only when the user says so; otherwise it is offered again for mending.
    void addAccount();
    void correctAccount();
    void deleteAccount();
    // OK: a name is required; then the register's save step.
    void checkAndSave();

private:
    // The input box with `text`, until what is typed is kept (keepAccount)
    // or the box is cancelled (nothing).
    std::optional<QString> askAccount(const QString& prompt, QString text);

    UiServices ui_;
    Mode mode_ = Mode::Firm;
    QLineEdit* naziv_;
    QLineEdit* adresa_;
    QLineEdit* mesto_;
    QComboBox* brRacuna_;
    QLabel* accountLabel_;
    QToolButton* addAccountButton_;
    QToolButton* correctAccountButton_;
    QToolButton* deleteAccountButton_;
    QLabel* unitCodeLabel_;
    QLineEdit* oznaka_;
    QLineEdit* oznWings_;
    QLabel* wingsLabel_;
    QPushButton* ok_;
    QPushButton* close_;
};
