#include "ChequesTab.h"
#include "DepositColours.h"
#include "DepositDeadline.h"
#include "JulianDate.h"
#include "RegisterView.h"
#include "TestApp.h"
#include "TestMain.h"
#include "WorkingDays.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPalette>
#include <QTest>
#include <cmath>

Q_DECLARE_METATYPE(DepositState)

namespace {

const QDate kToday(2025, 3, 15);

// The register on 15 March 2025 with an 8-day period and the due filter
// reaching into April: one cheque of each state, each in its own row.
struct Deadlines {
    TestApp app;
    int firm = 0, bank = 0;
    std::unique_ptr<ChequesTab> tab;

    Deadlines() {
        firm = app.db.addFirm("Alfa");
        bank = app.db.addBank("Banka");
        add(1000, "2025-03-15", "DANAS"); // due today
        add(200, "2025-03-12", "PRE3");   // 3 days ago: 5 days left
        add(30, "2025-03-08", "SUTRA");   // the period ends tomorrow
        add(4, "2025-03-06", "ISTEKAO");  // the period ended yesterday
        const int done = add(50000, "2025-03-01", "REALIZOVAN");
        app.db.exec(
            QStringLiteral("update cekovi set realizovano=1,id_spec=1 where id=%1").arg(done));
        add(600000, "2025-03-16", "SUTRA-DOSPEVA"); // not yet due
        tab = std::make_unique<ChequesTab>(app.chequesServices());
        tab->setInitialDates(kToday);
        tab->findChild<QDateEdit*>("dueToEdit")->setDate(QDate(2025, 4, 30));
        tab->findChild<QCheckBox*>("onlyUnrealisedCheck")->setChecked(false);
    }
    int add(double amount, const QString& due, const QString& serial) {
        return app.db.addCheque(firm, -1, bank, amount, "2025-01-10", due, serial);
    }
    ChequeModel& model() { return tab->listModel(); }
    int rowOf(const QString& serial) {
        for (int r = 0; r < model().rowCount(); ++r)
            if (model().text(r, 1) == serial)
                return r;
        qFatal("no row %s", qPrintable(serial));
        return -1;
    }
    QVariant background(const QString& serial, int column = 1) {
        return model().index(rowOf(serial), column).data(Qt::BackgroundRole);
    }
};

QPalette palette(const QColor& base, const QColor& text) {
    QPalette p;
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Window, base);
    p.setColor(QPalette::WindowText, text);
    return p;
}

double distance(const QColor& a, const QColor& b) {
    return std::hypot(a.red() - b.red(), a.green() - b.green(), a.blue() - b.blue());
}

} // namespace

class TstDeadlines : public QObject {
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
        QTest::newRow("period ends on Tuesday: 2 working days left")
            << kToday.addDays(-5) << false << 8 << DepositState::Ending;
        QTest::newRow("period ends on Wednesday: 3 working days left")
            << kToday.addDays(-4) << false << 8 << DepositState::Due;
        QTest::newRow("period ends in 2 days")
            << kToday.addDays(-6) << false << 8 << DepositState::Ending;
        QTest::newRow("period ends on Sunday: Monday")
            << kToday.addDays(-7) << false << 8 << DepositState::Ending;
        QTest::newRow("period ends today, a Saturday: Monday")
            << kToday.addDays(-8) << false << 8 << DepositState::Ending;
        QTest::newRow("period over") << kToday.addDays(-9) << false << 8 << DepositState::Over;
        QTest::newRow("long over") << QDate(2024, 1, 1) << false << 8 << DepositState::Over;
        QTest::newRow("realised") << kToday.addDays(-9) << true << 8 << DepositState::None;
        QTest::newRow("realised, due today") << kToday << true << 8 << DepositState::None;
        QTest::newRow("not yet due") << kToday.addDays(1) << false << 8 << DepositState::None;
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
        const auto row = [](const char* name, const QDate& today, const QDate& due,
                            DepositState state) { QTest::newRow(name) << today << due << state; };
        row("Thursday, ends today", thursday, QDate(2026, 12, 9), DepositState::Ending);
        row("Thursday, ended Wednesday", thursday, QDate(2026, 12, 8), DepositState::Over);
        row("Thursday, Saturday runs on to Monday", thursday, QDate(2026, 12, 11),
            DepositState::Ending);
        row("Thursday, Sunday runs on to Monday", thursday, QDate(2026, 12, 12),
            DepositState::Ending);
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
        QCOMPARE((DepositRule{today, 8}.state(due, false)), state);
    }

    // Orthodox Easter as the calendars of those years give it.
    void orthodoxEaster_data() {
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
        row("30 April 2100, Good Friday", QDate(2100, 4, 30), false);
    }
    void workingDays() {
        QFETCH(QDate, day);
        QFETCH(bool, working);
        QCOMPARE(workdays::isWorkingDay(day), working);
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
        QTest::newRow("New Year 2023 on a Sunday") << QDate(2022, 12, 24) << 8 << QDate(2023, 1, 4);
        QTest::newRow("2 May 2021, Easter Sunday") << QDate(2021, 4, 24) << 8 << QDate(2021, 5, 5);
        QTest::newRow("7 January 2025") << QDate(2024, 12, 30) << 8 << QDate(2025, 1, 8);
        QTest::newRow("no period, due on a Sunday")
            << QDate(2025, 3, 16) << 0 << QDate(2025, 3, 17);
        QTest::newRow("30 days to 11 November 2029")
            << QDate(2029, 10, 12) << 30 << QDate(2029, 11, 13);
    }
    void periodEnd() {
        QFETCH(QDate, due);
        QFETCH(int, days);
        QFETCH(QDate, end);
        QCOMPARE((DepositRule{due, days}.periodEnd(due)), end);
    }

    // The three marks differ from each other and from the list's own
    // background, and its text reads on each, in any theme.
    void coloursFollowThePalette_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("text");
        QTest::newRow("light") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("dark") << QColor(42, 42, 46) << QColor(230, 230, 230);
        QTest::newRow("high contrast, black") << QColor(Qt::black) << QColor(Qt::white);
        QTest::newRow("high contrast, white") << QColor(Qt::white) << QColor(Qt::black);
        QTest::newRow("grey text on cream") << QColor(255, 250, 235) << QColor(60, 60, 60);
    }
    void coloursFollowThePalette() {
        QFETCH(QColor, base);
        QFETCH(QColor, text);
        const DepositColours c = DepositColours::fromPalette(palette(base, text));
        const QList<QColor> marks{c.due, c.ending, c.over};
        for (int i = 0; i < marks.size(); ++i) {
            QVERIFY2(distance(marks[i], base) >= 40, qPrintable(marks[i].name()));
            QVERIFY2(DepositColours::contrast(marks[i], text) >= DepositColours::kReadable,
                     qPrintable(marks[i].name()));
            for (int j = i + 1; j < marks.size(); ++j)
                QVERIFY2(distance(marks[i], marks[j]) >= 40,
                         qPrintable(marks[i].name() + " " + marks[j].name()));
        }
        QCOMPARE(c.of(DepositState::Due), c.due);
        QCOMPARE(c.of(DepositState::Ending), c.ending);
        QCOMPARE(c.of(DepositState::Over), c.over);
        QVERIFY(!c.of(DepositState::None).isValid());
    }

    // Every row carries its state's colour; the legend shows the same
    // colours; the status text counts and sums the marked rows.
    void listMarksAndStatus() {
        Deadlines t;
        t.tab->loadCheques();
        QCOMPARE(t.model().rowCount(), 6);
        const DepositColours& c = t.tab->depositColours();
        const QList<std::pair<const char*, QColor>> expected{
            {"DANAS", c.due},    {"PRE3", c.due},    {"SUTRA", c.ending},
            {"ISTEKAO", c.over}, {"REALIZOVAN", {}}, {"SUTRA-DOSPEVA", {}}};
        for (const auto& [serial, colour] : expected)
            for (int column : {0, 1, 8})
                QCOMPARE(t.background(serial, column).value<QColor>(), colour);
        for (const auto& [name, colour] :
             {std::pair{"legendDue", c.due}, std::pair{"legendEnding", c.ending},
              std::pair{"legendOver", c.over}}) {
            auto* key = t.tab->findChild<QLabel*>(name);
            QVERIFY2(key && key->isVisibleTo(t.tab.get()), name);
            QCOMPARE(key->palette().color(QPalette::Window), colour);
        }
        QCOMPARE(t.tab->findChild<QLabel*>("legendEnding")->text(),
                 QStringLiteral("rok ističe za najviše 2 dana"));

        QVERIFY2(t.tab->statusText().endsWith("]       za deponovanje: 4 čekova, 1,234.00 (rok "
                                              "ističe: 1, rok istekao: 1)"),
                 qPrintable(t.tab->statusText()));
        t.tab->list().selectOnly(t.rowOf("SUTRA"));
        QTest::keyRelease(&t.tab->list(), Qt::Key_Down);
        QCOMPARE(t.tab->statusText(),
                 QStringLiteral("Broj selektovanih čekova = [1/6]       vrednost = [ 30.00 / "
                                "651,234.00 rsd ]       realizovano/nerealizovano = [ 0.00 / "
                                "30.00 ]       za deponovanje: 4 čekova, 1,234.00 (rok ističe: "
                                "1, rok istekao: 1)"));

        // A shorter period, taken at the next load: the cheque due three days
        // ago is now past its period, the one due today ends within it.
        t.app.options.rokPrezentacije = 1;
        t.tab->loadCheques();
        QCOMPARE(t.background("PRE3").value<QColor>(), c.over);
        QCOMPARE(t.background("DANAS").value<QColor>(), c.ending);
        // Nothing marked: the addition still says so.
        t.app.clock.set(QDate(2025, 2, 1));
        t.tab->loadCheques();
        QVERIFY2(t.tab->statusText().endsWith(
                     "]       za deponovanje: 0 čekova, 0.00 (rok ističe: 0, rok istekao: 0)"),
                 qPrintable(t.tab->statusText()));
        QVERIFY(!t.background("ISTEKAO").isValid());
    }

    // A new palette (the user's theme changed) recolours the rows and the
    // legend at once.
    void newPaletteRecolours() {
        Deadlines t;
        t.tab->loadCheques();
        const QColor lightDue = t.tab->depositColours().due;
        t.tab->setPalette(palette(QColor(30, 30, 30), QColor(240, 240, 240)));
        const DepositColours& dark = t.tab->depositColours();
        QVERIFY(dark.due != lightDue);
        QCOMPARE(dark.due, DepositColours::fromPalette(t.tab->palette()).due);
        QCOMPARE(t.background("DANAS").value<QColor>(), dark.due);
        QCOMPARE(t.tab->findChild<QLabel*>("legendOver")->palette().color(QPalette::Window),
                 dark.over);
    }

    // Without the marking the list and its status text are as they were
    // before it existed.
    void markingOff() {
        Deadlines t;
        t.tab->setDepositMarking(false);
        t.tab->loadCheques();
        QVERIFY(!t.background("ISTEKAO").isValid());
        QVERIFY2(t.tab->statusText().startsWith("Broj selektovanih čekova = [1/6]") &&
                     t.tab->statusText().endsWith(" ]") &&
                     !t.tab->statusText().contains("za deponovanje"),
                 qPrintable(t.tab->statusText()));
        QVERIFY(!t.tab->findChild<QLabel*>("legendDue")->isVisibleTo(t.tab.get()));
    }

    // The start-up count looks at the whole register, whatever the list's
    // filters, and gives the receipt dates that take all of them in.
    void endingDeadlinesOfTheWholeRegister() {
        Deadlines t;
        const int other = t.app.db.addFirm("Beta");
        t.app.db.addCheque(other, -1, t.bank, 7, "2017-06-30", "2025-03-07", "STAR");
        t.app.db.addCheque(other, -1, t.bank, 8, "2026-01-02", "2025-03-09", "NOV");
        const int done = t.app.db.addCheque(other, -1, t.bank, 9, "2025-01-01", "2025-03-08");
        t.app.db.exec(QStringLiteral("update cekovi set realizovano=1 where id=%1").arg(done));
        const DeadlineNotice n = t.app.cheques.endingDeadlines({kToday, 8});
        QCOMPARE(n.count, 3); // SUTRA, STAR, NOV
        QCOMPARE(n.dueFrom, QDate(2025, 3, 7));
        // To Tuesday the 18th, the second working day.
        QCOMPARE(n.dueTo, QDate(2025, 3, 10));
        QCOMPARE(n.receivedFrom, QDate(2017, 6, 30));
        QCOMPARE(n.receivedTo, QDate(2026, 1, 2));
        QCOMPARE(t.app.cheques.endingDeadlines({kToday, 30}).count, 0);

        // The tab's filters that show them (its loader sets the boxes to
        // "<sve>" when the tab is shown).
        t.tab->showDeadlines(n);
        t.tab->fillFilters();
        QStringList serials;
        for (int r = 0; r < t.model().rowCount(); ++r)
            serials << t.model().text(r, 1);
        serials.sort();
        QCOMPARE(serials, (QStringList{"NOV", "STAR", "SUTRA"}));
        QVERIFY(t.tab->findChild<QCheckBox*>("onlyUnrealisedCheck")->isChecked());
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // On the Tuesday after Easter 2025 (Good Friday 18 April to Easter
    // Monday 21 April) the periods that ended on those days end today: the
    // row marks, the status text and the count of the whole register agree,
    // and each would differ if it counted calendar days alone.
    void holidaysInMarksStatusAndNotice() {
        TestApp app(QDate(2025, 4, 22));
        const int firm = app.db.addFirm("Alfa"), bank = app.db.addBank("Banka");
        const auto add = [&](double amount, const char* due, const char* serial) {
            app.db.addCheque(firm, -1, bank, amount, "2025-04-01", due, serial);
        };
        add(1, "2025-04-09", "ISTEKAO");        // ended Thursday the 17th
        add(10, "2025-04-10", "VELIKI-PETAK");  // would have ended on Good Friday
        add(100, "2025-04-13", "USKRSNJI-PON"); // on Easter Monday
        add(1000, "2025-04-16", "ZA2DANA");     // ends Thursday the 24th
        add(10000, "2025-04-17", "DOSPEO");     // ends Friday the 25th
        ChequesTab tab(app.chequesServices());
        tab.setInitialDates(app.clock.today());
        tab.loadCheques();
        ChequeModel& model = tab.listModel();
        QCOMPARE(model.rowCount(), 5);
        const DepositColours& c = tab.depositColours();
        QMap<QString, QColor> marks;
        for (int r = 0; r < model.rowCount(); ++r)
            marks[model.text(r, 1)] = model.index(r, 1).data(Qt::BackgroundRole).value<QColor>();
        QCOMPARE(marks, (QMap<QString, QColor>{{"ISTEKAO", c.over},
                                               {"VELIKI-PETAK", c.ending},
                                               {"USKRSNJI-PON", c.ending},
                                               {"ZA2DANA", c.ending},
                                               {"DOSPEO", c.due}}));
        QVERIFY2(tab.statusText().endsWith("]       za deponovanje: 5 čekova, 11,111.00 (rok "
                                           "ističe: 3, rok istekao: 1)"),
                 qPrintable(tab.statusText()));

        const DeadlineNotice n = app.cheques.endingDeadlines(tab.depositRule());
        QCOMPARE(n.count, 3);
        QCOMPARE(n.dueFrom, QDate(2025, 4, 10));
        QCOMPARE(n.dueTo, QDate(2025, 4, 16));
        tab.showDeadlines(n);
        tab.loadCheques();
        QStringList shown;
        for (int r = 0; r < model.rowCount(); ++r)
            shown << model.text(r, 1);
        shown.sort();
        QCOMPARE(shown, (QStringList{"USKRSNJI-PON", "VELIKI-PETAK", "ZA2DANA"}));
        QVERIFY(app.ui.unexpected.isEmpty());
    }

    // Seen on Thursday 17 December 2026: a period that ended on Saturday
    // runs on to Monday, two working days away. Its row is marked as
    // ending, the status text counts it so, and the start-up count takes
    // it in with the cheque whose period ends today.
    void weekendInMarksStatusAndNotice() {
        TestApp app(QDate(2026, 12, 17));
        const int firm = app.db.addFirm("Alfa"), bank = app.db.addBank("Banka");
        const auto add = [&](double amount, const char* due, const char* serial) {
            app.db.addCheque(firm, -1, bank, amount, "2026-11-20", due, serial);
        };
        add(1, "2026-12-08", "ISTEKAO");      // ended Wednesday the 16th
        add(10, "2026-12-09", "DANAS");       // ends today
        add(100, "2026-12-11", "PONEDELJAK"); // Saturday the 19th, on to Monday
        add(1000, "2026-12-14", "UTORAK");    // ends Tuesday the 22nd
        ChequesTab tab(app.chequesServices());
        tab.setInitialDates(app.clock.today());
        tab.loadCheques();
        ChequeModel& model = tab.listModel();
        const DepositColours& c = tab.depositColours();
        QMap<QString, QColor> marks;
        for (int r = 0; r < model.rowCount(); ++r)
            marks[model.text(r, 1)] = model.index(r, 1).data(Qt::BackgroundRole).value<QColor>();
        QCOMPARE(marks, (QMap<QString, QColor>{{"ISTEKAO", c.over},
                                               {"DANAS", c.ending},
                                               {"PONEDELJAK", c.ending},
                                               {"UTORAK", c.due}}));
        QVERIFY2(tab.statusText().endsWith("]       za deponovanje: 4 čekova, 1,111.00 (rok "
                                           "ističe: 2, rok istekao: 1)"),
                 qPrintable(tab.statusText()));
        const DeadlineNotice n = app.session.endingDeadlines();
        QCOMPARE(n.count, 2);
        QCOMPARE(n.dueFrom, QDate(2026, 12, 9));
        QCOMPARE(n.dueTo, QDate(2026, 12, 13));
        QVERIFY(app.ui.unexpected.isEmpty());
    }
};

TALIRO_TEST(TstDeadlines)
#include "tst_deadlines.moc"
