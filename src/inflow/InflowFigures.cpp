/*
 * Folds grouped sums into a grid of series, stack and slot, and answers totals, dates and labels
 * from it. GroupIndex gives each group a stack number for both stackings. Figures then cuts the
 * range into periods, maps each day to its slot and adds each group to one cell. It looks stacks
 * up by the group's position, so the index must come from the same groups in the same order.
 * Totals are added up from the cells on each call, nothing is cached.
 */
#include "InflowFigures.h"

#include "Format.h"
#include "RowModel.h"

#include <QLocale>
#include <algorithm>

namespace inflow {

QString seriesName(Series s) {
    switch (s) {
    case Series::Overdue:
        return QStringLiteral("dospelo, nije deponovano");
    case Series::Deposited:
        return QStringLiteral("deponovano");
    case Series::Due:
        return QStringLiteral("dospeva");
    }
    return {};
}

// A missing name and a blank one both give a text with the id, so two unnamed banks can still be
// told apart.
QString Names::bank(qint32 id) const {
    const auto it = banks.constFind(id);
    if (it != banks.constEnd() && !it->trimmed().isEmpty())
        return it->trimmed();
    return QStringLiteral("nepoznata banka (%1)").arg(id);
}

QString Names::unit(qint32 id) const {
    const auto it = units.constFind(id);
    if (it == units.constEnd()) {
        // Reached only after the lookup failed, so a unit stored with the id 0 would still be
        // shown by its own name.
        if (id <= 0)
            return QStringLiteral("bez jedinice");
        return QStringLiteral("nepoznata jedinica (%1)").arg(id);
    }
    const QString code = it->code.trimmed(), name = it->name.trimmed();
    if (code.isEmpty() && name.isEmpty())
        return QStringLiteral("jedinica (%1)").arg(id);
    // One of the two is empty, so joining them gives the other without a stray space.
    if (code.isEmpty() || name.isEmpty())
        return code + name;
    return code + QLatin1Char(' ') + name;
}

QString Names::firm(qint32 id) const {
    const auto it = firms.constFind(id);
    if (it != firms.constEnd() && !it->trimmed().isEmpty())
        return it->trimmed();
    return QStringLiteral("nepoznata firma (%1)").arg(id);
}

qint32 Names::firmOfUnit(qint32 id) const {
    const auto it = units.constFind(id);
    return it == units.constEnd() ? 0 : it->firm;
}

QDate periodStart(Period p, const QDate& day) {
    switch (p) {
    case Period::Day:
        return day;
    case Period::Week:
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday): Sunday 20.12.2026 goes back 6 days to
        // 14.12.
        return day.addDays(1 - day.dayOfWeek()); // Monday
    case Period::Month:
        return QDate(day.year(), day.month(), 1);
    }
    return day;
}

// `start` must be the first day of its period. From the 31st, addMonths would land on the last day
// of a shorter month, and the periods after it would no longer begin on the 1st.
QDate nextPeriod(Period p, const QDate& start) {
    switch (p) {
    case Period::Day:
        return start.addDays(1);
    case Period::Week:
        return start.addDays(7);
    case Period::Month:
        return start.addMonths(1);
    }
    return start.addDays(1);
}

GroupIndex::GroupIndex(const std::vector<Group>& groups, const Names& names,
                       std::optional<qint32> firm) {
    for (Stacking s : {Stacking::Bank, Stacking::Unit}) {
        const bool byBank = s == Stacking::Bank;
        QHash<qint32, qint32> stackOf;
        std::vector<qint32> ids;
        for (const Group& g : groups) {
            if (firm && g.firm != *firm)
                continue;
            const qint32 key = byBank ? g.bank : g.unit;
            if (!stackOf.contains(key)) {
                // Only marks the key as met; the real number is set after the names are sorted.
                stackOf.insert(key, 0);
                ids.push_back(key);
            }
        }
        std::vector<QString> labels;
        labels.reserve(ids.size());
        for (qint32 id : ids)
            labels.push_back(byBank ? names.bank(id) : names.unit(id));
        std::vector<Stack>& stacks = stacks_[int(s)];
        for (int i : textOrder(labels, Qt::AscendingOrder)) {
            // The size before the push is the number of the stack about to be added. Banks 5, 2, 5
            // named B and A give ids 5, 2; A becomes stack 0 and B stack 1, and the three groups
            // get 1, 0, 1.
            stackOf[ids[size_t(i)]] = qint32(stacks.size());
            stacks.push_back({ids[size_t(i)], labels[size_t(i)]});
        }
        std::vector<qint32>& of = stackOf_[int(s)];
        of.reserve(groups.size());
        // Groups left out get an entry too, or the later ones would no longer stand at their
        // group's position.
        for (const Group& g : groups)
            of.push_back(firm && g.firm != *firm ? -1 : stackOf.value(byBank ? g.bank : g.unit));
    }
}

// The index lives only for this call; the other constructor copies the stacks it needs.
Figures::Figures(const std::vector<Group>& groups, const Names& names, const View& view,
                 std::optional<qint32> firm)
    : Figures(groups, GroupIndex(groups, names, firm), view) {}

Figures::Figures(const std::vector<Group>& groups, const GroupIndex& index, const View& view)
    : view_(view), stacks_(index.stacks(view.stacking)) {
    slots_.push_back({}); // the overdue bar
    // Without a valid range only slot 0 exists and slotOfDay_ stays empty, so just the overdue
    // groups are counted.
    if (view.from.isValid() && view.to.isValid() && view.from <= view.to) {
        // May lie before view.from: a weekly range from 16.12.2026 starts its first slot on 14.12.
        const QDate first = periodStart(view.period, view.from);
        firstDay_ = first.toJulianDay();
        slotOfDay_.reserve(size_t(first.daysTo(view.to) + 1));
        for (QDate start = first; start <= view.to;) {
            const QDate next = nextPeriod(view.period, start);
            slots_.push_back({start, next.addDays(-1)});
            // One entry for each day of the whole period, so days before view.from or after
            // view.to in the end periods have a slot as well. A group dated there would be added,
            // so the groups must come already cut to the range.
            slotOfDay_.insert(slotOfDay_.end(), size_t(start.daysTo(next)),
                              qint32(slots_.size() - 1));
            start = next;
        }
    }
    // Laid out by series, then stack, then slot. With 2 stacks and 4 slots, Due (2), stack 1, slot
    // 3 is (2 * 2 + 1) * 4 + 3 = 23, the last of 24 cells.
    cells_.assign(size_t(kSeriesCount) * stacks_.size() * slots_.size(), Cell{});
    const size_t slotCount = slots_.size();
    const size_t days = slotOfDay_.size();
    for (size_t i = 0; i < groups.size(); ++i) {
        const qint32 stack = index.stackOf(view.stacking, i);
        if (stack < 0)
            continue;
        const Group& g = groups[i];
        size_t slot = 0;
        // Overdue groups carry no real day, so they go to slot 0 without the lookup.
        if (g.series != Series::Overdue) {
            const qint64 offset = g.day - firstDay_;
            if (offset < 0 || size_t(offset) >= days)
                continue; // outside the range
            slot = size_t(slotOfDay_[size_t(offset)]);
        }
        // The same index formula as in cell(); the two must change together.
        cells_[(size_t(int(g.series)) * stacks_.size() + size_t(stack)) * slotCount + slot].add(
            g.para, g.count);
    }
}

// The slot must exist, as cell checks no bounds. The sums for a slot, a series and the whole view
// are all built on this one.
Cell Figures::seriesSlotTotal(Series s, int slot) const {
    Cell c;
    for (int k = 0; k < stackCount(); ++k)
        c.add(cell(s, k, slot));
    return c;
}

Cell Figures::slotTotal(int slot) const {
    Cell c;
    for (int s = 0; s < kSeriesCount; ++s)
        c.add(seriesSlotTotal(Series(s), slot));
    return c;
}

Cell Figures::stackTotal(int stack) const {
    Cell c;
    for (int s = 0; s < kSeriesCount; ++s)
        for (int i = 0; i < slotCount(); ++i)
            c.add(cell(Series(s), stack, i));
    return c;
}

Cell Figures::seriesTotal(Series s) const {
    Cell c;
    for (int i = 0; i < slotCount(); ++i)
        c.add(seriesSlotTotal(s, i));
    return c;
}

Cell Figures::total() const {
    Cell c;
    for (int s = 0; s < kSeriesCount; ++s)
        c.add(seriesTotal(Series(s)));
    return c;
}

// For weeks from 16.12.2026 with today on 18.12., the slot 14.12. to 20.12. gives 16.12. to 20.12.
// for Deposited and 18.12. to 20.12. for Due.
std::pair<QDate, QDate> Figures::daysOf(Series s, int slot) const {
    if (slot == 0)
        return s == Series::Overdue ? std::pair{QDate(), view_.today.addDays(-1)}
                                    : std::pair{QDate(), QDate()};
    if (s == Series::Overdue || slot < 0 || slot >= slotCount())
        return {};
    QDate first = std::max(slots_[size_t(slot)].first, view_.from);
    const QDate last = std::min(slots_[size_t(slot)].last, view_.to);
    if (s == Series::Due)
        first = std::max(first, view_.today);
    // Happens for Due when the whole period lies before today.
    if (first > last)
        return {};
    return {first, last};
}

int Figures::slotOfDay(const QDate& day) const {
    // Tested against the range itself, because the day table also covers the days that complete
    // the first and last period.
    if (!day.isValid() || day < view_.from || day > view_.to)
        return -1;
    const qint64 offset = day.toJulianDay() - firstDay_;
    if (offset < 0 || offset >= qint64(slotOfDay_.size()))
        return -1;
    return slotOfDay_[size_t(offset)];
}

std::optional<double> Figures::todayPosition() const {
    const int slot = slotOfDay(view_.today);
    if (slot < 0)
        return {};
    const Slot& s = slots_[size_t(slot)];
    const double days = double(s.first.daysTo(s.last) + 1);
    // Marks the start of the day: in a week on slot 2, its third day gives 2 - 0.5 + 2/7, about
    // 1.79. The slot is never 0 here, so both its dates are valid.
    return slot - 0.5 + double(s.first.daysTo(view_.today)) / days;
}

QString monthName(int month) {
    static const char* const names[] = {"januar",    "februar", "mart",     "april",
                                        "maj",       "jun",     "jul",      "avgust",
                                        "septembar", "oktobar", "novembar", "decembar"};
    // An invalid date has month 0 and so gets an empty name instead of reading before the array.
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString shortMonthName(int month) {
    static const char* const names[] = {"jan", "feb", "mar", "apr", "maj", "jun",
                                        "jul", "avg", "sep", "okt", "nov", "dec"};
    return month >= 1 && month <= 12 ? QString::fromLatin1(names[month - 1]) : QString();
}

QString Figures::slotName(int slot) const {
    if (slot == 0)
        return seriesName(Series::Overdue);
    if (slot < 0 || slot >= slotCount())
        return {};
    const Slot& s = slots_[size_t(slot)];
    // Names the whole period, even where the range covers only part of it. A week shows the year
    // just at its end, so one across New Year reads 28.12. – 03.01.2027.
    switch (view_.period) {
    case Period::Day:
        return fmt::listDate(s.first);
    case Period::Week:
        return s.first.toString(QStringLiteral("dd.MM.")) + QStringLiteral(" – ") +
               fmt::listDate(s.last);
    case Period::Month:
        return monthName(s.first.month()) + QLatin1Char(' ') + QString::number(s.first.year());
    }
    return {};
}

QString chequeCount(qint32 n) {
    // The last digit picks the word unless the last two digits are 11 to 14: 1, 21 and 101 take
    // "ček", 22 takes "čeka", while 0, 5, 11, 12 and 111 take "čekova".
    const qint32 tens = n % 100, ones = n % 10;
    const char* word = "čekova";
    if (ones == 1 && tens != 11)
        word = "ček";
    else if (ones >= 2 && ones <= 4 && (tens < 12 || tens > 14))
        word = "čeka";
    return QString::number(n) + QLatin1Char(' ') + QString::fromUtf8(word);
}

// Sums stay whole para up to this point, so adding cells brings in no rounding.
QString money(qint64 para) {
    return fmt::money(Money::fromPara(para));
}

} // namespace inflow
