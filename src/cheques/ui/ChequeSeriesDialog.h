#pragma once

#include "Cheque.h"
#include "ChequeEntry.h"
#include "EntryDialog.h"
#include "Settings.h"
#include "UiServices.h"

#include <QList>
#include <vector>

class DateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;

// "Serija čekova": a customer's postdated cheques, one per month, entered at
// once. The firm, unit, bank, account, amount and date of receipt are the
// cheque dialog's; here the user sets the number of cheques, the first due
// date and the first serial number, and sees every cheque of the series
// before it is stored. OK checks each cheque as a single one is checked
// (the limits, the account) and runs the register's save step, which asks
// about a cheque already in the register and stores the whole series in
// one commit.
class ChequeSeriesDialog : public EntryDialog {
    Q_OBJECT
public:
    struct Services {
        UiServices ui;
        const SettingsValues& options;
    };
    // `first` is the cheque as the cheque dialog holds it; `common` says in
    // a line what all cheques of the series share.
    ChequeSeriesDialog(const Services& services, const Cheque& first, const QString& common,
                       QWidget* parent = nullptr);
    ~ChequeSeriesDialog() override;

    // The register's step that stores the series (ChequeEntry::Steps); the
    // dialog stays open when it declines. Without one, OK only closes.
    void setSaveStep(std::function<bool(const std::vector<Cheque>&)> step) {
        saveStep_ = std::move(step);
    }

    // The series as the preview shows it; empty while the serial number
    // cannot be counted up.
    const std::vector<Cheque>& cheques() const { return series_; }

    // OK: saves the series once every cheque passes.
    void checkAndSave();
    // The series and its preview anew from the count, due date and serial.
    void updateSeries();

    static const QString kNotCountable;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse(const QString& text, QWidget* focus);

    Services s_;
    Cheque first_;
    std::function<bool(const std::vector<Cheque>&)> saveStep_;
    std::vector<Cheque> series_;
    QSpinBox* chequeCountSpin_;
    DateEdit* firstDueEdit_;
    QLineEdit* serBr_;
    QTreeWidget* seriesList_;
    QLabel* summaryLabel_;
    QPushButton* okButton_;
    QPushButton* closeButton_;
    QList<QWidget*> tabOrder_;
};
