/*
 * Qt Test cases for picking a text/id entry, either through a searchable list dialog or directly
 * in a combo box. The dialog tests cover narrowing by text, moving the selection from the search
 * box, and what accepts or rejects. The pick tests run both together: a box's entries go into the
 * dialog, and the chosen id comes back as the box's selection. The box tests separate selections
 * made by the program, which must not emit userChanged, from those made by the user, which must.
 */
#include "FakeInteraction.h"
#include "MasterdataHelpers.h"
#include "TestMain.h"
#include "FilterBox.h"
#include "LookupDialog.h"

#include <QAbstractItemModelTester>
#include <QListWidget>
#include <QSignalSpy>

using Entries = QVector<FilterBox::Entry>;
// QTest stores data columns as meta types, so addColumn<Entries> and QFETCH need this. The macro
// has to stand at global scope, hence its place before the unnamed namespace.
Q_DECLARE_METATYPE(Entries)

namespace {

// The ids count up from 1, so in a box filled behind "<sve>" the id equals the row, while in the
// dialog's unfiltered list the row is id - 1.
const Entries kFirms{{"Alfa", 1}, {"Beta", 2}, {"Gama d.o.o.", 3}};

// Widgets are found by object name, and the callers use the result unchecked. Renaming the widget
// in the dialog makes this return null and crashes the tests.
QListWidget* entryList(QDialog& d) {
    return d.findChild<QListWidget*>("entryList");
}
QLineEdit* searchEdit(QDialog& d) {
    return d.findChild<QLineEdit*>("searchEdit");
}

// A filter box as the main window fills it: "<sve>" first, then the records.
void fill(FilterBox& box, const Entries& records) {
    box.clearEntries();
    box.addAllEntry();
    for (const auto& e : records)
        box.addEntry(e.text, e.id);
}

} // namespace

// QTest runs the private slots as test cases. Each case builds its own dialog or box, so no
// selection or text carries over between them.
class TstLookup : public QObject {
    Q_OBJECT
private slots:
    // Supplies the rows for searchNarrowsTheList; QTest pairs the two by the _data suffix and runs
    // the test once per row.
    void searchNarrowsTheList_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Entries>("shown");
        // The match runs across the space in "Gama d.o.o.", so the search text is taken as one
        // piece and not split into words.
        QTest::newRow("a d") << "a d" << Entries{{"Gama d.o.o.", 3}};
        QTest::newRow("capitals") << "ALFA" << Entries{{"Alfa", 1}};
        QTest::newRow("inside a word") << "et" << Entries{{"Beta", 2}};
        QTest::newRow("common letter") << "A" << kFirms;
        QTest::newRow("empty") << "" << kFirms;
        QTest::newRow("nothing") << "x" << Entries{};
        QTest::newRow("percent is a letter") << "%" << Entries{};
        // Longer than the 32,767 characters a line edit takes by default.
        QTest::newRow("very long") << QString(40000, QLatin1Char('a')) << Entries{};
    }
    void searchNarrowsTheList() {
        QFETCH(QString, typed);
        QFETCH(Entries, shown);
        LookupDialog d("PRETRAGA FIRMI");
        // Attached before setEntries, so the filling is checked as well as each later filter
        // change.
        QAbstractItemModelTester tester(entryList(d)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        d.setEntries(kFirms);
        // Start from a narrowed list. Without this step the "empty" row would set the text the
        // edit already has, which emits no textChanged and so would test nothing.
        searchEdit(d)->setText("Gam");
        searchEdit(d)->setText(typed);
        QCOMPARE(searchEdit(d)->text(), typed);
        QCOMPARE(d.shownEntries(), shown);
        QCOMPARE(d.windowTitle(), QStringLiteral("PRETRAGA FIRMI"));
        QCOMPARE(searchEdit(d)->placeholderText(), QStringLiteral("(Tekst pretrage)"));
        // Emptying the search shows every entry again, ids and order kept.
        searchEdit(d)->clear();
        QCOMPARE(d.shownEntries(), kFirms);
    }

    void showingClearsSearchAndFocusesIt() {
        LookupDialog d("PRETRAGA BANAKA");
        d.setEntries(kFirms);
        searchEdit(d)->setText("Beta");
        QVERIFY(md::activate(d));
        QCOMPARE(searchEdit(d)->text(), QString());
        QCOMPARE(d.shownEntries(), kFirms);
        // Focus arrives through the event loop, so this polls instead of comparing once.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(searchEdit(d)));
        // Typing goes into the search box.
        QTest::keyClicks(searchEdit(d), "bet");
        QCOMPARE(d.shownEntries(), (Entries{{"Beta", 2}}));
    }

    void keysInSearchBoxMoveTheListSelection() {
        Entries many;
        // Row i gets id i + 1, from "Firma 00" with id 1 to "Firma 39" with id 40. The zero
        // padding keeps "Firma 1" from matching the single-digit rows further down.
        for (int i = 0; i < 40; ++i)
            many.push_back({QStringLiteral("Firma %1").arg(i, 2, 10, QLatin1Char('0')), i + 1});
        LookupDialog d("PRETRAGA FIRMI");
        d.setEntries(many);
        QVERIFY(md::activate(d));
        QLineEdit* search = searchEdit(d);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(search));
        // Reads the row back from the id, which holds only while the list is unfiltered; -1 means
        // no selection.
        auto selectedRow = [&] {
            const auto e = d.selectedEntry();
            return e ? e->id - 1 : -1;
        };
        QCOMPARE(selectedRow(), -1);
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(selectedRow(), 0); // Down from no selection: the first entry
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(selectedRow(), 1);
        QTest::keyClick(search, Qt::Key_Up);
        QCOMPARE(selectedRow(), 0);
        QTest::keyClick(search, Qt::Key_Up);
        QCOMPARE(selectedRow(), 0); // stays at the top
        QTest::keyClick(search, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(selectedRow(), 39);
        QTest::keyClick(search, Qt::Key_Down);
        QCOMPARE(selectedRow(), 39);
        QTest::keyClick(search, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(selectedRow(), 0);
        QTest::keyClick(search, Qt::Key_PageDown);
        // The page size depends on the list's height and font, so it is measured. The bounds tell
        // a page step from a single Down and from a jump to the end.
        const int page = selectedRow();
        QVERIFY2(page > 1 && page < 39, qPrintable(QString::number(page)));
        QTest::keyClick(search, Qt::Key_PageDown);
        // The second step may hit the end: a page of 15 gives 30, but a page of 25 gives 39 and
        // not 50. Page Up then goes back one full page, to 15 or 14.
        QCOMPARE(selectedRow(), qMin(2 * page, 39));
        QTest::keyClick(search, Qt::Key_PageUp);
        QCOMPARE(selectedRow(), qMin(2 * page, 39) - page);
        // The keys moved the list; the search text and the focus stayed put.
        QCOMPARE(search->text(), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(search));
        // Plain Home and End stay in the search box.
        QTest::keyClicks(search, "Firma 1");
        QTest::keyClick(search, Qt::Key_Home);
        QCOMPARE(search->cursorPosition(), 0);
        // "Firma 10" to "Firma 19" match.
        QCOMPARE(d.shownEntries().size(), 10);
    }

    void okNeedsASelectedEntry() {
        LookupDialog d("PRETRAGA FIRMI");
        d.setEntries(kFirms + Entries{{"Bez id", 0}});
        QVERIFY(md::activate(d));
        md::clickOk(d);
        QVERIFY(d.isVisible());
        // A new QDialog already has the result Rejected, so it is the visibility check that proves
        // OK did not close it.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Enter in the list without a selection does nothing either.
        entryList(d)->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(entryList(d)));
        // This drops only the selection; a current row may remain, and Return must not accept it.
        entryList(d)->clearSelection();
        QTest::keyClick(entryList(d), Qt::Key_Return);
        QVERIFY(d.isVisible());
        // An entry with the id 0 is not accepted.
        entryList(d)->setCurrentRow(3);
        md::clickOk(d);
        QVERIFY(d.isVisible());
        // Enter in the list with a selection accepts.
        entryList(d)->setCurrentRow(1);
        QTest::keyClick(entryList(d), Qt::Key_Return);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.selectedEntry(), (FilterBox::Entry{"Beta", 2}));
    }

    void cancelAndEscapeReject() {
        LookupDialog d("PRETRAGA FIRMI");
        d.setEntries(kFirms);
        QVERIFY(md::activate(d));
        entryList(d)->setCurrentRow(0);
        // Row 0 is selected, so the rejection comes from Escape and not from a missing choice.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    void pickGoesById() {
        FilterBox box("firmBox");
        // Two entries share the text "Alfa", so a pick matched by text could land on row 1 instead
        // of the one with id 7.
        fill(box, {{"Alfa", 1}, {"Beta", 2}, {"Alfa", 7}});
        box.selectIndex(0);
        QSignalSpy changed(&box, &FilterBox::userChanged);
        FakeInteraction ui;
        Entries offered;
        // The lambda plays the user and must be registered before pickInto opens the dialog. The
        // cast inside is unchecked and relies on that dialog being a LookupDialog.
        ui.answerDialog([&](QDialog& d) {
            offered = static_cast<LookupDialog&>(d).shownEntries();
            entryList(d)->setCurrentRow(2); // the second "Alfa"
            md::clickOk(d);
        });
        QVERIFY(pickInto(box, "PRETRAGA FIRMI", true, ui, nullptr));
        QCOMPARE(offered, (Entries{{"Alfa", 1}, {"Beta", 2}, {"Alfa", 7}})); // no "<sve>"
        // Dialog row 2 is box row 3, because "<sve>" takes row 0 of the box and was not offered.
        QCOMPARE(box.selectedIndex(), 3);
        QCOMPARE(box.selectedId(), 7);
        QVERIFY(box.restricts());
        QCOMPARE(changed.count(), 0);

        // Cancelled: the box is unchanged.
        ui.answerDialog([](QDialog& d) {
            entryList(d)->setCurrentRow(1);
            md::button(d, "closeButton")->click();
        });
        QVERIFY(!pickInto(box, "PRETRAGA FIRMI", true, ui, nullptr));
        QCOMPARE(box.selectedIndex(), 3);
        QVERIFY(ui.unexpected.isEmpty());
    }

    void pickMayKeepTheAllEntry() {
        FilterBox box("specFirmBox");
        fill(box, kFirms);
        box.selectById(2);
        QSignalSpy changed(&box, &FilterBox::userChanged);
        FakeInteraction ui;
        Entries offered;
        ui.answerDialog([&](QDialog& d) {
            offered = static_cast<LookupDialog&>(d).shownEntries();
            // With false as the third argument "<sve>" stays in the list, so dialog rows and box
            // rows coincide.
            entryList(d)->setCurrentRow(0);
            md::clickOk(d);
        });
        QVERIFY(pickInto(box, "PRETRAGA FIRMI", false, ui, nullptr));
        QCOMPARE(offered.first(), (FilterBox::Entry{"<sve>", -1}));
        QCOMPARE(offered.size(), 4);
        // "<sve>" (id -1) passes the check and is selected.
        QCOMPARE(box.selectedIndex(), 0);
        QVERIFY(!box.restricts());
        QCOMPARE(changed.count(), 0);
    }

    void programSelectionsAreSilent() {
        FilterBox box("bankBox");
        QAbstractItemModelTester tester(box.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Created before fill, so the final count of 0 covers the filling and all selections
        // below.
        QSignalSpy changed(&box, &FilterBox::userChanged);
        fill(box, kFirms);
        QCOMPARE(box.selectedIndex(), -1); // filling selects nothing by itself
        QCOMPARE(box.itemText(0), QStringLiteral("<sve>"));
        QCOMPARE(box.itemData(0).toInt(), -1);
        box.selectById(3);
        QCOMPARE(box.selectedIndex(), 3);
        QCOMPARE(box.selectedId(), 3);
        box.selectById(-1);
        QCOMPARE(box.selectedIndex(), 0);
        QCOMPARE(box.selectedId(), -1);
        QVERIFY(!box.restricts());
        box.selectById(99); // no such id: nothing selected
        QCOMPARE(box.selectedIndex(), -1);
        // selectedId is -1 both for "<sve>" and for no selection; only selectedIndex tells them
        // apart, 0 against -1.
        QCOMPARE(box.selectedId(), -1);
        QVERIFY(!box.restricts());
        box.selectIndex(2);
        QVERIFY(box.restricts());
        QCOMPARE(changed.count(), 0);

        // Copies keep texts and ids, and select nothing.
        FilterBox copy("copy");
        copy.setEntries(box.entries());
        QCOMPARE(copy.entries(), (Entries{{"<sve>", -1}} + kFirms));
        QCOMPARE(copy.selectedIndex(), -1);
    }

    void backspaceResetsWithoutChange() {
        FilterBox box("draweeBox");
        fill(box, kFirms);
        box.selectById(2);
        QSignalSpy changed(&box, &FilterBox::userChanged);
        QSignalSpy reset(&box, &FilterBox::resetByBackspace);
        QTest::keyClick(&box, Qt::Key_Backspace); // not switched on: no reset
        QCOMPARE(box.selectedId(), 2);
        QCOMPARE(reset.count(), 0);
        box.setBackspaceResets(true);
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.selectedIndex(), 0);
        // The reset has its own signal, so a listener to userChanged alone does not hear of it.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(changed.count(), 0);
    }

    void usersChoiceIsAChange() {
        FilterBox box("firmBox");
        fill(box, kFirms);
        box.selectIndex(0);
        QVERIFY(md::activate(box));
        QSignalSpy changed(&box, &FilterBox::userChanged);
        // From the keyboard.
        QTest::keyClick(&box, Qt::Key_Down);
        QCOMPARE(box.selectedId(), 1);
        QCOMPARE(changed.count(), 1);
        // From the drop-down list.
        box.showPopup();
        QAbstractItemView* view = box.view();
        // The popup has to be on screen before its rows have a usable position to click.
        QTRY_VERIFY(view->isVisible());
        // Row 3 is "Gama d.o.o.", id 3. visualRect gives viewport coordinates, so the click goes
        // to the viewport and not to the view.
        const QRect r = view->visualRect(view->model()->index(3, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, r.center());
        QTRY_COMPARE(box.selectedId(), 3);
        QCOMPARE(changed.count(), 2);
    }

    void typingBoxCompletesAndReportsChoice() {
        // The third argument makes the box editable; lineEdit() would be null otherwise.
        FilterBox box("firmBox", nullptr, true);
        fill(box, kFirms);
        box.selectById(-1);
        QVERIFY(md::activate(box));
        QSignalSpy changed(&box, &FilterBox::userChanged);
        box.selectById(2);
        QCOMPARE(box.currentText(), QStringLiteral("Beta"));
        QCOMPARE(changed.count(), 0);
        // Selecting all makes the typed letters replace "Beta" instead of extending it.
        box.lineEdit()->selectAll();
        QTest::keyClicks(box.lineEdit(), "gam");
        // Completed inline; the typed letters keep their case.
        QCOMPARE(box.currentText().toLower(), QStringLiteral("gama d.o.o."));
        QCOMPARE(box.selectedId(), 3);
        // Completion may already find the entry at the first letter, so the number of signals over
        // three keystrokes is left open.
        QVERIFY(changed.count() >= 1);
        // Text that names no entry selects nothing.
        box.lineEdit()->selectAll();
        QTest::keyClicks(box.lineEdit(), "xyz");
        QCOMPARE(box.selectedIndex(), -1);
        QCOMPARE(box.selectedId(), -1);
        box.selectById(99);
        // An unknown id also clears the typed "xyz", not just the selection.
        QCOMPARE(box.currentText(), QString());
    }
};

// Q_OBJECT in a .cpp file needs its moc output included in the same file, after the class.
TALIRO_TEST(TstLookup)
#include "tst_lookup.moc"
