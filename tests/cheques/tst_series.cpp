#include "ChequeRules.h"
#include "ChequeSeriesDialog.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

namespace {

// The rows of the series preview, each as "number|serial|due|amount".
QStringList previewRows(QDialog& d) {
    QStringList out;
    auto* list = d.findChild<QTreeWidget*>("seriesList");
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < list->columnCount(); ++c)
            cells << list->topLevelItem(i)->text(c);
        out << cells.join('|');
    }
    return out;
}

Cheque firstCheque(double amount = 1200) {
    Cheque c;
    c.id_firme = 1;
    c.id_radnje = 2;
    c.id_banke = 3;
    c.iznos = amount;
    c.d_prijema = QDate(2025, 1, 15);
    c.d_dospeca = QDate(2025, 1, 31);
    c.ser_br = "J0099998";
    c.br_rn = "160-0000000123456-54";
    return c;
}

} // namespace

// Serial numbers counted up, monthly due dates and the series built of them.
class TstSeriesRules : public QObject {
    Q_OBJECT
private slots:
    void serialAfter_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("expected"); // empty: refused
        QTest::newRow("letters and zeros") << "J0099998" << 1 << "J0099999";
        QTest::newRow("zeros give way") << "J0099998" << 2 << "J0100000";
        QTest::newRow("the first itself") << "J0099998" << 0 << "J0099998";
        QTest::newRow("one digit grows") << "A9" << 1 << "A10";
        QTest::newRow("all zeros") << "000" << 1 << "001";
        QTest::newRow("all nines grow") << "999" << 1 << "1000";
        QTest::newRow("digits only") << "4711" << 23 << "4734";
        QTest::newRow("carry over two places") << "AB0095" << 23 << "AB0118";
        QTest::newRow("longer than any integer")
            << "X99999999999999999999" << 1 << "X100000000000000000000";
        QTest::newRow("blanks at the ends left out") << "  J0099998 " << 1 << "J0099999";
        QTest::newRow("blank inside kept") << "AB 099" << 1 << "AB 100";
        QTest::newRow("digits after a blank") << "12 34" << 1 << "12 35";
        QTest::newRow("letters only") << "ABC" << 1 << "";
        QTest::newRow("letter at the end") << "12A" << 1 << "";
        QTest::newRow("empty") << "" << 1 << "";
        QTest::newRow("blanks only") << "   " << 1 << "";
    }
    void serialAfter() {
        QFETCH(QString, first);
        QFETCH(int, steps);
        QFETCH(QString, expected);
        QCOMPARE(::serialAfter(first, steps).value_or(QString()), expected);
    }

    void monthlyDue_data() {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("31.01 itself") << QDate(2025, 1, 31) << 0 << QDate(2025, 1, 31);
        QTest::newRow("31.01, February of a common year")
            << QDate(2025, 1, 31) << 1 << QDate(2025, 2, 28);
        QTest::newRow("31.01, March") << QDate(2025, 1, 31) << 2 << QDate(2025, 3, 31);
        QTest::newRow("31.01, April") << QDate(2025, 1, 31) << 3 << QDate(2025, 4, 30);
        QTest::newRow("31.01, February of a leap year")
            << QDate(2024, 1, 31) << 1 << QDate(2024, 2, 29);
        QTest::newRow("30.01, February") << QDate(2025, 1, 30) << 1 << QDate(2025, 2, 28);
        QTest::newRow("30.01, March") << QDate(2025, 1, 30) << 2 << QDate(2025, 3, 30);
        QTest::newRow("29.02, a year on") << QDate(2024, 2, 29) << 12 << QDate(2025, 2, 28);
        QTest::newRow("over New Year") << QDate(2025, 11, 30) << 3 << QDate(2026, 2, 28);
        QTest::newRow("15th, 23 months on") << QDate(2025, 3, 15) << 23 << QDate(2027, 2, 15);
    }
    void monthlyDue() {
        QFETCH(QDate, first);
        QFETCH(int, months);
        QFETCH(QDate, expected);
        QCOMPARE(::monthlyDue(first, months), expected);
    }

    // Every cheque of a series is the first one but for its serial number
    // and due date.
    void seriesOfCheques() {
        const Cheque first = firstCheque();
        const auto series = chequeSeries(first, 3);
        QVERIFY(series);
        QCOMPARE(series->size(), size_t(3));
        QStringList serials;
        QList<QDate> dues;
        for (const Cheque& c : *series) {
            serials << c.ser_br;
            dues << c.d_dospeca;
            QCOMPARE(c.id_firme, first.id_firme);
            QCOMPARE(c.id_radnje, first.id_radnje);
            QCOMPARE(c.id_banke, first.id_banke);
            QCOMPARE(c.iznos, first.iznos);
            QCOMPARE(c.d_prijema, first.d_prijema);
            QCOMPARE(c.br_rn, first.br_rn);
        }
        QCOMPARE(serials, QStringList({"J0099998", "J0099999", "J0100000"}));
        QCOMPARE(dues, (QList<QDate>{QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31)}));

        Cheque letters = first;
        letters.ser_br = "ABC";
        QVERIFY(!chequeSeries(letters, 3));
    }
};

// The series dialog on its own: the preview follows the fields, and OK
// checks every cheque before the register's save step runs.
class TstSeriesDialog : public QObject {
    Q_OBJECT
private slots:
    void previewFollowsTheFields() {
        TestApp app;
        ChequeSeriesDialog d({app.uiServices(), app.options}, firstCheque(), "Firma: Alfa");
        QCOMPARE(d.windowTitle(), QStringLiteral("Serija čekova"));
        QCOMPARE(d.findChild<QSpinBox*>("chequeCountSpin")->minimum(), 2);
        QCOMPARE(d.findChild<QSpinBox*>("chequeCountSpin")->maximum(), 24);
        QCOMPARE(previewRows(d), QStringList({"1.|J0099998|31.01.2025.|1,200.00",
                                              "2.|J0099999|28.02.2025.|1,200.00"}));
        d.findChild<QSpinBox*>("chequeCountSpin")->setValue(3);
        QCOMPARE(previewRows(d).last(), QStringLiteral("3.|J0100000|31.03.2025.|1,200.00"));
        QCOMPARE(d.findChild<QLabel*>("summaryLabel")->text(),
                 QStringLiteral("Broj čekova: 3, ukupan iznos: 3,600.00 rsd, poslednje dospeće: "
                                "31.03.2025."));
        d.findChild<QDateEdit*>("firstDueEdit")->setDate(QDate(2024, 1, 31));
        d.findChild<QLineEdit*>("ser_br")->setText("A9");
        QCOMPARE(previewRows(d),
                 QStringList({"1.|A9|31.01.2024.|1,200.00", "2.|A10|29.02.2024.|1,200.00",
                              "3.|A11|31.03.2024.|1,200.00"}));
        QCOMPARE(d.cheques().size(), size_t(3));

        d.findChild<QLineEdit*>("ser_br")->setText("ABC");
        QVERIFY(previewRows(d).isEmpty());
        QCOMPARE(d.findChild<QLabel*>("summaryLabel")->text(), ChequeSeriesDialog::kNotCountable);
    }

    // What OK refuses, with the message and the field that gets the focus;
    // nothing reaches the save step.
    void okRefusals_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("serial without digits")
            << 1200.0 << "ABC" << ChequeSeriesDialog::kNotCountable << "ser_br";
        QTest::newRow("serial empty")
            << 1200.0 << "" << ChequeSeriesDialog::kNotCountable << "ser_br";
        QTest::newRow("serial of blanks only")
            << 1200.0 << "   " << ChequeSeriesDialog::kNotCountable << "ser_br";
        QTest::newRow("amount above the limit")
            << 5000.01 << "J1"
            << "Iznos čeka mora biti u opsegu od 500.00 do 5,000.00!"
            << "chequeCountSpin";
        QTest::newRow("amount below the limit")
            << 499.99 << "J1"
            << "Iznos čeka mora biti u opsegu od 500.00 do 5,000.00!"
            << "chequeCountSpin";
    }
    void okRefusals() {
        QFETCH(double, amount);
        QFETCH(QString, serial);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TestApp app;
        Cheque first = firstCheque(amount);
        first.ser_br = serial;
        ChequeSeriesDialog d({app.uiServices(), app.options}, first, {});
        bool saved = false;
        d.setSave([&] { saved = true; });
        d.show();
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        d.findChild<QPushButton*>("okButton")->click();
        QVERIFY(!saved);
        QCOMPARE(app.ui.texts("warning"), QStringList{message});
        QCOMPARE(QApplication::focusWidget()->objectName(), focus);
        QVERIFY(d.isVisible());
        QVERIFY(app.ui.unexpected.isEmpty());
    }
};

TALIRO_TEST(TstSeriesRules)
TALIRO_TEST(TstSeriesDialog)

#include "tst_series.moc"
