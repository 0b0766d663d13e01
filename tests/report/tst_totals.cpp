// Sums and counts of the report engine alone: amounts add up in whole para,
// so a total of any number of cheques is the exact decimal sum where a sum
// of doubles drifts; and the totals start again where their band's rows do.

#include "LocaleGuard.h"
#include "ReportDataSet.h"
#include "ReportFixtures.h"
#include "ReportFormat.h"
#include "ReportTotals.h"
#include "TestMain.h"

#include <QTest>

using namespace report;

namespace {

// The exact decimal of a whole number of para, "1234567.89", as the test
// computes it without floating point.
QString decimalOfPara(qint64 para) {
    // The sign comes off first because / cuts toward zero and % keeps the sign of its left side:
    // for -5, the whole part alone would be 0 and lose the minus. As it is, -5 gives magnitude 5
    // and "-0.05". The smallest qint64 must not be passed, since its negation does not fit.
    const qint64 magnitude = para < 0 ? -para : para;
    // The remainder is padded to two digits, so 100005 para gives "1000.05" and not "1000.5".
    return QStringLiteral("%1%2.%3")
        .arg(para < 0 ? "-" : "")
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once for each row.
class ReportTotalsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives a value, how often it is added and the text expected of the sum. QFETCH finds
    // the columns by name and type, so a change here has to be repeated in sumsOfAmounts().
    void sumsOfAmounts_data() {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("times");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("doublesDrift"); // a sum of doubles shows another text
        QTest::addColumn<bool>("exact");
        // A sum of doubles shows 100000.00000133 here.
        QTest::newRow("0.10 a million times") << QVariant(0.10) << 1000000 << "0.########"
                                              << "100000" << true << true;
        // Prices just below a round figure: doubles give ...999.96 and ...000.01.
        QTest::newRow("49,999.99 for 200,000 cheques") << QVariant(49999.99) << 200000 << "#,##0.00"
                                                       << "9,999,998,000.00" << true << true;
        QTest::newRow("12,345.67 for 200,000 cheques") << QVariant(12345.67) << 200000 << "#,##0.00"
                                                       << "2,469,134,000.00" << true << true;
        // The spaces around the number must not matter: three times 35050 para is 105150. The
        // binary form of 350.5 is exact, so the doubles agree here.
        QTest::newRow("amount stored as text") << QVariant(QString(" 350.5 ")) << 3 << "#,##0.00"
                                               << "1,051.50" << false << true;
        QTest::newRow("whole numbers") << QVariant(qint64(7)) << 3 << ""
                                       << "21" << false << true;
        // Three times -1 para is -3: the whole part is zero, and the minus must still be shown.
        QTest::newRow("negative para") << QVariant(-0.01) << 3 << "#,##0.00"
                                       << "-0.03" << false << true;
        // The sum is 2.50, a tie. Rounding half to even would give "2", so this row pins the
        // direction. The rounding is done on the total; rounding every 0.25 first would give 0.
        QTest::newRow("no decimals in the format: rounded half up")
            << QVariant(0.25) << 10 << "#,##0"
            << "3" << false << true;
        // Another tie, one decimal further: 5 times 5 para is 0.25, shown as "0.3" where half to
        // even gives "0.2".
        QTest::newRow("one decimal in the format") << QVariant(0.05) << 5 << "0.0"
                                                   << "0.3" << false << true;
        // The doubles add up to slightly more than 3.3, yet no drift is expected: formatValue
        // without a format must not show those last digits.
        QTest::newRow("without a format") << QVariant(1.1) << 3 << ""
                                          << "3.3" << false << true;
        // 0.125 is 12.5 para, which no whole number holds, so the sum must report itself inexact.
        // The text is still right because eighths add up without error in binary.
        QTest::newRow("three decimals: a floating-point sum") << QVariant(0.125) << 8 << "0.###"
                                                              << "1" << false << false;
    }
    void sumsOfAmounts() {
        QFETCH(QVariant, value);
        QFETCH(int, times);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QFETCH(bool, doublesDrift);
        QFETCH(bool, exact);
        const QLocale c(QLocale::C);
        ExactSum sum;
        double doubles = 0;
        const double asDouble =
            value.typeId() == QMetaType::QString ? value.toString().toDouble() : value.toDouble();
        // Both sums take the same value equally often, so a difference in their texts comes from
        // the adding alone.
        for (int i = 0; i < times; ++i) {
            sum.add(value);
            doubles += asDouble;
        }
        QCOMPARE(sum.isExact(), exact);
        QCOMPARE(sum.text(format, c), expected);
        // The premise: where doubles drift, the plain sum shows a wrong text.
        QCOMPARE(formatValue(QVariant(doubles), format, c) != expected, doublesDrift);
    }

    // Cheques of realistic amounts, checked against the sum of their para
    // in whole numbers.
    void manyChequesAddUpToTheExactDecimal() {
        const qint64 prices[] = {4999999, 2999999, 1999999, 999999, 123456, 5001, 1};
        ExactSum sum;
        double doubles = 0;
        qint64 para = 0;
        for (int i = 0; i < 200000; ++i) {
            // i / 3 stays the same for three turns and % 7 wraps around: i = 0 to 2 take 4999999,
            // i = 3 to 5 take 2999999, and i = 21 starts over.
            const qint64 p = prices[(i / 3) % 7]; // three cheques of each in turn
            para += p;
            sum.add(double(p) / 100); // the double a column of the register reads
            doubles += double(p) / 100;
        }
        QVERIFY(sum.isExact());
        // Compares the whole numbers themselves, so a para lost on the way from double back to
        // integer shows up before formatting is involved.
        QCOMPARE(sum.hundredths(), para);
        const QLocale c(QLocale::C);
        QCOMPARE(sum.text("0.00", c), decimalOfPara(para));
        QVERIFY2(formatValue(QVariant(doubles), "0.00", c) != decimalOfPara(para),
                 "the doubles of this list no longer drift: the test shows nothing");
        QCOMPARE(sum.text("#,##0.00", QLocale("sr_Latn_RS")),
                 formatHundredths(para, "#,##0.00", QLocale("sr_Latn_RS")));
    }

    void valuesTooLargeForWholePara() {
        ExactSum sum;
        sum.add(qint64(1) << 62); // times 100 does not fit in 64 bits
        QVERIFY(!sum.isExact());
        // A power of two fits a double without rounding, so the inexact sum must still give the
        // value back.
        QCOMPARE(sum.toDouble(), double(qint64(1) << 62));
        ExactSum huge;
        // A double far outside the 64-bit range: converting it to an integer is undefined in C++,
        // so the sum has to notice its size beforehand.
        huge.add(1e300);
        QVERIFY(!huge.isExact());
        ExactSum notANumber;
        // Every ordering comparison with NaN is false, so a check that only looks for values that
        // are too large would let it through.
        notANumber.add(std::numeric_limits<double>::quiet_NaN());
        QVERIFY(!notANumber.isExact());
    }

    // formatHundredths gives the text formatValue gives for the same number.
    void hundredthsShowAsNumbersDo_data() {
        QTest::addColumn<qint64>("hundredths");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("locale");
        QTest::newRow("money sr") << qint64(123456789) << "#,##0.00"
                                  << "sr_Latn_RS";
        QTest::newRow("money en") << qint64(123456789) << "#,##0.00"
                                  << "en_US";
        QTest::newRow("with text") << qint64(1200) << "#,##0.00 din"
                                   << "sr_Latn_RS";
        QTest::newRow("no grouping") << qint64(123450) << "0.00"
                                     << "C";
        QTest::newRow("optional decimals") << qint64(250) << "0.##"
                                           << "C";
        QTest::newRow("whole") << qint64(300) << "0.##"
                               << "C";
        // The format asks for more places than hundredths have: 5 is 0.05 and needs zeros added,
        // "0.0500".
        QTest::newRow("more decimals") << qint64(5) << "0.0000"
                                       << "C";
        // 12.50 is a tie at the whole number; the next row, 12.49, lies just below it.
        QTest::newRow("rounded to whole") << qint64(1250) << "#,##0"
                                          << "C";
        QTest::newRow("rounded down") << qint64(1249) << "#,##0"
                                      << "C";
        QTest::newRow("negative rounded") << qint64(-1250) << "#,##0"
                                          << "C";
        // -0.01 rounds to zero at one decimal. Whether a minus remains is decided by formatValue,
        // and both must agree.
        QTest::newRow("negative to zero") << qint64(-1) << "0.0"
                                          << "C";
        QTest::newRow("zero") << qint64(0) << "#,##0.00"
                              << "sr_Latn_RS";
        QTest::newRow("plain fraction") << qint64(225) << ""
                                        << "sr_Latn_RS";
        // -50 / 100 is 0 in whole numbers, so the minus of -0.5 cannot come from the whole part.
        QTest::newRow("plain tenths") << qint64(-50) << ""
                                      << "sr_Latn_RS";
        QTest::newRow("plain whole") << qint64(-1200) << ""
                                     << "sr_Latn_RS";
        QTest::newRow("date pattern") << qint64(1234) << "dd.mm.yyyy"
                                      << "C";
    }
    void hundredthsShowAsNumbersDo() {
        QFETCH(qint64, hundredths);
        QFETCH(QString, format);
        QFETCH(QString, locale);
        const QLocale l(locale);
        // No text is written out here: formatValue is the reference, so a change to its rounding
        // or signs must be made in formatHundredths too.
        QCOMPARE(formatHundredths(hundredths, format, l),
                 formatValue(QVariant(double(hundredths) / 100), format, l));
    }

    void totalsStartAgainForTheirBand() {
        // One aggregate of each scope, and a count of rows and of values.
        const QList<Aggregate> aggregates{
            {Segment::Sum, BandType::DetailFooter, "D", "iznos"},
            {Segment::Sum, BandType::ReportSummary, "D", "iznos"},
            {Segment::Count, BandType::DetailFooter, "D", ""},
            {Segment::Count, BandType::DetailFooter, "D", "iznos"},
        };
        // The position in the list is the number by which add(), text(), sum() and count() name an
        // aggregate: 0 and 1 are the sums, 2 counts rows, 3 counts values.
        Totals totals(aggregates);
        ListDataSet rows({QVariantMap{{"iznos", 0.10}}, QVariantMap{{"iznos", QVariant()}},
                          QVariantMap{{"iznos", 0.20}}},
                         {"iznos"});
        const QList<int> all{0, 1, 2, 3};
        const QLocale c(QLocale::C);
        for (int group = 0; group < 2; ++group) {
            // Clears aggregates 0, 2 and 3 before each group. Aggregate 1 belongs to the summary
            // band and carries on, so it reaches 0.60 while aggregate 0 shows 0.30 both times.
            totals.reset(BandType::DetailFooter);
            for (rows.first(); !rows.eof(); rows.next())
                totals.add(rows, all);
            QCOMPARE(totals.text(0, "0.00", c), QStringLiteral("0.30"));
            QCOMPARE(totals.text(2, "", c), QStringLiteral("3")); // every row
            QCOMPARE(totals.count(3), qint64(2));                 // a null is not counted
        }
        QCOMPARE(totals.text(1, "0.00", c), QStringLiteral("0.60")); // over both groups
        QVERIFY(totals.sum(1).isExact());
        // Only the aggregates named for the dataset count its row.
        rows.first();
        // The current row holds 0.10 and only aggregate 1 is named, so it goes from 0.60 to 0.70
        // and aggregate 0 stays.
        totals.add(rows, {1});
        QCOMPARE(totals.text(1, "0.00", c), QStringLiteral("0.70"));
        QCOMPARE(totals.text(0, "0.00", c), QStringLiteral("0.30"));
        totals.reset(BandType::ReportSummary);
        QCOMPARE(totals.text(1, "0.00", c), QStringLiteral("0.00"));
        QCOMPARE(totals.text(0, "0.00", c), QStringLiteral("0.30"));
    }

    // The engine's summary over 200,000 cheques shows the exact total.
    void reportSummaryOfManyCheques() {
        const qint64 prices[] = {4999999, 2999999, 1999999, 999999};
        QList<QVariantMap> cheques;
        qint64 para = 0;
        double doubles = 0;
        for (int i = 0; i < 200000; ++i) {
            // Each of the four prices comes 50,000 times: 10999996 para a round make 549999800000
            // in all.
            para += prices[i % 4];
            doubles += double(prices[i % 4]) / 100;
            cheques.append(QVariantMap{{"iznos", double(prices[i % 4]) / 100}});
        }
        ListDataSet data(cheques, {"iznos"});
        const LocaleGuard guard{QLocale(QLocale::C)};
        Report r;
        QVERIFY2(r.loadFromData(
                     fixtures::page("<band type=\"master-data\" dataset=\"M\" height=\"0\"/>"
                                    "<band type=\"report-summary\" height=\"5\"><memo width=\"80\" "
                                    "height=\"5\">[SUM(M.\"iznos\") | 0.00] [COUNT(M)]</memo>"
                                    "</band>"),
                     "t.lrf"),
                 qPrintable(r.errorText()));
        // The report gets the address of a local object. `data` is declared before `r` and so is
        // destroyed after it. "M" must match the name in the band and in both aggregates.
        r.setDataSet("M", &data);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        const QString expected = decimalOfPara(para); // 5499998000.00
        // The summary comes after all rows, so its memo is the last text of the last page: the
        // sum, a space and the count.
        QCOMPARE(fixtures::pageTexts(r.prepared()).last().last(), expected + " 200000");
        // If the doubles gave the same text, the comparison above would not tell an exact sum from
        // a plain one.
        QVERIFY(formatValue(QVariant(doubles), "0.00", QLocale(QLocale::C)) != expected);
    }
};

TALIRO_TEST(ReportTotalsTest)
#include "tst_totals.moc"
