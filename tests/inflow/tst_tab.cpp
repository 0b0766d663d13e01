#include "ChequesTab.h"
#include "FilterBox.h"
#include "GuiFixture.h"
#include "InflowChart.h"
#include "InflowTab.h"
#include "JulianDate.h"
#include "LocaleGuard.h"
#include "MainWindow.h"
#include "OptionsTab.h"
#include "ProgramWindow.h"
#include "RecordingRawPrinter.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <memory>

using inflow::Bar;
using inflow::Period;
using inflow::Series;
using inflow::Stacking;

namespace {

const QDate kToday(2025, 3, 15);

QString julianText(const QDate& d) {
    return QString::number(julian::fromDate(d), 'f', 1);
}

// A small office on 15 March 2025: two firms with three units, three banks;
// cheques overdue, deposited in January, February and March (on
// specifications) and due in March, April and June. Amounts in the tens of
// thousands, so every bar is tall enough to be seen.
struct Office {
    int alfa = 0, beta = 0, ac = 0, aj = 0, bj = 0, x = 0, y = 0, z = 0;

    explicit Office(TestDb& db) {
        alfa = db.addFirm("Alfa");
        beta = db.addFirm("Beta");
        ac = db.addUnit(alfa, "Alfa centar", "AC");
        aj = db.addUnit(alfa, "Alfa jug", "AJ");
        bj = db.addUnit(beta, "Beta jedan", "BJ");
        x = db.addBank("Banka X");
        y = db.addBank("Banka Y");
        z = db.addBank("Banka Z");
        const auto cheque = [&](int firm, int unit, int bank, double amount, const char* due,
                                const char* serial) {
            return db.addCheque(firm, unit, bank, amount, "2025-01-02", due, serial);
        };
        cheque(alfa, ac, x, 30000, "2025-03-10", "OD1");
        cheque(beta, bj, y, 20000, "2025-02-01", "OD2");
        cheque(alfa, ac, x, 1234.56, "2025-03-15", "DM1");
        cheque(alfa, aj, y, 40000, "2025-03-31", "DM2");
        cheque(beta, bj, z, 25000, "2025-04-10", "DA1");
        cheque(alfa, ac, x, 15000, "2025-04-20", "DA2");
        cheque(alfa, aj, z, 35000, "2025-06-02", "DJ1");
        const auto deposit = [&](int firm, int bank, const QDate& date, QList<int> cheques) {
            const int spec = db.insert(
                QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,"
                               "datum,vrednost,dospece) VALUES (1,%1,%2,%1,%3,0,%3)")
                    .arg(bank)
                    .arg(firm)
                    .arg(julianText(date)));
            for (int c : cheques)
                db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1,realizovano=true,"
                                       "d_realizacije=%2 WHERE id=%3")
                            .arg(spec)
                            .arg(julianText(date))
                            .arg(c));
        };
        deposit(alfa, x, QDate(2025, 1, 20),
                {cheque(alfa, ac, x, 22000, "2025-01-05", "DEP1"),
                 cheque(alfa, aj, x, 18000, "2025-01-07", "DEP2")});
        deposit(beta, y, QDate(2025, 2, 10), {cheque(beta, bj, y, 26000, "2025-02-03", "DEP3")});
        deposit(beta, z, QDate(2025, 3, 5), {cheque(beta, bj, z, 12000, "2025-03-01", "DEP4")});
    }
};

// The tab on its own over the office's register, shown at the window's
// default size; the cheque register's filters it asks for are kept.
struct Shown {
    TestApp app{kToday};
    Office office{app.db};
    QList<ChequeFilter> opened;
    std::unique_ptr<InflowTab> tab;

    Shown() {
        tab = std::make_unique<InflowTab>(
            InflowTab::Services{app.uiServices(),
                                app.session.inflow(),
                                app.firms,
                                app.banks,
                                app.clock,
                                app.options,
                                {app.ui, app.printers, app.clock, app.db.dir()},
                                [this](const ChequeFilter& f) { opened << f; }});
        tab->resize(840, 520);
        tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(tab.get()));
        tab->activate();
        QApplication::processEvents();
    }
    InflowChart& chart() { return tab->chart(); }
};

// The rectangle a bar covers on the chart, in the chart's own pixels, as
// its figure and the axes place it: `width` slots wide (a bar is three quarters of
// its period wide, the overdue bar at least that).
QRectF barRect(const InflowChart& chart, const Bar& bar, double width) {
    const inflow::Figures& f = *chart.figures();
    const auto centre = chart.barCentre(bar);
    if (!centre)
        return {};
    const double half =
        std::abs(chart.xAxis->coordToPixel(width / 2) - chart.xAxis->coordToPixel(0));
    const double height = std::abs(
        chart.yAxis->coordToPixel(0) -
        chart.yAxis->coordToPixel(double(f.cell(bar.series, bar.stack, bar.slot).para) / 100.0));
    return QRectF(centre->x() - half, centre->y() - height / 2, 2 * half, height);
}

// The width of the part that draws the bar, in slots.
double partWidth(const InflowChart& chart, const Bar& bar) {
    for (QCPBars* part : chart.barParts())
        for (int i = 0; i < part->dataCount(); ++i) {
            const auto b = chart.barOf(part, i);
            if (b && b->series == bar.series && b->stack == bar.stack && b->slot == bar.slot)
                return part->width();
        }
    return 0;
}

// How many pixels of the picture within `r` (the chart's pixels) have the
// colour, and how many pixels `r` holds; the columns within three pixels of
// `skipX` (the line of today, drawn over the bars) left out.
std::pair<int, int> pixelsOf(const QImage& picture, const QRectF& r, const QColor& colour,
                             double skipX = -1e9) {
    const qreal dpr = picture.devicePixelRatio();
    const QRect area =
        QRectF(r.topLeft() * dpr, r.bottomRight() * dpr).toAlignedRect() & picture.rect();
    const QRgb wanted = colour.rgb() & 0xffffff;
    int n = 0, all = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        if (std::abs(x / dpr - skipX) <= 3)
            continue;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            n += (picture.pixel(x, y) & 0xffffff) == wanted;
            ++all;
        }
    }
    return {n, all};
}

// The pointer moved onto a point of the widget, as the window system tells
// it.
void pointAt(QWidget& w, const QPointF& at) {
    QMouseEvent move(QEvent::MouseMove, at, w.mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&w, &move);
}

} // namespace

Q_DECLARE_METATYPE(inflow::Period)
Q_DECLARE_METATYPE(inflow::Stacking)
Q_DECLARE_METATYPE(inflow::Series)

class TstInflowTab : public QObject {
    Q_OBJECT
private slots:
    // The chart's picture shows each bar where its figure puts it and as
    // tall: most of the bar's rectangle has its stack's colour, and no bar
    // of a stack shows where it has none (run again at 150 % scaling).
    void pictureShowsTheBars_data() {
        QTest::addColumn<Period>("period");
        QTest::addColumn<Stacking>("stacking");
        QTest::addColumn<QDate>("from"); // invalid: the default range
        QTest::addColumn<QDate>("to");
        QTest::addColumn<int>("parts"); // of bars, a stack's share of a bar each
        QTest::newRow("months by bank")
            << Period::Month << Stacking::Bank << QDate() << QDate() << 10;
        QTest::newRow("months by unit")
            << Period::Month << Stacking::Unit << QDate() << QDate() << 11;
        QTest::newRow("weeks by bank")
            << Period::Week << Stacking::Bank << QDate() << QDate() << 10;
        QTest::newRow("days of March by unit")
            << Period::Day << Stacking::Unit << QDate(2025, 3, 1) << QDate(2025, 3, 31) << 5;
    }
    void pictureShowsTheBars() {
        QFETCH(Period, period);
        QFETCH(Stacking, stacking);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(int, parts);
        Shown t;
        if (from.isValid()) {
            t.tab->findChild<QDateEdit*>("fromEdit")->setDate(from);
            t.tab->findChild<QDateEdit*>("toEdit")->setDate(to);
            t.tab->applyFilter();
        }
        t.tab->setPeriod(period);
        t.tab->setStacking(stacking);
        QApplication::processEvents();
        InflowChart& chart = t.chart();
        const QImage picture = chart.grab().toImage();
        const inflow::Figures& f = *chart.figures();
        QVERIFY(f.stackCount() == 3);
        const QRectF plot = chart.axisRect()->rect();
        const double today = chart.xAxis->coordToPixel(f.todayPosition().value_or(-1e6));
        int bars = 0;
        for (int k = 0; k < f.stackCount(); ++k) {
            const QColor colour = InflowChart::stackColour(k);
            int inside = 0;
            for (int s = 0; s < inflow::kSeriesCount; ++s)
                for (int slot = 0; slot < f.slotCount(); ++slot) {
                    if (f.cell(Series(s), k, slot).count == 0)
                        continue;
                    const Bar bar{Series(s), k, slot};
                    inside +=
                        pixelsOf(picture, barRect(chart, bar, partWidth(chart, bar)), colour).first;
                    ++bars;
                    // The middle half of the bar, its outline left out, has
                    // the stack's colour but for a deposited bar's dots.
                    const QRectF core = barRect(chart, bar, 0.5).adjusted(1.5, 1.5, -1.5, -1.5);
                    if (core.height() < 2 || core.width() < 2)
                        continue; // too small to hold its colour inside its outline
                    const auto [n, area] = pixelsOf(picture, core, colour, today);
                    QVERIFY2(n >= 0.8 * area && area > 0,
                             qPrintable(QStringLiteral("series %1, stack %2, slot %3: %4 of %5 "
                                                       "pixels")
                                            .arg(s)
                                            .arg(k)
                                            .arg(slot)
                                            .arg(n)
                                            .arg(area)));
                }
            // Nowhere else on the plot (the legend lies below it).
            const int everywhere = pixelsOf(picture, plot, colour).first;
            QVERIFY2(everywhere - inside <= everywhere / 50 + 4,
                     qPrintable(QStringLiteral("stack %1: %2 pixels outside its bars of %3")
                                    .arg(k)
                                    .arg(everywhere - inside)
                                    .arg(everywhere)));
            QVERIFY(everywhere > 0);
        }
        QCOMPARE(bars, parts);
    }

    // Printed in black and white, the twenty looks stay apart: the grey
    // tiles of any two differ, and looks of one pattern differ in grey by
    // far more than a printer's steps.
    void looksStayApartInGrey() {
        QList<QImage> tiles;
        for (int k = 0; k < 20; ++k) {
            const QImage tile = InflowChart::stackBrush(k, false).textureImage();
            QVERIFY(!tile.isNull());
            tiles << tile.convertToFormat(QImage::Format_Grayscale8);
        }
        for (int a = 0; a < tiles.size(); ++a)
            for (int b = a + 1; b < tiles.size(); ++b)
                QVERIFY2(tiles[a] != tiles[b],
                         qPrintable(QStringLiteral("%1 and %2").arg(a).arg(b)));
        for (int a = 0; a < 5; ++a)
            for (int b = a + 1; b < 5; ++b)
                QVERIFY(std::abs(qGray(InflowChart::stackColour(a).rgb()) -
                                 qGray(InflowChart::stackColour(b).rgb())) >= 30);
        // What was deposited is told apart from what is due in grey too.
        QVERIFY(InflowChart::stackBrush(0, true).textureImage().convertToFormat(
                    QImage::Format_Grayscale8) != tiles[0]);
    }

    // An empty register: no bar's colour on the plot, the overdue bar named.
    void emptyRegisterShowsNoBars() {
        TestApp app(kToday);
        InflowTab tab({app.uiServices(),
                       app.session.inflow(),
                       app.firms,
                       app.banks,
                       app.clock,
                       app.options,
                       {app.ui, app.printers, app.clock, app.db.dir()},
                       {}});
        tab.resize(840, 520);
        tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tab));
        tab.activate();
        QApplication::processEvents();
        const QImage picture = tab.chart().grab().toImage();
        for (int k = 0; k < 20; ++k)
            QCOMPARE(pixelsOf(picture, tab.chart().axisRect()->rect(), InflowChart::stackColour(k))
                         .first,
                     0);
        QVERIFY(tab.chart().barParts().isEmpty());
        QCOMPARE(tab.chart().slotLabels().first(), QStringLiteral("dospelo,\nnije deponovano"));
    }

    // The labels under the bars never touch, at any period, in the tab's
    // narrowest width (and at 150 % scaling in the second run); months are
    // named in Serbian.
    void labelsDoNotTouch_data() {
        QTest::addColumn<Period>("period");
        QTest::newRow("days") << Period::Day;
        QTest::newRow("weeks") << Period::Week;
        QTest::newRow("months") << Period::Month;
    }
    void labelsDoNotTouch() {
        QFETCH(Period, period);
        Shown t;
        t.tab->setPeriod(period);
        QApplication::processEvents();
        InflowChart& chart = t.chart();
        const QFontMetrics fm(chart.xAxis->tickLabelFont());
        const QMap<double, QString> labels = chart.slotLabels();
        QVERIFY(labels.size() >= 4);
        double lastRight = -1e9;
        for (auto it = labels.begin(); it != labels.end(); ++it) {
            int width = 0;
            for (const QString& line : it.value().split('\n'))
                width = std::max(width, fm.horizontalAdvance(line));
            const double x = chart.xAxis->coordToPixel(it.key());
            QVERIFY2(
                x - width / 2.0 > lastRight,
                qPrintable(QStringLiteral("\"%1\" touches the label before it").arg(it.value())));
            lastRight = x + width / 2.0;
        }
        QVERIFY(lastRight <= chart.width());
        if (period == Period::Month)
            QVERIFY(labels.values().contains(QStringLiteral("jun")));
    }

    // Pointing at a bar tells its period and series, its stack, its sum in
    // the system's separators and its number of cheques.
    void toolTipTellsTheBar() {
        LocaleGuard serbian(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        Shown t;
        InflowChart& chart = t.chart();
        const inflow::Figures& f = *chart.figures();
        const int slot = f.slotOfDay(QDate(2025, 3, 20));
        const int bankX = 0;
        QCOMPARE(f.stacks()[bankX].name, QStringLiteral("Banka X"));
        const auto centre = chart.barCentre({Series::Due, bankX, slot});
        QVERIFY(centre);
        pointAt(chart, *centre);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(),
                 QStringLiteral("mart 2025 (dospeva)\nBanka X\n1.234,56 rsd, 1 ček"));
        const auto overdue = chart.barCentre({Series::Overdue, bankX, 0});
        pointAt(chart, *overdue);
        QTRY_COMPARE(QToolTip::text(),
                     QStringLiteral("dospelo, nije deponovano\nBanka X\n30.000,00 rsd, 1 ček"));
    }

    // The table as a spreadsheet file: a row per period and series, the
    // total row and column, amounts in the system's separators.
    void csvHoldsTheTable() {
        LocaleGuard serbian(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        Shown t;
        const QString path = QDir(t.app.db.dir()).filePath("priliv.csv");
        t.app.ui.answerSaveFile(path);
        QAction* item = t.tab->contextMenu()->findChild<QAction*>("exportCsvAction");
        QVERIFY(item);
        QCOMPARE(item->text(), QStringLiteral("Izvezi u CSV..."));
        item->trigger();
        QVERIFY(t.app.ui.unexpected.isEmpty());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QStringList lines = QString::fromUtf8(bytes.mid(3)).split("\r\n");
        QCOMPARE(lines.size(), 20); // header, 17 rows, total, and the end of the last line
        QCOMPARE(lines.last(), QString());
        QCOMPARE(
            lines.mid(0, 10),
            (QStringList{"Period;Vrsta;Banka X;Banka Y;Banka Z;Ukupno;Broj čekova",
                         "dospelo, nije deponovano;;30.000,00;20.000,00;;50.000,00;2",
                         "decembar 2024;;;;;;0", "januar 2025;deponovano;40.000,00;;;40.000,00;2",
                         "februar 2025;deponovano;;26.000,00;;26.000,00;1",
                         "mart 2025;deponovano;;;12.000,00;12.000,00;1",
                         "mart 2025;dospeva;1.234,56;40.000,00;;41.234,56;2",
                         "april 2025;dospeva;15.000,00;;25.000,00;40.000,00;2", "maj 2025;;;;;;0",
                         "jun 2025;dospeva;;;35.000,00;35.000,00;1"}));
        QCOMPARE(lines[18], QStringLiteral("Ukupno;;86.234,56;86.000,00;72.000,00;244.234,56;11"));
    }

    // A bar clicked, or its figure in the table double-clicked, asks for
    // the cheque register filtered to the bar.
    void clickAsksForTheBarsCheques() {
        Shown t;
        InflowChart& chart = t.chart();
        const inflow::Figures& f = *chart.figures();
        const Bar bar{Series::Due, 1, f.slotOfDay(QDate(2025, 3, 31))}; // Banka Y
        QTest::mouseClick(&chart, Qt::LeftButton, {}, chart.barCentre(bar)->toPoint());
        QCOMPARE(t.opened.size(), 1);
        QCOMPARE(t.opened[0].bank, std::optional<int>(t.office.y));
        QCOMPARE(t.opened[0].dueFrom, kToday);
        QCOMPARE(t.opened[0].dueTo, QDate(2025, 3, 31));
        QVERIFY(t.opened[0].onlyUnrealised);
        // A click beside every bar asks for nothing.
        QTest::mouseClick(&chart, Qt::LeftButton, {},
                          QPoint(chart.axisRect()->right() - 2, chart.axisRect()->top() + 2));
        QCOMPARE(t.opened.size(), 1);

        QTableView& table = t.tab->table();
        const QModelIndex cell = table.model()->index(4, inflow::TableModel::kFirstStackColumn + 2);
        QCOMPARE(cell.data().toString(), inflow::money(1200000)); // March, deposited, Banka Z
        table.scrollTo(cell);
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(cell).center());
        QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(cell).center());
        QCOMPARE(t.opened.size(), 2);
        QCOMPARE(t.opened[1].specifiedFrom, QDate(2025, 3, 1));
        QCOMPARE(t.opened[1].specifiedTo, QDate(2025, 3, 31));
        QCOMPARE(t.opened[1].bank, std::optional<int>(t.office.z));
        QVERIFY(!t.opened[1].onlyUnrealised);
        // And from the keyboard: Enter on a figure (the overdue bar's, Banka X).
        table.setCurrentIndex(table.model()->index(0, inflow::TableModel::kFirstStackColumn));
        QTest::keyClick(&table, Qt::Key_Return);
        QCOMPARE(t.opened.size(), 3);
        QCOMPARE(t.opened[2].dueTo, kToday.addDays(-1));
        QCOMPARE(t.opened[2].bank, std::optional<int>(t.office.x));
        QVERIFY(t.opened[2].onlyUnrealised);
    }

    // Through the real window: "Priliv" comes after the other tabs and is
    // built only when first shown; a bar clicked shows the cheque register
    // with that bar's cheques, its filter panel set to the bar's firm, unit
    // and bank.
    void barOpensTheChequeRegister_data() {
        QTest::addColumn<Stacking>("stacking");
        QTest::addColumn<Series>("series");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QStringList>("serials");
        QTest::addColumn<QString>("firm"); // as the register's box shows it
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("bank");
        QTest::newRow("due, by bank") << Stacking::Bank << Series::Due << QDate(2025, 4, 1)
                                      << "Banka X" << QStringList{"DA2"} << "<sve>"
                                      << "<sve>"
                                      << "Banka X";
        QTest::newRow("overdue, by bank") << Stacking::Bank << Series::Overdue << QDate()
                                          << "Banka Y" << QStringList{"OD2"} << "<sve>"
                                          << "<sve>"
                                          << "Banka Y";
        QTest::newRow("deposited, by bank")
            << Stacking::Bank << Series::Deposited << QDate(2025, 1, 1) << "Banka X"
            << QStringList{"DEP1", "DEP2"} << "<sve>"
            << "<sve>"
            << "Banka X";
        QTest::newRow("due, by unit") << Stacking::Unit << Series::Due << QDate(2025, 3, 1)
                                      << "AJ Alfa jug" << QStringList{"DM2"} << "Alfa"
                                      << "Alfa jug"
                                      << "<sve>";
        QTest::newRow("deposited, by unit")
            << Stacking::Unit << Series::Deposited << QDate(2025, 2, 1) << "BJ Beta jedan"
            << QStringList{"DEP3"} << "Beta"
            << "Beta jedan"
            << "<sve>";
    }
    void barOpensTheChequeRegister() {
        QFETCH(Stacking, stacking);
        QFETCH(Series, series);
        QFETCH(QDate, day);
        QFETCH(QString, stack);
        QFETCH(QStringList, serials);
        QFETCH(QString, firm);
        QFETCH(QString, unit);
        QFETCH(QString, bank);
        TestDb db;
        Office office(db);
        FakeInteraction ui;
        FixedClock clock(kToday);
        ListPrinters printers;
        RecordingShell shell;
        RecordingRawPrinter rawPrinter;
        ProgramWindow program(ui, clock, printers, rawPrinter, shell, db.dir());
        QVERIFY(program.started());
        MainWindow& w = *program.window;
        w.setStartupNotices(false);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        auto* page = w.findChild<QWidget*>("inflowPage");
        QCOMPARE(w.pages()->indexOf(page), w.pages()->count() - 1);
        QCOMPARE(w.pages()->tabText(w.pages()->indexOf(page)), QStringLiteral("Priliv"));
        QVERIFY(!w.findChild<InflowTab*>()); // not built at the start
        w.pages()->setCurrentWidget(page);
        InflowTab* tab = w.findChild<InflowTab*>();
        QVERIFY(tab);
        tab->setStacking(stacking);
        QApplication::processEvents();
        InflowChart& chart = tab->chart();
        const inflow::Figures& f = *chart.figures();
        int k = 0;
        while (k < f.stackCount() && f.stacks()[size_t(k)].name != stack)
            ++k;
        QVERIFY(k < f.stackCount());
        const int slot = series == Series::Overdue ? 0 : f.slotOfDay(day);
        const auto centre = chart.barCentre({series, k, slot});
        QVERIFY(centre);
        QTest::mouseClick(&chart, Qt::LeftButton, {}, centre->toPoint());

        QCOMPARE(w.pages()->currentWidget()->objectName(), QStringLiteral("chequesPage"));
        ChequesTab* cheques = w.chequesTab();
        QStringList shown;
        for (int r = 0; r < cheques->listModel().rowCount(); ++r)
            shown << cheques->listModel().text(r, 1);
        shown.sort();
        QCOMPARE(shown, serials);
        QCOMPARE(cheques->findChild<FilterBox*>("firmFilter")->currentText(), firm);
        QCOMPARE(cheques->findChild<FilterBox*>("unitFilter")->currentText(), unit);
        QCOMPARE(cheques->findChild<FilterBox*>("bankFilter")->currentText(), bank);
        QCOMPARE(cheques->findChild<QCheckBox*>("onlyUnrealisedCheck")->isChecked(),
                 series != Series::Deposited);
        if (series == Series::Deposited)
            QVERIFY(w.statusBar()->currentMessage().contains(QStringLiteral("specifikacijama")));
        QVERIFY(cheques->statusText().contains(QStringLiteral("[1/%1]").arg(serials.size())));
        QVERIFY(ui.unexpected.isEmpty());

        // The panel shows the whole filter but the dates of specifications:
        // its own next load lists the same cheques, or for deposited ones
        // every realised cheque of the bank or unit besides.
        cheques->chequeRegister().applyFilter();
        QStringList again;
        for (int r = 0; r < cheques->listModel().rowCount(); ++r)
            again << cheques->listModel().text(r, 1);
        again.sort();
        if (series == Series::Deposited)
            QVERIFY2(again.size() > serials.size(), qPrintable(again.join(' ')));
        else
            QCOMPARE(again, serials);
    }

    // The tab left shown at the end is the one shown at the next start, and
    // is built and loaded then.
    void rememberedAtTheNextStart() {
        TestDb db;
        Office office(db);
        FakeInteraction ui;
        FixedClock clock(kToday);
        ListPrinters printers;
        RecordingShell shell;
        RecordingRawPrinter rawPrinter;
        int index = -1;
        {
            ProgramWindow first(ui, clock, printers, rawPrinter, shell, db.dir());
            QVERIFY(first.started());
            MainWindow& w = *first.window;
            w.setStartupNotices(false);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            auto* page = w.findChild<QWidget*>("inflowPage");
            w.pages()->setCurrentWidget(page);
            index = w.pages()->indexOf(page);
        }
        ProgramWindow next(ui, clock, printers, rawPrinter, shell, db.dir());
        QVERIFY(next.started());
        MainWindow& w = *next.window;
        w.setStartupNotices(false);
        QCOMPARE(w.pages()->currentIndex(), index);
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        auto* tab = w.findChild<InflowTab*>();
        QVERIFY(tab);
        QCOMPARE(tab->activations(), 1);
        QTRY_COMPARE(w.focusWidget(), &tab->table()); // the keys work at once
        QCOMPARE(tab->controller().figures().total().count, 11);
        QVERIFY(ui.unexpected.isEmpty());
    }

    // "Štampaj": in the preview, a landscape page for all firms and one for
    // each firm, each with its chart as a picture above its table and the
    // table's totals; saved as a PDF from there.
    void printsAPagePerFirm() {
        LocaleGuard serbian(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        Shown t;
        const QDir dir(t.app.db.dir());
        QVERIFY(QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/priliv.lrf"),
                            dir.filePath("priliv.lrf")));
        t.app.printers.names = {"Laser"};
        t.app.printers.papers = {{"A4"}};
        const QString pdf = dir.filePath("priliv.pdf");
        bool previewed = false;
        t.app.ui.answerDialog([&](QDialog& d) {
            previewed = true;
            t.app.ui.answerSaveFile(pdf);
            d.findChild<QPushButton*>("savePdfButton")->click();
            d.reject();
        });
        t.tab->findChild<QPushButton*>("printInflowButton")->click();
        QVERIFY(previewed);
        QVERIFY2(t.app.ui.unexpected.isEmpty(), qPrintable(t.app.ui.unexpected.join("; ")));
        for (const char* kind : {"message", "warning", "error"})
            QVERIFY2(t.app.ui.texts(kind).isEmpty(), qPrintable(t.app.ui.texts().join("; ")));

        const guifixture::PdfInfo info = guifixture::pdfInfo(pdf);
        QCOMPARE(info.pages, 3);
        for (const QSizeF& size : info.sizes)
            QVERIFY2(size.width() > size.height(), "a landscape page");
        const QStringList pages = guifixture::pdfText(pdf).split('\f');
        const QList<QStringList> expected{{"Sve firme", "Banka X", "Banka Y", "Banka Z",
                                           "244.234,56", "januar 2025", "deponovano", "dospeva"},
                                          {"Alfa", "161.234,56", "1.234,56"},
                                          {"Beta", "83.000,00", "26.000,00"}};
        for (int p = 0; p < 3; ++p) {
            QVERIFY(pages[p].contains("PRILIV ČEKOVA"));
            QVERIFY(
                pages[p].contains("Prikaz po mesecima, po bankama, od 01.12.2024 do 28.02.2026"));
            for (const QString& part : expected[p])
                QVERIFY2(pages[p].contains(part),
                         qPrintable(QString("page %1: %2").arg(p + 1).arg(part)));
        }
        // One picture on each page: the chart.
        QByteArray list;
        QVERIFY(guifixture::run("pdfimages", {"-list", pdf}, &list));
        QList<int> imagePages;
        for (const QByteArray& line : list.split('\n').mid(2))
            if (!line.trimmed().isEmpty())
                imagePages << line.simplified().split(' ').first().toInt();
        QCOMPARE(imagePages, (QList<int>{1, 2, 3}));
    }

    // The switches of the panel fold the figures anew and redraw the chart.
    void switchesRedrawTheChart() {
        Shown t;
        const int months = t.chart().figures()->slotCount();
        t.tab->findChild<QRadioButton*>("weekButton")->click();
        QCOMPARE(t.tab->controller().period(), Period::Week);
        QVERIFY(t.chart().figures()->slotCount() > months);
        t.tab->findChild<QRadioButton*>("byUnitButton")->click();
        QCOMPARE(t.tab->controller().stacking(), Stacking::Unit);
        QStringList legend;
        for (int i = 0; i < t.chart().legend->itemCount(); ++i)
            if (auto* item = qobject_cast<QCPPlottableLegendItem*>(t.chart().legend->item(i)))
                legend << item->plottable()->name();
        QCOMPARE(legend,
                 (QStringList{"AC Alfa centar", "AJ Alfa jug", "BJ Beta jedan", "deponovano"}));
        QCOMPARE(t.tab->table().model()->headerData(2, Qt::Horizontal).toString(),
                 QStringLiteral("AC Alfa centar"));
    }
};

TALIRO_TEST(TstInflowTab)

#include "tst_tab.moc"
