#pragma once

#include "ChequesStore.h"
#include "InflowFigures.h"
#include "InflowStore.h"
#include "InflowTable.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Clock;

namespace inflow {

// The inflow view without its widgets: the filter, the period and the
// stacking, the figures with the table rows and their totals, and what a
// bar stands for in the cheque register. A load reads the register once (one
// grouped statement); a change of the period or the stacking folds what was
// read, without the database.
class Controller {
public:
    Controller(Store& store, const Clock& clock);

    // From the first day of the month three months before this one to the
    // day before the same day of the month twelve months after this month's
    // first day: three months back, this month and eleven ahead.
    static std::pair<QDate, QDate> defaultRange(const QDate& today);

    Filter& filter() { return filter_; }
    const Filter& filter() const { return filter_; }

    // What is wrong with the filter, in Serbian; empty when it can be loaded.
    QString filterProblem() const;
    // Reads the register for the filter as of today and shows its figures.
    // Throws DbError; what was shown stays until the read succeeds.
    void load();
    bool isLoaded() const { return loaded_; }

    Period period() const { return view_.period; }
    Stacking stacking() const { return view_.stacking; }
    void setPeriod(Period p);
    void setStacking(Stacking s);

    const Figures& figures() const { return figures_; }
    TableModel& table() { return table_; }
    const Names& names() const { return names_; }

    // The figures of each firm that has a cheque in the view, in the order of
    // the firms' names (one page each when printed).
    struct FirmFigures {
        qint32 firm = 0;
        QString name;
        Figures figures;
    };
    std::vector<FirmFigures> byFirm() const;

    // The cheque register's filter that lists the cheques of a bar: its
    // firm, unit and bank (a unit with its firm, so the register's unit box
    // can show it), its days, realised or not as the series says, and every
    // date of receipt.
    ChequeFilter chequesOf(const Bar& bar) const;
    // What the chart tells of a bar: the period, the stack and the series,
    // the sum and the number of cheques.
    QString barText(const Bar& bar) const;
    // The totals of the view per series, as one line.
    QString summary() const;

    // The widest dates the cheque register's filter is given where a bar
    // sets no bound.
    static const QDate kEarliest;
    static const QDate kLatest;

private:
    void fold();

    Store& store_;
    const Clock& clock_;
    Filter filter_;
    View view_;
    std::vector<Group> groups_;
    Names names_;
    GroupIndex index_;
    Figures figures_;
    TableModel table_;
    bool loaded_ = false;
};

} // namespace inflow
