/*
 * Checks the inflow controller by working its figures out a second time, straight from the rows in
 * the database, and comparing the two. A fill function writes a register through `Maker`, `Inflow`
 * puts a session and a controller over it, and a test sets the filter, loads, and then switches
 * period and stacking. Both sides are reduced to the same map of series, stack and first day, so
 * one equality finds wrong sums, wrong periods and stray bars alike. Other tests run a bar's
 * filter against the cheque list, and check stack names, range limits, the Qt model contract and
 * Serbian plurals. Nothing is read until `load()`, so figures are looked at only after it.
 */
#include "InflowController.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "ScriptedInteraction.h"
#include "TestMain.h"
#include "TestSession.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QTest>
#include <cmath>
#include <functional>
#include <random>
#include <tuple>

using inflow::Bar;
using inflow::Controller;
using inflow::Figures;
using inflow::Period;
using inflow::Series;
using inflow::Stacking;

namespace {

// What the register is made of for a test: firms, units, banks, cheques and
// specifications written with the tests' own connection.
struct Maker {
    TestDb& db;

    // Fixed notation with one decimal keeps the whole day number in the SQL text. The default
    // format has six significant digits, too few for a Julian day in the millions.
    QString day(const QDate& d) const { return QString::number(julian::fromDate(d), 'f', 1); }
    int cheque(int firm, int unit, int bank, double amount, const QDate& due) {
        // The first date is the same for each cheque, so cheques differ in time only by their due
        // date and by any specification they are put on.
        return db.addCheque(firm, unit, bank, amount, "2024-01-02", due.toString(Qt::ISODate));
    }
    // A specification dated `date` holding the cheques, as a creation run
    // leaves them.
    int specification(int firm, int bank, const QDate& date, const QList<int>& cheques) {
        // The bank fills both `id_trasata` and `id_prijemno`, and the date both `datum` and
        // `dospece`. `vrednost` stays 0 whatever the cheques are worth, so sums have to come from
        // the cheques themselves.
        const int id = db.insert(
            QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,"
                           "vrednost,dospece) VALUES (1,%1,%2,%1,%3,0,%3)")
                .arg(bank)
                .arg(firm)
                .arg(day(date)));
        // The specification has to exist first, because its id goes into each cheque.
        // `expectedFigures` relies on `realizovano` and `id_spec` being set together: the flag
        // makes the cheque deposited and the id leads to the date it counts on.
        for (int c : cheques)
            db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1,realizovano=true,"
                                   "d_realizacije=%2 WHERE id=%3")
                        .arg(id)
                        .arg(day(date))
                        .arg(c));
        return id;
    }
};

// The ids are kept in the order they were created. Tests pick some by position, such as
// `firms[1]`, so reordering a fill changes what they filter by.
struct Ids {
    QList<int> firms, units, banks;
};

using Fill = std::function<Ids(Maker&, const QDate& today)>;

// Every way a cheque can count or not: overdue (also long before the range
// and taken off a specification), due today and on the range's last day,
// due after it, deposited within the range (also on a specification dated
// after today) and before it, a unit of none and a bank that is gone, and
// amounts whose para a floating-point sum could lose.
Ids everySeries(Maker& m, const QDate& today) {
    Ids ids;
    const int alfa = m.db.addFirm("Alfa"), beta = m.db.addFirm("Beta");
    const int a1 = m.db.addUnit(alfa, "Alfa centar", "A1"), a2 = m.db.addUnit(alfa, "Alfa jug", "");
    const int b1 = m.db.addUnit(beta, "Beta jedan", "B1");
    const int x = m.db.addBank("Banka X"), y = m.db.addBank("Banka Y");
    // Taking the controller's own default range lets the cheques below sit exactly on its ends and
    // one day beyond them, whatever `today` a test passes.
    const auto [from, to] = Controller::defaultRange(today);
    m.cheque(alfa, a1, x, 100.10, today.addDays(-1));
    m.cheque(alfa, a1, x, 0.20, today.addDays(-1));
    m.cheque(alfa, a2, y, 7.77, QDate(2019, 5, 5));
    m.cheque(beta, b1, x, 1234.56, today);
    m.cheque(beta, b1, y, 0.01, to);
    // With today 15 March 2025 the range ends on 28 February 2026, so this cheque falls due on 1
    // March and must not count, while the one above it, due on the last day, must.
    m.cheque(beta, b1, y, 5000, to.addDays(1));
    // No unit -1 and no bank 99 are added, yet the cheque must still count in a stack of its own.
    // Its amount is 9999999999 para, more than 32 bits hold.
    m.cheque(alfa, -1, 99, 99999999.99, today.addDays(40));
    // This cheque and the next fall into the same bar: 10 + 20 = 30 para, whereas 0.1 + 0.2 summed
    // as doubles is not exactly 0.3.
    m.cheque(alfa, a2, x, 0.1, today.addDays(40));
    m.cheque(alfa, a2, x, 0.2, today.addDays(40));
    const int d1 = m.cheque(alfa, a1, x, 300.30, from.addDays(3));
    const int d2 = m.cheque(alfa, a2, x, 0.70, from.addDays(3));
    m.specification(alfa, x, from.addDays(20), {d1, d2});
    // Due on one day and specified on a later one, so the figures show whether the specification's
    // date, and not the due date, places a deposited cheque.
    const int d3 = m.cheque(beta, b1, y, 45.45, today.addDays(2));
    m.specification(beta, y, today.addDays(5), {d3});
    // On specifications dated the range's first and last day.
    const int first = m.cheque(alfa, a1, y, 12.34, from.addDays(-5));
    m.specification(alfa, y, from, {first});
    const int last = m.cheque(beta, b1, x, 56.78, today.addDays(9));
    m.specification(beta, x, to, {last});
    // Dated one day before the range, this specification keeps its 800 out of the figures, the
    // counterpart of the one dated on the first day.
    const int early = m.cheque(beta, b1, x, 800, from.addDays(-40));
    m.specification(beta, x, from.addDays(-1), {early});
    const int detached = m.cheque(alfa, a1, y, 60, today.addDays(-30));
    m.db.exec(
        QStringLiteral("UPDATE cekovi SET id_spec=0,realizovano=false WHERE id=%1").arg(detached));
    ids.firms = {alfa, beta};
    ids.units = {a1, a2, b1};
    ids.banks = {x, y};
    return ids;
}

// Weeks across months and years, and a cheque on each side of a Sunday.
Ids yearEnd(Maker& m, const QDate& today) {
    const int f = m.db.addFirm("Gama"), u = m.db.addUnit(f, "Gama jedan", "G1");
    const int b = m.db.addBank("Banka Z");
    for (const QDate& d : {QDate(2025, 12, 28), QDate(2025, 12, 29), QDate(2026, 1, 4),
                           QDate(2026, 1, 5), QDate(2026, 1, 31), QDate(2026, 2, 1)})
        if (d >= today)
            m.cheque(f, u, b, 10 + d.day(), d);
    const int dep = m.cheque(f, u, b, 19.99, QDate(2025, 11, 30));
    m.specification(f, b, QDate(2025, 12, 31), {dep});
    return {{f}, {u}, {b}};
}

// Cheques of three firms, five units and four banks spread over two years,
// some of them on specifications of random dates.
Ids generated(Maker& m, const QDate& today) {
    // The fixed seed repeats the register from run to run of one build. The distribution's output
    // and the order in which call arguments are evaluated may differ between toolchains, so exact
    // amounts must not be written into a test as literals.
    std::mt19937 rng(28);
    const auto uniform = [&](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(rng);
    };
    Ids ids;
    for (int f = 0; f < 3; ++f)
        ids.firms << m.db.addFirm(QStringLiteral("Firma %1").arg(f + 1));
    // Unit `u` belongs to firm `u % 3`. The cheques below use the same rule, which keeps a
    // cheque's firm in step with its unit.
    for (int u = 0; u < 5; ++u)
        ids.units << m.db.addUnit(ids.firms[u % 3], QStringLiteral("Radnja %1").arg(u + 1),
                                  QStringLiteral("R%1").arg(u + 1));
    for (int b = 0; b < 4; ++b)
        ids.banks << m.db.addBank(QStringLiteral("Banka %1").arg(b + 1));
    QList<int> pending;
    for (int i = 0; i < 300; ++i) {
        const int unit = uniform(0, 4);
        const int id = m.cheque(ids.firms[unit % 3], ids.units[unit], ids.banks[uniform(0, 3)],
                                uniform(1, 2000000) / 100.0, today.addDays(uniform(-400, 420)));
        // About a third of the cheques wait to be deposited, whatever their due date, so some are
        // specified long before or after they fall due.
        if (uniform(0, 2) == 0)
            pending << id;
    }
    // Up to 20 cheques go on one specification, whose firm and bank are picked by turn and need
    // not be the cheques' own. Figures that took the stack from the specification would therefore
    // differ from the expected ones.
    for (int s = 0; !pending.isEmpty(); ++s) {
        const QList<int> group = pending.mid(0, 20);
        pending = pending.mid(20);
        m.specification(ids.firms[s % 3], ids.banks[s % 4], today.addDays(uniform(-200, 30)),
                        group);
    }
    return ids;
}

// The figures worked out from the register's rows alone: for each series,
// stack and first day of a period (none for the overdue bar), the para and
// the number of cheques.
using Key = std::tuple<int, int, QDate>;
using Expected = QMap<Key, std::pair<qint64, int>>;

// Weeks start on Monday, which Qt numbers 1: Wednesday 31 December 2025 is day 3, so two days are
// taken off and the week starts on the 29th, even when that lies in another month or year.
QDate startOf(Period p, const QDate& d) {
    switch (p) {
    case Period::Day:
        return d;
    case Period::Week:
        return d.addDays(-(d.dayOfWeek() - 1));
    case Period::Month:
        return QDate(d.year(), d.month(), 1);
    }
    return d;
}

// Each cheque lands in at most one cell. An unset filter field lets all values through, and the
// stack is the cheque's own bank or unit id.
Expected expectedFigures(const TestDb& db, const inflow::Filter& f, const QDate& today,
                         Period period, Stacking stacking) {
    // A cheque whose `id_spec` is not in this map gets an invalid date below and is left out.
    QMap<int, QDate> specDates;
    for (const QVariantList& r : db.rows("select id,datum from specifikacije"))
        specDates.insert(r[0].toInt(), julian::fromNumber(r[1].toDouble()));
    Expected out;
    for (const QVariantList& r :
         db.rows("select id_firme,id_radnje,id_banke,iznos,d_dospeca,realizovano,id_spec "
                 "from cekovi")) {
        const int firm = r[0].toInt(), unit = r[1].toInt(), bank = r[2].toInt();
        if ((f.firm && firm != *f.firm) || (f.unit && unit != *f.unit) ||
            (f.bank && bank != *f.bank))
            continue;
        // Rounding each amount to whole para before adding keeps the sums exact integers, so they
        // can be compared for equality without a tolerance.
        const qint64 para = std::llround(r[3].toDouble() * 100.0);
        const QDate due = julian::fromNumber(r[4].toDouble());
        const bool realised = r[5].toInt() != 0;
        Series series;
        QDate on;
        if (!realised) {
            // Overdue is decided before the range is looked at, so a cheque from 2019 still counts
            // when the range starts in 2024. `on` stays a null date, which gathers all overdue
            // cheques of a stack in one cell.
            if (due < today) {
                series = Series::Overdue;
            } else if (due >= f.from && due <= f.to) {
                series = Series::Due;
                on = startOf(period, due);
            } else {
                continue;
            }
        } else {
            const QDate date = specDates.value(r[6].toInt());
            if (!date.isValid() || date < f.from || date > f.to)
                continue;
            series = Series::Deposited;
            on = startOf(period, date);
        }
        // A new cell starts at zero para and zero cheques. It is created only once a cheque is
        // known to count, so the map has no empty cells.
        auto& cell = out[{int(series), stacking == Stacking::Bank ? bank : unit, on}];
        cell.first += para;
        cell.second += 1;
    }
    return out;
}

// Cells without cheques are skipped to match `expectedFigures`. An overdue cell is equal only if
// its slot's first day is a null date, as it is there.
Expected shownFigures(const Figures& fig) {
    Expected out;
    for (int s = 0; s < inflow::kSeriesCount; ++s)
        for (int k = 0; k < fig.stackCount(); ++k)
            for (int slot = 0; slot < fig.slotCount(); ++slot) {
                const inflow::Cell& c = fig.cell(Series(s), k, slot);
                if (c.count > 0)
                    out[{s, fig.stacks()[size_t(k)].id, fig.slotList()[size_t(slot)].first}] = {
                        c.para, c.count};
            }
    return out;
}

// Used for the failure text. A bar with one cheque of 12.34 ends in `=1234:1`, and an overdue one
// has nothing where the date would be. The map is sorted, so shown and expected list their bars in
// the same order and can be compared by eye.
QString describe(const Expected& e) {
    QStringList parts;
    for (auto it = e.begin(); it != e.end(); ++it)
        parts << QStringLiteral("%1/%2/%3=%4:%5")
                     .arg(std::get<0>(it.key()))
                     .arg(std::get<1>(it.key()))
                     .arg(std::get<2>(it.key()).toString(Qt::ISODate))
                     .arg(it->first)
                     .arg(it->second);
    return parts.join(' ');
}

// A register with the session and the controller over it.
struct Inflow {
    // The order of the members matters: `run` is given `ui`, and `maker` and `controller` are
    // built from `run`. Reversing them would use objects not yet constructed.
    ScriptedInteraction ui;
    TestSession run;
    Maker maker{run.db};
    Ids ids;
    Controller controller{run.session.inflow(), run.clock};

    Inflow(bool server, const QDate& today, const Fill& fill) : run(ui, server, today) {
        // The register is filled after the controller is built, so a test has to call `load()`
        // before the figures can hold these cheques.
        ids = fill(maker, today);
    }
};

} // namespace

// Lets a test's data table carry a fill function as a column. It has to stand outside the
// namespace.
Q_DECLARE_METATYPE(Fill)

class TstInflowFigures : public QObject {
    Q_OBJECT
private slots:
    // The range runs from the first day of the month three months back to the last day of the
    // month eleven months ahead. Any day of March 2025 gives 1 December 2024 to 28 February 2026,
    // fifteen whole months.
    void defaultRange_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("mid-month")
            << QDate(2025, 3, 15) << QDate(2024, 12, 1) << QDate(2026, 2, 28);
        QTest::newRow("first day") << QDate(2025, 3, 1) << QDate(2024, 12, 1) << QDate(2026, 2, 28);
        QTest::newRow("January") << QDate(2026, 1, 31) << QDate(2025, 10, 1) << QDate(2026, 12, 31);
        QTest::newRow("leap February")
            << QDate(2028, 2, 29) << QDate(2027, 11, 1) << QDate(2029, 1, 31);
    }
    void defaultRange() {
        QFETCH(QDate, today);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QCOMPARE(Controller::defaultRange(today), std::pair(from, to));
    }

    void rangeRefusals_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("problem");
        QTest::newRow("one day") << QDate(2025, 3, 1) << QDate(2025, 3, 1) << QString();
        QTest::newRow("ten years") << QDate(2020, 1, 1) << QDate(2029, 12, 31) << QString();
        QTest::newRow("backwards") << QDate(2025, 3, 2) << QDate(2025, 3, 1)
                                   << "Period nije ispravan: datum od je posle datuma do.";
        QTest::newRow("too long") << QDate(2020, 1, 1) << QDate(2030, 1, 2)
                                  << "Period može biti najviše deset godina.";
    }
    void rangeRefusals() {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, problem);
        // The problem is asked for without a load, so an empty register is enough.
        Inflow t(false, QDate(2025, 3, 15), [](Maker&, const QDate&) { return Ids{}; });
        t.controller.filter().from = from;
        t.controller.filter().to = to;
        QCOMPARE(t.controller.filterProblem(), problem);
    }

    // For every period and stacking, and with each kind of filter, the view's
    // figures are the sums worked out from the register's rows; the table's
    // totals are theirs.
    void figuresEqualTheRegistersSums_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<Fill>("fill");
        QTest::addColumn<QDate>("from"); // invalid: the default range
        QTest::addColumn<QDate>("to");
        const QDate def;
        for (bool server : kEngines) {
            engineRow("empty register", server)
                << QDate(2025, 3, 15) << Fill([](Maker&, const QDate&) { return Ids{}; }) << def
                << def;
            engineRow("every series", server)
                << QDate(2025, 3, 15) << Fill(everySeries) << def << def;
            // The cheques due on Saturday the 15th are now overdue while the one due on the 16th
            // is not, though both days lie in the week starting on 10 March.
            engineRow("every series, today a Sunday", server)
                << QDate(2025, 3, 16) << Fill(everySeries) << def << def;
            // The cheques due 40 days after today on its first day.
            engineRow("range ahead of today", server) << QDate(2025, 3, 15) << Fill(everySeries)
                                                      << QDate(2025, 4, 24) << QDate(2026, 2, 28);
            // The first week starts on 1 December, before the range does, and the cheques due on
            // 31 January and 1 February lie past its end. The January bar must leave out the 31st
            // although the day belongs to its month.
            engineRow("year end, from a Wednesday", server)
                << QDate(2025, 12, 29) << Fill(yearEnd) << QDate(2025, 12, 3) << QDate(2026, 1, 14);
            engineRow("generated", server) << QDate(2025, 6, 10) << Fill(generated) << def << def;
        }
    }
    void figuresEqualTheRegistersSums() {
        FETCH_ENGINE(server);
        QFETCH(QDate, today);
        QFETCH(Fill, fill);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        Inflow t(server, today, fill);
        Controller& c = t.controller;
        if (from.isValid()) {
            c.filter().from = from;
            c.filter().to = to;
        }
        // A copy, because `c.filter()` is overwritten in the loop below and each filter has to
        // start from the plain range.
        const inflow::Filter range = c.filter();
        std::vector<inflow::Filter> filters{range};
        for (int firm : t.ids.firms)
            filters.push_back(range), filters.back().firm = firm;
        for (int unit : t.ids.units)
            filters.push_back(range), filters.back().unit = unit;
        for (int bank : t.ids.banks)
            filters.push_back(range), filters.back().bank = bank;
        // An empty register has no firm or bank to combine and is checked with the plain range
        // alone. `everySeries` gives 1 + 2 + 3 + 2 + 1 = 9 filters, each checked in six
        // combinations of period and stacking.
        if (!t.ids.units.isEmpty())
            filters.push_back(range), filters.back().firm = t.ids.firms.value(0),
                                      filters.back().bank = t.ids.banks.value(0);
        for (const inflow::Filter& f : filters) {
            c.filter() = f;
            // One load serves all six combinations, so the switches are checked on rows already
            // read.
            c.load();
            for (Period p : {Period::Day, Period::Week, Period::Month})
                for (Stacking s : {Stacking::Bank, Stacking::Unit}) {
                    c.setPeriod(p);
                    c.setStacking(s);
                    const Figures& fig = c.figures();
                    const Expected expected = expectedFigures(t.run.db, f, today, p, s);
                    const Expected shown = shownFigures(fig);
                    QVERIFY2(shown == expected,
                             qPrintable(QStringLiteral("shown %1\nexpected %2")
                                            .arg(describe(shown), describe(expected))));
                    // The periods follow each other from the one holding the
                    // range's first day to the one holding its last.
                    QVERIFY(fig.slotCount() >= 2);
                    QVERIFY(fig.slotList()[1].first <= f.from);
                    QVERIFY(fig.slotList().back().last >= f.to);
                    // Starts at 2 because the first period has only the overdue bar before it,
                    // which has no place in the calendar.
                    for (int i = 2; i < fig.slotCount(); ++i)
                        QCOMPARE(fig.slotList()[size_t(i)].first,
                                 fig.slotList()[size_t(i) - 1].last.addDays(1));

                    // The table's total row and corner are the sums of para.
                    qint64 all = 0;
                    int count = 0;
                    QMap<int, qint64> perStack;
                    for (auto it = expected.begin(); it != expected.end(); ++it) {
                        all += it->first;
                        count += it->second;
                        perStack[std::get<1>(it.key())] += it->first;
                    }
                    inflow::TableModel& table = c.table();
                    const int last = table.rowCount() - 1;
                    const int stacks = fig.stackCount();
                    const auto at = [&](int row, int column) {
                        return table.index(row, column).data().toString();
                    };
                    QCOMPARE(at(last, 0), QStringLiteral("Ukupno"));
                    // With three stacks starting at column c, the sum stands in c + 3 and the
                    // count in c + 4. When nothing counts, the sum has no text but the count still
                    // reads 0.
                    QCOMPARE(at(last, inflow::TableModel::kFirstStackColumn + stacks),
                             count ? inflow::money(all) : QString());
                    QCOMPARE(at(last, inflow::TableModel::kFirstStackColumn + stacks + 1),
                             QString::number(count));
                    for (int k = 0; k < stacks; ++k)
                        QCOMPARE(at(last, inflow::TableModel::kFirstStackColumn + k),
                                 inflow::money(perStack.value(fig.stacks()[size_t(k)].id)));
                }
        }
    }

    // The names of the stacks, a bank that is gone and a unit of none
    // among them, in the order of the names.
    void stacksAreNamed() {
        Inflow t(false, QDate(2025, 3, 15), everySeries);
        t.controller.load();
        QStringList banks, units;
        for (const inflow::Stack& s : t.controller.figures().stacks())
            banks << s.name;
        t.controller.setStacking(Stacking::Unit);
        for (const inflow::Stack& s : t.controller.figures().stacks())
            units << s.name;
        QCOMPARE(banks, (QStringList{"Banka X", "Banka Y", "nepoznata banka (99)"}));
        // The code given to `addUnit` comes before the name. "Alfa jug" was added with an empty
        // one and is shown by its name alone.
        QCOMPARE(units,
                 (QStringList{"A1 Alfa centar", "Alfa jug", "B1 Beta jedan", "bez jedinice"}));
    }

    // Each bar's filter, run as the cheque register runs it, lists exactly
    // the cheques the bar counts.
    void barsListTheirCheques_data() {
        QTest::addColumn<bool>("server");
        for (bool server : kEngines) {
            engineRow("every series", server);
            engineRow("generated", server);
        }
    }
    void barsListTheirCheques() {
        FETCH_ENGINE(server);
        // The row's name chooses the register, so a row for the generated one has to begin with
        // this word, or `everySeries` is used.
        const bool generatedRegister = QString(QTest::currentDataTag()).startsWith("generated");
        const QDate today(2025, 6, 10);
        Inflow t(server, today, generatedRegister ? Fill(generated) : Fill(everySeries));
        Controller& c = t.controller;
        c.load();
        int bars = 0;
        for (Period p : {Period::Day, Period::Week, Period::Month})
            for (Stacking s : {Stacking::Bank, Stacking::Unit}) {
                c.setPeriod(p);
                c.setStacking(s);
                const Figures& fig = c.figures();
                for (int series = 0; series < inflow::kSeriesCount; ++series)
                    for (int k = 0; k < fig.stackCount(); ++k)
                        for (int slot = 0; slot < fig.slotCount(); ++slot) {
                            const inflow::Cell& cell = fig.cell(Series(series), k, slot);
                            if (cell.count == 0)
                                continue;
                            const Bar bar{Series(series), k, slot};
                            // The cheque list is a separate way to the same rows. Comparing both
                            // the count and the sum also catches a filter that lists the right
                            // number of the wrong cheques, unless their amounts happen to agree.
                            const std::vector<ChequeRow> rows =
                                t.run.cheques.list(c.chequesOf(bar));
                            qint64 para = 0;
                            for (const ChequeRow& r : rows)
                                para += r.cek.iznos.para();
                            QVERIFY2(int(rows.size()) == cell.count && para == cell.para,
                                     qPrintable(c.barText(bar) +
                                                QStringLiteral(": the register lists %1, %2")
                                                    .arg(rows.size())
                                                    .arg(inflow::money(para))));
                            ++bars;
                        }
            }
        // Empty cells are skipped above, so without this the test would pass on figures with no
        // bars at all.
        QVERIFY(bars > 20);
    }

    // A change of the period or the stacking folds what was read: the
    // register is read again only by a load.
    void switchesDoNotReadTheRegister() {
        FETCH_ENGINE(server);
        Inflow t(server, QDate(2025, 3, 15), everySeries);
        Controller& c = t.controller;
        c.load();
        // A copy of the cell, so that it keeps the old total while the figures change.
        const inflow::Cell before = c.figures().total();
        t.run.database.releaseIdle(); // the operation is over
        // Due within the default range, this cheque would raise the total at once if a switch read
        // the register. Only the load at the end may add it: one cheque and 1000 para.
        t.maker.cheque(t.ids.firms[0], t.ids.units[0], t.ids.banks[0], 10, QDate(2025, 4, 1));
        for (Period p : {Period::Day, Period::Week, Period::Month})
            for (Stacking s : {Stacking::Unit, Stacking::Bank}) {
                c.setPeriod(p);
                c.setStacking(s);
                QCOMPARE(c.figures().total().count, before.count);
                QCOMPARE(c.figures().total().para, before.para);
            }
        c.load();
        QCOMPARE(c.figures().total().count, before.count + 1);
        QCOMPARE(c.figures().total().para, before.para + 1000);
    }
    void switchesDoNotReadTheRegister_data() { addEngineRows(); }

    // The table passes Qt's model checks through loads and switches.
    void tableIsAModel() {
        Inflow t(false, QDate(2025, 6, 10), generated);
        // Attached before the first load, so the tester follows the model's change signals from
        // the empty table onwards and reports a breach as a test failure.
        QAbstractItemModelTester tester(&t.controller.table(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        t.controller.load();
        t.controller.setPeriod(Period::Week);
        t.controller.setStacking(Stacking::Unit);
        t.controller.filter().firm = t.ids.firms[1];
        t.controller.load();
        QVERIFY(t.controller.table().rowCount() > 10);
    }

    // The last digit picks the form: 1 takes "ček", 2 to 4 "čeka", the rest "čekova". Numbers
    // ending in 11 to 14 are the exception and take "čekova", which is why 12 differs from 2 and
    // 111 from 21.
    void chequeCounts_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("text");
        QTest::newRow("1") << 1 << "1 ček";
        QTest::newRow("2") << 2 << "2 čeka";
        QTest::newRow("5") << 5 << "5 čekova";
        QTest::newRow("11") << 11 << "11 čekova";
        QTest::newRow("12") << 12 << "12 čekova";
        QTest::newRow("21") << 21 << "21 ček";
        QTest::newRow("24") << 24 << "24 čeka";
        QTest::newRow("111") << 111 << "111 čekova";
        QTest::newRow("0") << 0 << "0 čekova";
    }
    void chequeCounts() {
        QFETCH(int, n);
        QFETCH(QString, text);
        QCOMPARE(inflow::chequeCount(n), text);
    }
};

TALIRO_TEST(TstInflowFigures)

#include "tst_figures.moc"
