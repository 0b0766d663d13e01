#pragma once

#include "FilterBox.h"
#include "SpecCreation.h"

#include <QDate>
#include <QDialog>
#include <functional>
#include <optional>

class DateEdit;
class WindowInteraction;
class QLabel;
class QPushButton;

// "Automatsko kreiranje specifikacija": the firm, the due-date range of the
// cheques, the receiving bank, the creation date and the payment order's
// due date of one run of the automatic creation.
class SpecCreationDialog : public QDialog {
    Q_OBJECT
public:
    // `firms` and `banks` are copies of the register's filter entries, with
    // "<sve>" first; the remembered ids are preselected (nothing when absent).
    SpecCreationDialog(const QVector<FilterBox::Entry>& firms, const QVector<FilterBox::Entry>& banks,
             int firmId, int bankId, const QDate& today, WindowInteraction& ui,
             QWidget* parent = nullptr);

    int firmId() const;
    int receivingBankId() const;
    QDate dueFrom() const;
    QDate dueTo() const;
    QDate created() const;
    QDate orderDue() const;

    // OK: the typed dates are read and a receiving bank is chosen; then the
    // run itself starts while the dialog is still open: true closes the
    // dialog; false (the run failed and the user was told) keeps it open as
    // it was filled, for OK once more.
    void setRun(std::function<bool()> run) { run_ = std::move(run); }

    void acceptIfBankChosen();
    void pickFirm();
    void pickReceivingBank();

    // The cheques a run over the chosen due dates would leave behind
    // although they are due and their presentation period has not ended,
    // asked for the firm and due dates chosen; nothing when it cannot say.
    using LeftOutCount = std::function<std::optional<specs::LeftOut>(int firmId, const QDate& from,
                                                                     const QDate& to)>;
    // The dialog says what `count` gives before the run, and again whenever
    // the firm or a due date changes.
    void setLeftOutCount(LeftOutCount count);

private:
    void updateLeftOut();

    WindowInteraction& ui_;
    std::function<bool()> run_;
    FilterBox* firmBox_;
    FilterBox* receivingBankBox_;
    DateEdit* dueFromEdit_;
    DateEdit* dueToEdit_;
    DateEdit* createdEdit_;
    DateEdit* orderDueEdit_;
    QLabel* leftOutLabel_;
    LeftOutCount leftOutCount_;
};
