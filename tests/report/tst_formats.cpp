// Numbers and dates in memos under the user's locale: a decimal comma in
// Serbian (and German), a decimal point in English and the C locale.

#include "LocaleGuard.h"
#include "ReportFixtures.h"
#include "TestMain.h"

#include <QFontMetricsF>
#include <QTest>

using namespace report;

// Sends small templates through a whole Report, from loading to the prepared pages, and checks the
// text or its position there. A locale, where the test depends on one, is put in force before the
// report is prepared, and datasets and the report date are set between loading and prepare().
// values() does this for each row of its table, while the other two tests cover the report's own
// date and the right edge of aligned amounts.
class ReportFormatTest : public QObject {
    Q_OBJECT
private slots:
    void values_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QVariant>("value");
        // The format goes into the XML unescaped, so a row here must not use quotes, ampersands or
        // angle brackets in it.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        const QString money = "#,##0.00";
        // .891 is rounded to .89, and the comma and the point of the pattern turn into the
        // locale's own separators.
        QTest::newRow("sr amount")
            << "sr_Latn_RS" << QVariant(1234567.891) << money << "1.234.567,89";
        QTest::newRow("de amount") << "de_DE" << QVariant(1234.5) << money << "1.234,50";
        QTest::newRow("en amount") << "en_US" << QVariant(1234567.891) << money << "1,234,567.89";
        // The 0 before the decimals forces a leading digit, so a half is 0.50 and not .50.
        QTest::newRow("C amount") << "C" << QVariant(0.5) << money << "0.50";
        // Rounding comes before grouping: 999.996 becomes 1000.00 and so gains a thousands
        // separator.
        QTest::newRow("rounding") << "sr_Latn_RS" << QVariant(999.996) << money << "1.000,00";
        QTest::newRow("negative") << "sr_Latn_RS" << QVariant(-1500.0) << money << "-1.500,00";
        // -0.001 rounds to zero, and the minus sign has to go with the digits.
        QTest::newRow("minus zero") << "C" << QVariant(-0.001) << money << "0.00";
        // Without a comma in the pattern thousands are not separated.
        QTest::newRow("no grouping") << "sr_Latn_RS" << QVariant(1234.5) << "0.00"
                                     << "1234,50";
        // Places marked # appear only when needed: 2.5 and not 2.50.
        QTest::newRow("optional decimals") << "C" << QVariant(2.5) << "0.##"
                                           << "2.5";
        QTest::newRow("with text") << "sr_Latn_RS" << QVariant(12.0) << "#,##0.00 din"
                                   << "12,00 din";
        // A string holding a number is formatted as one. It is read with a decimal point even
        // though the locale writes a comma.
        QTest::newRow("amount as text")
            << "sr_Latn_RS" << QVariant(QString("350.5")) << money << "350,50";
        QTest::newRow("integer without format") << "sr_Latn_RS" << QVariant(12345) << ""
                                                << "12345";
        QTest::newRow("fraction without format") << "sr_Latn_RS" << QVariant(2.25) << ""
                                                 << "2,25";
        QTest::newRow("date") << "sr_Latn_RS" << QVariant(QDate(2025, 3, 7)) << "dd.mm.yyyy"
                              << "07.03.2025";
        // The default date form is the same under an English locale: day first, with dots.
        QTest::newRow("date without format") << "en_US" << QVariant(QDate(2024, 12, 31)) << ""
                                             << "31.12.2024";
        QTest::newRow("short date") << "C" << QVariant(QDate(2025, 3, 7)) << "d.m.yy."
                                    << "7.3.25.";
        // Minutes are nn, because mm already means the month.
        QTest::newRow("date and time")
            << "C" << QVariant(QDateTime(QDate(2025, 3, 7), QTime(9, 5))) << "dd.mm.yyyy hh:nn"
            << "07.03.2025 09:05";
        // A null stays empty under a money format instead of showing 0,00.
        QTest::newRow("null") << "sr_Latn_RS" << QVariant() << money << "";
        // Text that is not a number ignores the number format and comes through unchanged.
        QTest::newRow("text") << "sr_Latn_RS" << QVariant(QString("Šabac")) << money << "Šabac";
    }
    void values() {
        QFETCH(QString, locale);
        QFETCH(QVariant, value);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        // The braces matter: with parentheses this line would declare a function taking a QLocale,
        // and no guard would exist.
        const LocaleGuard guard{QLocale(locale)};
        ListDataSet data({QVariantMap{{"v", value}, {"x", 1}}});
        // Once through the memo's format, once inline: the same text.
        const QByteArray xml = fixtures::page(
            QStringLiteral("<band type=\"master-data\" dataset=\"M\" height=\"10\">"
                           "<memo x=\"0\" y=\"0\" width=\"80\" height=\"5\" format=\"%1\">"
                           "&lt;[M.\"v\"]&gt;</memo>"
                           "<memo x=\"0\" y=\"5\" width=\"80\" height=\"5\">&lt;[M.\"v\" | %1]&gt;"
                           "</memo></band>")
                .arg(format));
        Report r;
        QVERIFY2(r.loadFromData(xml, "t.lrf"), qPrintable(r.errorText()));
        r.setDataSet("M", &data);
        QVERIFY2(r.prepare(), qPrintable(r.errorText()));
        // The brackets, escaped in the template, make an empty value visible: the null case
        // expects "<>" from both memos.
        const QString shown = "<" + expected + ">";
        QCOMPARE(fixtures::pageTexts(r.prepared()).first(), QStringList({shown, shown}));
    }

    void dateOfTheReport() {
        const LocaleGuard serbian(QLocale("sr_Latn_RS"));
        Report r;
        QVERIFY(r.loadFromData(fixtures::page("<band type=\"page-header\" height=\"5\">"
                                              "<memo width=\"80\" height=\"5\">[DATE] / "
                                              "[DATE | d.m.yyyy.]</memo></band>"),
                               "t.lrf"));
        // Set before prepare(), so that [DATE] gives this day and not one that changes with each
        // run.
        r.setReportDate(QDate(2025, 1, 5));
        QVERIFY(r.prepare());
        // The first date uses the default form with leading zeros, the second drops them as its
        // own format asks.
        QCOMPARE(fixtures::pageTexts(r.prepared()).first(),
                 QStringList({"05.01.2025 / 5.1.2025."}));
    }

    void amountsRightAlignedEndAtTheSameEdge() {
        // Two amounts of very different width, so that a shared right edge cannot come from a
        // shared left one. No locale is set, since the check measures whatever text was laid out.
        ListDataSet data({QVariantMap{{"v", 1.0}}, QVariantMap{{"v", 1234567.5}}});
        Report r;
        QVERIFY(r.loadFromData(fixtures::page("<band type=\"master-data\" dataset=\"M\" "
                                              "height=\"5\"><memo x=\"20\" width=\"40\" "
                                              "height=\"5\" align=\"right\" padding=\"1\" "
                                              "format=\"#,##0.00\">[M.\"v\"]</memo></band>"),
                               "t.lrf"));
        r.setDataSet("M", &data);
        QVERIFY(r.prepare());
        auto d = fixtures::record(r.prepared(), 0);
        QCOMPARE(d->texts.size(), 2);
        // One set of metrics serves both texts, as they come from the same memo.
        const QFontMetricsF fm(d->texts[0].font);
        for (const auto& t : d->texts) {
            // measured at the reference size and scaled, as it was laid out
            const qreal right =
                t.pos.x() + fm.horizontalAdvance(t.text) * t.pixelSize / t.font.pixelSize();
            // The memo starts at 20, is 40 wide and has a padding of 1; with the page's offset of
            // 10 the text must end at 69. The small tolerance allows for rounding in the
            // measurement.
            QVERIFY2(qAbs(right - (10 + 20 + 40 - 1)) < 0.05, qPrintable(QString::number(right)));
        }
    }
};

TALIRO_TEST(ReportFormatTest)
#include "tst_formats.moc"
