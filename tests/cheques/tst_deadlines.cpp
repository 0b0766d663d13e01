#include "ChequesTab.h"
#include "DepositColours.h"
#include "DepositDeadline.h"
#include "JulianDate.h"
#include "RegisterView.h"
#include "TestApp.h"
#include "TestMain.h"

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
        tab->findChild<QDateEdit*>("ddDO")->setDate(QDate(2025, 4, 30));
        tab->findChild<QCheckBox*>("Realizovani")->setChecked(false);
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
    // Where a cheque stands on 15 March 2025, by its due date and period.
    void states_data() {
        QTest::addColumn<QDate>("due");
        QTest::addColumn<bool>("realised");
        QTest::addColumn<int>("days");
        QTest::addColumn<DepositState>("state");
        QTest::newRow("due today") << kToday << false << 8 << DepositState::Due;
        QTest::newRow("due 3 days ago, 8-day period")
            << kToday.addDays(-3) << false << 8 << DepositState::Due;
        QTest::newRow("3 days of the period left")
            << kToday.addDays(-5) << false << 8 << DepositState::Due;
        QTest::newRow("period ends in 2 days")
            << kToday.addDays(-6) << false << 8 << DepositState::Ending;
        QTest::newRow("period ends tomorrow")
            << kToday.addDays(-7) << false << 8 << DepositState::Ending;
        QTest::newRow("period ends today")
            << kToday.addDays(-8) << false << 8 << DepositState::Ending;
        QTest::newRow("period over") << kToday.addDays(-9) << false << 8 << DepositState::Over;
        QTest::newRow("long over") << QDate(2024, 1, 1) << false << 8 << DepositState::Over;
        QTest::newRow("realised") << kToday.addDays(-9) << true << 8 << DepositState::None;
        QTest::newRow("realised, due today") << kToday << true << 8 << DepositState::None;
        QTest::newRow("not yet due") << kToday.addDays(1) << false << 8 << DepositState::None;
        QTest::newRow("no period: due today ends today")
            << kToday << false << 0 << DepositState::Ending;
        QTest::newRow("no period: due yesterday is over")
            << kToday.addDays(-1) << false << 0 << DepositState::Over;
        QTest::newRow("a negative period counts as none")
            << kToday.addDays(-1) << false << -5 << DepositState::Over;
        QTest::newRow("30-day period") << kToday.addDays(-27) << false << 30 << DepositState::Due;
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

    // The due dates whose period ends within two days, today included, and
    // only of cheques already due.
    void endingDueDates_data() {
        QTest::addColumn<int>("days");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("8") << 8 << QDate(2025, 3, 7) << QDate(2025, 3, 9);
        QTest::newRow("30") << 30 << QDate(2025, 2, 13) << QDate(2025, 2, 15);
        QTest::newRow("1") << 1 << QDate(2025, 3, 14) << kToday;
        QTest::newRow("0") << 0 << kToday << kToday;
    }
    void endingDueDates() {
        QFETCH(int, days);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const DepositRule rule{kToday, days};
        QCOMPARE(rule.endingDueFrom(), from);
        QCOMPARE(rule.endingDueTo(), to);
        for (QDate d = from.addDays(-3); d <= to.addDays(3); d = d.addDays(1))
            QCOMPARE(rule.state(d, false) == DepositState::Ending, d >= from && d <= to);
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
        t.tab->ListaCekoviLoad();
        QCOMPARE(t.model().rowCount(), 6);
        const DepositColours& c = t.tab->depositColours();
        const QList<std::pair<const char*, QColor>> expected{
            {"DANAS", c.due},    {"PRE3", c.due},    {"SUTRA", c.ending},
            {"ISTEKAO", c.over}, {"REALIZOVAN", {}}, {"SUTRA-DOSPEVA", {}}};
        for (const auto& [serial, colour] : expected)
            for (int column : {0, 1, 8})
                QCOMPARE(t.background(serial, column).value<QColor>(), colour);
        for (const auto& [name, colour] :
             {std::pair{"LegendaDospeo", c.due}, std::pair{"LegendaIstice", c.ending},
              std::pair{"LegendaIstekao", c.over}}) {
            auto* key = t.tab->findChild<QLabel*>(name);
            QVERIFY2(key && key->isVisibleTo(t.tab.get()), name);
            QCOMPARE(key->palette().color(QPalette::Window), colour);
        }
        QCOMPARE(t.tab->findChild<QLabel*>("LegendaIstice")->text(),
                 QStringLiteral("rok ističe za najviše 2 dana"));

        QCOMPARE(t.tab->statusCekoviText(),
                 ChequesTab::kZeroStatus + "       za deponovanje: 4 čekova, 1,234.00");
        t.tab->list().selectOnly(t.rowOf("SUTRA"));
        QTest::keyRelease(&t.tab->list(), Qt::Key_Down);
        QCOMPARE(t.tab->statusCekoviText(),
                 QStringLiteral("Broj selektovanih čekova = [1/6]       vrednost = [ 30.00 / "
                                "651,234.00 rsd ]       realizovano/nerealizovano = [ 0.00 / "
                                "30.00 ]       za deponovanje: 4 čekova, 1,234.00"));

        // A shorter period, taken at the next load: the cheque due three days
        // ago is now past its period, the one due today ends within it.
        t.app.options.rokPrezentacije = 1;
        t.tab->ListaCekoviLoad();
        QCOMPARE(t.background("PRE3").value<QColor>(), c.over);
        QCOMPARE(t.background("DANAS").value<QColor>(), c.ending);
        // Nothing marked: the addition still says so.
        t.app.clock.set(QDate(2025, 2, 1));
        t.tab->ListaCekoviLoad();
        QCOMPARE(t.tab->statusCekoviText(),
                 ChequesTab::kZeroStatus + "       za deponovanje: 0 čekova, 0.00");
        QVERIFY(!t.background("ISTEKAO").isValid());
    }

    // A new palette (the user's theme changed) recolours the rows and the
    // legend at once.
    void newPaletteRecolours() {
        Deadlines t;
        t.tab->ListaCekoviLoad();
        const QColor lightDue = t.tab->depositColours().due;
        t.tab->setPalette(palette(QColor(30, 30, 30), QColor(240, 240, 240)));
        const DepositColours& dark = t.tab->depositColours();
        QVERIFY(dark.due != lightDue);
        QCOMPARE(dark.due, DepositColours::fromPalette(t.tab->palette()).due);
        QCOMPARE(t.background("DANAS").value<QColor>(), dark.due);
        QCOMPARE(t.tab->findChild<QLabel*>("LegendaIstekao")->palette().color(QPalette::Window),
                 dark.over);
    }

    // Without the marking the list and its status text are as they were
    // before it existed.
    void markingOff() {
        Deadlines t;
        t.tab->setDepositMarking(false);
        t.tab->ListaCekoviLoad();
        QVERIFY(!t.background("ISTEKAO").isValid());
        QCOMPARE(t.tab->statusCekoviText(), ChequesTab::kZeroStatus);
        QVERIFY(!t.tab->findChild<QLabel*>("LegendaDospeo")->isVisibleTo(t.tab.get()));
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
        QCOMPARE(n.dueTo, QDate(2025, 3, 9));
        QCOMPARE(n.receivedFrom, QDate(2017, 6, 30));
        QCOMPARE(n.receivedTo, QDate(2026, 1, 2));
        QCOMPARE(t.app.cheques.endingDeadlines({kToday, 30}).count, 0);

        // The tab's filters that show them (its loader sets the boxes to
        // "<sve>" when the tab is shown).
        t.tab->showDeadlines(n);
        t.tab->FilterCekoviFill();
        QStringList serials;
        for (int r = 0; r < t.model().rowCount(); ++r)
            serials << t.model().text(r, 1);
        serials.sort();
        QCOMPARE(serials, (QStringList{"NOV", "STAR", "SUTRA"}));
        QVERIFY(t.tab->findChild<QCheckBox*>("Realizovani")->isChecked());
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }
};

TALIRO_TEST(TstDeadlines)
#include "tst_deadlines.moc"
