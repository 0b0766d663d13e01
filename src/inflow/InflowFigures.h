#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// The figures of the inflow view: what the cheques of the register bring in,
// period by period, stacked by drawee bank or by business unit.
namespace inflow {

// What a bar counts. The figures, the table and the chart go over every
// series alike, so a further one (the returned cheques still open) is a
// value more here, a part more of the store's statement and a look more of
// the chart.
enum class Series : int {
    Overdue = 0,   // due before today and on no specification: the first bar
    Deposited = 1, // on a specification, by the specification's date
    Due = 2,       // unrealised, by the due date, from today on
};
inline constexpr int kSeriesCount = 3;
// "dospelo, nije deponovano", "deponovano", "dospeva"
QString seriesName(Series s);

enum class Period { Day, Week, Month };
enum class Stacking { Bank, Unit };

// One row of the store's grouped statement: the cheques of one series, one
// day, one firm, one drawee bank and one unit. Amounts are whole para.
struct Group {
    Series series = Series::Due;
    qint64 day = 0; // QDate::toJulianDay(); 0 for the overdue bar
    qint32 firm = 0;
    qint32 bank = 0;
    qint32 unit = 0;
    qint64 para = 0;
    qint32 count = 0;
};

// The names the stacks and the pages of a firm are shown with.
struct Names {
    struct Unit {
        QString name;
        QString code;
        qint32 firm = 0;
    };
    QHash<qint32, QString> banks;
    QHash<qint32, Unit> units;
    QHash<qint32, QString> firms;

    QString bank(qint32 id) const;
    // "code name", or the one of them the unit has.
    QString unit(qint32 id) const;
    QString firm(qint32 id) const;
    // The firm of a unit; 0 when the unit is unknown.
    qint32 firmOfUnit(qint32 id) const;
};

struct Cell {
    qint64 para = 0;
    qint32 count = 0;
    void add(qint64 p, qint32 n) {
        para += p;
        count += n;
    }
    void add(const Cell& c) { add(c.para, c.count); }
};

// What a view shows: the period, the stacking, the range of days and the day
// the view is made on.
struct View {
    Period period = Period::Month;
    Stacking stacking = Stacking::Bank;
    QDate from, to, today;
};

// A column of the chart and a group of rows of the table: slot 0 is the
// overdue bar, then one slot per period from the one holding `from` to the
// one holding `to`.
struct Slot {
    QDate first, last; // the whole period; invalid for the overdue bar
};

struct Stack {
    qint32 id = 0;
    QString name;
};

// The stacks of a set of groups for either stacking, in the order of their
// names, and each group's stack: worked out once for what was read, so a
// change of the period or the stacking only adds the groups up.
class GroupIndex {
public:
    GroupIndex() = default;
    // With `firm`, the groups of that firm only (the others have no stack).
    GroupIndex(const std::vector<Group>& groups, const Names& names,
               std::optional<qint32> firm = {});
    const std::vector<Stack>& stacks(Stacking s) const { return stacks_[int(s)]; }
    // -1 for a group left out.
    qint32 stackOf(Stacking s, size_t group) const { return stackOf_[int(s)][group]; }

private:
    std::vector<Stack> stacks_[2];
    std::vector<qint32> stackOf_[2];
};

class Figures {
public:
    Figures() = default;
    // The groups folded into the view's periods and stacks; with `firm`, the
    // groups of that firm only. Stacks without a cheque are left out; the
    // others are in the order of their names.
    Figures(const std::vector<Group>& groups, const Names& names, const View& view,
            std::optional<qint32> firm = {});
    // The same with the stacks of the groups already worked out.
    Figures(const std::vector<Group>& groups, const GroupIndex& index, const View& view);

    const View& view() const { return view_; }
    const std::vector<Slot>& slotList() const { return slots_; }
    const std::vector<Stack>& stacks() const { return stacks_; }
    int slotCount() const { return int(slots_.size()); }
    int stackCount() const { return int(stacks_.size()); }

    const Cell& cell(Series s, int stack, int slot) const {
        return cells_[(size_t(int(s)) * stacks_.size() + size_t(stack)) * slots_.size() +
                      size_t(slot)];
    }
    // Sums of cells.
    Cell seriesSlotTotal(Series s, int slot) const;
    Cell slotTotal(int slot) const;
    Cell stackTotal(int stack) const;
    Cell seriesTotal(Series s) const;
    Cell total() const;

    // The days a bar of the series stands for in this slot: the period within
    // the range, and for the due cheques from today on; invalid dates when the
    // slot has none for the series (the overdue bar: up to yesterday, with no
    // first day).
    std::pair<QDate, QDate> daysOf(Series s, int slot) const;
    // The slot of the period holding the day; -1 outside the range.
    int slotOfDay(const QDate& day) const;
    // Where today lies on the chart's axis (slot i spans i-0.5 to i+0.5, a
    // day taking its share of the period); no value outside the range.
    std::optional<double> todayPosition() const;

    // "dospelo, nije deponovano"; "18.12.2026."; "14.12. – 20.12.2026.";
    // "decembar 2026"
    QString slotName(int slot) const;

private:
    View view_;
    std::vector<Slot> slots_;
    std::vector<Stack> stacks_;
    std::vector<Cell> cells_;
    qint64 firstDay_ = 0;           // Julian day of the first slot's first day
    std::vector<qint32> slotOfDay_; // by day from firstDay_
};

// The first day of the period holding `day`.
QDate periodStart(Period p, const QDate& day);
// The first day of the next period.
QDate nextPeriod(Period p, const QDate& start);

// The Serbian month names ("januar" ...), whatever the system's language.
QString monthName(int month);
QString shortMonthName(int month);

// "1 ček", "2 čeka", "5 čekova", by the Serbian plural.
QString chequeCount(qint32 n);
// An amount of para as the lists show money ("#,##0.00", the system's
// separators).
QString money(qint64 para);

} // namespace inflow
