#include "Format.h"
#include "LocaleGuard.h"
#include "Money.h"
#include "TestMain.h"

#include <QRandomGenerator>
#include <QTest>

// Amounts are whole para between the register's floating-point columns and
// every sum and total the user sees.
class TstMoney : public QObject {
    Q_OBJECT
private slots:
    void fromStored_data() {
        QTest::addColumn<double>("stored");
        QTest::addColumn<qlonglong>("para");
        QTest::newRow("whole") << 1500.0 << 150000LL;
        QTest::newRow("two decimals") << 1234.56 << 123456LL;
        QTest::newRow("a para") << 0.01 << 1LL;
        // Stored with more decimals than a typed amount has: half away from
        // zero, as the lists have always shown it.
        QTest::newRow("half up") << 0.125 << 13LL;
        QTest::newRow("half down, negative") << -0.125 << -13LL;
        QTest::newRow("below half") << 2.344 << 234LL;
        QTest::newRow("above half") << 2.346 << 235LL;
        QTest::newRow("millions") << 98765432.1 << 9876543210LL;
        QTest::newRow("zero") << 0.0 << 0LL;
        QTest::newRow("not a number") << qQNaN() << 0LL;
    }
    void fromStored() {
        QFETCH(double, stored);
        QFETCH(qlonglong, para);
        QCOMPARE(Money::fromStored(stored).para(), para);
    }

    // What is stored reads back as the same para, for every amount an
    // office types (random ones up to a hundred million dinars).
    void storedReadsBackTheSame() {
        QRandomGenerator random(20261218);
        for (int i = 0; i < 200000; ++i) {
            const Money m = Money::fromPara(qint64(random.bounded(Q_INT64_C(10000000000))));
            QCOMPARE(Money::fromStored(m.stored()), m);
        }
    }

    // A sum of many amounts is exact: adding the stored doubles drifts,
    // adding para does not.
    void sumsAreExact() {
        Money sum;
        double drifting = 0;
        for (int i = 0; i < 1000000; ++i) {
            sum += Money::fromStored(0.10);
            drifting += 0.10;
        }
        QCOMPARE(sum.para(), 10000000LL);
        QVERIFY(drifting != 100000.0); // the reason for whole para
        QCOMPARE(fmt::money(sum), QStringLiteral("100,000.00"));
    }

    void shown_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qlonglong>("para");
        QTest::addColumn<QString>("text");
        QTest::newRow("C") << "C" << 123456789LL << "1,234,567.89";
        QTest::newRow("Serbian") << "sr_Latn_RS" << 123456789LL << "1.234.567,89";
        QTest::newRow("small") << "C" << 5LL << "0.05";
        QTest::newRow("negative") << "C" << -150050LL << "-1,500.50";
        QTest::newRow("beyond double's para")
            << "C" << 900719925474099199LL << "9,007,199,254,740,991.99";
    }
    // The same text as the lists have shown for the stored amount.
    void shown() {
        QFETCH(QString, locale);
        QFETCH(qlonglong, para);
        QFETCH(QString, text);
        const LocaleGuard guard{QLocale(locale)};
        QCOMPARE(fmt::money(Money::fromPara(para)), text);
        if (qAbs(para) < (Q_INT64_C(1) << 50))
            QCOMPARE(fmt::money(Money::fromPara(para).stored()), text);
    }
};

TALIRO_TEST(TstMoney)
#include "tst_money.moc"
