#pragma once

#include "InflowFigures.h"
#include "Query.h"

#include <QDate>
#include <optional>
#include <vector>

class Database;

namespace inflow {

// What the view is filtered by: a firm, unit and drawee bank only when one is
// chosen (their ids come from the program's own lists and are written into
// the statement), and the range of days.
struct Filter {
    std::optional<int> firm, unit, bank;
    QDate from, to;
};

// The statements of the inflow view. One grouped statement gives every
// figure of a filter: the cheques of each series summed per day, firm, drawee
// bank and unit, so every period and either stacking are folded from it
// without reading the register again. A second one reads the names.
class Store {
public:
    explicit Store(Database& db);

    // The groups of the filter as of `today`: the unrealised cheques due
    // before today (whatever the range) as the overdue series, those due from
    // today to the end of the range by their due date, and the cheques on
    // specifications dated in the range by that date. Amounts are summed by
    // the engine as it stores them and read as whole para.
    std::vector<Group> groups(const Filter& f, const QDate& today);
    Names names();

    // The text of the grouped statement for the filter, as the file runs it
    // (the benchmark runs it bare).
    static QString groupsText(const Filter& f);

private:
    Query groups_, names_;
};

} // namespace inflow
