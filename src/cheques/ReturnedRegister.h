#pragma once

#include "ReturnActions.h"
#include "ReturnedChequesStore.h"
#include "RowModel.h"

#include <QDate>
#include <QString>
#include <vector>

class WaitIndicator;

// "Vraćeni čekovi": the follow-up register of the cheques the bank returned
// unpaid, without widgets. It owns the filter, the rows and their sums, the
// status text and the operations on the rows (correcting or removing a
// return, the steps of the follow-up, the selection of the printed list);
// the tab is a view over it. The user is reached through Interaction and
// the dialogs through ReturnForms.
class ReturnedRegister {
public:
    using Model = RowModel<ReturnedRow>;

    struct Services {
        Interaction& ui;
        WaitIndicator& wait;
        ReturnedChequesStore& store;
        ChequesStore& cheques;
        const Clock& clock;
        ReturnForms& forms;
    };
    explicit ReturnedRegister(const Services& services);

    // The columns, by what they show.
    enum Column {
        NumberColumn,
        AccountColumn,
        SerialColumn,
        AmountColumn,
        FirmColumn,
        SpecNumberColumn,
        SpecDateColumn,
        BankColumn,
        ReturnedColumn,
        ReasonColumn,
        StateColumn,
        CollectedColumn,
        DaysColumn,
    };

    Model& model() { return model_; }
    const Model& model() const { return model_; }

    // The filter the next load reads; the tab sets it from its controls.
    ReturnFilter& filter() { return filter_; }
    const ReturnFilter& filter() const { return filter_; }
    // The return dates a start sets: from 1 January 2018 to the end of this
    // year.
    void setInitialDates(const QDate& today);

    // The list as the filter says, one statement and one model reset; the
    // days are counted from today as it is at the load. With the returns
    // unavailable the list stays empty (unavailableText() says why).
    void load();
    // Empty while the returns are available.
    QString unavailableText() const { return store().whyUnavailable(); }

    // "Broj selektovanih čekova = [s/n]" with the list's sums: what is
    // still owed on the open and sued returns, what has been collected,
    // what was written off, each with its count.
    QString statusText(const std::vector<int>& selectedRows) const;

    // Enter: the date, reason and note of the row's return.
    void correct(int row);
    // Delete: the records of the rows' returns, after the usual question.
    void remove(const std::vector<int>& rows);
    // A step of the follow-up on the row's return.
    void followUp(int row, returns::FollowUp step);

    // The returns of the given rows, in their order: what the printed list
    // shows.
    std::vector<qint32> returnIds(const std::vector<int>& rows) const;
    // The day the last load counted its days from.
    const QDate& today() const { return today_; }

private:
    ReturnedChequesStore& store() const { return s_.store; }
    // A change's result on the list: the row shows the return as stored, or
    // the whole list is read anew when another PC changed it.
    void apply(int row, const ReturnActions::Done& done);

    Services s_;
    ReturnActions actions_;
    Model model_;
    ReturnFilter filter_;
    QDate today_;
};
