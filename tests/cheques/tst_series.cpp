/*
 * Drives the cheque series dialog without the register around it. One test changes the count,
 * first due date and serial in turn and reads back the preview and the summary. The other runs
 * once per data row, presses OK on a bad first cheque and checks the warning, the focus and that
 * the save step stayed untouched. Both start from the same sample cheque, and each builds its own
 * TestApp, so recorded messages do not carry over between rows.
 */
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

// The defaults sit on edges: the serial is two steps before its digits carry over, and the due
// date is the last day of a 31-day month. The preview checks depend on both.
Cheque firstCheque(double amount = 1200) {
    Cheque c;
    c.id_firme = 1;
    c.id_radnje = 2;
    c.id_banke = 3;
    c.iznos = Money::fromDinars(amount);
    c.d_prijema = QDate(2025, 1, 15);
    c.d_dospeca = QDate(2025, 1, 31);
    c.ser_br = "J0099998";
    c.br_rn = "160-0000000123456-54";
    return c;
}

} // namespace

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
        // The count starts at its minimum, 2. February has no 31st, so the second due date falls
        // back to the 28th.
        QCOMPARE(previewRows(d), QStringList({"1.|J0099998|31.01.2025.|1,200.00",
                                              "2.|J0099999|28.02.2025.|1,200.00"}));
        d.findChild<QSpinBox*>("chequeCountSpin")->setValue(3);
        // 0099999 carries to 0100000 with its seven digits kept. The due date is the 31st again,
        // so months are counted from the first date, not from the shortened 28 February.
        QCOMPARE(previewRows(d).last(), QStringLiteral("3.|J0100000|31.03.2025.|1,200.00"));
        QCOMPARE(d.findChild<QLabel*>("summaryLabel")->text(),
                 QStringLiteral("Broj čekova: 3, ukupan iznos: 3,600.00 rsd, poslednje dospeće: "
                                "31.03.2025."));
        // 2024 is a leap year, so the second cheque now falls due on 29 February.
        d.findChild<QDateEdit*>("firstDueEdit")->setDate(QDate(2024, 1, 31));
        // With no leading zeros to absorb the carry, the serial grows longer: A9, A10, A11.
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
        // The two amount rows lie 0.01 outside either limit and use a countable serial, so only
        // the amount can be refused.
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
        d.setSaveStep([&](const std::vector<Cheque>&) {
            saved = true;
            return true;
        });
        // QApplication::focusWidget() is null unless a window of the program is active, so the
        // dialog must be shown and active before OK is clicked.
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

TALIRO_TEST(TstSeriesDialog)

#include "tst_series.moc"
