#include "DateEdit.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

// The date field every dialog and filter uses: what it reads from typed
// text, and that text it cannot read is kept, never taken for a date.
namespace {

// A date field showing 15.03.2025 and a field after it, in an active window,
// the date field focused as Tab focuses it.
struct Form {
    QWidget window;
    DateEdit* date = new DateEdit(QStringLiteral("date"), &window);
    QLineEdit* next = new QLineEdit(&window);

    Form() {
        auto* row = new QHBoxLayout(&window);
        row->addWidget(date);
        row->addWidget(next);
        date->setDate(QDate(2025, 3, 15));
        window.show();
        QApplication::setActiveWindow(&window);
        if (QTest::qWaitForWindowActive(&window))
            date->setFocus(Qt::TabFocusReason);
    }
};

} // namespace

class TstDateEdit : public QObject {
    Q_OBJECT
private slots:
    // Typed, then Tab: the date read, shown in full; or the text refused and
    // kept as typed, the date left as it was.
    void typedForms_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("date"); // invalid: refused
        const QDate jan15(2027, 1, 15), none;
        QTest::newRow("points") << "15.01.2027" << jan15;
        QTest::newRow("blanks after the points, final point") << "15. 1. 2027." << jan15;
        QTest::newRow("final point, short year") << "15.1.27." << jan15;
        QTest::newRow("slashes") << "15/01/2027" << jan15;
        QTest::newRow("dashes, short year") << "15-1-27" << jan15;
        QTest::newRow("keypad commas") << "15,01,2027" << jan15;
        QTest::newRow("blanks") << "15 01 2027" << jan15;
        QTest::newRow("digits, short year") << "150127" << jan15;
        QTest::newRow("one-digit day and month") << "1.2.27" << QDate(2027, 2, 1);
        QTest::newRow("short year of the past") << "31.12.99" << QDate(2099, 12, 31);
        QTest::newRow("leap day") << "29.02.2028" << QDate(2028, 2, 29);
        QTest::newRow("no leap day") << "29.02.2027" << none;
        QTest::newRow("month 13") << "15.13.2027" << none;
        QTest::newRow("day 0") << "0.1.2027" << none;
        QTest::newRow("no year") << "15.01" << none;
        QTest::newRow("four digits") << "1501" << none;
        QTest::newRow("seven digits") << "1512027" << none;
        QTest::newRow("three-digit year") << "15.01.202" << none;
        QTest::newRow("year before the calendar's") << "15.01.0027" << none;
        QTest::newRow("two points") << "15..01.2027" << none;
        QTest::newRow("a letter") << "15.01.2027a" << none;
    }
    void typedForms() {
        QFETCH(QString, typed);
        QFETCH(QDate, date);
        Form f;
        QTRY_VERIFY(f.date->hasFocus());
        QSignalSpy changed(f.date, &QDateEdit::dateChanged);
        typing::typeText(f.date, typed);
        QCOMPARE(changed.count(), 0); // nothing is read while typing
        QTest::keyClick(f.date, Qt::Key_Tab);
        QVERIFY(f.next->hasFocus());
        if (date.isValid()) {
            QCOMPARE(f.date->date(), date);
            QCOMPARE(f.date->text(), date.toString(QStringLiteral("dd.MM.yyyy")));
            QCOMPARE(changed.count(), 1);
            QVERIFY(f.date->commitTyped());
        } else {
            QCOMPARE(f.date->date(), QDate(2025, 3, 15));
            QCOMPARE(f.date->text(), typed);
            QVERIFY(!f.date->commitTyped());
            QCOMPARE(f.date->unreadableMessage(), typing::dateRefusal(typed));
            QCOMPARE(changed.count(), 0);
        }
    }

    // Text that is no date waits for correcting: back in the field it is
    // still there, and typing replaces it; Enter on it says so and reads
    // nothing; Esc drops what was typed; an emptied field is no date either.
    void typedTextWaitsForCorrecting() {
        Form f;
        QTRY_VERIFY(f.date->hasFocus());
        QSignalSpy changed(f.date, &QDateEdit::dateChanged);
        QSignalSpy refused(f.date, &DateEdit::refused);
        typing::typeText(f.date, "31.02.2027");
        QTest::keyClick(f.date, Qt::Key_Enter);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(f.date->text(), QStringLiteral("31.02.2027"));
        QTest::keyClick(f.date, Qt::Key_Tab);
        QVERIFY(f.next->hasFocus());
        f.date->setFocus(Qt::TabFocusReason);
        QCOMPARE(f.date->text(), QStringLiteral("31.02.2027"));
        typing::typeText(f.date, "28.2.27");
        QTest::keyClick(f.date, Qt::Key_Enter);
        QCOMPARE(f.date->date(), QDate(2027, 2, 28));
        QCOMPARE(changed.count(), 1);

        typing::typeText(f.date, "1.1.27");
        QTest::keyClick(f.date, Qt::Key_Escape);
        QCOMPARE(f.date->text(), QStringLiteral("28.02.2027"));
        QVERIFY(f.date->commitTyped());

        QTest::keyClick(f.date, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(f.date, Qt::Key_Backspace);
        QCOMPARE(f.date->text(), QString());
        QVERIFY(!f.date->commitTyped());
        QCOMPARE(f.date->unreadableMessage(), QStringLiteral("Niste uneli datum!"));
        QCOMPARE(DateEdit::firstUnreadable({f.date}), f.date);
        QCOMPARE(f.date->date(), QDate(2027, 2, 28));
        QCOMPARE(changed.count(), 1);
    }
};

TALIRO_TEST(TstDateEdit)
#include "tst_dateedit.moc"
