/*
 * Keeps what was last read (groups_, names_, index_) apart from how it is shown (view_), and
 * derives figures_ and table_ from both in fold. The caller edits the filter, asks filterProblem
 * and then calls load, which does not check the filter itself. view_ takes over the filter's dates
 * only in load. A bar is a series, a stack number and a slot number into the current figures_, and
 * chequesOf and barText translate it back.
 */
#include "InflowController.h"

#include "Clock.h"
#include "RowModel.h"

#include <QSet>

namespace inflow {

const QDate Controller::kEarliest(1900, 1, 1);
const QDate Controller::kLatest(2100, 12, 31);

namespace {
// A range of more days than this is refused: ten years of days are the most
// a chart and a table can show.
constexpr qint64 kMostDays = 3653;
} // namespace

// Reads nothing from the store: the fold over no groups gives a valid empty view until the first
// load. The store and the clock are kept by reference and must outlive the controller.
Controller::Controller(Store& store, const Clock& clock) : store_(store), clock_(clock) {
    const auto [from, to] = defaultRange(clock.today());
    filter_.from = from;
    filter_.to = to;
    view_.from = from;
    view_.to = to;
    view_.today = clock.today();
    fold();
}

// On 18.12.2026 the month starts on 1.12.2026, so the range is 1.9.2026 to 30.11.2027.
std::pair<QDate, QDate> Controller::defaultRange(const QDate& today) {
    const QDate month(today.year(), today.month(), 1);
    return {month.addMonths(-3), month.addMonths(12).addDays(-1)};
}

QString Controller::filterProblem() const {
    if (!filter_.from.isValid() || !filter_.to.isValid())
        return QStringLiteral("Unesite period: datum od i datum do.");
    if (filter_.from > filter_.to)
        return QStringLiteral("Period nije ispravan: datum od je posle datuma do.");
    // daysTo is one less than the number of days with both ends counted. 1.1.2020 to 31.12.2029
    // gives 3652 (3653 days) and passes; one day more is refused.
    if (filter_.from.daysTo(filter_.to) >= kMostDays)
        return QStringLiteral("Period može biti najviše deset godina.");
    return {};
}

void Controller::load() {
    // Taken once, so the groups and the view agree on which cheques are overdue even if midnight
    // passes during the read.
    const QDate today = clock_.today();
    // Read whole before anything shown changes, so a failed read leaves the
    // view as it was.
    std::vector<Group> groups = store_.groups(filter_, today);
    Names names = store_.names();
    groups_ = std::move(groups);
    names_ = std::move(names);
    // The index refers to groups by their position, so it has to be made anew whenever groups_ is
    // replaced, and before fold uses it.
    index_ = GroupIndex(groups_, names_);
    view_.from = filter_.from;
    view_.to = filter_.to;
    view_.today = today;
    loaded_ = true;
    fold();
}

void Controller::setPeriod(Period p) {
    if (p == view_.period)
        return;
    view_.period = p;
    fold();
}

// Stack numbers change their meaning here: 0 is the first bank before and the first unit after, so
// a bar kept from before no longer fits.
void Controller::setStacking(Stacking s) {
    if (s == view_.stacking)
        return;
    view_.stacking = s;
    fold();
}

// Each change to the groups, the index or the view has to end here, or the figures and the table
// would disagree with it.
void Controller::fold() {
    figures_ = Figures(groups_, index_, view_);
    table_.setFigures(figures_);
}

std::vector<Controller::FirmFigures> Controller::byFirm() const {
    QSet<qint32> seen;
    std::vector<qint32> firms;
    for (const Group& g : groups_)
        if (!seen.contains(g.firm)) {
            seen.insert(g.firm);
            firms.push_back(g.firm);
        }
    std::vector<QString> labels;
    for (qint32 id : firms)
        labels.push_back(names_.firm(id));
    std::vector<FirmFigures> out;
    // i is a position in labels and in firms alike, as both were filled in step. The figures are
    // made from names_, not from index_, because index_ holds the stacks of all firms together.
    for (int i : textOrder(labels, Qt::AscendingOrder))
        out.push_back({firms[size_t(i)], labels[size_t(i)],
                       Figures(groups_, names_, view_, firms[size_t(i)])});
    return out;
}

ChequeFilter Controller::chequesOf(const Bar& bar) const {
    ChequeFilter f;
    f.firm = filter_.firm;
    f.unit = filter_.unit;
    f.bank = filter_.bank;
    // A stack number outside the figures narrows nothing: the filter's own firm, unit and bank
    // stay.
    if (bar.stack >= 0 && bar.stack < figures_.stackCount()) {
        const qint32 id = figures_.stacks()[size_t(bar.stack)].id;
        if (view_.stacking == Stacking::Bank) {
            f.bank = id;
        } else {
            f.unit = id;
            if (!f.firm) {
                // An unknown unit gives firm 0; the firm is then left unset, as a filter for firm
                // 0 would ask for something else.
                const qint32 firm = names_.firmOfUnit(id);
                if (firm != 0)
                    f.firm = firm;
            }
        }
    }
    // The widest bounds go in first, and the switch then narrows those the series needs.
    f.receivedFrom = kEarliest;
    f.receivedTo = kLatest;
    f.dueFrom = kEarliest;
    f.dueTo = kLatest;
    const auto [first, last] = figures_.daysOf(bar.series, bar.slot);
    switch (bar.series) {
    case Series::Overdue:
        f.onlyUnrealised = true;
        // An overdue bar has no first day, so dueFrom stays at kEarliest.
        f.dueTo = last;
        break;
    case Series::Due:
        f.onlyUnrealised = true;
        f.dueFrom = first;
        f.dueTo = last;
        break;
    case Series::Deposited:
        f.onlyUnrealised = false;
        f.specifiedFrom = first;
        f.specifiedTo = last;
        break;
    }
    return f;
}

QString Controller::barText(const Bar& bar) const {
    // Needed before cell, which does not check its indexes.
    if (bar.stack < 0 || bar.stack >= figures_.stackCount() || bar.slot < 0 ||
        bar.slot >= figures_.slotCount())
        return {};
    const Cell c = figures_.cell(bar.series, bar.stack, bar.slot);
    QString head = figures_.slotName(bar.slot);
    // The name of slot 0 is already that of the overdue series and would otherwise appear twice.
    if (bar.slot > 0)
        head += QStringLiteral(" (") + seriesName(bar.series) + QLatin1Char(')');
    return head + QLatin1Char('\n') + figures_.stacks()[size_t(bar.stack)].name +
           QLatin1Char('\n') + money(c.para) + QStringLiteral(" rsd, ") + chequeCount(c.count);
}

QString Controller::summary() const {
    const Cell all = figures_.total();
    QString text = QStringLiteral("Ukupno: ") + money(all.para) + QStringLiteral(" rsd (") +
                   chequeCount(all.count) + QLatin1Char(')');
    // total adds up these same series sums, so the parts shown always make up the total in front.
    for (int s = 0; s < kSeriesCount; ++s) {
        const Cell c = figures_.seriesTotal(Series(s));
        text += QStringLiteral("       ") + seriesName(Series(s)) + QStringLiteral(": ") +
                money(c.para) + QStringLiteral(" (") + chequeCount(c.count) + QLatin1Char(')');
    }
    return text;
}

} // namespace inflow
