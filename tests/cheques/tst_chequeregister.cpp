#include "ChequeRules.h"
#include "ChequesStore.h"
#include "Format.h"
#include "JulianDate.h"
#include "LocaleGuard.h"
#include "PgServer.h"
#include "RegisterFixture.h"
#include "Settings.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <numeric>
#include <optional>

namespace {

const QString kAccount = QStringLiteral("160-0000000123456-54");
const QDate kToday(2025, 3, 15);

// The register on 15 March 2025: received from 1.1.2018 to 31.12.2025, due
// from 1.1.2025 to 15.3.2025. Four cheques lie inside the dates (three at an
// edge of a range), four just outside.
struct Register : RegisterFixture {
    int alfa = 0, beta = 0, ac = 0, aj = 0, b1 = 0, b160 = 0, b205 = 0;
    int s1 = 0, obrien = 0, pct = 0, s4 = 0;

    explicit Register(bool server = false) : RegisterFixture(server) {
        alfa = db.addFirm("Alfa");
        beta = db.addFirm("Beta");
        ac = db.addUnit(alfa, "Alfa centar", "AC");
        aj = db.addUnit(alfa, "Alfa jug", "AJ");
        b1 = db.addUnit(beta, "Beta jedan", ""); // a unit without a code
        b160 = db.addBank("Banka 160", "908-16001-87");
        b205 = db.addBank("Banka 205", "908-20501-00");
        s1 = db.addCheque(alfa, ac, b160, 1000, "2025-01-10", "2025-02-01", "S1", kAccount);
        obrien = db.addCheque(alfa, aj, b205, 2000, "2025-01-10", "2025-03-15", "O'Brien-2");
        pct = db.addCheque(beta, b1, b160, 3000, "2018-01-01", "2025-01-01", "50%-3", "");
        s4 = db.addCheque(beta, b1, b205, 4000, "2025-12-31", "2025-03-01", "S4");
        realise(s4, QDate(2025, 3, 10));
        db.addCheque(alfa, ac, b160, 500, "2017-12-31", "2025-02-01", "X5");
        db.addCheque(alfa, ac, b160, 600, "2025-01-10", "2025-03-16", "X6");
        db.addCheque(beta, -1, b160, 700, "2026-01-01", "2025-02-01", "X7");
        db.addCheque(alfa, ac, b205, 800, "2025-01-10", "2024-12-31", "X8");
        options.remembered.firm = alfa;
        options.remembered.unit = ac;
    }
    // The tab shown: its boxes filled and its list loaded, as one handler.
    void open() {
        act([this] { reg.fillFilters(); });
    }
    // A filter value changed by the user, as the view hands it over.
    void edit(const std::function<void()>& change) {
        act([&] {
            change();
            reg.filterChanged();
        });
    }
    void showRealised() {
        edit([this] { reg.setOnlyUnrealised(false); });
    }
    void chooseFirm(const QString& name) {
        act([&] { reg.chooseFirm(indexOf(reg.firmEntries(), name)); });
    }
    void select(const QList<QString>& serials) {
        std::vector<int> rows;
        for (const QString& s : serials)
            rows.push_back(rowOf(s));
        reg.setSelectedRows(rows);
    }
    QStringList numbers() const { return column(0); }
};

// What a row of a table does to the register.
using Operation = std::function<void(Register&)>;

} // namespace

Q_DECLARE_METATYPE(Operation)

class TstChequeRegister : public QObject {
    Q_OBJECT
private slots:
    // Another view's filter (a bar of the inflow view): the boxes on its
    // firm, unit and bank (a firm that is gone leaves "<sve>"), its dates and
    // choices, told once, and the list by the filter itself, the dates of
    // specifications included, which the panel has no field for; the next
    // load follows the panel again.
    void showChequesOfAnotherView() {
        RegisterFixture t(false, kToday);
        const int alfa = t.db.addFirm("Alfa"), beta = t.db.addFirm("Beta");
        const int ac = t.db.addUnit(alfa, "Alfa centar", "AC");
        t.db.addUnit(alfa, "Alfa jug", "AJ");
        const int x = t.db.addBank("Banka X"), y = t.db.addBank("Banka Y");
        t.db.addCheque(alfa, ac, x, 10, "2025-01-10", "2025-04-01", "DUE");
        t.db.addCheque(alfa, ac, y, 20, "2025-01-10", "2025-04-02", "OTHER-BANK");
        t.db.addCheque(beta, -1, x, 30, "2025-01-10", "2025-04-03", "OTHER-FIRM");
        const int early = t.db.addCheque(alfa, ac, x, 40, "2025-01-10", "2025-01-20", "DEP-JAN");
        const int late = t.db.addCheque(alfa, ac, x, 50, "2025-01-10", "2025-02-20", "DEP-FEB");
        const auto specification = [&](const QDate& date, int cheque) {
            const int spec = t.db.insert(
                QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,"
                               "datum,vrednost,dospece) VALUES (1,%1,%2,%1,%3,0,%3)")
                    .arg(x)
                    .arg(alfa)
                    .arg(julian::fromDate(date), 0, 'f', 1));
            t.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true,id_spec=%1 WHERE id=%2")
                          .arg(spec)
                          .arg(cheque));
        };
        specification(QDate(2025, 1, 25), early);
        specification(QDate(2025, 2, 25), late);
        int shown = 0;
        connect(&t.reg, &ChequeRegister::filterShown, this, [&] { ++shown; });

        ChequeFilter f;
        f.firm = alfa;
        f.unit = ac;
        f.bank = x;
        f.receivedFrom = QDate(1900, 1, 1);
        f.receivedTo = QDate(2100, 12, 31);
        f.dueFrom = QDate(2025, 3, 15);
        f.dueTo = QDate(2025, 4, 30);
        t.act([&] { t.reg.showCheques(f); });
        QCOMPARE(shown, 1);
        QCOMPARE(t.reg.firmEntries()[t.reg.firmIndex()].id, alfa);
        QVERIFY(t.reg.unitsOffered());
        QCOMPARE(t.reg.unitEntries()[t.reg.unitIndex()].id, ac);
        QCOMPARE(t.reg.bankEntries()[t.reg.bankIndex()].id, x);
        QCOMPARE(t.reg.dates().dueFrom, f.dueFrom);
        QCOMPARE(t.reg.dates().receivedTo, f.receivedTo);
        QVERIFY(t.reg.onlyUnrealised());
        QCOMPARE(t.sortedSerials(), QStringList{"DUE"});
        QVERIFY(t.statusBar.isEmpty());

        // The cheques on specifications dated in February.
        f.onlyUnrealised = false;
        f.dueFrom = QDate(1900, 1, 1);
        f.specifiedFrom = QDate(2025, 2, 1);
        f.specifiedTo = QDate(2025, 2, 28);
        t.act([&] { t.reg.showCheques(f); });
        QCOMPARE(t.sortedSerials(), QStringList{"DEP-FEB"});
        QVERIFY(!t.reg.onlyUnrealised());
        QCOMPARE(t.statusBar.value(0),
                 QStringLiteral(" Čekovi na specifikacijama od 01.02.2025. do 28.02.2025."));
        t.act([&] { t.reg.applyFilter(); }); // the panel's own filter
        QCOMPARE(t.sortedSerials(), (QStringList{"DEP-FEB", "DEP-JAN", "DUE"}));

        // A firm that is no longer there: every box on "<sve>".
        ChequeFilter gone;
        gone.firm = 999;
        gone.receivedFrom = f.receivedFrom;
        gone.receivedTo = f.receivedTo;
        gone.dueFrom = QDate(2025, 4, 1);
        gone.dueTo = QDate(2025, 4, 30);
        t.act([&] { t.reg.showCheques(gone); });
        QCOMPARE(t.reg.firmIndex(), 0);
        QVERIFY(!t.reg.unitsOffered());
        QCOMPARE(t.reg.bankIndex(), 0);
        QCOMPARE(t.sortedSerials(), QStringList{});
        QVERIFY(t.ui.unexpected.isEmpty());
    }

    // The filter a start sets, the columns and their formats, the first row
    // selected; "only unrealised" off shows the realised cheque too.
    void startState() {
        Register t;
        t.open();
        const ChequeRegister::Dates& d = t.reg.dates();
        QCOMPARE(d.receivedFrom, QDate(2018, 1, 1));
        QCOMPARE(d.receivedTo, QDate(2025, 12, 31));
        QCOMPARE(d.dueFrom, QDate(2025, 1, 1));
        QCOMPARE(d.dueTo, QDate(2025, 3, 15));
        QVERIFY(t.reg.onlyUnrealised());
        QCOMPARE(t.reg.firmEntries(),
                 (QVector<ListEntry>{{"<sve>", -1}, {"Alfa", t.alfa}, {"Beta", t.beta}}));
        QCOMPARE(t.reg.firmIndex(), 0);
        QCOMPARE(t.reg.bankEntries(),
                 (QVector<ListEntry>{{"<sve>", -1}, {"Banka 160", t.b160}, {"Banka 205", t.b205}}));
        QCOMPARE(t.reg.bankIndex(), 0);
        QVERIFY(!t.reg.unitsOffered());
        QCOMPARE(t.reg.unitEntries().size(), 1);

        // Columns and their formats; empty account and unit code show a blank.
        ChequeModel& m = t.reg.rows();
        QStringList headers;
        for (int c = 0; c < m.columnCount(); ++c)
            headers << m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, QStringList({"Br.", "SER.BROJ", "BR.RAČUNA", "FIRMA", "OZN.", "D.PRIJEMA",
                                       "D.DOSPEĆA", "IZNOS", "R"}));
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
        QCOMPARE(t.numbers(), QStringList({"1.", "2.", "3."}));
        QCOMPARE(t.rowTexts(t.rowOf("S1")).mid(1),
                 QStringList({"S1", "160-0000000123456-54", "Alfa", "AC", "10.01.2025.",
                              "01.02.2025.", "1,000.00", "(  )"}));
        QCOMPARE(m.text(t.rowOf("50%-3"), 2), QStringLiteral(" "));
        QCOMPARE(m.text(t.rowOf("50%-3"), 4), QStringLiteral(" "));
        QCOMPARE(m.data(m.index(0, 7), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                     Qt::AlignRight,
                 Qt::AlignRight);
        QVERIFY(m.flags(m.index(0, 0)) & Qt::ItemIsUserCheckable);
        QCOMPARE(t.reg.selectedRows(), std::vector<int>{0});

        t.showRealised(); // automatic filtering reloads
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1", "S4"}));
        QCOMPARE(m.text(t.rowOf("S4"), 8), QStringLiteral("(x)"));
        QVERIFY(t.ui.shown.isEmpty());
    }

    void filters_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("unrealisedOnly");
        QTest::addColumn<QStringList>("expected");
        const QString all = "<sve>";
        for (bool server : kEngines) {
            engineRow("none: date edges in, just outside out", server)
                << all << all << all << "" << false
                << QStringList{"S1", "O'Brien-2", "50%-3", "S4"};
            engineRow("unrealised only", server)
                << all << all << all << "" << true << QStringList{"S1", "O'Brien-2", "50%-3"};
            engineRow("firm", server)
                << "Alfa" << all << all << "" << false << QStringList{"S1", "O'Brien-2"};
            engineRow("unit", server)
                << "Alfa"
                << "Alfa jug" << all << "" << false << QStringList{"O'Brien-2"};
            engineRow("bank", server) << all << all << "Banka 205"
                                      << "" << false << QStringList{"O'Brien-2", "S4"};
            engineRow("serial with apostrophe", server)
                << all << all << all << "'B" << false << QStringList{"O'Brien-2"};
            engineRow("serial with percent", server)
                << all << all << all << "50%" << false << QStringList{"50%-3"};
            // "%" and "_" typed are found as themselves, not as wildcards.
            engineRow("percent alone", server)
                << all << all << all << "%" << false << QStringList{"50%-3"};
            engineRow("underscore", server) << all << all << all << "_" << false << QStringList{};
            engineRow("underscore in place of a letter", server)
                << all << all << all << "O_B" << false << QStringList{};
            engineRow("backslash", server) << all << all << all << "\\" << false << QStringList{};
            engineRow("serial part", server)
                << all << all << all << "s" << false << QStringList{"S1", "S4"};
            engineRow("together", server) << "Beta" << all << "Banka 205"
                                          << "4" << false << QStringList{"S4"};
            engineRow("together, unrealised only", server) << "Beta" << all << "Banka 205"
                                                           << "4" << true << QStringList{};
        }
    }
    void filters() {
        FETCH_ENGINE(server);
        QFETCH(QString, firm);
        QFETCH(QString, unit);
        QFETCH(QString, bank);
        QFETCH(QString, serial);
        QFETCH(bool, unrealisedOnly);
        QFETCH(QStringList, expected);
        Register t(server);
        t.options.autoFil = false;
        t.open();
        t.chooseFirm(firm);
        t.reg.setUnitIndex(Register::indexOf(t.reg.unitEntries(), unit));
        t.reg.setBankIndex(Register::indexOf(t.reg.bankEntries(), bank));
        t.reg.setSerial(serial);
        t.reg.setOnlyUnrealised(unrealisedOnly);
        t.act([&] { t.reg.applyFilter(); });
        expected.sort();
        QCOMPARE(t.sortedSerials(), expected);
        QCOMPARE(t.ui.shown.size(), 0);
    }

    // The received and due dates narrow the list too, both ends included.
    void dateRanges() {
        Register t;
        t.open();
        t.showRealised();
        ChequeRegister::Dates d = t.reg.dates();
        const auto dates = [&](const std::function<void()>& change) {
            change();
            t.edit([&] { t.reg.setDates(d); });
        };
        dates([&] { d.receivedTo = QDate(2025, 1, 10); });
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
        dates([&] { d.receivedFrom = QDate(2025, 1, 10); });
        QCOMPARE(t.sortedSerials(), QStringList({"O'Brien-2", "S1"}));
        dates([&] { d.dueTo = QDate(2025, 2, 1); });
        QCOMPARE(t.serials(), QStringList({"S1"}));
        dates([&] { d.dueFrom = QDate(2025, 2, 2); });
        QCOMPARE(t.serials(), QStringList());
    }

    // Choosing a firm fills its units and reloads; "<sve>" disables the units
    // and leaves the list; a choice made by the program (Backspace, a pick)
    // does neither, and counts at the next load.
    void firmChoiceAndUnits() {
        Register t;
        t.open();
        int loads = t.loads();
        t.chooseFirm("Alfa");
        QVERIFY(t.reg.unitsOffered());
        QCOMPARE(t.reg.unitEntries(),
                 (QVector<ListEntry>{{"<sve>", -1}, {"Alfa centar", t.ac}, {"Alfa jug", t.aj}}));
        QCOMPARE(t.reg.unitIndex(), 0);
        QCOMPARE(t.loads(), loads + 1);
        QCOMPARE(t.sortedSerials(), QStringList({"O'Brien-2", "S1"}));

        t.act([&] { t.reg.chooseUnit(1); }); // a unit reloads
        QCOMPARE(t.serials(), QStringList({"S1"}));
        loads = t.loads();

        t.reg.setUnitIndex(0);
        t.reg.setFirmIndex(0);
        QVERIFY(t.reg.unitsOffered()); // not rebuilt: no handler ran
        QCOMPARE(t.reg.unitEntries().size(), 3);
        QCOMPARE(t.loads(), loads);
        t.act([&] { t.reg.chooseBank(1); });
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"})); // firm and unit: "<sve>"
        t.reg.setBankIndex(0);
        QCOMPARE(t.loads(), loads + 1); // only the bank choice reloaded
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"}));

        t.chooseFirm("Alfa");
        loads = t.loads();
        const QStringList before = t.serials();
        t.chooseFirm("<sve>");
        QVERIFY(!t.reg.unitsOffered());
        QCOMPARE(t.reg.unitEntries().size(), 1);
        QCOMPARE(t.loads(), loads);
        QCOMPARE(t.serials(), before);
        QVERIFY(!t.reg.filter().firm);

        // Without automatic filtering only the Filter button reloads.
        t.options.autoFil = false;
        loads = t.loads();
        t.chooseFirm("Alfa");
        QCOMPARE(t.reg.unitEntries().size(), 3);
        t.showRealised();
        t.edit([&] { t.reg.setSerial("S"); });
        QCOMPARE(t.loads(), loads);
        t.act([&] { t.reg.applyFilter(); });
        QCOMPARE(t.serials(), QStringList({"S1"}));

        // A choice by the program counts at the next load.
        t.reg.setFirmIndex(Register::indexOf(t.reg.firmEntries(), "Beta"));
        QCOMPARE(t.serials(), QStringList({"S1"}));
        t.reg.setUnitIndex(0);
        t.reg.setSerial("");
        t.act([&] { t.reg.applyFilter(); });
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S4"}));
    }

    // The view's check of what is typed runs before the filter is applied:
    // a value it cannot read keeps the list as it is; one it can is handed
    // over and counts.
    void typedFilterReadFirst() {
        Register t;
        t.open();
        const QStringList before = t.sortedSerials();
        const int loads = t.loads();
        bool readable = false;
        int asked = 0;
        t.reg.setTypedFilterRead([&] {
            ++asked;
            if (readable) {
                ChequeRegister::Dates d = t.reg.dates();
                d.dueFrom = QDate(2025, 2, 1);
                t.reg.setDates(d);
            }
            return readable;
        });
        t.edit([&] { t.reg.setOnlyUnrealised(false); });
        t.act([&] { t.reg.applyFilter(); });
        QCOMPARE(asked, 2);
        QCOMPARE(t.loads(), loads);
        QCOMPARE(t.sortedSerials(), before);
        readable = true;
        t.act([&] { t.reg.applyFilter(); });
        QCOMPARE(t.loads(), loads + 1);
        QCOMPARE(t.sortedSerials(), QStringList({"O'Brien-2", "S1", "S4"}));
        t.reg.setTypedFilterRead({});
    }

    // The status text of the selection, each followed by the cheques of the
    // list due for the bank: on 15 March 2025 S1 and 50%-3 are past their
    // period, O'Brien-2 falls due today, S4 is realised.
    void statusTexts() {
        Register t;
        t.open();
        t.showRealised();
        QStringList announced;
        connect(&t.reg, &ChequeRegister::statusChanged, this,
                [&](const QString& text) { announced << text; });
        const QString deposit = QStringLiteral(
            "       za deponovanje: 3 čekova, 6,000.00 (rok ističe: 0, rok istekao: 2)");
        t.select({"S1", "S4"});
        QCOMPARE(t.reg.statusText(),
                 QStringLiteral("Broj selektovanih čekova = [2/4]       vrednost = [ 5,000.00 / "
                                "10,000.00 rsd ]       realizovano/nerealizovano = [ 4,000.00 / "
                                "1,000.00 ]") +
                     deposit);
        QCOMPARE(announced, QStringList{t.reg.statusText()});

        // Under the user's separators.
        {
            const LocaleGuard serbian(
                QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
            t.select({"O'Brien-2"});
        }
        QCOMPARE(t.reg.statusText(),
                 QStringLiteral("Broj selektovanih čekova = [1/4]       vrednost = [ 2.000,00 / "
                                "10.000,00 rsd ]       realizovano/nerealizovano = [ 0,00 / "
                                "2.000,00 ]       za deponovanje: 3 čekova, 6.000,00 (rok "
                                "ističe: 0, rok istekao: 2)"));

        // The first selected cheque's state goes to the main status bar.
        t.select({"S4"});
        t.reg.showRealisation();
        t.select({"S1"});
        t.reg.showRealisation();
        t.select({});
        t.reg.showRealisation();
        QCOMPARE(t.statusBar,
                 QStringList({" Realizovano (DA) na dan 10.03.2025.", " Realizovano (NE)"}));
        t.reg.setSelectedRows({t.rowOf("S4"), t.rowOf("S1")});
        t.reg.showRealisation();
        QCOMPARE(t.statusBar.last(), t.rowOf("S4") < t.rowOf("S1")
                                         ? QStringLiteral(" Realizovano (DA) na dan 10.03.2025.")
                                         : QStringLiteral(" Realizovano (NE)"));
        // Correction is offered for a single row only.
        t.select({"S4"});
        QCOMPARE(t.reg.correctionOffered(), true);
        t.select({"S4", "S1"});
        QCOMPARE(t.reg.correctionOffered(), false);
    }

    // The sums of a whole register are exact: 200,000 cheques of 49,999.99,
    // whose sum in floating point comes out 4 para short, show the decimal
    // total to the para, selected and not.
    void totalsOfAWholeRegisterAreExact() {
        RegisterFixture t;
        const int firm = t.db.addFirm("Alfa");
        const int unit = t.db.addUnit(firm, "Alfa centar", "AC");
        const int bank = t.db.addBank("Banka 160");
        const QString day = QString::number(julian::fromDate(QDate(2025, 2, 1)), 'f', 1);
        t.db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                                 "WHERE i<200000) INSERT INTO cekovi (id_firme,id_radnje,id_banke,"
                                 "iznos,d_prijema,d_dospeca,ser_br,br_rn,realizovano) SELECT "
                                 "%1,%2,%3,49999.99,%4,%4,'S'||i,'',false FROM n")
                      .arg(firm)
                      .arg(unit)
                      .arg(bank)
                      .arg(day));
        double floating = 0;
        for (int i = 0; i < 200000; ++i)
            floating += 49999.99;
        QCOMPARE(fmt::money(floating), QStringLiteral("9,999,997,999.96"));

        t.act([&] { t.reg.fillFilters(); });
        QCOMPARE(t.reg.rows().rowCount(), 200000);
        std::vector<int> all(200000);
        std::iota(all.begin(), all.end(), 0);
        t.reg.setSelectedRows(all);
        QVERIFY2(t.reg.statusText().startsWith(QStringLiteral(
                     "Broj selektovanih čekova = [200000/200000]       vrednost = [ "
                     "9,999,998,000.00 / 9,999,998,000.00 rsd ]       realizovano/nerealizovano "
                     "= [ 0.00 / 9,999,998,000.00 ]")),
                 qPrintable(t.reg.statusText()));
    }

    // The status text after each operation, under Serbian separators as the
    // list shows its amounts: a load with its first row selected, a row
    // selected, a cheque added, corrected, a series, a deletion, a filter, a
    // reload, every row selected, and the system's separators changed while
    // the program runs. On 15 March 2025 S1 and 50%-3 are past their period,
    // O'Brien-2 falls due today.
    void statusFollowsEveryChange() {
        Register t;
        std::optional<LocaleGuard> separators;
        separators.emplace(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        struct Step {
            const char* what;
            std::function<void()> act;
            QString selection; // "[n/m]       vrednost = [ ... rsd ]..."
            QString deposit;
        };
        const QString marked3 = "3 čekova, 6.000,00 (rok ističe: 0, rok istekao: 2)";
        const QString marked4 = "4 čekova, 7.500,00 (rok ističe: 0, rok istekao: 2)";
        const QString marked4c = "4 čekova, 8.500,00 (rok ističe: 0, rok istekao: 2)";
        const QList<Step> steps = {
            {"load: the first row (50%-3) selected", [&] { t.open(); },
             "[1/3]       vrednost = [ 3.000,00 / 6.000,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 3.000,00 ]",
             marked3},
            {"a row selected", [&] { t.select({"S1"}); },
             "[1/3]       vrednost = [ 1.000,00 / 6.000,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 1.000,00 ]",
             marked3},
            {"a cheque added, due yesterday",
             [&] {
                 t.entry.enter(entered(t.alfa, t.ac, t.b160, 1500, "NOVI", QDate(2025, 3, 14)));
                 t.act([&] { t.reg.addCheque(); });
             },
             "[1/4]       vrednost = [ 1.000,00 / 7.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 1.000,00 ]",
             marked4},
            {"the new cheque corrected",
             [&] {
                 t.select({"NOVI"});
                 t.entry.correct([](Cheque& c) { c.iznos = Money::fromDinars(2500); });
                 t.act([&] { t.reg.correctSelected(); });
             },
             "[1/4]       vrednost = [ 2.500,00 / 8.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 2.500,00 ]",
             marked4c},
            {"a series of two, not yet due",
             [&] {
                 t.entry.enterSeries(*chequeSeries(
                     entered(t.alfa, t.ac, t.b160, 1000, "SER1", QDate(2025, 4, 15)), 2));
                 t.act([&] { t.reg.addCheque(); });
             },
             "[1/6]       vrednost = [ 2.500,00 / 10.500,00 rsd ]       realizovano/nerealizovano "
             "= [ 0,00 / 2.500,00 ]",
             marked4c},
            {"the series deleted",
             [&] {
                 t.select({"SER1", "SER2"});
                 t.ui.answerYes();
                 t.act([&] { t.reg.deleteSelected(); });
             },
             "[0/4]       vrednost = [ 0,00 / 8.500,00 rsd ]       realizovano/nerealizovano = [ "
             "0,00 / 0,00 ]",
             marked4c},
            {"filtered by serial number", [&] { t.edit([&] { t.reg.setSerial("S1"); }); },
             "[1/1]       vrednost = [ 1.000,00 / 1.000,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 1.000,00 ]",
             "1 čekova, 1.000,00 (rok ističe: 0, rok istekao: 1)"},
            {"reloaded without the filter",
             [&] {
                 t.reg.setSerial("");
                 t.act([&] { t.reg.applyFilter(); });
             },
             "[1/4]       vrednost = [ 3.000,00 / 8.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 3.000,00 ]",
             marked4c},
            {"every row selected",
             [&] {
                 t.reg.setSelectedRows({0, 1, 2, 3});
             },
             "[4/4]       vrednost = [ 8.500,00 / 8.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 8.500,00 ]",
             marked4c},
            {"the system's separators changed",
             [&] {
                 separators.reset();
                 separators.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
                 t.reg.updateStatus();
             },
             "[4/4]       vrednost = [ 8,500.00 / 8,500.00 rsd ]       realizovano/nerealizovano = "
             "[ 0.00 / 8,500.00 ]",
             "4 čekova, 8,500.00 (rok ističe: 0, rok istekao: 2)"},
        };
        for (const Step& step : steps) {
            step.act();
            const QString problems = (t.ui.unexpected + t.entry.unexpected).join('\n');
            QVERIFY2(problems.isEmpty(), qPrintable(step.what + (": " + problems)));
            const QString want = QStringLiteral("Broj selektovanih čekova = ") + step.selection +
                                 QStringLiteral("       za deponovanje: ") + step.deposit;
            QVERIFY2(t.reg.statusText() == want,
                     qPrintable(QStringLiteral("%1\n   got: %2\n  want: %3")
                                    .arg(QLatin1String(step.what), t.reg.statusText(), want)));
        }
        QCOMPARE(t.fileSerials("realizovano=false"),
                 (QStringList{"S1", "O'Brien-2", "50%-3", "X5", "X6", "X7", "X8", "NOVI"}));
    }

    void newChequeOutsideFilter() {
        Register t;
        t.open();
        t.options.remembered.firm = t.alfa;
        t.options.remembered.unit = t.aj;
        t.entry.enter(entered(t.alfa, t.aj, t.b205, 1500.25, "NOVI", QDate(2025, 4, 1)));
        t.act([&] { t.reg.addCheque(); });
        QVERIFY(t.entry.unexpected.isEmpty());
        QCOMPARE(t.entry.forms.size(), 1);
        const ChequeEntry::NewCheque& start = t.entry.forms[0].start;
        QCOMPARE(start.firms, t.reg.firmEntries());
        QCOMPARE(start.banks, t.reg.bankEntries());
        QCOMPARE(start.firmId, t.alfa);
        QCOMPARE(start.unitId, t.aj);
        QVERIFY(!start.again);
        QCOMPARE(t.serials().size(), 4);
        QCOMPARE(t.rowTexts(3), QStringList({"4.", "NOVI", "160-0000000123456-54", "Alfa", "AJ",
                                             "15.03.2025.", "01.04.2025.", "1,500.25", "(  )"}));
        const auto stored = t.db.rows(
            "select id_firme,id_radnje,id_banke,iznos,d_prijema,d_dospeca,br_rn,realizovano,"
            "id_spec from cekovi where ser_br='NOVI'");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0][0].toInt(), t.alfa);
        QCOMPARE(stored[0][1].toInt(), t.aj);
        QCOMPARE(stored[0][2].toInt(), t.b205);
        QCOMPARE(stored[0][3].toDouble(), 1500.25);
        QCOMPARE(stored[0][4].toDouble(), 2460749.5); // 15 March 2025 as a Julian day
        QCOMPARE(stored[0][5].toDouble(), 2460766.5);
        QCOMPARE(stored[0][6].toString(), QStringLiteral("160-0000000123456-54"));
        QCOMPARE(stored[0][7].toInt(), 0);
        QVERIFY(stored[0][8].isNull());
        QCOMPARE(t.reg.rows().row(3).cek.id, t.db.scalar("select max(id) from cekovi").toInt());
        QVERIFY(t.ui.shown.isEmpty());

        t.act([&] { t.reg.load(); }); // due after today: gone at the next load
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
    }

    // A cheque without a unit (the remembered unit was another firm's):
    // stored with the unit -1, remembered so, read back without a code.
    void newChequeWithoutUnit() {
        Register t;
        t.open();
        t.options.remembered.firm = t.alfa;
        t.options.remembered.unit = t.b1;
        t.entry.enter(entered(t.alfa, -1, t.b160, 900, "BEZ"));
        t.act([&] { t.reg.addCheque(); });
        QVERIFY(t.entry.unexpected.isEmpty());
        QCOMPARE(t.entry.forms[0].start.unitId, t.b1);
        QCOMPARE(t.db.scalar("select id_radnje from cekovi where ser_br='BEZ'").toInt(), -1);
        QCOMPARE(t.options.remembered.unit, -1);
        QCOMPARE(t.reg.rows().text(3, 4), QString()); // read back: no code at all
    }

    // "Pokreni ponovo": the entry comes back with the firm and unit of the
    // cheque just saved, until one ends without OK; the box stays checked
    // for the run.
    void startAgain() {
        Register t;
        t.options.remembered.firm = -1;
        t.open();
        t.entry.enter(entered(t.beta, t.b1, t.b160, 1000, "P1"), true);
        t.entry.enter(entered(t.beta, t.b1, t.b205, 2000, "P2"), true);
        t.entry.close();
        t.act([&] { t.reg.addCheque(); });
        QCOMPARE(t.entry.forms.size(), 3);
        QVERIFY(t.entry.unexpected.isEmpty());
        using P = std::tuple<int, int, bool>;
        QList<P> starts;
        for (const ScriptedEntry::Form& f : t.entry.forms)
            starts << P{f.start.firmId, f.start.unitId, f.start.again};
        QCOMPARE(starts,
                 (QList<P>{P{-1, t.ac, false}, P{t.beta, t.b1, true}, P{t.beta, t.b1, true}}));
        QCOMPARE(t.serials().mid(3), QStringList({"P1", "P2"}));
        QCOMPARE(t.numbers().mid(3), QStringList({"4.", "5."}));
        QCOMPARE(t.fileSerials("id_firme=" + QString::number(t.beta) +
                               " and id_radnje=" + QString::number(t.b1)),
                 QStringList({"50%-3", "S4", "P1", "P2"}));
        QCOMPARE(t.options.remembered.firm, t.beta);
        QCOMPARE(t.options.remembered.unit, t.b1);

        // Unchecked at OK, the run ends and the next entry starts unchecked.
        t.entry.forms.clear();
        t.entry.enter(entered(t.beta, t.b1, t.b205, 3000, "P3"), false);
        t.act([&] { t.reg.addCheque(); });
        QCOMPARE(t.entry.forms.size(), 1);
        QVERIFY(t.entry.forms[0].start.again);
        t.entry.close();
        t.act([&] { t.reg.addCheque(); });
        QCOMPARE(t.entry.forms.size(), 2);
        QVERIFY(!t.entry.forms[1].start.again);
        QVERIFY(t.ui.shown.isEmpty());
    }

    // A new-cheque entry closed without OK forgets what was changed in it:
    // the remembered firm and unit and "Pokreni ponovo" stay as the last
    // saved cheque left them, nothing is written.
    void newChequeClosed() {
        Register t;
        t.open();
        // The first cheque saved with "Pokreni ponovo" brings the second entry.
        t.entry.enter(entered(t.alfa, t.ac, t.b160, 1000, "PRVI"), true);
        t.entry.close();
        t.act([&] { t.reg.addCheque(); });
        QCOMPARE(t.entry.forms.size(), 2);
        QCOMPARE(t.options.remembered.firm, t.alfa);
        QCOMPARE(t.options.remembered.unit, t.ac);
        QCOMPARE(t.fileSerials("ser_br in ('PRVI','DRUGI')"), QStringList{"PRVI"});
        QCOMPARE(t.serials().mid(3), QStringList{"PRVI"});

        t.entry.close();
        t.act([&] { t.reg.addCheque(); });
        const ChequeEntry::NewCheque& next = t.entry.forms.last().start;
        QCOMPARE(std::make_tuple(next.firmId, next.unitId, next.again),
                 std::make_tuple(t.alfa, t.ac, true));
        QVERIFY(t.entry.unexpected.isEmpty());
    }

    void correctCheque() {
        Register t;
        t.open();
        t.showRealised();
        t.select({"S4"}); // realised
        t.act([&] { t.reg.correctSelected(); });
        QVERIFY(t.entry.forms.isEmpty());
        QCOMPARE(t.ui.shown.size(), 1);
        QCOMPARE(t.ui.shown[0].kind, QStringLiteral("error"));
        QCOMPARE(t.ui.shown[0].title, QStringLiteral("Greška"));
        QCOMPARE(t.ui.shown[0].text,
                 QStringLiteral("Ček je realizovan, morate ga izbrisati sa specifikacije u koliko "
                                "želite korekciju!"));

        const int row = t.rowOf("O'Brien-2");
        const QString number = t.reg.rows().text(row, 0);
        t.reg.setSelectedRows({row});
        t.entry.correct([&](Cheque& c) {
            c.id_firme = t.beta;
            c.id_radnje = -1;
            c.iznos = Money::fromDinars(2500);
            c.ser_br = "O'Brien-2b";
            c.d_prijema = QDate(2025, 1, 11);
        });
        t.act([&] { t.reg.correctSelected(); });
        QCOMPARE(t.entry.forms.size(), 1);
        QVERIFY(t.entry.forms[0].correction);
        QCOMPARE(t.entry.forms[0].cheque.id, t.obrien);
        QCOMPARE(t.entry.forms[0].start.firms, t.reg.firmEntries());
        QCOMPARE(t.entry.forms[0].start.banks, t.reg.bankEntries());
        QCOMPARE(t.rowTexts(row),
                 QStringList({number, "O'Brien-2b", "160-0000000123456-54", "Beta", "",
                              "11.01.2025.", "15.03.2025.", "2,500.00", "(  )"}));
        const auto stored = t.db.rows(QStringLiteral("select id_firme,id_radnje,iznos,ser_br,"
                                                     "d_prijema from cekovi where id=%1")
                                          .arg(t.obrien));
        QCOMPARE(stored[0][0].toInt(), t.beta);
        QCOMPARE(stored[0][1].toInt(), -1);
        QCOMPARE(stored[0][2].toDouble(), 2500.0);
        QCOMPARE(stored[0][3].toString(), QStringLiteral("O'Brien-2b"));
        QCOMPARE(stored[0][4].toDouble(), julian::fromDate(QDate(2025, 1, 11)));

        // Closed without OK: nothing changes.
        t.entry.close();
        t.act([&] { t.reg.correctSelected(); });
        QCOMPARE(t.reg.rows().text(row, 1), QStringLiteral("O'Brien-2b"));
        QCOMPARE(t.ui.shown.size(), 1);
        QVERIFY(t.entry.unexpected.isEmpty());
    }

    // Realised cheques stay, each with its own message; the others go from
    // the file and the list, and the rows left keep their numbers and stay
    // selected.
    void deleteMixed() {
        Register t;
        t.realise(t.s1, QDate(2025, 3, 1));
        t.open();
        t.showRealised();
        t.reg.setSelectedRows({0, 1, 2, 3});
        const QString s1Number = t.reg.rows().text(t.rowOf("S1"), 0);
        const QString s4Number = t.reg.rows().text(t.rowOf("S4"), 0);
        const bool s1First = t.rowOf("S1") < t.rowOf("S4");
        t.ui.answerNo();
        t.act([&] { t.reg.deleteSelected(); });
        QCOMPARE(t.reg.rows().rowCount(), 4);
        QCOMPARE(t.ui.shown.size(), 1);
        QCOMPARE(t.ui.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(t.ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(t.ui.shown[0].text, QStringLiteral("Sigurno želite obrisati selektovanu stavku?"));
        QCOMPARE(t.ui.shown[0].buttons, QStringLiteral("YesNo"));

        t.ui.reset();
        t.ui.answerYes();
        t.act([&] { t.reg.deleteSelected(); });
        QStringList refused = {"Ček sa ser.brojem: \"S1\" je realizovan, brisanje nije "
                               "dozvoljeno!!!",
                               "Ček sa ser.brojem: \"S4\" je realizovan, brisanje nije "
                               "dozvoljeno!!!"};
        if (!s1First)
            refused.swapItemsAt(0, 1); // in list order
        QCOMPARE(t.ui.texts("error"), refused);
        QCOMPARE(t.sortedSerials(), QStringList({"S1", "S4"}));
        QCOMPARE(t.reg.rows().text(t.rowOf("S1"), 0), s1Number);
        QCOMPARE(t.reg.rows().text(t.rowOf("S4"), 0), s4Number);
        QCOMPARE(t.reg.selectedRows(), (std::vector<int>{0, 1}));
        QCOMPARE(t.fileSerials(), QStringList({"S1", "S4", "X5", "X6", "X7", "X8"}));

        // Only realised ones selected: nothing is deleted.
        t.ui.answerYes();
        t.act([&] { t.reg.deleteSelected(); });
        QCOMPARE(t.fileSerials().size(), 6);
        QCOMPARE(t.reg.rows().rowCount(), 2);

        // The next new row counts the rows: a number can repeat.
        t.entry.enter(entered(t.alfa, t.ac, t.b160, 1000, "N"));
        t.act([&] { t.reg.addCheque(); });
        QCOMPARE(t.numbers().last(), QStringLiteral("3."));
        QVERIFY(t.ui.unexpected.isEmpty());
        QVERIFY(t.entry.unexpected.isEmpty());

        // Nothing selected: nothing is asked.
        t.ui.reset();
        t.reg.setSelectedRows({});
        t.act([&] { t.reg.deleteSelected(); });
        QVERIFY(t.ui.shown.isEmpty());
    }

    // Another PC realises or deletes a cheque after this list was read: a
    // correction or a deletion from the list leaves the register as it is,
    // says why, and the list is read again.
    void changedOnAnotherPc_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("realised"); // else deleted
        QTest::addColumn<bool>("deleting"); // else corrected
        QTest::addColumn<QString>("message");
        for (bool server : kEngines) {
            engineRow("correction of a realised cheque", server)
                << true << false
                << "Ček je realizovan, morate ga izbrisati sa specifikacije u koliko želite "
                   "korekciju!";
            engineRow("correction of a deleted cheque", server)
                << false << false << "Ček je u međuvremenu obrisan, korekcija nije sačuvana!";
            engineRow("deletion of a realised cheque", server)
                << true << true
                << "Ček sa ser.brojem: \"O'Brien-2\" je realizovan, brisanje nije dozvoljeno!!!";
        }
    }
    void changedOnAnotherPc() {
        FETCH_ENGINE(server);
        QFETCH(bool, realised);
        QFETCH(bool, deleting);
        QFETCH(QString, message);
        Register t(server);
        t.open();
        t.select({"O'Brien-2"});
        const int loads = t.loads();
        t.release();
        if (realised)
            t.realise(t.obrien, QDate(2025, 3, 14));
        else
            t.db.exec(QStringLiteral("DELETE FROM cekovi WHERE id=%1").arg(t.obrien));
        if (deleting) {
            t.ui.answerYes();
            t.act([&] { t.reg.deleteSelected(); });
        } else {
            t.entry.correct([](Cheque& c) { c.iznos = Money::fromDinars(2500); });
            t.act([&] { t.reg.correctSelected(); });
        }
        QCOMPARE(t.ui.texts("error"), QStringList{message});
        QCOMPARE(t.db.rows(QStringLiteral("select iznos from cekovi where id=%1").arg(t.obrien)),
                 realised ? QList<QVariantList>{{2000.0}} : QList<QVariantList>{});
        QCOMPARE(t.loads(), loads + 1);
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"}));
        QVERIFY(t.ui.unexpected.isEmpty());
        QVERIFY(t.entry.unexpected.isEmpty());
    }

    // A statement that fails leaves the list and the file as they were, the
    // entry open (OK pressed once, in vain), and the register goes on
    // working.
    void failingStatements_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("writes");
        QTest::newRow("insert") << "CREATE TRIGGER t BEFORE INSERT ON cekovi BEGIN "
                                   "SELECT RAISE(ABORT,'upis zabranjen'); END"
                                << Operation([](Register& t) {
                                       t.entry.enter(entered(t.alfa, t.ac, t.b160, 1000, "N"));
                                       t.act([&] { t.reg.addCheque(); });
                                       QCOMPARE(t.entry.presses, 1);
                                   })
                                << true;
        QTest::newRow("series") << "CREATE TRIGGER t BEFORE INSERT ON cekovi BEGIN "
                                   "SELECT RAISE(ABORT,'upis zabranjen'); END"
                                << Operation([](Register& t) {
                                       t.entry.enterSeries(*chequeSeries(
                                           entered(t.alfa, t.ac, t.b160, 1000, "N1"), 3));
                                       t.act([&] { t.reg.addCheque(); });
                                   })
                                << true;
        QTest::newRow("update") << "CREATE TRIGGER t BEFORE UPDATE ON cekovi BEGIN "
                                   "SELECT RAISE(ABORT,'izmena zabranjena'); END"
                                << Operation([](Register& t) {
                                       t.reg.setSelectedRows({0});
                                       t.entry.correct([](Cheque& c) {
                                           c.iznos = Money::fromDinars(1234);
                                           c.ser_br = "IZMENA";
                                       });
                                       t.act([&] { t.reg.correctSelected(); });
                                   })
                                << true;
        QTest::newRow("delete") << "CREATE TRIGGER t BEFORE DELETE ON cekovi BEGIN "
                                   "SELECT RAISE(ABORT,'brisanje zabranjeno'); END"
                                << Operation([](Register& t) {
                                       t.ui.answerYes();
                                       t.act([&] { t.reg.deleteSelected(); });
                                   })
                                << true;
        QTest::newRow("dropped table")
            << "DROP TABLE radnje"
            << Operation([](Register& t) { t.act([&] { t.reg.applyFilter(); }); }) << false;
    }
    void failingStatements() {
        QFETCH(QString, sql);
        QFETCH(Operation, operation);
        QFETCH(bool, writes);
        Register t;
        t.open();
        t.reg.setSelectedRows({0, 1});
        const auto fileBefore = t.db.rows("select * from cekovi order by id");
        QStringList listBefore;
        for (int r = 0; r < t.reg.rows().rowCount(); ++r)
            listBefore << t.rowTexts(r);
        t.release();
        t.db.exec(sql);

        operation(t);
        QCOMPARE(t.ui.texts("failure").size(), 1);
        QCOMPARE(t.db.rows("select * from cekovi order by id"), fileBefore);
        QStringList listAfter;
        for (int r = 0; r < t.reg.rows().rowCount(); ++r)
            listAfter << t.rowTexts(r);
        QCOMPARE(listAfter, listBefore);
        QVERIFY(t.ui.unexpected.isEmpty());
        QVERIFY(t.entry.unexpected.isEmpty());

        // Once the cause is gone a change succeeds.
        if (writes) {
            t.release();
            t.db.exec("DROP TRIGGER t");
            t.ui.reset();
            t.select({"S1"});
            t.ui.answerYes();
            t.act([&] { t.reg.deleteSelected(); });
            QCOMPARE(t.ui.texts("failure").size(), 0);
            QCOMPARE(t.reg.rows().rowCount(), 2);
            QVERIFY(!t.fileSerials().contains("S1"));
        }
    }

    // The list model under Qt's own checks through loads, sorting, additions,
    // corrections and deletions; sorting "Br." compares the numbers as text.
    void modelChecks() {
        Register t;
        for (int i = 0; i < 8; ++i)
            t.db.addCheque(t.alfa, t.ac, t.b160, 100 + i, "2025-02-01", "2025-02-02",
                           QStringLiteral("M%1").arg(i));
        QAbstractItemModelTester tester(&t.reg.rows(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        t.open();
        ChequeModel& m = t.reg.rows();
        QCOMPARE(m.rowCount(), 11);
        m.sort(0, Qt::AscendingOrder);
        QCOMPARE(t.numbers().mid(0, 3), QStringList({"1.", "10.", "11."}));
        m.sort(0, Qt::DescendingOrder);
        QCOMPARE(t.numbers().mid(0, 3), QStringList({"9.", "8.", "7."}));
        m.sort(1, Qt::AscendingOrder);
        QCOMPARE(t.serials().first(), QStringLiteral("50%-3"));
        QVERIFY(m.setData(m.index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(m.data(m.index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));

        t.entry.enter(entered(t.alfa, t.ac, t.b160, 1000, "N"));
        t.act([&] { t.reg.addCheque(); });
        t.reg.setSelectedRows({0});
        t.entry.correct([&](Cheque& c) {
            c.id_banke = t.b160;
            c.iznos = Money::fromDinars(1001);
            c.ser_br = "K";
        });
        t.act([&] { t.reg.correctSelected(); });
        QCOMPARE(t.reg.rows().text(0, 1), QStringLiteral("K"));
        QVERIFY(t.entry.unexpected.isEmpty());
        t.reg.setSelectedRows({1, 2, 5});
        t.ui.answerYes();
        t.act([&] { t.reg.deleteSelected(); });
        QCOMPARE(m.rowCount(), 9);
        t.act([&] { t.reg.load(); });
        QCOMPARE(m.rowCount(), 9);
        QVERIFY(t.ui.unexpected.isEmpty());
    }

    // The printed lists get the selected cheques in list order with the
    // filter as it stands (the lists take the firm and the receipt dates of
    // it); the whole-list items select every row first, and they stay so.
    void printSelection() {
        Register t;
        t.open();
        t.reg.setSelectedRows({0});
        const int first = t.reg.rows().row(0).cek.id;
        int chosen = 0;
        connect(&t.reg, &ChequeRegister::selectionChosen, this, [&] { ++chosen; });
        t.act([&] { t.reg.printSelectedChequeList(); });
        t.act([&] { t.reg.printWholeRecapitulation(); });
        QCOMPARE(t.printing.printed.size(), 2);
        QCOMPARE(t.printing.printed[0].list, QStringLiteral("cheques"));
        QCOMPARE(t.printing.printed[0].selection.ids, QList<int>{first});
        QVERIFY(!t.printing.printed[0].selection.filter.firm);
        QCOMPARE(t.printing.printed[1].list, QStringLiteral("units"));
        QList<int> all;
        for (const ChequeRow& r : t.reg.rows().rows())
            all << r.cek.id;
        QCOMPARE(t.printing.printed[1].selection.ids, all);
        QCOMPARE(chosen, 1);
        QCOMPARE(t.reg.selectedRows().size(), size_t(t.reg.rows().rowCount()));
        QVERIFY(t.reg.statusText().startsWith("Broj selektovanih čekova = [3/3]"));

        t.chooseFirm("Alfa");
        t.showRealised();
        QCOMPARE(t.reg.rows().rowCount(), 2);
        t.printing.printed.clear();
        const std::function<void()> items[] = {[&] { t.reg.printSelectedChequeList(); },
                                               [&] { t.reg.printWholeChequeList(); },
                                               [&] { t.reg.printSelectedRecapitulation(); },
                                               [&] { t.reg.printWholeRecapitulation(); }};
        for (const auto& item : items) {
            t.reg.setSelectedRows({1});
            t.act(item);
        }
        QStringList printed;
        for (const RecordedPrinting::Printed& p : t.printing.printed) {
            printed << p.list + " " + QString::number(p.selection.ids.size());
            QCOMPARE(p.selection.filter.firm, std::optional<int>(t.alfa));
            QCOMPARE(p.selection.filter.receivedFrom, QDate(2018, 1, 1));
            QCOMPARE(p.selection.filter.receivedTo, QDate(2025, 12, 31));
        }
        QCOMPARE(printed, QStringList({"cheques 1", "cheques 2", "units 1", "units 2"}));
        QCOMPARE(t.printing.printed[0].selection.ids, QList<int>{t.reg.rows().row(1).cek.id});
        QVERIFY(t.ui.shown.isEmpty());
    }
};

// The marks of the deposit deadlines on the rows of a load and in the
// status text, and the filters of the start-up notice.
class TstRegisterDeadlines : public QObject {
    Q_OBJECT

    // The register on 15 March 2025 with an 8-day period and the due filter
    // reaching into April: one cheque of each state, each in its own row.
    struct Deadlines : RegisterFixture {
        int firm = 0, bank = 0;
        Deadlines() : RegisterFixture(false, kToday) {
            firm = db.addFirm("Alfa");
            bank = db.addBank("Banka");
            add(1000, "2025-03-15", "DANAS"); // due today
            add(200, "2025-03-12", "PRE3");   // 3 days ago: 5 days left
            add(30, "2025-03-08", "SUTRA");   // the period ends tomorrow
            add(4, "2025-03-06", "ISTEKAO");  // the period ended yesterday
            const int done = add(50000, "2025-03-01", "REALIZOVAN");
            db.exec(
                QStringLiteral("update cekovi set realizovano=1,id_spec=1 where id=%1").arg(done));
            add(600000, "2025-03-16", "SUTRA-DOSPEVA"); // not yet due
            ChequeRegister::Dates d = reg.dates();
            d.dueTo = QDate(2025, 4, 30);
            reg.setDates(d);
            reg.setOnlyUnrealised(false);
        }
        int add(double amount, const QString& due, const QString& serial) {
            return db.addCheque(firm, -1, bank, amount, "2025-01-10", due, serial);
        }
        DepositState state(const QString& serial) const {
            return reg.depositRule().state(reg.rows().row(rowOf(serial)).cek);
        }
    };

    // The states of a list's rows by their serial numbers.
    static QMap<QString, DepositState> states(const RegisterFixture& t) {
        QMap<QString, DepositState> out;
        for (const ChequeRow& r : t.reg.rows().rows())
            out[r.cek.ser_br] = t.reg.depositRule().state(r.cek);
        return out;
    }

private slots:
    // Every row is judged by the rule of its load; the status text counts
    // and sums the marked rows.
    void statesAndStatus() {
        Deadlines t;
        t.act([&] { t.reg.load(); });
        QCOMPARE(t.reg.rows().rowCount(), 6);
        QCOMPARE(t.reg.depositRule().today, kToday);
        QCOMPARE(t.reg.depositRule().days, 8);
        QCOMPARE(states(t), (QMap<QString, DepositState>{{"DANAS", DepositState::Due},
                                                         {"PRE3", DepositState::Due},
                                                         {"SUTRA", DepositState::Ending},
                                                         {"ISTEKAO", DepositState::Over},
                                                         {"REALIZOVAN", DepositState::None},
                                                         {"SUTRA-DOSPEVA", DepositState::None}}));
        QVERIFY2(t.reg.statusText().endsWith("]       za deponovanje: 4 čekova, 1,234.00 (rok "
                                             "ističe: 1, rok istekao: 1)"),
                 qPrintable(t.reg.statusText()));
        t.reg.setSelectedRows({t.rowOf("SUTRA")});
        QCOMPARE(t.reg.statusText(),
                 QStringLiteral("Broj selektovanih čekova = [1/6]       vrednost = [ 30.00 / "
                                "651,234.00 rsd ]       realizovano/nerealizovano = [ 0.00 / "
                                "30.00 ]       za deponovanje: 4 čekova, 1,234.00 (rok ističe: "
                                "1, rok istekao: 1)"));

        // A shorter period, taken at the next load: the cheque due three days
        // ago is now past its period, the one due today ends within it.
        t.options.rokPrezentacije = 1;
        QCOMPARE(t.state("PRE3"), DepositState::Due); // until the next load
        t.act([&] { t.reg.load(); });
        QCOMPARE(t.state("PRE3"), DepositState::Over);
        QCOMPARE(t.state("DANAS"), DepositState::Ending);
        // Nothing marked: the addition still says so.
        t.run.clock.set(QDate(2025, 2, 1));
        t.act([&] { t.reg.load(); });
        QVERIFY2(t.reg.statusText().endsWith(
                     "]       za deponovanje: 0 čekova, 0.00 (rok ističe: 0, rok istekao: 0)"),
                 qPrintable(t.reg.statusText()));
        QCOMPARE(t.state("ISTEKAO"), DepositState::None);
    }

    // Without the marking the status text is as it was before it existed.
    void markingOff() {
        Deadlines t;
        t.reg.setDepositMarking(false);
        t.act([&] { t.reg.load(); });
        QVERIFY(!t.reg.depositMarking());
        QVERIFY2(t.reg.statusText().startsWith("Broj selektovanih čekova = [1/6]") &&
                     t.reg.statusText().endsWith(" ]") &&
                     !t.reg.statusText().contains("za deponovanje"),
                 qPrintable(t.reg.statusText()));
        t.reg.setDepositMarking(true);
        QVERIFY(t.reg.statusText().contains("za deponovanje: 4 čekova"));
    }

    // The start-up count looks at the whole register, whatever the list's
    // filters, and gives the receipt dates that take all of them in.
    void endingDeadlinesOfTheWholeRegister() {
        Deadlines t;
        const int other = t.db.addFirm("Beta");
        t.db.addCheque(other, -1, t.bank, 7, "2017-06-30", "2025-03-07", "STAR");
        t.db.addCheque(other, -1, t.bank, 8, "2026-01-02", "2025-03-09", "NOV");
        const int done = t.db.addCheque(other, -1, t.bank, 9, "2025-01-01", "2025-03-08");
        t.db.exec(QStringLiteral("update cekovi set realizovano=1 where id=%1").arg(done));
        const DeadlineNotice n = t.run.cheques.endingDeadlines({kToday, 8});
        QCOMPARE(n.count, 3); // SUTRA, STAR, NOV
        QCOMPARE(n.dueFrom, QDate(2025, 3, 7));
        // To Tuesday the 18th, the second working day.
        QCOMPARE(n.dueTo, QDate(2025, 3, 10));
        QCOMPARE(n.receivedFrom, QDate(2017, 6, 30));
        QCOMPARE(n.receivedTo, QDate(2026, 1, 2));
        QCOMPARE(t.run.cheques.endingDeadlines({kToday, 30}).count, 0);

        // The register's filters that show them (loading the tab sets the
        // boxes to "<sve>").
        t.reg.setSerial("X");
        int shown = 0;
        connect(&t.reg, &ChequeRegister::filterShown, this, [&] { ++shown; });
        t.reg.showDeadlines(n);
        QCOMPARE(shown, 1);
        QCOMPARE(t.reg.dates().dueFrom, n.dueFrom);
        QCOMPARE(t.reg.dates().dueTo, n.dueTo);
        QCOMPARE(t.reg.dates().receivedFrom, QDate(2017, 6, 30)); // widened
        QCOMPARE(t.reg.dates().receivedTo, QDate(2026, 1, 2));
        QVERIFY(t.reg.serial().isEmpty());
        QVERIFY(t.reg.onlyUnrealised());
        t.act([&] { t.reg.fillFilters(); });
        QCOMPARE(t.sortedSerials(), (QStringList{"NOV", "STAR", "SUTRA"}));

        // Receipt dates inside the filter's are not narrowed.
        t.reg.setInitialDates(kToday);
        t.reg.showDeadlines(
            {1, QDate(2025, 3, 7), QDate(2025, 3, 10), QDate(2025, 1, 1), QDate(2025, 2, 1)});
        QCOMPARE(t.reg.dates().receivedFrom, QDate(2018, 1, 1));
        QCOMPARE(t.reg.dates().receivedTo, QDate(2025, 12, 31));
        QVERIFY(t.ui.unexpected.isEmpty());
    }

    // On the Tuesday after Easter 2025 (Good Friday 18 April to Easter
    // Monday 21 April) the periods that ended on those days end today: the
    // rows' states, the status text and the count of the whole register
    // agree, and each would differ if it counted calendar days alone.
    void holidaysInMarksStatusAndNotice() {
        RegisterFixture t(false, QDate(2025, 4, 22));
        const int firm = t.db.addFirm("Alfa"), bank = t.db.addBank("Banka");
        const auto add = [&](double amount, const char* due, const char* serial) {
            t.db.addCheque(firm, -1, bank, amount, "2025-04-01", due, serial);
        };
        add(1, "2025-04-09", "ISTEKAO");        // ended Thursday the 17th
        add(10, "2025-04-10", "VELIKI-PETAK");  // would have ended on Good Friday
        add(100, "2025-04-13", "USKRSNJI-PON"); // on Easter Monday
        add(1000, "2025-04-16", "ZA2DANA");     // ends Thursday the 24th
        add(10000, "2025-04-17", "DOSPEO");     // ends Friday the 25th
        t.act([&] { t.reg.load(); });
        QCOMPARE(t.reg.rows().rowCount(), 5);
        QCOMPARE(states(t), (QMap<QString, DepositState>{{"ISTEKAO", DepositState::Over},
                                                         {"VELIKI-PETAK", DepositState::Ending},
                                                         {"USKRSNJI-PON", DepositState::Ending},
                                                         {"ZA2DANA", DepositState::Ending},
                                                         {"DOSPEO", DepositState::Due}}));
        QVERIFY2(t.reg.statusText().endsWith("]       za deponovanje: 5 čekova, 11,111.00 (rok "
                                             "ističe: 3, rok istekao: 1)"),
                 qPrintable(t.reg.statusText()));

        const DeadlineNotice n = t.run.cheques.endingDeadlines(t.reg.depositRule());
        QCOMPARE(n.count, 3);
        QCOMPARE(n.dueFrom, QDate(2025, 4, 10));
        QCOMPARE(n.dueTo, QDate(2025, 4, 16));
        t.reg.showDeadlines(n);
        t.act([&] { t.reg.load(); });
        QCOMPARE(t.sortedSerials(), (QStringList{"USKRSNJI-PON", "VELIKI-PETAK", "ZA2DANA"}));
        QVERIFY(t.ui.unexpected.isEmpty());
    }

    // Seen on Thursday 17 December 2026: a period that ended on Saturday
    // runs on to Monday, two working days away. Its row is ending, the
    // status text counts it so, and the start-up count takes it in with the
    // cheque whose period ends today.
    void weekendInMarksStatusAndNotice() {
        RegisterFixture t(false, QDate(2026, 12, 17));
        const int firm = t.db.addFirm("Alfa"), bank = t.db.addBank("Banka");
        const auto add = [&](double amount, const char* due, const char* serial) {
            t.db.addCheque(firm, -1, bank, amount, "2026-11-20", due, serial);
        };
        add(1, "2026-12-08", "ISTEKAO");      // ended Wednesday the 16th
        add(10, "2026-12-09", "DANAS");       // ends today
        add(100, "2026-12-11", "PONEDELJAK"); // Saturday the 19th, on to Monday
        add(1000, "2026-12-14", "UTORAK");    // ends Tuesday the 22nd
        t.act([&] { t.reg.load(); });
        QCOMPARE(states(t), (QMap<QString, DepositState>{{"ISTEKAO", DepositState::Over},
                                                         {"DANAS", DepositState::Ending},
                                                         {"PONEDELJAK", DepositState::Ending},
                                                         {"UTORAK", DepositState::Due}}));
        QVERIFY2(t.reg.statusText().endsWith("]       za deponovanje: 4 čekova, 1,111.00 (rok "
                                             "ističe: 2, rok istekao: 1)"),
                 qPrintable(t.reg.statusText()));
        const DeadlineNotice n = t.run.session.endingDeadlines();
        QCOMPARE(n.count, 2);
        QCOMPARE(n.dueFrom, QDate(2026, 12, 9));
        QCOMPARE(n.dueTo, QDate(2026, 12, 13));
        QVERIFY(t.ui.unexpected.isEmpty());
    }
};

// The store's list on both engines, as the file gives it: in the order of
// the index on the due date it reads, then of entry, also after a change
// (a server would give the changed row last); the serial filter reads "%",
// "_" and a backslash as themselves.
class TstChequeListStore : public QObject {
    Q_OBJECT

    struct Rows {
        TestDb db;
        int alfa = 0, beta = 0, bank = 0, other = 0;
        explicit Rows(bool server) : db(server) {
            alfa = db.addFirm("Alfa");
            beta = db.addFirm("Beta");
            const int unit = db.addUnit(alfa, "Centar", "C");
            bank = db.addBank("Banka 160");
            other = db.addBank("Banka 205");
            // Due 1.2., 15.1., 1.2., 20.1.; the first then changed.
            add(alfa, unit, bank, "2025-02-01", "A\\1");
            add(alfa, unit, bank, "2025-01-15", "A1");
            add(alfa, unit, bank, "2025-02-01", "A%1");
            add(alfa, unit, bank, "2025-01-20", "AX1");
            add(beta, -1, other, "2025-01-18", "A_1");
            db.exec("UPDATE cekovi SET iznos=iznos+1 WHERE ser_br='A\\1'");
        }
        void add(int firm, int unit, int b, const QString& due, const QString& serial) {
            db.addCheque(firm, unit, b, 100, "2025-01-05", due, serial);
        }
        QStringList list(const ChequeFilter& f) {
            Database database;
            db.open(database);
            ChequesStore store(database);
            QStringList serials;
            for (const ChequeRow& r : store.list(f))
                serials << r.cek.ser_br;
            return serials;
        }
    };

    static ChequeFilter everything() {
        ChequeFilter f;
        f.onlyUnrealised = false;
        f.receivedFrom = QDate(2025, 1, 1);
        f.receivedTo = QDate(2025, 12, 31);
        f.dueFrom = QDate(2025, 1, 1);
        f.dueTo = QDate(2025, 12, 31);
        return f;
    }

private slots:
    void order_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("firm");
        QTest::addColumn<bool>("bank");
        QTest::addColumn<QStringList>("expected");
        for (bool server : kEngines) {
            engineRow("every cheque", server)
                << false << false << QStringList{"A1", "A_1", "AX1", "A\\1", "A%1"};
            engineRow("a firm", server) << true << false << QStringList{"A1", "AX1", "A\\1", "A%1"};
            engineRow("a firm and its bank", server)
                << true << true << QStringList{"A1", "AX1", "A\\1", "A%1"};
        }
    }
    void order() {
        FETCH_ENGINE(server);
        QFETCH(bool, firm);
        QFETCH(bool, bank);
        QFETCH(QStringList, expected);
        Rows rows(server);
        ChequeFilter f = everything();
        if (firm)
            f.firm = rows.alfa;
        if (bank)
            f.bank = rows.bank;
        QCOMPARE(rows.list(f), expected);
    }

    void serialPatterns_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("expected");
        for (bool server : kEngines) {
            engineRow("backslash", server) << "\\" << QStringList{"A\\1"};
            engineRow("backslash and digit", server) << "a\\1" << QStringList{"A\\1"};
            // What is typed is found as it is: "%" and "_" are no wildcards.
            engineRow("backslash before percent", server) << "\\%" << QStringList{};
            engineRow("backslash before underscore", server) << "\\_" << QStringList{};
            engineRow("percent", server) << "%" << QStringList{"A%1"};
            engineRow("underscore", server) << "a_1" << QStringList{"A_1"};
            engineRow("percent inside", server) << "a%1" << QStringList{"A%1"};
        }
    }
    void serialPatterns() {
        FETCH_ENGINE(server);
        QFETCH(QString, typed);
        QFETCH(QStringList, expected);
        Rows rows(server);
        ChequeFilter f = everything();
        f.serial = typed;
        QCOMPARE(rows.list(f), expected);
    }
};

TALIRO_TEST(TstChequeRegister)
TALIRO_TEST(TstRegisterDeadlines)
TALIRO_TEST(TstChequeListStore)
#include "tst_chequeregister.moc"
