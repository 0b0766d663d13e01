#pragma once

#include "Cheque.h"
#include "ChequeEntry.h"
#include "EntryDialog.h"
#include "FilterBox.h"
#include "Settings.h"
#include "UiServices.h"

#include <functional>
#include <vector>

class BanksStore;
class Clock;
class DateEdit;
class FirmsStore;
class NumberEdit;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QToolButton;

// One cheque entered or corrected. The dialog itself writes nothing: OK runs
// the register's save step once the values pass the checks, and closes when
// it has stored the cheque. It reads the units of the chosen firm and, for
// the account check, the chosen bank's own account; the limits and the bank
// check are the options' at the moment they are used.
class ChequeDialog : public EntryDialog {
    Q_OBJECT
public:
    struct Services {
        UiServices ui;
        FirmsStore& firms;
        BanksStore& banks;
        const Clock& clock;
        const SettingsValues& options;
    };
    explicit ChequeDialog(const Services& services, QWidget* parent = nullptr);
    ~ChequeDialog() override;

    // A new cheque: the firm and unit remembered from the last one, the bank
    // chosen anew, today's dates, "Pokreni ponovo" as it was left.
    void presetNew(const QVector<FilterBox::Entry>& firms, const QVector<FilterBox::Entry>& banks,
                   int firmId, int unitId, bool again);
    // A correction: the cheque's own values; never asks for another cheque.
    void presetCorrection(const QVector<FilterBox::Entry>& firms,
                          const QVector<FilterBox::Entry>& banks, const Cheque& cek);

    // The register's steps: OK saves the cheque through steps.save (the
    // dialog stays open as typed when it declines: a cheque already in the
    // register the user chose not to save); steps.saveSeries, where given,
    // offers "Serija čekova..." (new cheques only), and the dialog closes
    // with OK once the series is stored. Without steps OK only closes.
    void setSteps(ChequeEntry::Steps steps);

    // What the dialog yields when it ends with OK.
    int firmId() const;
    int unitId() const; // -1 without a unit
    int bankId() const;
    Money amount() const;
    QDate received() const;
    QDate due() const;
    QString serial() const;
    QString account() const;
    // Copies the values a cheque takes from the dialog into `c`.
    void fill(Cheque& c) const;
    bool again() const;

    // OK: saves once the fields pass.
    void checkAndSave();
    // "Serija čekova...": the series dialog for the cheque as it stands.
    void enterSeries();
    // The unit list of the chosen firm.
    void loadUnitsOfFirm();
    // Leaving the account field: the bank's check, when the options ask for it.
    void checkEnteredAccount();
    void pickFirm();
    void pickUnit();
    void pickBank();

    // The account typed for the chosen bank: its canonical form, or empty
    // after telling the user what is wrong. Without a chosen bank the text is
    // returned as it is.
    QString checkAccountOfBank(const QString& account);
    // The canonical form, or empty after "Neispravan tekući račun!!!".
    QString normalizeAccountNumber(const QString& account);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveOn(QWidget* from);
    void firmEdited();
    void refuse(const QString& text, QWidget* focus);
    // The OK check of the fields (firm, bank, amount and its limits, the
    // typed dates, serial number, account); false after telling the user
    // what is missing.
    bool fieldsPass();
    // With the options' bank check on: the account, as it stands, belongs to
    // the chosen bank and has right control digits; it is then put in its
    // canonical form. False after telling the user, with the text kept.
    bool accountPassesBankCheck();
    // The account's bank code is the chosen bank's; false after telling the
    // user it is not.
    bool accountOfChosenBank(const QString& account);
    // What a series shares, in a line of the series dialog.
    QString seriesCommon() const;

    Services s_;
    FilterBox* firmBox_;
    FilterBox* unitBox_;
    FilterBox* bankBox_;
    QToolButton* pickFirmButton_;
    QToolButton* pickUnitButton_;
    QToolButton* pickBankButton_;
    NumberEdit* iznos_;
    DateEdit* receivedEdit_;
    DateEdit* dueEdit_;
    QLineEdit* serBr_;
    QLineEdit* brRn_;
    QPushButton* okButton_;
    QPushButton* closeButton_;
    QCheckBox* repeatCheck_;
    QPushButton* seriesButton_;
    QList<QWidget*> tabOrder_;
    bool settingFirm_ = false;
    bool movingFocus_ = false; // the dialog moves the focus itself: no leaving of a field
    int unitsFirmIndex_ = -2;  // the firm entry the unit list was built for
    qint32 ownId_ = 0;         // the cheque being corrected; 0 for a new one
    ChequeEntry::Steps steps_;
};
