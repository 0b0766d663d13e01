/*
 * Drives the cheque register's tab through its real widgets and checks that controls, list, status
 * line and database agree. The Register fixture fills a test database, fixes the remembered firm
 * and unit, and builds the tab over them; most tests then call fillFilters, which sets the boxes
 * and makes the first load. Dialogs run inside the click or key that opens them, so a test hands
 * its answer to app.ui beforehand and looks at the outcome afterwards. Loads are counted by how
 * often the wait window was shown, which tells a reload from a mere change of the filter.
 */
#include "ChequeDialog.h"
#include "ChequesTab.h"
#include "FilterBox.h"
#include "JulianDate.h"
#include "LocaleGuard.h"
#include "LookupDialog.h"
#include "NumberEdit.h"
#include "RegisterView.h"
#include "RowModel.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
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

// The cheque register's view: what the tab adds to the register's logic
// (tested without a display in tst_cheques_core): its controls show the
// register's filter, rows and status, and report what the user does with
// keys, mouse, boxes, menu and dialogs.
namespace {

// The register on 15 March 2025: received from 1.1.2018 to 31.12.2025, due
// from 1.1.2025 to 15.3.2025. Four cheques lie inside the dates, four just
// outside.
struct Register {
    // Declared before the tab and so destroyed after it, as the tab works with services that
    // belong to the app.
    TestApp app;
    int alfa = 0, beta = 0, ac = 0, aj = 0, b1 = 0, b160 = 0, b205 = 0;
    int s1 = 0, obrien = 0;
    std::unique_ptr<ChequesTab> tab;

    // The cheques sit on the edges of the filter. "50%-3" has the first day of both ranges,
    // "O'Brien-2" is due on the last day, 15.3.2025, and S4 was received on the last day,
    // 31.12.2025. X5 was received on 31.12.2017, one day too early, and stays out of the list
    // under these dates.
    Register() {
        alfa = app.db.addFirm("Alfa");
        beta = app.db.addFirm("Beta");
        ac = app.db.addUnit(alfa, "Alfa centar", "AC");
        aj = app.db.addUnit(alfa, "Alfa jug", "AJ");
        b1 = app.db.addUnit(beta, "Beta jedan", "");
        b160 = app.db.addBank("Banka 160", "908-16001-87");
        b205 = app.db.addBank("Banka 205", "908-20501-00");
        s1 = app.db.addCheque(alfa, ac, b160, 1000, "2025-01-10", "2025-02-01", "S1",
                              "160-0000000123456-54");
        obrien = app.db.addCheque(alfa, aj, b205, 2000, "2025-01-10", "2025-03-15", "O'Brien-2");
        app.db.addCheque(beta, b1, b160, 3000, "2018-01-01", "2025-01-01", "50%-3", "");
        const int s4 = app.db.addCheque(beta, b1, b205, 4000, "2025-12-31", "2025-03-01", "S4");
        // S4 is realised by a direct update, with the date as a Julian day number. The 'f' format
        // with one decimal keeps the number whole; the default format of arg() would cut it to six
        // significant digits.
        app.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true, id_spec=1, "
                                   "d_realizacije=%1 WHERE id=%2")
                        .arg(julian::fromDate(QDate(2025, 3, 10)), 0, 'f', 1)
                        .arg(s4));
        app.db.addCheque(alfa, ac, b160, 500, "2017-12-31", "2025-02-01", "X5");
        // A new-cheque dialog starts from the remembered firm and unit; newChequeClosed checks
        // that they survive a dialog closed without OK.
        app.options.remembered.firm = alfa;
        app.options.remembered.unit = ac;
        tab = std::make_unique<ChequesTab>(app.chequesServices());
        // The filter's first dates come from the test clock and not from the real day, so the
        // expected rows stay the same whenever the tests run.
        tab->setInitialDates(app.clock.today());
    }

    ChequeRegister& reg() { return tab->chequeRegister(); }
    ChequeModel& model() { return tab->listModel(); }
    // Reads column 1 from top to bottom, so the order is that of the list at the moment of the
    // call.
    QStringList serials() {
        QStringList out;
        for (int r = 0; r < model().rowCount(); ++r)
            out << model().text(r, 1);
        return out;
    }
    // For checks of which cheques are listed, where the order of the rows does not matter.
    QStringList sortedSerials() {
        QStringList s = serials();
        s.sort();
        return s;
    }
    // Rows move when the list is sorted or reloaded, so tests look a row up by its serial when
    // they need it. A missing serial ends the program, because QVERIFY can leave only a function
    // that returns nothing.
    int rowOf(const QString& serial) {
        const int r = int(serials().indexOf(serial));
        if (r < 0)
            qFatal("no row %s", qPrintable(serial));
        return r;
    }
    // Column 0 holds the row number with its dot, as in "10.", and is compared as text.
    QStringList numbers() {
        QStringList out;
        for (int r = 0; r < model().rowCount(); ++r)
            out << model().text(r, 0);
        return out;
    }
    // Ends the program with the control's name if it is missing or of another type, so callers can
    // use the result without a test for null.
    template <class W> W* find(const char* name) {
        W* w = tab->findChild<W*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Replaces the selection. It is cleared once and then each row is added; the Rows flag widens
    // the one index to the whole row. The change goes through the list's selection model, as a
    // user's would.
    void selectRows(const QList<int>& rows) {
        auto* sm = tab->list().selectionModel();
        sm->clearSelection();
        for (int r : rows)
            sm->select(model().index(r, 0),
                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    // Needed by tests that use the mouse or rely on focus, since the tab must be laid out and
    // active before they act.
    void show() {
        tab->resize(1000, 700);
        tab->show();
        QApplication::setActiveWindow(tab.get());
        if (!QTest::qWaitForWindowActive(tab.get()))
            qFatal("the tab did not become active");
    }
    // Clicks a cell of the row with `serial`.
    void click(const QString& serial) {
        RegisterView& list = tab->list();
        // visualRect gives viewport coordinates, so the click is sent to the viewport and not to
        // the list itself. The tab has to be shown first, and the row must be in view.
        const QRect cell = list.visualRect(model().index(rowOf(serial), 1));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, cell.center());
    }
    // Counts wait windows, not queries: selecting every row with Alt+A shows one too and adds 1.
    // Tests compare it with a count taken just before the step they check.
    int loads() const { return app.wait.timesShown(); }
    QString label() { return find<QLabel>("chequeStatusLabel")->text(); }
};

// Fills a cheque dialog as the user would and presses OK.
FakeInteraction::DialogAnswer fillCheque(int bank, double amount, const QString& serial) {
    // The arguments are captured by copy, because the answer runs when the dialog opens, after
    // fillCheque has returned.
    return [=](QDialog& d) {
        d.findChild<FilterBox*>("bankBox")->selectById(bank);
        d.findChild<NumberEdit*>("iznos")->setValue(amount);
        d.findChild<QLineEdit*>("ser_br")->setText(serial);
        d.findChild<QLineEdit*>("br_rn")->setText("160-0000000123456-54");
        d.findChild<QPushButton*>("okButton")->click();
        // A refusal is reported from here, since the dialog would otherwise stay open with nothing
        // to say why.
        if (d.result() != QDialog::Accepted)
            FakeInteraction::answerProblem("the dialog refused its values");
    };
}

// `look` runs before the button is clicked, so it sees the dialog still open. It may be left out,
// and the dialog is then just closed.
FakeInteraction::DialogAnswer closeDialog(std::function<void(QDialog&)> look = {}) {
    return [=](QDialog& d) {
        if (look)
            look(d);
        d.findChild<QPushButton*>("closeButton")->click();
    };
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    // A missing file gives a text of its own, so a comparison tells it from a file that is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<no file>");
}

} // namespace

// Each test builds its own app, database and tab, so no test depends on what another has left
// behind.
class TstChequesTab : public QObject {
    Q_OBJECT
private slots:
    // The controls show the register's filter as a start sets it and as the
    // deadline notice sets it, the list its rows with the first one selected
    // and the status line its text; the list's pop-up menu.
    void viewShowsTheRegister() {
        Register t;
        t.tab->fillFilters();
        QCOMPARE(t.find<QDateEdit>("receivedFromEdit")->date(), QDate(2018, 1, 1));
        QCOMPARE(t.find<QDateEdit>("receivedToEdit")->date(), QDate(2025, 12, 31));
        QCOMPARE(t.find<QDateEdit>("dueFromEdit")->date(), QDate(2025, 1, 1));
        QCOMPARE(t.find<QDateEdit>("dueToEdit")->date(), QDate(2025, 3, 15));
        QVERIFY(t.find<QCheckBox>("onlyUnrealisedCheck")->isChecked());
        QCOMPARE(t.find<FilterBox>("firmFilter")->entries(), t.reg().firmEntries());
        QCOMPARE(t.find<FilterBox>("firmFilter")->selectedIndex(), 0);
        QCOMPARE(t.find<FilterBox>("bankFilter")->entries(), t.reg().bankEntries());
        QCOMPARE(t.find<FilterBox>("bankFilter")->selectedIndex(), 0);
        // No firm is chosen yet, so there are no units to offer: the box is off and holds a single
        // entry.
        QVERIFY(!t.find<FilterBox>("unitFilter")->isEnabled());
        QCOMPARE(t.find<FilterBox>("unitFilter")->count(), 1);

        // S4 is missing because it is realised, X5 because it was received before 2018.
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
        QCOMPARE(t.tab->list().selectedRowNumbers(), std::vector<int>{0});
        QCOMPARE(t.tab->list().selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(t.tab->list().toolTip(),
                 QStringLiteral(" Evidencija čekova građana (INS-Novi unos, ENTER-Korekcija, "
                                "DEL-Brisanje)"));
        // The figures are the selected rows and the rows in the list.
        QVERIFY(t.label().startsWith("Broj selektovanih čekova = [1/3]"));
        QCOMPARE(t.label(), t.reg().statusText());
        QCOMPARE(t.tab->statusText(), t.label());

        // The pop-up menu's two reports, each for the selection or the whole
        // list; the export to a spreadsheet comes last.
        QMenu* popup = t.tab->contextMenu();
        QCOMPARE(popup->objectName(), QStringLiteral("chequeContextMenu"));
        // Flattens the menu into one list of texts: a separator becomes "-", and the items of a
        // submenu follow their parent, indented by two blanks. A single comparison then checks
        // texts, order and nesting.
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

        // The deadline notice's filter, shown without a load of its own.
        t.find<QLineEdit>("ser_br")->setText("S");
        // The serial and the check box are set to something else first, so the checks below show
        // that the notice resets them.
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        // Taken after the two edits, which may reload the list themselves and must not be counted
        // against the notice.
        const int loads = t.loads();
        // The dates go in as due from, due to, received from and received to, as the checks below
        // read them back.
        t.tab->showDeadlines(
            {2, QDate(2025, 3, 7), QDate(2025, 3, 10), QDate(2017, 6, 30), QDate(2026, 1, 2)});
        QCOMPARE(t.loads(), loads);
        QCOMPARE(t.find<QDateEdit>("dueFromEdit")->date(), QDate(2025, 3, 7));
        QCOMPARE(t.find<QDateEdit>("dueToEdit")->date(), QDate(2025, 3, 10));
        QCOMPARE(t.find<QDateEdit>("receivedFromEdit")->date(), QDate(2017, 6, 30));
        QCOMPARE(t.find<QDateEdit>("receivedToEdit")->date(), QDate(2026, 1, 2));
        QVERIFY(t.find<QLineEdit>("ser_br")->text().isEmpty());
        QVERIFY(t.find<QCheckBox>("onlyUnrealisedCheck")->isChecked());
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // What the user types, checks and chooses is the register's filter;
    // with automatic filtering each change reloads the list, without it
    // only the Filter button does.
    void editsReachTheRegister() {
        Register t;
        t.tab->fillFilters();
        int loads = t.loads();
        // Each of these three changes moves just one cheque. S4 appears with realised cheques let
        // in, drops out when the receipt range ends on 10.1.2025, and O'Brien-2 drops out when the
        // due range ends on 1.2.2025. S1, due on that very day, stays.
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        QVERIFY(!t.reg().onlyUnrealised());
        QCOMPARE(t.loads(), loads + 1);
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1", "S4"}));
        t.find<QDateEdit>("receivedToEdit")->setDate(QDate(2025, 1, 10));
        QCOMPARE(t.reg().dates().receivedTo, QDate(2025, 1, 10));
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "O'Brien-2", "S1"}));
        t.find<QDateEdit>("dueToEdit")->setDate(QDate(2025, 2, 1));
        QCOMPARE(t.reg().dates().dueTo, QDate(2025, 2, 1));
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"}));

        // From here on the edits reach the register's filter but leave the rows as they were.
        t.app.options.autoFil = false;
        loads = t.loads();
        QTest::keyClicks(t.find<QLineEdit>("ser_br"), "X");
        QCOMPARE(t.reg().serial(), QStringLiteral("X"));
        t.find<QDateEdit>("dueToEdit")->setDate(QDate(2025, 3, 15));
        // With the due date back at 15 March a reload would change the rows, so an unchanged list
        // shows that none took place.
        QCOMPARE(t.loads(), loads);
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"}));
        t.find<QPushButton>("filterButton")->click();
        // X5 is the one serial with an X, but its receipt date lies outside the range, so the list
        // comes out empty. The check below shows that an empty result brings up no message.
        QCOMPARE(t.serials(), QStringList());
        QVERIFY(t.app.ui.shown.isEmpty());
    }

    // A choice in a box by key runs its handler: the firm fills the unit
    // box and reloads; Backspace resets a box without any of that, and the
    // reset counts at the next load.
    void firmBoxAndBackspace() {
        Register t;
        t.tab->fillFilters();
        auto* firm = t.find<FilterBox>("firmFilter");
        auto* units = t.find<FilterBox>("unitFilter");
        auto* banks = t.find<FilterBox>("bankFilter");
        int loads = t.loads();
        // The box holds "<sve>", Alfa and Beta, so one Down from the first entry lands on index 1.
        QTest::keyClick(firm, Qt::Key_Down); // the user chooses Alfa
        QCOMPARE(t.reg().firmIndex(), 1);
        QVERIFY(units->isEnabled());
        QCOMPARE(units->entries(), (QVector<FilterBox::Entry>{
                                       {"<sve>", -1}, {"Alfa centar", t.ac}, {"Alfa jug", t.aj}}));
        QCOMPARE(units->selectedIndex(), 0);
        QCOMPARE(t.loads(), loads + 1);
        QCOMPARE(t.sortedSerials(), QStringList({"O'Brien-2", "S1"}));

        QTest::keyClick(units, Qt::Key_Down); // a unit: reloads
        QCOMPARE(t.reg().unitIndex(), 1);
        QCOMPARE(t.serials(), QStringList({"S1"}));
        // Taken after the unit's reload; the three Backspaces and the one bank choice that follow
        // may add 1 between them.
        loads = t.loads();

        QTest::keyClick(units, Qt::Key_Backspace);
        QCOMPARE(units->selectedIndex(), 0);
        QCOMPARE(t.reg().unitIndex(), 0);
        // The firm is reset in the box and in the register, but the unit box keeps Alfa's two
        // units and stays on.
        QTest::keyClick(firm, Qt::Key_Backspace);
        QCOMPARE(firm->selectedIndex(), 0);
        QCOMPARE(t.reg().firmIndex(), 0);
        QVERIFY(units->isEnabled()); // not rebuilt: the change handler did not run
        QCOMPARE(units->count(), 3);
        QTest::keyClick(banks, Qt::Key_Down);
        // Both cheques are of Banka 160. Had the firm still counted as Alfa, the list would hold
        // S1 alone.
        QCOMPARE(t.sortedSerials(), QStringList({"50%-3", "S1"})); // firm and unit: "<sve>"
        QTest::keyClick(banks, Qt::Key_Backspace);
        QCOMPARE(t.reg().bankIndex(), 0);
        QCOMPARE(t.loads(), loads + 1); // only the bank choice reloaded

        // Going to Alfa and back runs the change handler, which at "<sve>" empties the unit box
        // and turns it off. The Backspace above had left it filled.
        QTest::keyClick(firm, Qt::Key_Down);
        QTest::keyClick(firm, Qt::Key_Up); // back to "<sve>"
        QVERIFY(!units->isEnabled());
        QCOMPARE(units->count(), 1);
        loads = t.loads();
        QTest::keyClick(firm, Qt::Key_Up); // already "<sve>": nothing changes
        QCOMPARE(t.loads(), loads);

        // Without automatic filtering only the Filter button reloads.
        t.app.options.autoFil = false;
        QTest::keyClick(firm, Qt::Key_Down);
        // The units are still rebuilt at once, "<sve>" and Alfa's two; just the load waits for the
        // button.
        QCOMPARE(units->count(), 3);
        QCOMPARE(t.loads(), loads);
        t.find<QPushButton>("filterButton")->click();
        QCOMPARE(t.sortedSerials(), QStringList({"O'Brien-2", "S1"}));
    }

    // A pick selects without running the box's handler: no reload, no units.
    void filterPickers() {
        Register t;
        t.tab->fillFilters();
        const int loads = t.loads();
        QList<QVector<FilterBox::Entry>> offered;
        QStringList titles;
        // The answer is set before the click, because the dialog opens and closes inside it.
        t.app.ui.answerDialog([&](QDialog& d) {
            titles << d.windowTitle();
            offered << static_cast<LookupDialog&>(d).shownEntries();
            // The picker leaves out "<sve>", so its row 1 is Beta, which is index 2 in the filter
            // box.
            d.findChild<QListWidget*>("entryList")->setCurrentRow(1);
            d.findChild<QPushButton*>("okButton")->click();
        });
        t.find<QToolButton>("pickFirmButton")->click();
        t.find<QToolButton>("pickUnitButton")->click(); // disabled units: nothing
        // Closing without a choice must leave the bank filter at "<sve>".
        t.app.ui.answerDialog([&](QDialog& d) {
            titles << d.windowTitle();
            d.findChild<QPushButton*>("closeButton")->click();
        });
        t.find<QToolButton>("pickBankButton")->click();
        QCOMPARE(titles, QStringList({"PRETRAGA FIRMI", "PRETRAGA BANAKA"}));
        QCOMPARE(offered[0], (QVector<FilterBox::Entry>{{"Alfa", t.alfa}, {"Beta", t.beta}}));
        QCOMPARE(t.find<FilterBox>("firmFilter")->selectedId(), t.beta);
        QCOMPARE(t.reg().firmIndex(), 2);
        QCOMPARE(t.reg().bankIndex(), 0);
        // Beta is selected now, yet the unit box is still off: the pick did not run the handler
        // that would fill it.
        QVERIFY(!t.find<FilterBox>("unitFilter")->isEnabled());
        QVERIFY(!t.reg().unitsOffered());
        QCOMPARE(t.loads(), loads);
        // Three buttons were clicked but two dialogs ran, as the unit picker does not open while
        // its box is off.
        QCOMPARE(t.app.ui.dialogsRun, 2);
        t.find<QPushButton>("filterButton")->click();
        // Beta's other cheque, S4, is realised and stays hidden.
        QCOMPARE(t.serials(), QStringList({"50%-3"}));

        // With a firm chosen, the unit picker offers that firm's units.
        auto* units = t.find<FilterBox>("unitFilter");
        // From Beta one step up is Alfa. Choosing by key runs the handler, which fills the unit
        // box for the picker below.
        QTest::keyClick(t.find<FilterBox>("firmFilter"), Qt::Key_Up); // the user chooses Alfa
        QCOMPARE(units->selectedIndex(), 0);
        const int loadsBefore = t.loads();
        const QStringList listBefore = t.serials();
        t.app.ui.answerDialog([&](QDialog& d) {
            titles << d.windowTitle();
            offered << static_cast<LookupDialog&>(d).shownEntries();
            // Row 1 is "Alfa jug", index 2 in the box after "<sve>" and "Alfa centar".
            d.findChild<QListWidget*>("entryList")->setCurrentRow(1);
            d.findChild<QPushButton*>("okButton")->click();
        });
        t.find<QToolButton>("pickUnitButton")->click();
        QCOMPARE(titles.last(), QStringLiteral("PRETRAGA POSL.JEDINICE"));
        QCOMPARE(offered.last(),
                 (QVector<FilterBox::Entry>{{"Alfa centar", t.ac}, {"Alfa jug", t.aj}}));
        QCOMPARE(units->selectedId(), t.aj);
        QCOMPARE(t.reg().unitIndex(), 2);
        QCOMPARE(t.loads(), loadsBefore);
        // The pick changed the filter but not the rows; the Filter button below brings them into
        // line.
        QCOMPARE(t.serials(), listBefore);
        t.find<QPushButton>("filterButton")->click();
        QCOMPARE(t.serials(), QStringList({"O'Brien-2"}));
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // The reports of the menu run in the preview: each needs a firm; the
    // whole-list items select every row of the list first.
    void printItems() {
        Register t;
        t.tab->show();
        t.tab->activate();
        // Both report templates are copied beside the test database before an item is triggered.
        // QFile::copy fails if the target exists, and then the test stops here.
        for (const char* name : {"spec-cekova-lista.lrf", "zbirna-spec-po-jedinicama.lrf"})
            QVERIFY(QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/") + name,
                                QDir(t.app.db.dir()).filePath(name)));
        auto trigger = [&t](const char* name) {
            t.tab->contextMenu()->findChild<QAction*>(name)->trigger();
        };
        // With no firm chosen both kinds of report are refused, each with its own warning and
        // without a preview.
        t.tab->list().selectOnly(0);
        trigger("printSelectedChequeListAction");
        trigger("printWholeRecapitulationAction");
        QCOMPARE(t.app.ui.texts("warning"),
                 (QStringList{QStringLiteral("Ukoliko želite specifikaciju čekova, morate "
                                             "izabrati firmu!"),
                              QStringLiteral("Ukoliko želite rekapitulaciju po jedinicama, "
                                             "morate izabrati firmu!")}));
        // The recapitulation was refused, and yet the whole list is selected: the item selects the
        // rows before the firm is checked.
        QCOMPARE(t.tab->list().selectedRowNumbers().size(), size_t(t.model().rowCount()));
        QCOMPARE(t.app.ui.dialogsRun, 0);
        t.app.ui.reset();

        QTest::keyClick(t.find<FilterBox>("firmFilter"), Qt::Key_Down); // Alfa
        // With a single row the count could not tell "selected" from "whole list".
        QVERIFY(t.model().rowCount() > 1);
        QStringList previews;
        for (const char* name :
             {"printSelectedChequeListAction", "printWholeChequeListAction",
              "printSelectedRecapitulationAction", "printWholeRecapitulationAction"}) {
            // Back to one row before each item, so that the selection made by a whole-list item
            // does not carry over into the next.
            t.tab->list().selectOnly(0);
            // The selection is counted while the preview is open, that is, as the report found it.
            // For Alfa's two cheques the four counts are 1, 2, 1 and 2.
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

    // The status line follows what the user does in the list: a row
    // clicked, every row chosen by key, a key released; the first click
    // shows the cheque's realised state in the main status bar; the
    // system's separators changed while the program runs.
    void statusLabelFollowsTheList() {
        Register t;
        // Held in an optional so that the separators can be changed halfway through the test,
        // while the tab lives on.
        std::optional<LocaleGuard> separators;
        separators.emplace(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        t.show();
        t.tab->fillFilters();
        // Lets S4 in, so that there is a realised cheque to click.
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        QCOMPARE(t.label(), t.reg().statusText());
        t.click("S4");
        QCOMPARE(t.reg().selectedRows(), std::vector<int>{t.rowOf("S4")});
        // The date is the one the fixture wrote into S4.
        QCOMPARE(t.app.statusTexts.last(), QStringLiteral(" Realizovano (DA) na dan 10.03.2025."));
        t.click("S1");
        QCOMPARE(t.app.statusTexts.last(), QStringLiteral(" Realizovano (NE)"));
        // S1 is worth 1.000 and the four cheques 1.000 + 2.000 + 3.000 + 4.000 = 10.000.
        QVERIFY2(t.label().startsWith("Broj selektovanih čekova = [1/4]       vrednost = [ "
                                      "1.000,00 / 10.000,00 rsd ]"),
                 qPrintable(t.label()));
        const int loads = t.loads();
        QTest::keyClick(&t.tab->list(), Qt::Key_A, Qt::AltModifier);
        QCOMPARE(t.loads(), loads + 1); // the wait window while selecting
        QCOMPARE(t.reg().selectedRows(), (std::vector<int>{0, 1, 2, 3}));
        QVERIFY2(t.label().startsWith("Broj selektovanih čekova = [4/4]       vrednost = [ "
                                      "10.000,00 / 10.000,00 rsd ]"),
                 qPrintable(t.label()));
        // The Serbian guard ends before the English one begins, so the two do not overlap.
        separators.reset();
        separators.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
        // The test sends the event itself, to stand for the system's notice of the change.
        // sendEvent delivers it before returning, so the label can be checked at once.
        QEvent change(QEvent::LocaleChange);
        QApplication::sendEvent(t.tab.get(), &change);
        QVERIFY2(t.label().startsWith("Broj selektovanih čekova = [4/4]       vrednost = [ "
                                      "10,000.00 / 10,000.00 rsd ]"),
                 qPrintable(t.label()));
        QCOMPARE(t.label(), t.reg().statusText());
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // The register's selection is the list's, also when rows go, are added
    // or are sorted by a header click (the first click sorts ascending;
    // "Br." compares the numbers as text).
    void selectionFollowsRowChanges() {
        Register t;
        // Eight more cheques make eleven rows. Ten or more are needed for the order by text, "1.",
        // "10.", "11.", to differ from the order by number.
        for (int i = 0; i < 8; ++i)
            t.app.db.addCheque(t.alfa, t.ac, t.b160, 100 + i, "2025-02-01", "2025-02-02",
                               QStringLiteral("M%1").arg(i));
        t.tab->fillFilters();
        QCOMPARE(t.model().rowCount(), 11);
        t.selectRows({t.rowOf("M2"), t.rowOf("M5")});
        t.tab->list().sortByHeader(0);
        QCOMPARE(t.numbers().mid(0, 3), QStringList({"1.", "10.", "11."}));
        t.tab->list().sortByHeader(0);
        // A second click on the same header turns the order round, and as text "9." is then the
        // highest.
        QCOMPARE(t.numbers().mid(0, 3), QStringList({"9.", "8.", "7."}));
        QStringList selected;
        // Sorting has moved the two cheques to other row numbers, so they are compared by serial.
        for (int r : t.reg().selectedRows())
            selected << t.model().text(r, 1);
        selected.sort();
        QCOMPARE(selected, QStringList({"M2", "M5"}));
        QCOMPARE(t.reg().selectedRows(), t.tab->list().selectedRowNumbers());

        // Deleted: the rows go from the list and the selection with them.
        t.app.ui.answerYes();
        t.find<QPushButton>("deleteChequeButton")->click();
        // Eleven rows less the two selected; no other row takes over the selection.
        QCOMPARE(t.model().rowCount(), 9);
        QVERIFY(t.tab->list().selectedRowNumbers().empty());
        QVERIFY(t.reg().selectedRows().empty());
        QVERIFY(t.label().startsWith("Broj selektovanih čekova = [0/9]"));

        // A load selects its first row in the list.
        t.find<QPushButton>("filterButton")->click();
        QCOMPARE(t.tab->list().selectedRowNumbers(), std::vector<int>{0});
        QCOMPARE(t.reg().selectedRows(), std::vector<int>{0});
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // Checks the keys of the list and when the Correct button is on: off with several rows
    // selected, on with one row and with an empty list. The dialogs and the question are answered
    // beforehand, so each key returns when its dialog has closed.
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
        // Insert opens the new-cheque dialog, the second and last of the two counted below.
        t.app.ui.answerDialog(closeDialog());
        QTest::keyClick(&list, Qt::Key_Insert);
        // The answer No leaves the selected cheques in place: three rows before and three after.
        // The question does not count among dialogsRun.
        t.app.ui.answerNo();
        QTest::keyClick(&list, Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(t.app.ui.dialogsRun, 2);
        QCOMPARE(t.app.ui.texts("question"),
                 QStringList{"Sigurno želite obrisati selektovanu stavku?"});
        QCOMPARE(t.model().rowCount(), 3);
        QVERIFY(t.app.ui.unexpected.isEmpty());

        t.selectRows({1});
        QVERIFY(correct->isEnabled());

        // An empty list leaves the button on.
        t.find<QLineEdit>("ser_br")->setText("NEMA");
        // Setting the text reloaded the list at once, as automatic filtering is on, and no serial
        // matches "NEMA".
        QCOMPARE(t.model().rowCount(), 0);
        QVERIFY(correct->isEnabled());
    }

    // A left double click on a row corrects that cheque in "Korekcija
    // podataka", which offers no series; a new cheque comes in "Unos novog
    // čeka" with the series offered.
    void doubleClickCorrects() {
        // Corrects a cheque by mouse and follows the new amount into the list and the database,
        // then opens a new cheque to compare the caption and the series button.
        Register t;
        t.tab->resize(900, 600);
        t.tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.tab.get()));
        t.tab->fillFilters();
        RegisterView& list = t.tab->list();
        const int row = 1; // not the row a load selects
        QString caption, serial;
        // Starts as the opposite of what is expected, so the check below fails if the answer does
        // not run.
        bool seriesOffered = true;
        t.app.ui.answerDialog([&](QDialog& d) {
            caption = d.windowTitle();
            serial = d.findChild<QLineEdit*>("ser_br")->text();
            // isVisibleTo asks whether the button would show along with its dialog, so it gives
            // the right answer even if the dialog is not on the screen.
            seriesOffered = d.findChild<QPushButton*>("seriesButton")->isVisibleTo(&d);
            d.findChild<NumberEdit*>("iznos")->setValue(4321);
            d.findChild<FilterBox*>("bankBox")->selectById(t.b160);
            d.findChild<QPushButton*>("okButton")->click();
        });
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {},
                           list.visualRect(t.model().index(row, 1)).center());
        QCOMPARE(t.app.ui.dialogsRun, 1);
        QCOMPARE(caption, QStringLiteral("Korekcija podataka"));
        QVERIFY(!seriesOffered);
        // The corrected cheque is still in the same row under the same serial; the correction
        // changes the row in place.
        QCOMPARE(serial, t.model().text(row, 1));
        QCOMPARE(t.model().text(row, 7), QStringLiteral("4,321.00"));
        // The list could show the new amount without its being saved, so the database is read as
        // well, by the id of that row.
        QCOMPARE(t.app.db
                     .scalar("select iznos from cekovi where id=" +
                             QString::number(t.model().row(row).cek.id))
                     .toDouble(),
                 4321.0);

        t.app.ui.answerDialog(closeDialog([&](QDialog& d) {
            caption = d.windowTitle();
            seriesOffered = d.findChild<QPushButton*>("seriesButton")->isVisibleTo(&d);
        }));
        t.find<QPushButton>("addChequeButton")->click();
        QCOMPARE(caption, QStringLiteral("Unos novog čeka"));
        QVERIFY(seriesOffered);
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // Two firms of one name: choosing the second changes no text, yet the
    // units offered and the cheque stored are the second firm's.
    void sameNamedFirmChosen_data() {
        QTest::addColumn<bool>("byPopup");
        QTest::newRow("Down key, its unit") << false;
        QTest::newRow("drop-down, no unit") << true;
    }
    // Chooses the second "Alfa" by key or by mouse and follows the choice to the units offered,
    // the stored cheque, the remembered firm and the list. The ids tell the two firms apart, as
    // their names cannot.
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
        app.ui.answerDialog([&](QDialog& d) {
            // The drop-down and its mouse click need a dialog that is shown and active.
            d.show();
            QApplication::setActiveWindow(&d);
            // Inside the lambda a failed QVERIFY leaves just the lambda, but the test is still
            // marked as failed.
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* firm = d.findChild<FilterBox*>("firmBox");
            auto* units = d.findChild<FilterBox*>("unitBox");
            // The dialog starts on the remembered first firm and its unit, so the second firm is
            // one step further down.
            QCOMPARE(units->currentText(), QStringLiteral("Prva"));
            if (byPopup) {
                firm->showPopup();
                QAbstractItemView* list = firm->view();
                QTRY_VERIFY(list->isVisible());
                // Row 0 is "<sve>", row 1 the first Alfa and row 2 the second.
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                  list->visualRect(list->model()->index(2, 0)).center());
                // The list closes through the event loop, so the test waits for it before reading
                // the box.
                QTRY_VERIFY(!list->isVisible());
            } else {
                QTest::keyClick(firm, Qt::Key_Down);
            }
            QCOMPARE(firm->currentIndex(), 2);
            // Read before a unit is chosen and compared after the dialog has closed.
            offered = units->entries();
            if (!byPopup)
                QTest::keyClick(units, Qt::Key_Down);
            // fillCheque gives back an answer, which is run at once on the dialog already open; it
            // fills the remaining fields and presses OK.
            fillCheque(bank, 1000, "ISTO")(d);
        });
        tab.chequeRegister().addCheque();
        QVERIFY(app.ui.unexpected.isEmpty());
        QCOMPARE(offered, (QVector<FilterBox::Entry>{{"<sve>", -1}, {"Druga", druga}}));
        const auto stored =
            app.db.rows("select id_firme,id_radnje from cekovi where ser_br='ISTO'");
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0][0].toInt(), second);
        // The drop-down row leaves the unit at "<sve>", whose id -1 is what gets stored. The key
        // row moved one down, to "Druga".
        QCOMPARE(stored[0][1].toInt(), byPopup ? -1 : druga);
        QCOMPARE(app.options.remembered.firm, second);
        // Column 4 shows the unit's short mark, and nothing when the cheque has no unit.
        QCOMPARE(tab.listModel().text(0, 4), byPopup ? QString() : QStringLiteral("D"));
    }

    // A new-cheque dialog closed without OK, by its button or by Esc,
    // forgets what was changed in it: the remembered firm and unit stay,
    // nothing is written.
    void newChequeClosed_data() {
        QTest::addColumn<bool>("byEsc");
        QTest::newRow("Close button") << false;
        QTest::newRow("Esc") << true;
    }
    // Changes firm, unit and serial in the dialog, makes sure that the dialog took them, then
    // closes it and checks that neither the options nor the database nor the list has changed.
    void newChequeClosed() {
        QFETCH(bool, byEsc);
        Register t;
        t.tab->fillFilters();
        t.app.ui.answerDialog([&](QDialog& d) {
            d.show();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            auto* firm = d.findChild<FilterBox*>("firmBox");
            firm->setFocus();
            // With the old name selected, the typed "Beta" replaces "Alfa" and is not added to it.
            firm->lineEdit()->selectAll();
            QTest::keyClicks(firm, "Beta");
            d.findChild<FilterBox*>("unitBox")->selectById(t.b1);
            d.findChild<QLineEdit*>("ser_br")->setText("DRUGI");
            // Shows that the change did reach the dialog; without this the checks after closing
            // would hold even if nothing had been typed.
            QCOMPARE(static_cast<ChequeDialog&>(d).firmId(), t.beta);
            QCOMPARE(static_cast<ChequeDialog&>(d).unitId(), t.b1);
            if (byEsc)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                d.findChild<QPushButton*>("closeButton")->click();
            QVERIFY(!d.isVisible());
        });
        t.find<QPushButton>("addChequeButton")->click();
        QCOMPARE(t.app.ui.dialogsRun, 1);
        QCOMPARE(t.app.options.remembered.firm, t.alfa);
        QCOMPARE(t.app.options.remembered.unit, t.ac);
        QCOMPARE(t.app.db.scalar("select count(*) from cekovi where ser_br='DRUGI'").toInt(), 0);
        QCOMPARE(t.model().rowCount(), 3);
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // A save that fails leaves its dialog open with everything typed: the
    // cheque dialog (a new cheque, a correction) and the series dialog.
    void failedSaveKeepsTheDialogs_data() {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("new cheque") << "new"
                                    << "INSERT";
        QTest::newRow("correction") << "correction"
                                    << "UPDATE";
        QTest::newRow("series") << "series"
                                << "INSERT";
    }
    // Makes the database refuse the write by a trigger, presses OK and looks at the dialog before
    // closing it. The trigger is created after the fixture, whose own inserts would otherwise
    // fail.
    void failedSaveKeepsTheDialogs() {
        QFETCH(QString, dialog);
        QFETCH(QString, trigger);
        Register t;
        t.tab->fillFilters();
        const auto fileBefore = t.app.db.rows("select * from cekovi order by id");
        // Ends any transaction open on app.database before the schema is changed; SQLite can
        // refuse such a change while other work on the file is under way.
        t.app.database.rollback();
        t.app.db.exec("CREATE TRIGGER t BEFORE " + trigger +
                      " ON cekovi BEGIN SELECT RAISE(ABORT,'zabranjeno'); END");
        // Starts false, so the test fails if the dialog does not come up.
        bool kept = false;
        t.app.ui.answerDialog([&](QDialog& d) {
            d.findChild<FilterBox*>("bankBox")->selectById(t.b160);
            d.findChild<NumberEdit*>("iznos")->setValue(1234);
            d.findChild<QLineEdit*>("ser_br")->setText("N1");
            d.findChild<QLineEdit*>("br_rn")->setText("160-0000000123456-54");
            // In the series row this click opens the second dialog and returns after it has
            // closed, so the second answer runs inside the first.
            d.findChild<QPushButton*>(dialog == "series" ? "seriesButton" : "okButton")->click();
            kept = d.result() != QDialog::Accepted &&
                   d.findChild<QLineEdit*>("ser_br")->text() == "N1" &&
                   d.findChild<NumberEdit*>("iznos")->value() == 1234;
            // The failed save left the dialog open, so it has to be closed here for the click that
            // opened it to return.
            d.findChild<QPushButton*>("closeButton")->click();
        });
        // Starts true because two of the three rows open no series dialog.
        bool seriesKept = true;
        if (dialog == "series")
            t.app.ui.answerDialog([&](QDialog& d) {
                d.findChild<QSpinBox*>("chequeCountSpin")->setValue(3);
                d.findChild<QPushButton*>("okButton")->click();
                seriesKept = d.result() != QDialog::Accepted &&
                             d.findChild<QSpinBox*>("chequeCountSpin")->value() == 3;
                d.findChild<QPushButton*>("closeButton")->click();
            });
        // The correction takes the row that the load selected.
        t.find<QPushButton>(dialog == "correction" ? "correctChequeButton" : "addChequeButton")
            ->click();
        QVERIFY(kept);
        QVERIFY(seriesKept);
        // One message even for a series of three cheques.
        QCOMPARE(t.app.ui.texts("failure").size(), 1);
        // Compares whole rows, so a cheque written before the failure or a field changed by it
        // would show.
        QCOMPARE(t.app.db.rows("select * from cekovi order by id"), fileBefore);
        QCOMPARE(t.model().rowCount(), 3);
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // "Izvezi u CSV..." writes the selected cheques when more than one is
    // selected, otherwise the whole list, into the file the user names, in
    // the forms a spreadsheet reads (dates and numbers without the final dot,
    // "da"/"ne"); cancelling writes none.
    void exportToSpreadsheet() {
        // Exports two rows, one row, none and then cancels, and compares the files byte for byte
        // with lines built from the list.
        Register t;
        t.tab->fillFilters();
        t.find<QCheckBox>("onlyUnrealisedCheck")->setChecked(false);
        // The export is the last item of the menu, as viewShowsTheRegister checks.
        QAction* item = t.tab->contextMenu()->actions().last();
        QTemporaryDir dir;
        // The file starts with the UTF-8 byte order mark. The literal is split after it because a
        // \x escape takes every hex digit that follows, and the "B" of "Br." would be read as part
        // of the last byte.
        const QByteArray header =
            "\xEF\xBB\xBF"
            "Br.;SER.BROJ;BR.RAČUNA;FIRMA;OZN.;D.PRIJEMA;D.DOSPEĆA;IZNOS;R\r\n";
        // Joins the cells of a row with semicolons, so the comma in an amount such as 1,000.00
        // does not split a cell. It reads the row as it stands when called.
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
        // With just two rows the selection and the whole list would give the same file.
        QVERIFY(t.model().rowCount() > 2);

        t.selectRows({t.rowOf("S4"), t.rowOf("S1")});
        t.app.ui.answerSaveFile(dir.filePath("izbor.csv"));
        item->trigger();
        const int s1 = t.rowOf("S1");
        const int s4 = t.rowOf("S4");
        // The rows are written in the order of the list, not in the order in which they were
        // selected.
        QCOMPARE(readFile(dir.filePath("izbor.csv")),
                 header + (s1 < s4 ? line(s1) + line(s4) : line(s4) + line(s1)));
        // line() takes its texts from the model, so one line is also spelled out here; the number
        // is the row index plus 1, without the dot.
        QCOMPARE(line(s1), QString::number(s1 + 1).toUtf8() +
                               ";S1;160-0000000123456-54;Alfa;AC;10.01.2025;"
                               "01.02.2025;1,000.00;ne\r\n");
        QVERIFY(line(s4).endsWith(";31.12.2025;01.03.2025;4,000.00;da\r\n"));
        // The name offered holds the date of the test clock.
        QVERIFY2(t.app.ui.saveQuestions.value(0).contains("/Cekovi 2025-03-15.csv | "),
                 qPrintable(t.app.ui.saveQuestions.value(0)));

        // One row selected (as after a load, or under a right click) is no
        // choice: the whole list goes; so with none.
        for (const QList<int>& selected : {QList<int>{s4}, QList<int>{}}) {
            t.selectRows(selected);
            t.app.ui.answerSaveFile(dir.filePath("sve.csv"));
            item->trigger();
            // Both rounds write to the same name, so the second also shows that an existing file
            // is replaced and not added to.
            QCOMPARE(readFile(dir.filePath("sve.csv")), all());
        }

        t.app.ui.cancelSaveFile();
        item->trigger();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"izbor.csv", "sve.csv"}));
        // One question for the two rows, two in the loop and the one cancelled.
        QCOMPARE(t.app.ui.saveQuestions.size(), 4);
        QVERIFY(t.app.ui.texts("error").isEmpty());
        QVERIFY(t.app.ui.unexpected.isEmpty());
    }

    // A long list shows its first rows without making the texts of the rest.
    void firstRowsOnDemand() {
        // Loads 5003 cheques and counts the rows whose check state is asked for, which stands for
        // the rows the view really draws.
        Register t;
        // The recursive query numbers the rows 1 to 5000. They use the ids 1 for the firm, unit
        // and bank and Julian days for 25.1.2025 and 4.2.2025, inside the filter, so they join the
        // three cheques listed before.
        t.app.db.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
                      "WHERE i<5000) INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,"
                      "d_prijema,d_dospeca,ser_br,br_rn) SELECT 1,1,1,i,2460700.5,2460710.5,"
                      "'B'||i,'x' FROM n");
        t.tab->resize(900, 600);
        t.tab->show();
        QVERIFY(QTest::qWaitForWindowExposed(t.tab.get()));
        QSet<int> asked;
        // The function that reads the check state also notes the row's number. It is put in place
        // before the load, so the requests of the first drawing are caught; the set counts a row
        // once however often it is asked for.
        t.model().setCheckable(
            [&](const ChequeRow& r) {
                asked.insert(r.number);
                return r.checked;
            },
            [](ChequeRow& r, bool on) { r.checked = on; });
        t.tab->fillFilters();
        QCOMPARE(t.model().rowCount(), 5003);
        // Drawing happens in the event loop, so the test waits for the first request.
        QTRY_VERIFY(!asked.isEmpty());
        // The tab is 600 pixels high and has room for a few dozen rows, so 100 leaves a margin
        // while still being far below 5003.
        QVERIFY2(asked.size() < 100, qPrintable(QString::number(asked.size())));
    }
};

TALIRO_TEST(TstChequesTab)
#include "tst_register.moc"
