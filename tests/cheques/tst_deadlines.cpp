#include "ChequesTab.h"
#include "DepositColours.h"
#include "DepositDeadline.h"
#include "ErrorBoundary.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QLabel>
#include <QPalette>
#include <QTest>
#include <cmath>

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
        ChequeRegister::Dates d = tab->chequeRegister().dates();
        d.dueTo = QDate(2025, 4, 30);
        tab->chequeRegister().setDates(d);
        tab->chequeRegister().setOnlyUnrealised(false);
    }
    // Loads the list, as the Filter button does.
    void load() {
        app.boundary.run([this] { tab->chequeRegister().load(); });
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

    // Every row carries the colour of its state by the rule of its load,
    // also at the next load with a new rule; the legend shows the same
    // colours.
    void listMarksAndLegend() {
        Deadlines t;
        t.load();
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

        // A shorter period, taken at the next load: the cheque due three days
        // ago is now past its period, the one due today ends within it.
        t.app.options.rokPrezentacije = 1;
        QCOMPARE(t.background("PRE3").value<QColor>(), c.due); // until the next load
        t.load();
        QCOMPARE(t.background("PRE3").value<QColor>(), c.over);
        QCOMPARE(t.background("DANAS").value<QColor>(), c.ending);
        // Nothing marked.
        t.app.clock.set(QDate(2025, 2, 1));
        t.load();
        for (const auto& [serial, colour] : expected)
            QVERIFY(!t.background(serial).isValid());
    }

    // A new palette (the user's theme changed) recolours the rows and the
    // legend at once.
    void newPaletteRecolours() {
        Deadlines t;
        t.load();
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
        t.load();
        QVERIFY(!t.background("ISTEKAO").isValid());
        QVERIFY2(t.tab->statusText().startsWith("Broj selektovanih čekova = [1/6]") &&
                     t.tab->statusText().endsWith(" ]") &&
                     !t.tab->statusText().contains("za deponovanje"),
                 qPrintable(t.tab->statusText()));
        QVERIFY(!t.tab->findChild<QLabel*>("legendDue")->isVisibleTo(t.tab.get()));
    }
};

TALIRO_TEST(TstDeadlines)
#include "tst_deadlines.moc"
