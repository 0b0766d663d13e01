/*
 * Checks that a date survives the trip between QDate and its stored forms, and that the lists'
 * texts come out as expected. The rows of readBack_data pair a stored value with its day, and
 * readBack picks the text or the number reader by the value's type. Text that is no valid ISO date
 * reads as 30 December 1899, the same day the number 0 gives.
 */
#include "LocaleGuard.h"
#include "TestMain.h"
#include "Format.h"
#include "JulianDate.h"

#include <QTest>

class TstDates : public QObject {
    Q_OBJECT
private slots:
    void storedForm() {
        // Julian days begin at noon, so a midnight ends in .5. The second value is day zero of the
        // day count: 2458119.5 - 2415018.5 = 43101, the "day count" row below.
        QCOMPARE(julian::fromDate(QDate(2018, 1, 1)), 2458119.5);
        QCOMPARE(julian::fromDate(QDate(1899, 12, 30)), 2415018.5);
    }

    void readBack_data() {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("julian") << QVariant(2458119.5) << QDate(2018, 1, 1);
        QTest::newRow("julian with time of day") << QVariant(2458119.75) << QDate(2018, 1, 1);
        QTest::newRow("day count") << QVariant(43101.0) << QDate(2018, 1, 1);
        // Cutting off the fraction would give 43100, the last day of 2017.
        QTest::newRow("day count just below whole") << QVariant(43100.99999999) << QDate(2018, 1, 1);
        QTest::newRow("day zero") << QVariant(0.0) << QDate(1899, 12, 30);
        // Day count -693958: 2 January of 1 BC in the proleptic Gregorian
        // calendar (astronomical year 0, which QDate calls year -1).
        QTest::newRow("just above the julian floor") << QVariant(1721060.5) << QDate(-1, 1, 2);
        QTest::newRow("iso") << QVariant("2024-01-15") << QDate(2024, 1, 15);
        QTest::newRow("iso with time") << QVariant("2024-01-15 13:45:10") << QDate(2024, 1, 15);
        QTest::newRow("not a date") << QVariant("15.01.2024") << QDate(1899, 12, 30);
        QTest::newRow("impossible day") << QVariant("2024-02-30") << QDate(1899, 12, 30);
    }
    void readBack() {
        QFETCH(QVariant, stored);
        QFETCH(QDate, expected);
        const QDate got = stored.typeId() == QMetaType::QString
                              ? julian::fromText(stored.toString())
                              : julian::fromNumber(stored.toDouble());
        QCOMPARE(got, expected);
    }

    void roundTrip() {
        for (QDate d(2017, 12, 25); d <= QDate(2018, 1, 5); d = d.addDays(1))
            QCOMPARE(julian::fromNumber(julian::fromDate(d)), d);
    }

    void displayForms() {
        QCOMPARE(fmt::listDate(QDate(2025, 3, 5)), QStringLiteral("05.03.2025."));
        QCOMPARE(fmt::rowNumber(4), QStringLiteral("4."));
        QCOMPARE(fmt::idList(std::vector<int>{12, 15, 18}), QStringLiteral("12,15,18"));
        QCOMPARE(fmt::idList(std::vector<int>{}), QString());
        QCOMPARE(fmt::money(1234567.891), QStringLiteral("1,234,567.89"));
        // An amount that rounds to zero must lose its minus sign too.
        QCOMPARE(fmt::money(-0.001), QStringLiteral("0.00"));
        // 0.125 is exact in binary, so this is a true tie; rounding half to even would give 0.12.
        QCOMPARE(fmt::money(0.125), QStringLiteral("0.13"));
        const LocaleGuard german(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(fmt::money(5000), QStringLiteral("5.000,00"));
    }
};

TALIRO_TEST(TstDates)
#include "tst_dates.moc"
