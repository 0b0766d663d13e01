// The page list typed in the preview: "1-3", "2", "1,3,5-7".

#include "PageRange.h"
#include "TestMain.h"

#include <QTest>

// Checks how a typed list becomes page indexes, or an error text when it cannot. Each row gives
// the text and the number of pages, and parse() compares the result and what happened to the error
// string.
class PageRangeTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pageCount");
        QTest::addColumn<bool>("ok");
        // Indexes count from zero, so a typed 1 is 0 here. Rows that fail leave this empty and it
        // is not compared.
        QTest::addColumn<QList<int>>("pages");
        using L = QList<int>;
        QTest::newRow("range") << "1-3" << 5 << true << L{0, 1, 2};
        QTest::newRow("one page") << "2" << 5 << true << L{1};
        QTest::newRow("list") << "1,3,5-7" << 8 << true << L{0, 2, 4, 5, 6};
        QTest::newRow("blanks") << " 1 , 3 - 4 " << 5 << true << L{0, 2, 3};
        QTest::newRow("semicolons") << "2;1" << 5 << true << L{1, 0};
        // The result is a sequence and not a set: 3,1,3 gives page 3 twice.
        QTest::newRow("order kept, repeats kept") << "3,1,3" << 3 << true << L{2, 0, 2};
        QTest::newRow("empty means all") << "" << 3 << true << L{0, 1, 2};
        QTest::newRow("blank means all") << "  " << 2 << true << L{0, 1};
        QTest::newRow("to the end") << "2-" << 4 << true << L{1, 2, 3};
        QTest::newRow("from the start") << "-2" << 4 << true << L{0, 1};
        // Only the end of a range is cut: 1-9 of three pages gives all three, while 4-6 below
        // starts past the end and fails.
        QTest::newRow("range cut at the last page") << "1-9" << 3 << true << L{0, 1, 2};
        QTest::newRow("1-1 of one page") << "1-1" << 1 << true << L{0};
        QTest::newRow("page past the end") << "4" << 3 << false << L{};
        QTest::newRow("range past the end") << "4-6" << 3 << false << L{};
        QTest::newRow("zero") << "0" << 3 << false << L{};
        QTest::newRow("reversed") << "3-1" << 3 << false << L{};
        QTest::newRow("letters") << "a" << 3 << false << L{};
        QTest::newRow("empty item") << "1,,2" << 3 << false << L{};
        QTest::newRow("dash alone") << "-" << 3 << false << L{};
        QTest::newRow("two dashes") << "1-2-3" << 3 << false << L{};
        // Even page 1 is out of range when there are no pages.
        QTest::newRow("no pages") << "1" << 0 << false << L{};
    }
    void parse() {
        QFETCH(QString, text);
        QFETCH(int, pageCount);
        QFETCH(bool, ok);
        QFETCH(QList<int>, pages);
        // A leftover message shows both duties: success must clear it, failure must replace it.
        QString error = "old";
        const auto result = report::parsePageRange(text, pageCount, &error);
        QCOMPARE(result.has_value(), ok);
        if (ok) {
            QCOMPARE(*result, pages);
            QVERIFY(error.isEmpty());
        } else {
            QVERIFY(!error.isEmpty() && error != "old");
        }
    }
};

TALIRO_TEST(PageRangeTest)
#include "tst_pagerange.moc"
