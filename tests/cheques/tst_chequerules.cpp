/*
 * Checks the cheque rules with fixed dates and serial numbers: counting serials up, monthly due
 * dates, the series built from both, the deposit state of a cheque and the calendar of bank
 * working days. Most tests come in pairs, where a slot ending in _data fills a table and Qt Test
 * runs the slot of the same name once per row. The tables build on one another: Easter feeds the
 * closed days, these move the end of a period, and that end decides the state. A wrong closed day
 * can therefore show up as failures in several tests.
 */
#include "ChequeRules.h"
#include "DepositDeadline.h"
#include "JulianDate.h"
#include "TestMain.h"
#include "WorkingDays.h"

#include <QTest>

// Lets DepositState travel through a QTest data column and QFETCH, which keep their values as
// QVariant-like metatypes. The macro has to stand outside any namespace or class, and before the
// first addColumn<DepositState>.
Q_DECLARE_METATYPE(DepositState)

namespace {

// A fixed Saturday, so that results do not depend on the clock. The weekend rows count from it; on
// another weekday the offsets below would give other states.
const QDate kToday(2025, 3, 15);

// The values are picked for the series test: a due date on the 31st meets the short month of
// February, and the serial number passes from 0099999 to 0100000 within three cheques. Changing
// either one changes the lists expected in seriesOfCheques.
Cheque firstCheque(double amount = 1200) {
    Cheque c;
    c.id_firme = 1;
    c.id_radnje = 2;
    c.id_banke = 3;
    c.iznos = Money::fromDinars(amount);
    c.d_prijema = QDate(2025, 1, 15);
    c.d_dospeca = QDate(2025, 1, 31);
    c.ser_br = "J0099998";
    c.br_rn = "160-0000000123456-54";
    return c;
}

} // namespace

// Serial numbers counted up, monthly due dates and the series built of them.
class TstSeriesRules : public QObject {
    Q_OBJECT
private slots:
    // Column names and types must match the QFETCH calls in serialAfter, and the values of a row
    // follow the order of the columns.
    void serialAfter_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("letters and zeros") << "J0099998" << 1 << "J0099999";
        // The number keeps its width while there are zeros to use up: 0099998 + 2 is 0100000,
        // still seven digits.
        QTest::newRow("zeros give way") << "J0099998" << 2 << "J0100000";
        QTest::newRow("the first itself") << "J0099998" << 0 << "J0099998";
        // With no leading zero left the serial number gets longer, 9 + 1 giving 10, instead of
        // wrapping round to 0.
        QTest::newRow("one digit grows") << "A9" << 1 << "A10";
        QTest::newRow("all zeros") << "000" << 1 << "001";
        QTest::newRow("all nines grow") << "999" << 1 << "1000";
        QTest::newRow("digits only") << "4711" << 23 << "4734";
        QTest::newRow("carry over two places") << "AB0095" << 23 << "AB0118";
        // These digits do not fit a signed 64-bit integer, so counting by way of such a number
        // would overflow here.
        QTest::newRow("longer than any integer")
            << "X99999999999999999999" << 1 << "X100000000000000000000";
        QTest::newRow("blanks at the ends left out") << "  J0099998 " << 1 << "J0099999";
        // Only the digits at the end are counted: 099 becomes 100, while the letters and the blank
        // before them stay as typed.
        QTest::newRow("blank inside kept") << "AB 099" << 1 << "AB 100";
        QTest::newRow("digits after a blank") << "12 34" << 1 << "12 35";
        QTest::newRow("letters only") << "ABC" << 1 << "";
        // Digits elsewhere in the serial number do not help; without one at the very end there is
        // nothing to count up.
        QTest::newRow("letter at the end") << "12A" << 1 << "";
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("blanks only") << "   " << 1 << "";
    }
    void serialAfter() {
        QFETCH(QString, first);
        QFETCH(int, steps);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot hides the global function of the same name. A
        // refusal becomes a null QString, which compares equal to the empty text in the table.
        QCOMPARE(::serialAfter(first, steps).value_or(QString()), expected);
    }

    void monthlyDue_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("31.01 itself") << QDate(2025, 1, 31) << 0 << QDate(2025, 1, 31);
        QTest::newRow("31.01, February of a common year")
            << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 28);
        // Months are counted from the first due date, not from the previous one. Going on from 28
        // February would give 28 March and lose the 31st for the rest of the series.
        QTest::newRow("31.01, March") << QDate(2025, 1, 31) << 2 << QDate(2025, 3, 31);
        QTest::newRow("31.01, April") << QDate(2025, 1, 31) << 3 << QDate(2025, 4, 30);
        QTest::newRow("31.01, February of a leap year")
            << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
        QTest::newRow("30.01, February") << QDate(2025, 1, 30) << 1 << QDate(2025, 2, 28);
        QTest::newRow("30.01, March") << QDate(2025, 1, 30) << 2 << QDate(2025, 3, 30);
        // The day is cut to the length of the target month also when the month is the same:
        // February 2025 has no 29th.
        QTest::newRow("29.02, a year on") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
        QTest::newRow("over New Year") << QDate(2025, 11, 30) << 3 << QDate(2026, 2, 28);
        QTest::newRow("15th, 23 months on") << QDate(2025, 3, 15) << 23 << QDate(2027, 2, 15);
    }
    void monthlyDue() {
        QFETCH(QDate, first);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(::monthlyDue(first, months), expected);
    }

    // Every cheque of a series is the first one but for its serial number
    // and due date.
    void seriesOfCheques() {
        const Cheque first = firstCheque();
        const auto series = chequeSeries(first, 3);
        // QVERIFY leaves the test when no series was built, so the dereferences below are not
        // reached without one.
        QVERIFY(series);
        QCOMPARE(series->size(), size_t(3));
        QStringList serials;
        QList<QDate> dues;
        // The two fields that differ are collected and compared as whole lists after the loop,
        // which checks their order too; the others must equal the first cheque's.
        for (const Cheque& c : *series) {
            serials << c.ser_br;
            dues << c.d_dospeca;
            QCOMPARE(c.id_firme, first.id_firme);
            QCOMPARE(c.id_radnje, first.id_radnje);
            QCOMPARE(c.id_banke, first.id_banke);
            QCOMPARE(c.iznos, first.iznos);
            QCOMPARE(c.d_prijema, first.d_prijema);
            QCOMPARE(c.br_rn, first.br_rn);
        }
        QCOMPARE(serials, QStringList({"J0099998", "J0099999", "J0100000"}));
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(dues, (QList<QDate>{QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31)}));

        // A serial number that cannot be counted up refuses the whole series; no shortened series
        // comes back.
        Cheque letters = first;
        letters.ser_br = "ABC";
        QVERIFY(!chequeSeries(letters, 3));
    }
};

// Where a cheque stands against its presentation period, the working days
// of the banks and the periods' ends.
class TstDepositRules : public QObject {
    Q_OBJECT
private slots:
    // Where a cheque stands on Saturday 15 March 2025, by its due date and
    // period. A period ending on this weekend runs on to Monday the 17th.
    void states_data() {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("realised");
        QTest::addColumn<int>("days");
        QTest::addColumn<DepositState>("state");
        QTest::newRow("due today") << kToday << false << 8 << DepositState::Due;
        QTest::newRow("due 3 days ago, 8-day period")
            << kToday.addDays(-3) << false << 8 << DepositState::Due;
        // Due on the 10th, plus 8 days is Tuesday the 18th. From Saturday the working days left
        // are Monday and Tuesday, and two is still Ending; the next row, one day later, has three
        // and is Due.
        QTest::newRow("period ends on Tuesday: 2 working days left")
            << kToday.addDays(-5) << false << 8 << DepositState::Ending;
        QTest::newRow("period ends on Wednesday: 3 working days left")
            << kToday.addDays(-4) << false << 8 << DepositState::Due;
        QTest::newRow("period ends in 2 days")
            << kToday.addDays(-6) << false << 8 << DepositState::Ending;
        QTest::newRow("period ends on Sunday: Monday")
            << kToday.addDays(-7) << false << 8 << DepositState::Ending;
        // Due on the 7th, plus 8 days is today, a closed Saturday, so the period runs on to Monday
        // the 17th.
        QTest::newRow("period ends today, a Saturday: Monday")
            << kToday.addDays(-8) << false << 8 << DepositState::Ending;
        // Due on the 6th, plus 8 days is Friday the 14th, a working day, so nothing carries the
        // period over the weekend.
        QTest::newRow("period over") << kToday.addDays(-9) << false << 8 << DepositState::Over;
        QTest::newRow("long over") << QDate(2024, 1, 1) << false << 8 << DepositState::Over;
        // The same due date as in "period over": being realised is decided before the period
        // counts.
        QTest::newRow("realised") << kToday.addDays(-9) << true << 8 << DepositState::None;
        QTest::newRow("realised, due today") << kToday << true << 8 << DepositState::None;
        QTest::newRow("not yet due") << kToday.addDays(1) << false << 8 << DepositState::None;
        // With no days added the period ends on the due date itself, here a Saturday, and so moves
        // to Monday.
        QTest::newRow("no period: due today ends on Monday")
            << kToday << false << 0 << DepositState::Ending;
        QTest::newRow("no period: due yesterday is over")
            << kToday.addDays(-1) << false << 0 << DepositState::Over;
        QTest::newRow("a negative period counts as none")
            << kToday.addDays(-1) << false << -5 << DepositState::Over;
        QTest::newRow("30-day period ending on Tuesday")
            << kToday.addDays(-27) << false << 30 << DepositState::Ending;
        QTest::newRow("30-day period ending on Wednesday")
            << kToday.addDays(-26) << false << 30 << DepositState::Due;
        // Day 0 stands for a missing date. Taken as a real one it would lie far in the past and
        // give Over.
        QTest::newRow("no due date (day 0)")
            << julian::zeroDay() << false << 8 << DepositState::None;
    }
    void states() {
        QFETCH(QDate, due);
        QFETCH(bool, realised);
        QFETCH(int, days);
        QFETCH(DepositState, state);
        const DepositRule rule{kToday, days};
        QCOMPARE(rule.state(due, realised), state);
    }

    // The due dates whose period ends within two working days, today
    // included, and only of cheques already due; around weekends and
    // holidays too.
    void endingDueDates_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        // A Saturday: the two working days are Monday and Tuesday.
        QTest::newRow("8") << kToday << 8 << QDate(2025, 3, 7) << QDate(2025, 3, 10);
        QTest::newRow("30") << kToday << 30 << QDate(2025, 2, 13) << QDate(2025, 2, 16);
        // Due on the 17th, plus 1 day would end on Tuesday the 18th, within two working days, but
        // that cheque is not yet due. The upper bound therefore stops at today.
        QTest::newRow("1") << kToday << 1 << QDate(2025, 3, 14) << kToday;
        QTest::newRow("0") << kToday << 0 << kToday << kToday;
        // Periods that ended on Good Friday to Easter Monday end today.
        QTest::newRow("Tuesday after Easter")
            << QDate(2025, 4, 22) << 8 << QDate(2025, 4, 10) << QDate(2025, 4, 16);
        // Good Friday to Easter Monday are closed: the two working days are
        // Tuesday and Wednesday.
        QTest::newRow("Thursday before Easter")
            << QDate(2025, 4, 17) << 8 << QDate(2025, 4, 9) << QDate(2025, 4, 15);
        // Sunday 2 January frees Monday the 3rd: Tuesday and Wednesday.
        QTest::newRow("New Year 2022")
            << QDate(2022, 1, 1) << 8 << QDate(2021, 12, 24) << QDate(2021, 12, 28);
        // A Thursday: Friday and Monday.
        QTest::newRow("Thursday 17 December 2026")
            << QDate(2026, 12, 17) << 8 << QDate(2026, 12, 9) << QDate(2026, 12, 13);
    }
    void endingDueDates() {
        QFETCH(QDate, today);
        QFETCH(int, days);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const DepositRule rule{today, days};
        QCOMPARE(rule.endingDueFrom(), from);
        QCOMPARE(rule.endingDueTo(), to);
        // Ties the two bounds to state(): six days beyond either end are tried as well, so a range
        // too narrow or too wide fails, as does a gap inside it.
        for (QDate d = from.addDays(-6); d <= to.addDays(6); d = d.addDays(1))
            QCOMPARE(rule.state(d, false) == DepositState::Ending, d >= from && d <= to);
    }

    // The days left are working days, around weekends and holidays: the
    // period ends today or on one of the next two working days (Ending), or
    // later (Due).
    void daysLeftInWorkingDays_data() {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<DepositState>("state");
        const QDate thursday(2026, 12, 17);
        // The typed parameters keep today and due in the order of the columns; both are dates, so
        // QTest could not notice a swap.
        const auto row = [](const char* name, const QDate& today, const QDate& due,
                            DepositState state) { QTest::newRow(name) << today << due << state; };
        row("Thursday, ends today", thursday, QDate(2026, 12, 9), DepositState::Ending);
        row("Thursday, ended Wednesday", thursday, QDate(2026, 12, 8), DepositState::Over);
        row("Thursday, Saturday runs on to Monday", thursday, QDate(2026, 12, 11),
            DepositState::Ending);
        row("Thursday, Sunday runs on to Monday", thursday, QDate(2026, 12, 12),
            DepositState::Ending);
        // Due on the 14th, plus 8 days is Tuesday the 22nd. After Thursday come Friday and Monday,
        // so Tuesday is the third working day. The next row asks on Friday, when it is the second.
        row("Thursday, ends Tuesday", thursday, QDate(2026, 12, 14), DepositState::Due);
        row("Friday, ends Tuesday", QDate(2026, 12, 18), QDate(2026, 12, 14), DepositState::Ending);
        row("Friday, ends Wednesday", QDate(2026, 12, 18), QDate(2026, 12, 15), DepositState::Due);
        row("Sunday, ends Tuesday", QDate(2026, 12, 20), QDate(2026, 12, 14), DepositState::Ending);
        // 31 December works; 1 January is a Friday, 2 January a Saturday.
        row("Wednesday before New Year, ends Monday 4 January", QDate(2026, 12, 30),
            QDate(2026, 12, 27), DepositState::Ending);
        row("Wednesday before New Year, ends Tuesday 5 January", QDate(2026, 12, 30),
            QDate(2026, 12, 28), DepositState::Due);
        // Good Friday 30 April to Easter Monday 3 May 2027, and Tuesday the
        // 4th for 2 May on Easter Sunday: Wednesday and Thursday are next.
        row("before Easter 2027, Good Friday runs on to Wednesday", QDate(2027, 4, 29),
            QDate(2027, 4, 22), DepositState::Ending);
        row("before Easter 2027, ends Thursday 6 May", QDate(2027, 4, 29), QDate(2027, 4, 28),
            DepositState::Ending);
        row("before Easter 2027, ends Friday 7 May", QDate(2027, 4, 29), QDate(2027, 4, 29),
            DepositState::Due);
    }
    void daysLeftInWorkingDays() {
        QFETCH(QDate, today);
        QFETCH(QDate, due);
        QFETCH(DepositState, state);
        // The period is 8 days in every row, so an end is found by adding 8 to the due date and
        // moving past closed days.
        QCOMPARE((DepositRule{today, 8}.state(due, false)), state);
    }

    // Orthodox Easter as the calendars of those years give it.
    void orthodoxEaster_data() {
        // 2099 and 2100 lie on either side of the change in the gap between the Julian and
        // Gregorian calendars from 13 to 14 days. Easter 2100 is 18 April Julian, thus 2 May; a
        // fixed 13 would give 1 May.
        QTest::addColumn<QDate>("easter");
        for (const QDate& d :
             {QDate(2000, 4, 30), QDate(2016, 5, 1), QDate(2020, 4, 19), QDate(2021, 5, 2),
              QDate(2023, 4, 16), QDate(2024, 5, 5), QDate(2025, 4, 20), QDate(2026, 4, 12),
              QDate(2027, 5, 2), QDate(2099, 4, 12), QDate(2100, 5, 2)})
            QTest::newRow(qPrintable(QString::number(d.year()))) << d;
    }
    void orthodoxEaster() {
        QFETCH(QDate, easter);
        QCOMPARE(workdays::orthodoxEaster(easter.year()), easter);
    }

    // The days banks in Serbia are closed, as the calendars of those years
    // had them, and the days next to them that are working days.
    void workingDays_data() {
        // The rows pin down when a holiday on a Sunday frees a later day: state holidays do,
        // moving past days that are holidays already, while 7 January does not. A holiday on a
        // Saturday frees nothing.
        QTest::addColumn<QDate>("day");
        QTest::addColumn<bool>("working");
        const auto row = [](const char* name, const QDate& d, bool working) {
            QTest::newRow(name) << d << working;
        };
        row("a Friday", QDate(2025, 3, 14), true);
        row("a Saturday", QDate(2025, 3, 15), false);
        row("a Sunday", QDate(2025, 3, 16), false);
        row("1 January, a Wednesday", QDate(2025, 1, 1), false);
        row("2 January, a Thursday", QDate(2025, 1, 2), false);
        row("3 January 2025", QDate(2025, 1, 3), true);
        // 1 January on a Sunday: the 2nd is a holiday anyway, the 3rd is free.
        row("2 January 2023, a Monday", QDate(2023, 1, 2), false);
        row("3 January 2023, for the 1st on a Sunday", QDate(2023, 1, 3), false);
        row("4 January 2023", QDate(2023, 1, 4), true);
        row("3 January 2022, for the 2nd on a Sunday", QDate(2022, 1, 3), false);
        row("4 January 2022", QDate(2022, 1, 4), true);
        row("7 January, a Tuesday", QDate(2025, 1, 7), false);
        row("8 January 2024: 7 January on a Sunday does not move", QDate(2024, 1, 8), true);
        row("17 February 2025, for the 16th on a Sunday", QDate(2025, 2, 17), false);
        row("18 February 2025", QDate(2025, 2, 18), true);
        row("16 February 2026, a Monday", QDate(2026, 2, 16), false);
        row("17 February 2026, for the 15th on a Sunday", QDate(2026, 2, 17), false);
        row("18 February 2026", QDate(2026, 2, 18), true);
        row("1 May 2024, a Wednesday", QDate(2024, 5, 1), false);
        row("2 May 2024, a Thursday", QDate(2024, 5, 2), false);
        row("3 May 2022, for the 1st on a Sunday", QDate(2022, 5, 3), false);
        row("4 May 2022", QDate(2022, 5, 4), true);
        row("11 November 2025, a Tuesday", QDate(2025, 11, 11), false);
        row("12 November 2029, for the 11th on a Sunday", QDate(2029, 11, 12), false);
        row("13 November 2023: the 11th on a Saturday does not move", QDate(2023, 11, 13), true);
        row("Vidovdan is a working day", QDate(2024, 6, 28), true);
        row("17 April 2025, Maundy Thursday", QDate(2025, 4, 17), true);
        row("18 April 2025, Good Friday", QDate(2025, 4, 18), false);
        row("21 April 2025, Easter Monday", QDate(2025, 4, 21), false);
        row("22 April 2025", QDate(2025, 4, 22), true);
        row("3 May 2024, Good Friday", QDate(2024, 5, 3), false);
        row("6 May 2024, Easter Monday", QDate(2024, 5, 6), false);
        row("7 May 2024", QDate(2024, 5, 7), true);
        // Easter on 2 May: Good Friday on 30 April, Easter Monday on 3 May,
        // and 2 May on a Sunday frees Tuesday the 4th.
        row("29 April 2021", QDate(2021, 4, 29), true);
        row("30 April 2021, Good Friday", QDate(2021, 4, 30), false);
        row("3 May 2021, Easter Monday", QDate(2021, 5, 3), false);
        row("4 May 2021, for 2 May on Easter Sunday", QDate(2021, 5, 4), false);
        row("5 May 2021", QDate(2021, 5, 5), true);
        // Easter on 1 May: Easter Monday is 2 May, so the 3rd is free.
        row("29 April 2016, Good Friday", QDate(2016, 4, 29), false);
        row("2 May 2016, Easter Monday", QDate(2016, 5, 2), false);
        row("3 May 2016, for 1 May on Easter Sunday", QDate(2016, 5, 3), false);
        row("4 May 2016", QDate(2016, 5, 4), true);
        row("30 April 2027, Good Friday", QDate(2027, 4, 30), false);
        // Depends on the 14-day gap: with Easter a day too early, Good Friday would fall on the
        // 29th and this day would count as working.
        row("30 April 2100, Good Friday", QDate(2100, 4, 30), false);
    }
    void workingDays() {
        QFETCH(QDate, day);
        QFETCH(bool, working);
        QCOMPARE(workdays::isWorkingDay(day), working);
        // A working day must be returned unchanged. For a closed day just a later date is asked
        // for here; periodEnd checks the exact one.
        if (working)
            QCOMPARE(workdays::onOrAfter(day), day);
        else
            QVERIFY(workdays::onOrAfter(day) > day);
    }

    // A period ending on a day off ends on the next working day.
    void periodEnd_data() {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("end");
        QTest::newRow("a Thursday") << QDate(2025, 3, 5) << 8 << QDate(2025, 3, 13);
        QTest::newRow("a Saturday") << QDate(2025, 3, 7) << 8 << QDate(2025, 3, 17);
        QTest::newRow("Good Friday 2025") << QDate(2025, 4, 10) << 8 << QDate(2025, 4, 22);
        QTest::newRow("Easter Monday 2025") << QDate(2025, 4, 13) << 8 << QDate(2025, 4, 22);
        // 24 December plus 8 days is Sunday 1 January. The 2nd is a holiday and the 3rd is free
        // for the Sunday, which leaves the 4th.
        QTest::newRow("New Year 2023 on a Sunday") << QDate(2022, 12, 24) << 8 << QDate(2023, 1, 4);
        QTest::newRow("2 May 2021, Easter Sunday") << QDate(2021, 4, 24) << 8 << QDate(2021, 5, 5);
        QTest::newRow("7 January 2025") << QDate(2024, 12, 30) << 8 << QDate(2025, 1, 8);
        QTest::newRow("no period, due on a Sunday")
            << QDate(2025, 3, 16) << 0 << QDate(2025, 3, 17);
        // 12 October plus 30 days is Sunday 11 November; Monday the 12th is free in its place, so
        // the period ends on the 13th.
        QTest::newRow("30 days to 11 November 2029")
            << QDate(2029, 10, 12) << 30 << QDate(2029, 11, 13);
    }
    void periodEnd() {
        QFETCH(QDate, due);
        QFETCH(int, days);
        QFETCH(QDate, end);
        // The rule needs some date for today and gets the due date; the end expected follows from
        // the due date and the days alone.
        QCOMPARE((DepositRule{due, days}.periodEnd(due)), end);
    }
};

// Both classes have Q_OBJECT in a .cpp file, so the moc output is included below, after their
// definitions; without it their meta-object code would be missing at link time.
TALIRO_TEST(TstSeriesRules)
TALIRO_TEST(TstDepositRules)

#include "tst_chequerules.moc"
