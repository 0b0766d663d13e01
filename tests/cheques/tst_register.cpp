#include "ChequeDialog.h"
#include "ChequesStore.h"
#include "ChequesTab.h"
#include "FilterBox.h"
#include "JulianDate.h"
#include "LocaleGuard.h"
#include "LookupDialog.h"
#include "NumberEdit.h"
#include "PgServer.h"
#include "RegisterView.h"
#include "RowModel.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <optional>

namespace {

// The register on 15 March 2025: received from 1.1.2018 to 31.12.2025, due
// from 1.1.2025 to 15.3.2025. Four cheques lie inside the dates (three at an
// edge of a range), four just outside.
struct Register {
    TestApp app;
    int alfa = 0, beta = 0, ac = 0, aj = 0, b1 = 0, b160 = 0, b205 = 0;
    int s1 = 0, obrien = 0, pct = 0, s4 = 0;
    std::unique_ptr<ChequesTab> tab;

    explicit Register(bool server = false) : app(server) {
        alfa = app.db.addFirm("Alfa");
        beta = app.db.addFirm("Beta");
        ac = app.db.addUnit(alfa, "Alfa centar", "AC");
        aj = app.db.addUnit(alfa, "Alfa jug", "AJ");
        b1 = app.db.addUnit(beta, "Beta jedan", ""); // a unit without a code
        b160 = app.db.addBank("Banka 160", "908-16001-87");
        b205 = app.db.addBank("Banka 205", "908-20501-00");
        s1 = app.db.addCheque(alfa, ac, b160, 1000, "2025-01-10", "2025-02-01", "S1",
                              "160-0000000123456-54");
        obrien = app.db.addCheque(alfa, aj, b205, 2000, "2025-01-10", "2025-03-15", "O'Brien-2");
        pct = app.db.addCheque(beta, b1, b160, 3000, "2018-01-01", "2025-01-01", "50%-3", "");
        s4 = app.db.addCheque(beta, b1, b205, 4000, "2025-12-31", "2025-03-01", "S4");
        realise(s4, QDate(2025, 3, 10));
        app.db.addCheque(alfa, ac, b160, 500, "2017-12-31", "2025-02-01", "X5");
        app.db.addCheque(alfa, ac, b160, 600, "2025-01-10", "2025-03-16", "X6");
        app.db.addCheque(beta, -1, b160, 700, "2026-01-01", "2025-02-01", "X7");
        app.db.addCheque(alfa, ac, b205, 800, "2025-01-10", "2024-12-31", "X8");
        app.options.remembered.firm = alfa;
        app.options.remembered.unit = ac;
        tab = std::make_unique<ChequesTab>(app.chequesServices());
        tab->setInitialDates(app.clock.today());
    }

    void realise(int id, const QDate& on) {
        app.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true, id_spec=1, "
                                   "d_realizacije=%1 WHERE id=%2")
                        .arg(julian::fromDate(on), 0, 'f', 1)
                        .arg(id));
    }
    // Lets the test's own connection write: the program holds no lock between
    // operations once its reading transaction is given up.
    void release() { app.database.rollback(); }

    ChequeModel& model() { return tab->listModel(); }
    QStringList column(int c) {
        QStringList out;
        for (int r = 0; r < model().rowCount(); ++r)
            out << model().text(r, c);
        return out;
    }
    QStringList serials() { return column(1); }
    // The list shows rows in the order the engine returns them.
    QStringList sortedSerials() {
        QStringList s = serials();
        s.sort();
        return s;
    }
    int rowOf(const QString& serial) {
        const int r = int(serials().indexOf(serial));
        if (r < 0)
            qFatal("no row %s", qPrintable(serial));
        return r;
    }
    QStringList rowTexts(int r) {
        QStringList out;
        for (int c = 0; c < model().columnCount(); ++c)
            out << model().text(r, c);
        return out;
    }
    QStringList numbers() { return column(0); }
    QStringList fileSerials(const QString& where = "1=1") {
        QStringList out;
        for (const auto& row :
             app.db.rows("select ser_br from cekovi where " + where + " order by id"))
            out << row[0].toString();
        return out;
    }
    template <class W> W* find(const char* name) {
        W* w = tab->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    void choose(const char* box, const QString& text) {
        auto* b = find<FilterBox>(box);
        b->selectIndex(b->findText(text));
    }
    void selectRows(const QList<int>& rows) {
        auto* sm = tab->list().selectionModel();
        sm->clearSelection();
        for (int r : rows)
            sm->select(model().index(r, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    int loads() const { return app.wait.timesShown(); }
};

// Fills a cheque dialog as the user would and presses OK; `first` looks at
// the dialog or changes it before that.
FakeInteraction::DialogAnswer fillCheque(int bank, double amount, const QString& serial,
                                         const QDate& due = {}, bool again = false,
                                         std::function<void(QDialog&)> first = {}) {
    return [=](QDialog& d) {
        if (first)
            first(d);
        d.findChild<FilterBox*>("bankBox")->selectById(bank);
        d.findChild<NumberEdit*>("iznos")->setValue(amount);
        d.findChild<QLineEdit*>("ser_br")->setText(serial);
        d.findChild<QLineEdit*>("br_rn")->setText("160-0000000123456-54");
        if (due.isValid())
            d.findChild<QDateEdit*>("dueEdit")->setDate(due);
        d.findChild<QCheckBox*>("repeatCheck")->setChecked(again);
        d.findChild<QPushButton*>("okButton")->click();
        if (d.result() != QDialog::Accepted)
            FakeInteraction::answerProblem("the dialog refused its values");
    };
}

// Fills a cheque dialog and presses OK, which the register cannot complete:
// the dialog stays open with everything typed, and is then closed.
FakeInteraction::DialogAnswer fillChequeNotStored(int bank, double amount, const QString& serial) {
    return [=](QDialog& d) {
        d.findChild<FilterBox*>("bankBox")->selectById(bank);
        d.findChild<NumberEdit*>("iznos")->setValue(amount);
        d.findChild<QLineEdit*>("ser_br")->setText(serial);
        d.findChild<QLineEdit*>("br_rn")->setText("160-0000000123456-54");
        d.findChild<QPushButton*>("okButton")->click();
        if (d.result() == QDialog::Accepted)
            FakeInteraction::answerProblem("the dialog closed");
        if (d.findChild<QLineEdit*>("ser_br")->text() != serial ||
            d.findChild<NumberEdit*>("iznos")->value() != amount)
            FakeInteraction::answerProblem("the dialog lost what was typed");
        d.findChild<QPushButton*>("closeButton")->click();
    };
}

FakeInteraction::DialogAnswer closeDialog(std::function<void(QDialog&)> look = {}) {
    return [=](QDialog& d) {
        if (look)
            look(d);
        d.findChild<QPushButton*>("closeButton")->click();
    };
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

// What a row of a table does to the register.
using Operation = std::function<void(Register&)>;

} // namespace

Q_DECLARE_METATYPE(Operation)

class TstChequesTab : public QObject {
    Q_OBJECT
private slots:
    void startState() {
        Register t;
        t.tab->fillFilters();
        QCOMPARE(t.find<QDateEdit>("receivedFromEdit")->date(), QDate(2018, 1, 1));
        QCOMPARE(t.find<QDateEdit>("receivedToEdit")->date(), QDate(2025, 12, 31));
        QCOMPARE(t.find<QDateEdit>("dueFromEdit")->date(), QDate(2025, 1, 1));
        QCOMPARE(t.find<QDateEdit>("dueToEdit")->date(), QDate(2025, 3, 15));
        QVERIFY(t.find<QCheckBox>("onlyUnrealisedCheck")->isChecked());
        QCOMPARE(t.find<FilterBox>("firmFilter")->entries(),
                 (QVector<FilterBox::Entry>{{"<sve>", -1}, {"Alfa", t.alfa}, {"Beta", t.beta}}));
        QCOMPARE(t.find<FilterBox>("bankFilter")->selectedIndex(), 0);
        QVERIFY(!t.find<FilterBox>("unitFilter")->isEnabled());
        QCOMPARE(t.find<FilterBox>("unitFilter")->count(), 1);

        // Columns and their formats; empty account and unit code show a blank.
        QStringList headers;
        for (int c = 0; c < t.model().columnCount(); ++c)
            headers << t.model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, QStringList({"Br.", "SER.BROJ", "BR.RAČUNA", "FIRMA", "OZN.", "D.PRIJEMA",
                                       "D.DOSPEĆA", "IZNOS", "R"}));
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
        QCOMPARE(t.numbers(), QStringList({"1.", "2.", "3."}));
        QCOMPARE(t.rowTexts(t.rowOf("S1")).mid(1),
                 QStringList({"S1", "160-0000000123456-54", "Alfa", "AC", "10.01.2025.",
                              "01.02.2025.", "1,000.00", "(  )"}));
        QCOMPARE(t.model().text(t.rowOf("50%-3"), 2), QStringLiteral(" "));
        QCOMPARE(t.model().text(t.rowOf("50%-3"), 4), QStringLiteral(" "));
        QCOMPARE(
            t.model().data(t.model().index(0, 7), Qt::TextAlignmentRole).value<Qt::Alignment>() &
                Qt::AlignRight,
            Qt::AlignRight);
        QVERIFY(t.model().flags(t.model().index(0, 0)) & Qt::ItemIsUserCheckable);
        QCOMPARE(t.tab->list().selectedRowNumbers(), std::vector<int>{0});
        QCOMPARE(t.tab->list().selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(t.tab->list().toolTip(),
                 QStringLiteral(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija, "
                                "DEL-Brisanje)"));

        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false); // AutoFil reloads
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1", "S4"}));
        QCOMPARE(t.model().text(t.rowOf("S4"), 8), QStringLiteral("(x)"));

        // The pop-up menu's two reports, each for the selection or the whole
        // list; the export to a spreadsheet comes last.
        QMenu* popup = t.tab->contextMenu();
        QCOMPARE(popup->objectName(), QStringLiteral("chequeContextMenu"));
        QStringList items;
        for (QAction* a : popup->actions()) {
            items << (a->isSeparator() ? "-" : a->text());
            if (!a->menu())
                continue;
            for (QAction* sub : a->menu()->actions()) {
                items << "  " + sub->text();
                QVERIFY(sub->isEnabled());
            }
        }
        QCOMPARE(items, QStringList(
                            {"Specifikacija čekova", "  Štampa selektovanog", "  Štampa cele liste",
                             "Rekapitulacija po poslovnim jedinicama", "  Štampa selektovanog",
                             "  Štampa cele liste", "-", "Izvezi u CSV..."}));
        QVERIFY(popup->actions().last()->isEnabled());
    }

    // The reports of the menu: each needs a firm; the whole-list items
    // select every row first; the preview shows the cheques chosen.
    void printItems() {
        Register t;
        t.tab->show();
        t.tab->activate();
        for (const char* name : {"spec-cekova-lista.lrf", "zbirna-spec-po-jedinicama.lrf"})
            QVERIFY(QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/") + name,
                                QDir(t.app.db.dir()).filePath(name)));
        auto trigger = [&t](const char* name) {
            t.tab->contextMenu()->findChild<QAction*>(name)->trigger();
        };
        t.find<FilterBox>("firmFilter")->selectById(-1);
        t.tab->list().selectOnly(0);
        trigger("printSelectedChequeListAction");
        trigger("printWholeRecapitulationAction");
        QCOMPARE(t.app.ui.texts("warning"),
                 (QStringList{QStringLiteral("Ukoliko želite specifikaciju čekova, morate "
                                             "izabrati firmu!"),
                              QStringLiteral("Ukoliko želite rekapitulaciju po jedinicama, "
                                             "morate izabrati firmu!")}));
        QCOMPARE(t.tab->list().selectedRowNumbers().size(), size_t(t.model().rowCount()));
        QCOMPARE(t.app.ui.dialogsRun, 0);
        t.app.ui.reset();

        t.choose("firmFilter", "Alfa");
        t.tab->firmFilterChanged();
        t.find<QPushButton>("filterButton")->click();
        QVERIFY(t.model().rowCount() > 1);
        QStringList previews;
        for (const char* name :
             {"printSelectedChequeListAction", "printWholeChequeListAction",
              "printSelectedRecapitulationAction", "printWholeRecapitulationAction"}) {
            t.tab->list().selectOnly(0);
            t.app.ui.answerDialog([&previews, &t](QDialog& d) {
                previews << d.windowTitle() + " | " +
                                QString::number(t.tab->list().selectedRowNumbers().size());
                d.reject();
            });
            trigger(name);
        }
        QCOMPARE(t.app.ui.dialogsRun, 4);
        const QString all = QString::number(t.model().rowCount());
        QCOMPARE(previews.size(), 4);
        QVERIFY2(previews[0].endsWith(" | 1") && previews[1].endsWith(" | " + all) &&
                     previews[2].endsWith(" | 1") && previews[3].endsWith(" | " + all),
                 qPrintable(previews.join(", ")));
        QVERIFY2(t.app.ui.shown.isEmpty(), qPrintable(t.app.ui.texts().join("\n")));
        QVERIFY(t.app.ui.unexpected.isEmpty());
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
        t.app.options.autoFil = false;
        t.tab->fillFilters();
        t.choose("firmFilter", firm);
        t.tab->firmFilterChanged();
        t.choose("unitFilter", unit);
        t.choose("bankFilter", bank);
        t.find<QLineEdit>("ser_br")->setText(serial);
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(unrealisedOnly);
        t.find<QPushButton>("filterButton")->click();
        expected.sort();
        QCOMPARE(t.sortedSerials(), expected);
        QCOMPARE(t.app.ui.shown.size(), 0);
    }

    // The received and due dates narrow the list too, both ends included.
    void dateRanges() {
        Register t;
        t.tab->fillFilters();
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        t.find<QDateEdit>("receivedToEdit")->setDate(QDate(2025, 1, 10));
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
        t.find<QDateEdit>("receivedFromEdit")->setDate(QDate(2025, 1, 10));
        QCOMPARE(t.sortedSerials(), QStringList({"O'Brien-2", "S1"}));
        t.find<QDateEdit>("dueToEdit")->setDate(QDate(2025, 2, 1));
        QCOMPARE(t.serials(), QStringList({"S1"}));
        t.find<QDateEdit>("dueFromEdit")->setDate(QDate(2025, 2, 2));
        QCOMPARE(t.serials(), QStringList());
    }

    // Choosing a firm fills its units and reloads; "<sve>" disables the units
    // and leaves the list; Backspace resets a box without any of that.
    void firmBoxAndBackspace() {
        Register t;
        t.tab->fillFilters();
        auto* firm = t.find<FilterBox>("firmFilter");
        auto* units = t.find<FilterBox>("unitFilter");
        auto* banks = t.find<FilterBox>("bankFilter");
        int loads = t.loads();
        QTest::keyClick(firm, Qt::Key_Down); // the user chooses Alfa
        QCOMPARE(firm->selectedId(), t.alfa);
        QVERIFY(units->isEnabled());
        QCOMPARE(units->entries(), (QVector<FilterBox::Entry>{
                                       {"<sve>", -1}, {"Alfa centar", t.ac}, {"Alfa jug", t.aj}}));
        QCOMPARE(units->selectedIndex(), 0);
        QCOMPARE(t.loads(), loads + 1);
        QCOMPARE(t.sortedSerials(), QStringList({"O'Brien-2", "S1"}));

        QTest::keyClick(units, Qt::Key_Down); // a unit: reloads through filterChanged
        QCOMPARE(t.serials(), QStringList({"S1"}));
        loads = t.loads();

        QTest::keyClick(units, Qt::Key_Backspace);
        QCOMPARE(units->selectedIndex(), 0);
        QTest::keyClick(firm, Qt::Key_Backspace);
        QCOMPARE(firm->selectedIndex(), 0);
        QVERIFY(units->isEnabled()); // not rebuilt: the change handler did not run
        QCOMPARE(units->count(), 3);
        QTest::keyClick(banks, Qt::Key_Down);
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"})); // firm and unit: "<sve>"
        QTest::keyClick(banks, Qt::Key_Backspace);
        QCOMPARE(banks->selectedIndex(), 0);
        QCOMPARE(t.loads(), loads + 1); // only the bank choice reloaded
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"}));

        QTest::keyClick(firm, Qt::Key_Down);
        QTest::keyClick(firm, Qt::Key_Up); // back to "<sve>"
        loads = t.loads();
        const QStringList before = t.serials();
        QTest::keyClick(firm, Qt::Key_Up); // already "<sve>": nothing changes
        QVERIFY(!units->isEnabled());
        QCOMPARE(units->count(), 1);
        QCOMPARE(t.loads(), loads);
        QCOMPARE(t.serials(), before);

        // Without automatic filtering only the Filter button reloads.
        t.app.options.autoFil = false;
        loads = t.loads();
        QTest::keyClick(firm, Qt::Key_Down);
        QCOMPARE(units->count(), 3);
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        t.find<QLineEdit>("ser_br")->setText("S");
        QCOMPARE(t.loads(), loads);
        t.find<QPushButton>("filterButton")->click();
        QCOMPARE(t.serials(), QStringList({"S1"}));
    }

    // A pick selects without running the box's handler: no reload, no units.
    void filterPickers() {
        Register t;
        t.tab->fillFilters();
        const int loads = t.loads();
        QList<QVector<FilterBox::Entry>> offered;
        QStringList titles;
        t.app.ui.answerDialog([&](QDialog& d) {
            titles << d.windowTitle();
            offered << static_cast<LookupDialog&>(d).shownEntries();
            d.findChild<QListWidget*>("entryList")->setCurrentRow(1);
            d.findChild<QPushButton*>("okButton")->click();
        });
        t.find<QToolButton>("pickFirmButton")->click();
        t.find<QToolButton>("pickUnitButton")->click(); // disabled units: nothing
        t.app.ui.answerDialog([&](QDialog& d) {
            titles << d.windowTitle();
            d.findChild<QPushButton*>("closeButton")->click();
        });
        t.find<QToolButton>("pickBankButton")->click();
        QCOMPARE(titles, QStringList({"PRETRAGA FIRMI", "PRETRAGA BANAKA"}));
        QCOMPARE(offered[0], (QVector<FilterBox::Entry>{{"Alfa", t.alfa}, {"Beta", t.beta}}));
        QCOMPARE(t.find<FilterBox>("firmFilter")->selectedId(), t.beta);
        QCOMPARE(t.find<FilterBox>("bankFilter")->selectedIndex(), 0);
        QVERIFY(!t.find<FilterBox>("unitFilter")->isEnabled());
        QCOMPARE(t.loads(), loads);
        QCOMPARE(t.app.ui.dialogsRun, 2);
        t.find<QPushButton>("filterButton")->click();
        QCOMPARE(t.serials(), QStringList({"50%-3"}));

        // With a firm chosen, the unit picker offers that firm's units.
        auto* units = t.find<FilterBox>("unitFilter");
        QTest::keyClick(t.find<FilterBox>("firmFilter"), Qt::Key_Up); // the user chooses Alfa
        QCOMPARE(units->selectedIndex(), 0);
        const int loadsBefore = t.loads();
        const QStringList listBefore = t.serials();
        t.app.ui.answerDialog([&](QDialog& d) {
            titles << d.windowTitle();
            offered << static_cast<LookupDialog&>(d).shownEntries();
            d.findChild<QListWidget*>("entryList")->setCurrentRow(1);
            d.findChild<QPushButton*>("okButton")->click();
        });
        t.find<QToolButton>("pickUnitButton")->click();
        QCOMPARE(titles.last(), QStringLiteral("PRETRAGA POSL.JEDINICE"));
        QCOMPARE(offered.last(),
                 (QVector<FilterBox::Entry>{{"Alfa centar", t.ac}, {"Alfa jug", t.aj}}));
        QCOMPARE(units->selectedId(), t.aj);
        QCOMPARE(t.loads(), loadsBefore);
        QCOMPARE(t.serials(), listBefore);
        t.find<QPushButton>("filterButton")->click();
        QCOMPARE(t.serials(), QStringList({"O'Brien-2"}));
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // The texts of the status bar, each followed by the cheques of the list
    // due for the bank: on 15 March 2025 S1 and 50%-3 are past their
    // period, O'Brien-2 falls due today, S4 is realised.
    void statusTexts() {
        Register t;
        t.tab->fillFilters();
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        const QString deposit = QStringLiteral(
            "       za deponovanje: 3 čekova, 6,000.00 (rok ističe: 0, rok istekao: 2)");
        t.selectRows({t.rowOf("S1"), t.rowOf("S4")});
        QCOMPARE(t.tab->statusText(),
                 QStringLiteral("Broj selektovanih čekova = [2/4]       vrednost = [ 5,000.00 / "
                                "10,000.00 rsd ]       realizovano/nerealizovano = [ 4,000.00 / "
                                "1,000.00 ]") +
                     deposit);

        // Under the user's separators.
        {
            const LocaleGuard serbian(
                QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
            t.selectRows({t.rowOf("O'Brien-2")});
            QTest::keyRelease(&t.tab->list(), Qt::Key_Down);
        }
        QCOMPARE(t.tab->statusText(),
                 QStringLiteral("Broj selektovanih čekova = [1/4]       vrednost = [ 2.000,00 / "
                                "10.000,00 rsd ]       realizovano/nerealizovano = [ 0,00 / "
                                "2.000,00 ]       za deponovanje: 3 čekova, 6.000,00 (rok "
                                "ističe: 0, rok istekao: 2)"));

        // The clicked cheque's state goes to the main status bar.
        t.selectRows({t.rowOf("S4")});
        t.tab->showRealisation();
        t.selectRows({t.rowOf("S1")});
        t.tab->showRealisation();
        t.selectRows({});
        t.tab->showRealisation();
        QCOMPARE(t.app.statusTexts,
                 QStringList({" Realizovano (DA) na dan 10.03.2025.", " Realizovano (NE)"}));
    }

    // The status text after each operation of the tab, under Serbian
    // separators as the list shows its amounts: a load with its first row
    // selected, a row clicked with the mouse, a cheque added, corrected, a
    // series, a deletion, a filter, a reload, every row chosen by key, and
    // the system's separators changed while the program runs. On 15 March
    // 2025 S1 and 50%-3 are past their period, O'Brien-2 falls due today.
    void statusFollowsEveryChange() {
        Register t;
        std::optional<LocaleGuard> separators;
        separators.emplace(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        t.tab->resize(1000, 700);
        t.tab->show();
        RegisterView& list = t.tab->list();
        const auto click = [&](const QString& serial) {
            const QRect cell = list.visualRect(t.model().index(t.rowOf(serial), 1));
            QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
        };
        const auto series = [&](QDialog& d) {
            d.findChild<FilterBox*>("bankBox")->selectById(t.b160);
            d.findChild<NumberEdit*>("iznos")->setValue(1000);
            d.findChild<QLineEdit*>("ser_br")->setText("SER1");
            d.findChild<QLineEdit*>("br_rn")->setText("160-0000000123456-54");
            d.findChild<QPushButton*>("seriesButton")->click();
        };
        const auto seriesOfTwo = [](QDialog& d) {
            d.findChild<QSpinBox*>("chequeCountSpin")->setValue(2);
            d.findChild<QDateEdit*>("firstDueEdit")->setDate(QDate(2025, 4, 15));
            d.findChild<QPushButton*>("okButton")->click();
        };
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
            {"load: the first row (50%-3) selected", [&] { t.tab->fillFilters(); },
             "[1/3]       vrednost = [ 3.000,00 / 6.000,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 3.000,00 ]",
             marked3},
            {"a row clicked", [&] { click("S1"); },
             "[1/3]       vrednost = [ 1.000,00 / 6.000,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 1.000,00 ]",
             marked3},
            {"a cheque added, due yesterday",
             [&] {
                 t.app.ui.answerDialog(fillCheque(t.b160, 1500, "NOVI", QDate(2025, 3, 14)));
                 t.find<QPushButton>("addChequeButton")->click();
             },
             "[1/4]       vrednost = [ 1.000,00 / 7.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 1.000,00 ]",
             marked4},
            {"the new cheque corrected",
             [&] {
                 click("NOVI");
                 t.app.ui.answerDialog([](QDialog& d) {
                     d.findChild<NumberEdit*>("iznos")->setValue(2500);
                     d.findChild<QPushButton*>("okButton")->click();
                 });
                 t.find<QPushButton>("correctChequeButton")->click();
             },
             "[1/4]       vrednost = [ 2.500,00 / 8.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 2.500,00 ]",
             marked4c},
            {"a series of two, not yet due",
             [&] {
                 t.app.ui.answerDialog(series);
                 t.app.ui.answerDialog(seriesOfTwo);
                 t.find<QPushButton>("addChequeButton")->click();
             },
             "[1/6]       vrednost = [ 2.500,00 / 10.500,00 rsd ]       realizovano/nerealizovano "
             "= [ 0,00 / 2.500,00 ]",
             marked4c},
            {"the series deleted",
             [&] {
                 t.selectRows({t.rowOf("SER1"), t.rowOf("SER2")});
                 t.app.ui.answerYes();
                 QTest::keyClick(&list, Qt::Key_Delete);
             },
             "[0/4]       vrednost = [ 0,00 / 8.500,00 rsd ]       realizovano/nerealizovano = [ "
             "0,00 / 0,00 ]",
             marked4c},
            {"filtered by serial number",
             [&] { QTest::keyClicks(t.find<QLineEdit>("ser_br"), "S1"); },
             "[1/1]       vrednost = [ 1.000,00 / 1.000,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 1.000,00 ]",
             "1 čekova, 1.000,00 (rok ističe: 0, rok istekao: 1)"},
            {"reloaded without the filter",
             [&] {
                 t.find<QLineEdit>("ser_br")->clear();
                 t.find<QPushButton>("filterButton")->click();
             },
             "[1/4]       vrednost = [ 3.000,00 / 8.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 3.000,00 ]",
             marked4c},
            {"every row chosen by key", [&] { QTest::keyClick(&list, Qt::Key_A, Qt::AltModifier); },
             "[4/4]       vrednost = [ 8.500,00 / 8.500,00 rsd ]       realizovano/nerealizovano = "
             "[ 0,00 / 8.500,00 ]",
             marked4c},
            {"the system's separators changed",
             [&] {
                 separators.reset();
                 separators.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
                 QEvent change(QEvent::LocaleChange);
                 QApplication::sendEvent(t.tab.get(), &change);
             },
             "[4/4]       vrednost = [ 8,500.00 / 8,500.00 rsd ]       realizovano/nerealizovano = "
             "[ 0.00 / 8,500.00 ]",
             "4 čekova, 8,500.00 (rok ističe: 0, rok istekao: 2)"},
        };
        for (const Step& step : steps) {
            step.act();
            QVERIFY2(t.app.ui.unexpected.isEmpty(),
                     qPrintable(step.what + (": " + t.app.ui.unexpected.join('\n'))));
            const QString want = QStringLiteral("Broj selektovanih čekova = ") + step.selection +
                                 QStringLiteral("       za deponovanje: ") + step.deposit;
            QVERIFY2(t.tab->statusText() == want,
                     qPrintable(QStringLiteral("%1\n   got: %2\n  want: %3")
                                    .arg(QLatin1String(step.what), t.tab->statusText(), want)));
        }
        QCOMPARE(t.fileSerials("realizovano=false"),
                 (QStringList{"S1", "O'Brien-2", "50%-3", "X5", "X6", "X7", "X8", "NOVI"}));
    }

    void keysAndCorrectButton() {
        Register t;
        t.tab->fillFilters();
        RegisterView& list = t.tab->list();
        auto* correct = t.find<QPushButton>("correctChequeButton");
        QVERIFY(correct->isEnabled());
        const int loads = t.loads();
        QTest::keyClick(&list, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(list.selectedRowNumbers(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(t.loads(), loads + 1); // the wait window while selecting
        QVERIFY(!correct->isEnabled());

        // Enter corrects the first selected row though the button is off.
        QString firstSerial;
        t.app.ui.answerDialog(closeDialog(
            [&](QDialog& d) { firstSerial = d.findChild<QLineEdit*>("ser_br")->text(); }));
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(firstSerial, t.serials().first());
        t.app.ui.answerDialog(closeDialog());
        QTest::keyClick(&list, Qt::Key_Insert);
        t.app.ui.answerNo();
        QTest::keyClick(&list, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(t.app.ui.dialogsRun, 2);
        QCOMPARE(t.app.ui.texts("question"),
                 QStringList{"Sigurno želite obrisati selektovanu stavku?"});
        QCOMPARE(t.model().rowCount(), 3);
        QVERIFY(t.app.ui.unexpected.isEmpty());

        t.selectRows({1});
        QVERIFY(correct->isEnabled());
    }

    // A left double click on a row corrects that cheque, as Enter does.
    void doubleClickCorrects() {
        Register t;
        t.tab->resize(900, 600);
        t.tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.tab.get()));
        t.tab->fillFilters();
        RegisterView& list = t.tab->list();
        const int row = 1; // not the row a load selects
        QString caption, serial;
        t.app.ui.answerDialog([&](QDialog& d) {
            caption = d.windowTitle();
            serial = d.findChild<QLineEdit*>("ser_br")->text();
            d.findChild<NumberEdit*>("iznos")->setValue(4321);
            d.findChild<FilterBox*>("bankBox")->selectById(t.b160);
            d.findChild<QPushButton*>("okButton")->click();
        });
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualRect(t.model().index(row, 1)).center());
        QCOMPARE(t.app.ui.dialogsRun, 1);
        QCOMPARE(caption, QStringLiteral("Korekcija podataka"));
        QCOMPARE(serial, t.model().text(row, 1));
        QCOMPARE(t.model().text(row, 7), QStringLiteral("4,321.00"));
        QCOMPARE(t.app.db
                     .scalar("select iznos from cekovi where id=" +
                             QString::number(t.model().row(row).cek.id))
                     .toDouble(),
                 4321.0);
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    void newChequeOutsideFilter() {
        Register t;
        t.tab->fillFilters();
        t.app.options.remembered.firm = t.alfa;
        t.app.options.remembered.unit = t.aj;
        t.app.ui.answerDialog(fillCheque(t.b205, 1500.25, "NOVI", QDate(2025, 4, 1)));
        t.find<QPushButton>("addChequeButton")->click();
        QVERIFY(t.app.ui.unexpected.isEmpty());
        QCOMPARE(t.serials().size(), 4);
        QCOMPARE(t.rowTexts(3), QStringList({"4.", "NOVI", "160-0000000123456-54", "Alfa", "AJ",
                                             "15.03.2025.", "01.04.2025.", "1,500.25", "(  )"}));
        const auto stored = t.app.db.rows(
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
        QCOMPARE(t.model().row(3).cek.id, t.app.db.scalar("select max(id) from cekovi").toInt());

        t.tab->loadCheques(); // due after today: gone at the next load
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
    }

    // Two firms of one name: choosing the second changes no text, yet the
    // units offered and the cheque stored are the second firm's.
    void sameNamedFirmChosen_data() {
        QTest::addColumn<bool>("byPopup");
        QTest::newRow("Down key, its unit") << false;
        QTest::newRow("drop-down, no unit") << true;
    }
    void sameNamedFirmChosen() {
        QFETCH(bool, byPopup);
        TestApp app;
        const int first = app.db.addFirm("Alfa");
        const int second = app.db.addFirm("Alfa");
        const int prva = app.db.addUnit(first, "Prva", "P");
        const int druga = app.db.addUnit(second, "Druga", "D");
        const int bank = app.db.addBank("Banka 160");
        app.options.remembered.firm = first;
        app.options.remembered.unit = prva;
        ChequesTab tab(app.chequesServices());
        tab.fillFilters();
        QVector<FilterBox::Entry> offered;
        app.ui.answerDialog(fillCheque(bank, 1000, "ISTO", {}, false, [&](QDialog& d) {
            d.show();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* firm = d.findChild<FilterBox*>("firmBox");
            auto* units = d.findChild<FilterBox*>("unitBox");
            QCOMPARE(units->currentText(), QStringLiteral("Prva"));
            if (byPopup) {
                firm->showPopup();
                QAbstractItemView* list = firm->view();
                QTRY_VERIFY(list->isVisible());
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(2, 0)).center());
                QTRY_VERIFY(!list->isVisible());
            } else {
                QTest::keyClick(firm, Qt::Key_Down);
            }
            QCOMPARE(firm->currentIndex(), 2);
            offered = units->entries();
            if (!byPopup)
                QTest::keyClick(units, Qt::Key_Down);
        }));
        tab.addCheque();
        QVERIFY(app.ui.unexpected.isEmpty());
        QCOMPARE(offered, (QVector<FilterBox::Entry>{{"<sve>", -1}, {"Druga", druga}}));
        const auto stored =
            app.db.rows("select id_firme,id_radnje from cekovi where ser_br='ISTO'");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0][0].toInt(), second);
        QCOMPARE(stored[0][1].toInt(), byPopup ? -1 : druga);
        QCOMPARE(app.options.remembered.firm, second);
        QCOMPARE(tab.listModel().text(0, 4), byPopup ? QString() : QStringLiteral("D"));
    }

    // A remembered unit of another firm: the cheque goes without a unit.
    void newChequeWithoutUnit() {
        Register t;
        t.tab->fillFilters();
        t.app.options.remembered.firm = t.alfa;
        t.app.options.remembered.unit = t.b1;
        t.app.ui.answerDialog(fillCheque(t.b160, 900, "BEZ"));
        t.tab->addCheque();
        QVERIFY(t.app.ui.unexpected.isEmpty());
        QCOMPARE(t.app.db.scalar("select id_radnje from cekovi where ser_br='BEZ'").toInt(), -1);
        QCOMPARE(t.app.options.remembered.unit, -1);
        QCOMPARE(t.model().text(3, 4), QString()); // read back: no code at all
    }

    // "Pokreni ponovo": the dialog comes back with the same firm and unit and
    // the bank to be chosen again, until one ends without OK.
    void startAgain() {
        Register t;
        t.app.options.remembered.firm = -1;
        t.tab->fillFilters();
        QList<std::tuple<int, int, int, bool>> presets;
        auto look = [&](QDialog& d) {
            presets << std::make_tuple(d.findChild<FilterBox*>("firmBox")->selectedId(),
                                       d.findChild<FilterBox*>("unitBox")->selectedId(),
                                       d.findChild<FilterBox*>("bankBox")->selectedIndex(),
                                       d.findChild<QCheckBox*>("repeatCheck")->isChecked());
        };
        t.app.ui.answerDialog(fillCheque(t.b160, 1000, "P1", {}, true, [&](QDialog& d) {
            look(d);
            auto* firm = d.findChild<FilterBox*>("firmBox");
            firm->setFocus();
            firm->lineEdit()->selectAll();
            QTest::keyClicks(firm, "Beta"); // typed: the units follow
            d.findChild<FilterBox*>("unitBox")->selectById(t.b1);
        }));
        t.app.ui.answerDialog(fillCheque(t.b205, 2000, "P2", {}, true, look));
        t.app.ui.answerDialog(closeDialog(look));
        t.find<QPushButton>("addChequeButton")->click();
        QCOMPARE(t.app.ui.dialogsRun, 3);
        QVERIFY(t.app.ui.unexpected.isEmpty());
        using P = std::tuple<int, int, int, bool>;
        QCOMPARE(presets, (QList<P>{P{-1, -1, 0, false}, P{t.beta, t.b1, 0, true},
                                    P{t.beta, t.b1, 0, true}}));
        QCOMPARE(t.serials().mid(3), QStringList({"P1", "P2"}));
        QCOMPARE(t.numbers().mid(3), QStringList({"4.", "5."}));
        QCOMPARE(t.fileSerials("id_firme=" + QString::number(t.beta) +
                               " and id_radnje=" + QString::number(t.b1)),
                 QStringList({"50%-3", "S4", "P1", "P2"}));
        QCOMPARE(t.app.options.remembered.firm, t.beta);
        QCOMPARE(t.app.options.remembered.unit, t.b1);

        // The box stays checked for the run; unchecking it on OK ends the run.
        presets.clear();
        t.app.ui.answerDialog(fillCheque(t.b205, 3000, "P3", {}, false, look));
        t.tab->addCheque();
        QCOMPARE(presets.size(), 1);
        QCOMPARE(std::get<3>(presets[0]), true);
        QCOMPARE(t.app.ui.dialogsRun, 4);
        t.app.ui.answerDialog(closeDialog(look));
        t.tab->addCheque();
        QCOMPARE(std::get<3>(presets[1]), false);
    }

    // A new-cheque dialog closed without OK forgets what was changed in it:
    // the remembered firm and unit and "Pokreni ponovo" stay, nothing is
    // written.
    void newChequeClosed_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Close button") << false;
        QTest::newRow("Esc") << true;
    }
    void newChequeClosed() {
        QFETCH(bool, byEsc);
        Register t;
        t.tab->fillFilters();
        // The first cheque saved with "Pokreni ponovo" brings the second dialog.
        t.app.ui.answerDialog(fillCheque(t.b160, 1000, "PRVI", {}, true));
        t.app.ui.answerDialog([&](QDialog& d) {
            d.show();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* firm = d.findChild<FilterBox*>("firmBox");
            firm->setFocus();
            firm->lineEdit()->selectAll();
            QTest::keyClicks(firm, "Beta");
            d.findChild<FilterBox*>("unitBox")->selectById(t.b1);
            d.findChild<QCheckBox*>("repeatCheck")->setChecked(false);
            d.findChild<QLineEdit*>("ser_br")->setText("DRUGI");
            QCOMPARE(static_cast<ChequeDialog&>(d).firmId(), t.beta);
            QCOMPARE(static_cast<ChequeDialog&>(d).unitId(), t.b1);
            if (byEsc)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                d.findChild<QPushButton*>("closeButton")->click();
            QVERIFY(!d.isVisible());
        });
        t.tab->addCheque();
        QCOMPARE(t.app.ui.dialogsRun, 2);
        QCOMPARE(t.app.options.remembered.firm, t.alfa);
        QCOMPARE(t.app.options.remembered.unit, t.ac);
        QCOMPARE(t.fileSerials().filter(QRegularExpression("PRVI|DRUGI")), QStringList{"PRVI"});
        QCOMPARE(t.serials().mid(3), QStringList{"PRVI"});

        // The next dialog opens as the last one saved left things.
        std::tuple<int, int, bool> preset;
        t.app.ui.answerDialog(closeDialog([&](QDialog& d) {
            preset = {d.findChild<FilterBox*>("firmBox")->selectedId(),
                      d.findChild<FilterBox*>("unitBox")->selectedId(),
                      d.findChild<QCheckBox*>("repeatCheck")->isChecked()};
        }));
        t.tab->addCheque();
        QCOMPARE(preset, std::make_tuple(t.alfa, t.ac, true));
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    void correctCheque() {
        Register t;
        t.tab->fillFilters();
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        t.selectRows({t.rowOf("S4")}); // realised
        t.tab->correctSelectedCheque();
        QCOMPARE(t.app.ui.dialogsRun, 0);
        QCOMPARE(t.app.ui.shown.size(), 1);
        QCOMPARE(t.app.ui.shown[0].kind, QStringLiteral("error"));
        QCOMPARE(t.app.ui.shown[0].text,
                 QStringLiteral("Ček je realizovan, morate ga izbrisati sa specifikacije u koliko "
                                "želite korekciju!"));

        const int row = t.rowOf("O'Brien-2");
        const QString number = t.model().text(row, 0);
        t.selectRows({row});
        QString caption;
        t.app.ui.answerDialog([&](QDialog& d) {
            caption = d.windowTitle();
            QVERIFY(!d.findChild<QCheckBox*>("repeatCheck")->isEnabled());
            d.findChild<FilterBox*>("firmBox")->selectById(t.beta);
            d.findChild<FilterBox*>("unitBox")->selectIndex(0);
            d.findChild<NumberEdit*>("iznos")->setValue(2500);
            d.findChild<QLineEdit*>("ser_br")->setText("O'Brien-2b");
            d.findChild<QDateEdit*>("receivedEdit")->setDate(QDate(2025, 1, 11));
            d.findChild<QPushButton*>("okButton")->click();
        });
        t.find<QPushButton>("correctChequeButton")->click();
        QCOMPARE(caption, QStringLiteral("Korekcija podataka"));
        QCOMPARE(t.rowTexts(row),
                 QStringList({number, "O'Brien-2b", "160-0000000123456-54", "Beta", "",
                              "11.01.2025.", "15.03.2025.", "2,500.00", "(  )"}));
        const auto stored = t.app.db.rows(QStringLiteral("select id_firme,id_radnje,iznos,ser_br,"
                                                         "d_prijema from cekovi where id=%1")
                                              .arg(t.obrien));
        QCOMPARE(stored[0][0].toInt(), t.beta);
        QCOMPARE(stored[0][1].toInt(), -1);
        QCOMPARE(stored[0][2].toDouble(), 2500.0);
        QCOMPARE(stored[0][3].toString(), QStringLiteral("O'Brien-2b"));
        QCOMPARE(stored[0][4].toDouble(), julian::fromDate(QDate(2025, 1, 11)));

        // Closed without OK: nothing changes.
        t.app.ui.answerDialog(
            closeDialog([](QDialog& d) { d.findChild<QLineEdit*>("ser_br")->setText("NE"); }));
        t.tab->correctSelectedCheque();
        QCOMPARE(t.model().text(row, 1), QStringLiteral("O'Brien-2b"));
    }

    // Realised cheques stay, each with its own message; the others go from
    // the file and the list, and the rows left keep their numbers.
    void deleteMixed() {
        Register t;
        t.realise(t.s1, QDate(2025, 3, 1));
        t.tab->fillFilters();
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        t.selectRows({0, 1, 2, 3});
        const QString s1Number = t.model().text(t.rowOf("S1"), 0);
        const QString s4Number = t.model().text(t.rowOf("S4"), 0);
        const bool s1First = t.rowOf("S1") < t.rowOf("S4");
        t.app.ui.answerNo();
        t.find<QPushButton>("deleteChequeButton")->click();
        QCOMPARE(t.model().rowCount(), 4);
        QCOMPARE(t.app.ui.shown.size(), 1);
        QCOMPARE(t.app.ui.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(t.app.ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(t.app.ui.shown[0].buttons, QStringLiteral("YesNo"));

        t.app.ui.reset();
        t.app.ui.answerYes();
        t.find<QPushButton>("deleteChequeButton")->click();
        QStringList refused = {"Ček sa ser.brojem: \"S1\" je realizovan, brisanje nije "
                               "dozvoljeno!!!",
                               "Ček sa ser.brojem: \"S4\" je realizovan, brisanje nije "
                               "dozvoljeno!!!"};
        if (!s1First)
            refused.swapItemsAt(0, 1); // in list order
        QCOMPARE(t.app.ui.texts("error"), refused);
        QCOMPARE(t.sortedSerials(), QStringList({"S1", "S4"}));
        QCOMPARE(t.model().text(t.rowOf("S1"), 0), s1Number);
        QCOMPARE(t.model().text(t.rowOf("S4"), 0), s4Number);
        QCOMPARE(t.fileSerials(), QStringList({"S1", "S4", "X5", "X6", "X7", "X8"}));

        // Only realised ones selected: nothing is deleted.
        t.app.ui.answerYes();
        t.tab->deleteSelectedCheques();
        QCOMPARE(t.fileSerials().size(), 6);
        QCOMPARE(t.model().rowCount(), 2);

        // The next new row counts the rows: a number can repeat.
        t.app.ui.answerDialog(fillCheque(t.b160, 1000, "N"));
        t.tab->addCheque();
        QCOMPARE(t.numbers().last(), QStringLiteral("3."));
        QVERIFY(t.app.ui.unexpected.isEmpty());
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
        t.tab->fillFilters();
        t.selectRows({t.rowOf("O'Brien-2")});
        const int loads = t.loads();
        t.release();
        if (realised)
            t.realise(t.obrien, QDate(2025, 3, 14));
        else
            t.app.db.exec(QStringLiteral("DELETE FROM cekovi WHERE id=%1").arg(t.obrien));
        if (deleting) {
            t.app.ui.answerYes();
            t.tab->deleteSelectedCheques();
        } else {
            t.app.ui.answerDialog([](QDialog& d) {
                d.findChild<NumberEdit*>("iznos")->setValue(2500);
                d.findChild<QPushButton*>("okButton")->click();
            });
            t.tab->correctSelectedCheque();
        }
        QCOMPARE(t.app.ui.texts("error"), QStringList{message});
        QCOMPARE(
            t.app.db.rows(QStringLiteral("select iznos from cekovi where id=%1").arg(t.obrien)),
            realised ? QList<QVariantList>{{2000.0}} : QList<QVariantList>{});
        QCOMPARE(t.loads(), loads + 1);
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"}));
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // A statement that fails leaves the list and the file as they were, and
    // the register goes on working.
    void failingStatements_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("writes");
        QTest::newRow("insert") << "CREATE TRIGGER t BEFORE INSERT ON cekovi BEGIN "
                                   "SELECT RAISE(ABORT,'upis zabranjen'); END"
                                << Operation([](Register& t) {
                                       t.app.ui.answerDialog(
                                           fillChequeNotStored(t.b160, 1000, "N"));
                                       t.find<QPushButton>("addChequeButton")->click();
                                   })
                                << true;
        QTest::newRow("update") << "CREATE TRIGGER t BEFORE UPDATE ON cekovi BEGIN "
                                   "SELECT RAISE(ABORT,'izmena zabranjena'); END"
                                << Operation([](Register& t) {
                                       t.selectRows({0});
                                       t.app.ui.answerDialog(
                                           fillChequeNotStored(t.b160, 1234, "IZMENA"));
                                       t.find<QPushButton>("correctChequeButton")->click();
                                   })
                                << true;
        QTest::newRow("delete") << "CREATE TRIGGER t BEFORE DELETE ON cekovi BEGIN "
                                   "SELECT RAISE(ABORT,'brisanje zabranjeno'); END"
                                << Operation([](Register& t) {
                                       t.app.ui.answerYes();
                                       t.find<QPushButton>("deleteChequeButton")->click();
                                   })
                                << true;
        QTest::newRow("dropped table") << "DROP TABLE radnje" << Operation([](Register& t) {
            t.find<QPushButton>("filterButton")->click();
        }) << false;
    }
    void failingStatements() {
        QFETCH(QString, sql);
        QFETCH(Operation, operation);
        QFETCH(bool, writes);
        Register t;
        t.tab->fillFilters();
        t.selectRows({0, 1});
        const auto fileBefore = t.app.db.rows("select * from cekovi order by id");
        QStringList listBefore;
        for (int r = 0; r < t.model().rowCount(); ++r)
            for (int c = 0; c < 9; ++c)
                listBefore << t.model().text(r, c);
        t.release();
        t.app.db.exec(sql);

        operation(t);
        QCOMPARE(t.app.ui.texts("failure").size(), 1);
        QCOMPARE(t.app.db.rows("select * from cekovi order by id"), fileBefore);
        QStringList listAfter;
        for (int r = 0; r < t.model().rowCount(); ++r)
            for (int c = 0; c < 9; ++c)
                listAfter << t.model().text(r, c);
        QCOMPARE(listAfter, listBefore);
        QVERIFY(t.app.ui.unexpected.isEmpty());

        // Once the cause is gone a change succeeds.
        if (writes) {
            t.release();
            t.app.db.exec("DROP TRIGGER t");
            t.app.ui.reset();
            t.selectRows({t.rowOf("S1")});
            t.app.ui.answerYes();
            t.tab->deleteSelectedCheques();
            QCOMPARE(t.app.ui.texts("failure").size(), 0);
            QCOMPARE(t.model().rowCount(), 2);
            QVERIFY(!t.fileSerials().contains("S1"));
        }
    }

    // The list model under Qt's own checks through loads, sorting, additions,
    // corrections and deletions; sorting "Br." compares the numbers as text.
    void modelChecks() {
        Register t;
        for (int i = 0; i < 8; ++i)
            t.app.db.addCheque(t.alfa, t.ac, t.b160, 100 + i, "2025-02-01", "2025-02-02",
                               QStringLiteral("M%1").arg(i));
        QAbstractItemModelTester tester(&t.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        t.tab->fillFilters();
        QCOMPARE(t.model().rowCount(), 11);
        t.tab->list().sortByHeader(0); // first click: ascending
        QCOMPARE(t.numbers().mid(0, 3), QStringList({"1.", "10.", "11."}));
        t.tab->list().sortByHeader(0);
        QCOMPARE(t.numbers().mid(0, 3), QStringList({"9.", "8.", "7."}));
        t.tab->list().sortByHeader(1);
        QCOMPARE(t.serials().first(), QStringLiteral("50%-3"));
        QVERIFY(t.model().setData(t.model().index(0, 0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(t.model().data(t.model().index(0, 0), Qt::CheckStateRole).toInt(),
                 int(Qt::Checked));

        t.app.ui.answerDialog(fillCheque(t.b160, 1000, "N"));
        t.tab->addCheque();
        t.selectRows({0});
        t.app.ui.answerDialog(fillCheque(t.b160, 1001, "K"));
        t.tab->correctSelectedCheque();
        QVERIFY(t.app.ui.unexpected.isEmpty());
        t.selectRows({1, 2, 5});
        t.app.ui.answerYes();
        t.tab->deleteSelectedCheques();
        QCOMPARE(t.model().rowCount(), 9);
        t.tab->loadCheques();
        QCOMPARE(t.model().rowCount(), 9);
    }

    // "Izvezi u CSV..." writes the selected cheques when more than one is
    // selected, otherwise the whole list, into the file the user names, in
    // the forms a spreadsheet reads (dates and numbers without the final dot,
    // "da"/"ne"); cancelling writes none.
    void exportToSpreadsheet() {
        Register t;
        t.tab->fillFilters();
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        QAction* item = t.tab->contextMenu()->actions().last();
        QTemporaryDir dir;
        const QByteArray header =
            "\xEF\xBB\xBF"
            "Br.;SER.BROJ;BR.RAČUNA;FIRMA;OZN.;D.PRIJEMA;D.DOSPEĆA;IZNOS;R\r\n";
        auto line = [&](int r) {
            QStringList cells;
            for (int c = 0; c < t.model().columnCount(); ++c)
                cells << t.model().index(r, c).data(kSheetTextRole).toString();
            return (cells.join(';') + "\r\n").toUtf8();
        };
        auto all = [&] {
            QByteArray bytes = header;
            for (int r = 0; r < t.model().rowCount(); ++r)
                bytes += line(r);
            return bytes;
        };
        QVERIFY(t.model().rowCount() > 2);

        t.selectRows({t.rowOf("S4"), t.rowOf("S1")});
        t.app.ui.answerSaveFile(dir.filePath("izbor.csv"));
        item->trigger();
        const int s1 = t.rowOf("S1");
        const int s4 = t.rowOf("S4");
        QCOMPARE(readFile(dir.filePath("izbor.csv")),
                 header + (s1 < s4 ? line(s1) + line(s4) : line(s4) + line(s1)));
        QCOMPARE(line(s1), QString::number(s1 + 1).toUtf8() +
                               ";S1;160-0000000123456-54;Alfa;AC;10.01.2025;"
                               "01.02.2025;1,000.00;ne\r\n");
        QVERIFY(line(s4).endsWith(";31.12.2025;01.03.2025;4,000.00;da\r\n"));
        QVERIFY2(t.app.ui.saveQuestions.value(0).contains("/Cekovi 2025-03-15.csv | "),
                 qPrintable(t.app.ui.saveQuestions.value(0)));

        // One row selected (as after a load, or under a right click) is no
        // choice: the whole list goes; so with none.
        for (const QList<int>& selected : {QList<int>{s4}, QList<int>{}}) {
            t.selectRows(selected);
            t.app.ui.answerSaveFile(dir.filePath("sve.csv"));
            item->trigger();
            QCOMPARE(readFile(dir.filePath("sve.csv")), all());
        }

        t.app.ui.cancelSaveFile();
        item->trigger();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"izbor.csv", "sve.csv"}));
        QCOMPARE(t.app.ui.saveQuestions.size(), 4);
        QVERIFY(t.app.ui.texts("error").isEmpty());
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // A long list shows its first rows without making the texts of the rest.
    void firstRowsOnDemand() {
        Register t;
        t.app.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                      "WHERE i<5000) INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,"
                      "d_prijema,d_dospeca,ser_br,br_rn) SELECT 1,1,1,i,2460700.5,2460710.5,"
                      "'B'||i,'x' FROM n");
        t.tab->resize(900, 600);
        t.tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.tab.get()));
        QSet<int> asked;
        t.model().setCheckable(
            [&](const ChequeRow& r) {
                asked.insert(r.number);
                return r.checked;
            },
            [](ChequeRow& r, bool on) { r.checked = on; });
        t.tab->fillFilters();
        QCOMPARE(t.model().rowCount(), 5003);
        QTRY_VERIFY(!asked.isEmpty());
        QVERIFY2(asked.size() < 100, qPrintable(QString::number(asked.size())));
    }
};

TALIRO_TEST(TstChequesTab)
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

TALIRO_TEST(TstChequeListStore)
#include "tst_register.moc"
