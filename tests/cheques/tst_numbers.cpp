/*
 * Types amounts into real NumberEdit fields under Serbian, German, English and C locales and
 * checks the value read, then follows such amounts through the options tab and the cheque dialog.
 * The table tests pair a _data method, which gives a locale or text with its expected result, with
 * a test method that runs once for each row. The locale is set by a guard before any widget is
 * made, so that fields and messages are built under it. A limit typed on the options tab reaches
 * the dialog through the TestApp that both are made from. The last two tests press OK or save
 * while the text is still being edited.
 */
#include "FilterBox.h"
#include "NumberEdit.h"
#include "OptionsTab.h"
#include "ChequeDialog.h"
#include "LocaleGuard.h"
#include "TestApp.h"
#include "TestMain.h"
#include "Typing.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Typed amounts and limits read under the user's locale, through the real
// fields: a separator typed in the wrong place never changes the value.
namespace {
// A new cheque of firm "Alfa" on "Banka 160" with every field but the
// amount filled in.
void fillAllButAmount(ChequeDialog& d, int firm, int bank) {
    d.presetNew({{FilterBox::kAll, -1}, {"Alfa", firm}},
                {{FilterBox::kAll, -1}, {"Banka 160", bank}}, firm, -1, false);
    d.findChild<FilterBox*>("bankBox")->selectById(bank);
    d.findChild<QLineEdit*>("ser_br")->setText("AB1");
    d.findChild<QLineEdit*>("br_rn")->setText("160-123456-54");
}
} // namespace

class TstNumbers : public QObject {
    Q_OBJECT

    static QLocale localeNamed(const QString& name) {
        // The rows carry the locale as text, so that it fits a QString column; "C" is turned into
        // Qt's built-in C locale here.
        return name == QLatin1String("C") ? QLocale::c() : QLocale(name);
    }

    // Types `text` into an empty field and leaves it; the value it then holds.
    static double typeInto(NumberEdit& edit, const QString& text) {
        // The field already shows a value, such as the 42 of typedTexts, so it is emptied first
        // and the typed text stands alone.
        edit.findChild<QLineEdit*>()->clear();
        typing::typeText(edit.findChild<QLineEdit*>(), text);
        QTest::keyClick(&edit, Qt::Key_Enter); // the text is read as on leaving the field
        // For a refused text this is the value the field had before, which is how the caller tells
        // a refusal.
        return edit.value();
    }

private slots:
    void typedTexts_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted"); // if not, the field keeps its 42
        QTest::addColumn<double>("value");
        const QString sr = QStringLiteral("sr_Latn_RS");
        const QString de = QStringLiteral("de_DE");
        const QString en = QStringLiteral("en_US");
        const QString c = QStringLiteral("C");
        struct Row {
            const char* name;
            QString locale;
            const char* typed;
            double value; // NaN: not accepted
        };
        // NaN marks a refusal because no readable text is expected to give it. It is unequal even
        // to itself, so the loop below tests it with qIsNaN and not with ==.
        const double no = qQNaN();
        // The digits after a lone separator decide its meaning. Under Serbian settings "1.500" has
        // three and is 1500, while "1.5" has one and is 1.5; under English ones "1,500" and
        // "7500,50" differ in the same way. A leading zero cannot head a group, so "0.500" is
        // refused and not read as 500 or as a half.
        const Row rows[] = {
            // Serbian: decimal comma, group point
            {"sr plain", sr, "7500", 7500},
            {"sr decimal comma", sr, "7500,50", 7500.5},
            {"sr grouped", sr, "7.500,50", 7500.5},
            {"sr keypad point", sr, "1.5", 1.5},
            {"sr keypad point two decimals", sr, "50.00", 50},
            {"sr point groups three", sr, "1.500", 1500},
            {"sr two groups", sr, "1.500.000", 1500000},
            {"sr point that groups nothing", sr, "1.5.0", no},
            {"sr comma then point", sr, "1,234.56", no},
            {"sr three decimals", sr, "1,555", no},
            {"sr negative", sr, "-12,5", -12.5},
            {"sr zero does not group", sr, "0.500", no},
            {"sr zero does not group before decimals", sr, "0.500,00", no},
            {"sr zeros do not group", sr, "01.500", no},
            {"sr zero then keypad point", sr, "0.50", 0.5},
            // Blanks between groups, as texts write amounts
            {"sr blank groups", sr, "1 500,00", 1500},
            {"sr no-break space groups", sr, "1\u00A0500,00", 1500},
            {"sr narrow no-break space groups", sr, "1\u202F234\u202F567,89", 1234567.89},
            {"sr blank groups, keypad point", sr, "1 500.50", 1500.5},
            {"sr blank that groups nothing", sr, "1 50,00", no},
            {"sr blank and point groups mixed", sr, "1 500.000,00", no},
            {"en blank groups", en, "1 500.50", 1500.5},
            // German: the same separators
            {"de keypad point", de, "1.5", 1.5},
            {"de grouped", de, "12.345,67", 12345.67},
            {"de bad group", de, "12.34,5", no},
            // English and C: decimal point, group comma
            {"en decimal point", en, "7500.50", 7500.5},
            {"en comma as decimal", en, "7500,50", 7500.5},
            {"en comma groups three", en, "1,500", 1500},
            {"en grouped with decimals", en, "1,234,567.89", 1234567.89},
            {"en comma misplaced", en, "12,34.5", no},
            {"en two commas not grouping", en, "1,5,0", no},
            {"en zero does not group", en, "0,005", no},
            {"en zero does not group before decimals", en, "0,500.25", no},
            {"en zero then decimal comma", en, "0,05", 0.05},
            {"C decimal point", c, "50.00", 50},
            {"C comma as decimal", c, "1,5", 1.5},
        };
        for (const Row& r : rows)
            QTest::newRow(r.name) << r.locale << QString::fromUtf8(r.typed) << !qIsNaN(r.value)
                                  << r.value;
    }

    void typedTexts() {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(double, value);
        // The guard is made before the field and so outlives it: the field is built, typed into
        // and destroyed under the row's locale, and QLocale() below reads the same one.
        const LocaleGuard guard(localeNamed(locale));

        NumberEdit edit(QStringLiteral("iznos"), 2, true);
        edit.show();
        // No row expects 42, so a field that still holds it cannot be mistaken for one that
        // accepted the text.
        edit.setValue(42);
        const double got = typeInto(edit, typed);
        QCOMPARE(got, accepted ? value : 42.0);
        // The parser alone must come to the same decision as the field, so a text cannot pass in
        // one and be refused in the other.
        QCOMPARE(NumberEdit::parseTyped(typed, QLocale()).has_value(), accepted);
    }

    // A limit typed on the options tab is the limit the cheque dialog checks.
    void typedLimitsReachTheChequeCheck_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("maximum");
        QTest::addColumn<QString>("rangeMessage");
        // The limit is typed in one form and shown in the locale's own: "7500.50" comes back as
        // "7.500,50". Only the maximum is typed, so the 500,00 in the message is the minimum the
        // options already hold.
        QTest::newRow("sr keypad point") << "sr_Latn_RS"
                                         << "7500.50"
                                         << "Iznos čeka mora biti u opsegu od 500,00 do 7.500,50!";
        QTest::newRow("en comma") << "en_US"
                                  << "7500,50"
                                  << "Iznos čeka mora biti u opsegu od 500.00 do 7,500.50!";
        QTest::newRow("sr blank groups") << "sr_Latn_RS"
                                         << "7 500,50"
                                         << "Iznos čeka mora biti u opsegu od 500,00 do 7.500,50!";
        QTest::newRow("de grouped") << "de_DE"
                                    << "7.500,50"
                                    << "Iznos čeka mora biti u opsegu od 500,00 do 7.500,50!";
    }

    void typedLimitsReachTheChequeCheck() {
        QFETCH(QString, locale);
        QFETCH(QString, maximum);
        QFETCH(QString, rangeMessage);
        const LocaleGuard guard(localeNamed(locale));

        TestApp app;
        const int firm = app.db.addFirm("Alfa");
        const int bank = app.db.addBank("Banka 160", "908-16001-87");
        // The tab and the dialog below have no direct link. Both work from this one app, so the
        // dialog can know the typed limit only if the tab has passed it on.
        OptionsTab options(app.printers, app.options);
        options.loadPrinters();
        options.show();
        auto* limitMax = options.findChild<NumberEdit*>("LimitCekaMax");
        // typeInto dereferences the field, so a missing one must end the test here.
        QVERIFY(limitMax);
        QCOMPARE(typeInto(*limitMax, maximum), 7500.5);

        ChequeDialog d(app.chequeDialogServices());
        fillAllButAmount(d, firm, bank);
        auto* amount = d.findChild<NumberEdit*>("iznos");
        // 7600 lies above the limit of 7500.50 and is refused; 7500.50 itself is accepted further
        // down, so the maximum belongs to the range.
        amount->setValue(7600);
        d.checkAndSave();
        // A QDialog's result is Rejected from the start, so this shows just that the dialog did
        // not accept. The message below shows that the range check was the reason.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(app.ui.texts(), QStringList{rangeMessage});
        amount->setValue(7500.5);
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // An amount typed in the cheque dialog under Serbian settings and OK
    // pressed at once: grouped with points or blanks it is read whole; text
    // that is no amount is refused and stays for correcting, never cut short.
    void typedAmountsAtOk_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("amount"); // 0: refused
        QTest::newRow("grouped with a point") << "1.500,00" << 1500.0;
        QTest::newRow("grouped with a blank") << "1 500,00" << 1500.0;
        QTest::newRow("grouped with a no-break space") << "1\u00A0500,00" << 1500.0;
        QTest::newRow("grouped with a narrow no-break space") << "4\u202F999,99" << 4999.99;
        QTest::newRow("plain") << "1500,00" << 1500.0;
        QTest::newRow("plain, no decimals") << "1500" << 1500.0;
        QTest::newRow("blank in a group") << "1 50,00" << 0.0;
        QTest::newRow("blank and point groups mixed") << "1 500.000,00" << 0.0;
    }
    // Runs each text through a visible dialog with the keyboard focus in the amount field. An
    // accepted amount must come out of the dialog with no message shown; a refused one must leave
    // the dialog unaccepted and the text as typed.
    void typedAmountsAtOk() {
        QFETCH(QString, typed);
        QFETCH(double, amount);
        const LocaleGuard serbian(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        TestApp app;
        const int firm = app.db.addFirm("Alfa");
        const int bank = app.db.addBank("Banka 160", "908-16001-87");
        ChequeDialog d(app.chequeDialogServices());
        fillAllButAmount(d, firm, bank);
        d.show();
        // Qt gives the keyboard focus to a widget only in the active window, so the dialog is
        // activated and waited for before the field takes the focus.
        QApplication::setActiveWindow(&d);
        QVERIFY(QTest::qWaitForWindowActive(&d));
        auto* field = d.findChild<NumberEdit*>("iznos");
        field->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(field->hasFocus());
        typing::typeText(field, typed);
        // click() does not move the focus, so the amount field gets no focus-out event that would
        // make it read its text. The dialog has to see to that itself.
        d.findChild<QPushButton*>("okButton")->click();
        if (amount != 0) {
            QCOMPARE(app.ui.texts(), QStringList());
            QCOMPARE(d.result(), int(QDialog::Accepted));
            QCOMPARE(d.amount().dinars(), amount);
        } else {
            QCOMPARE(app.ui.texts(), QStringList{"Neispravan iznos čeka!"});
            QCOMPARE(d.result(), int(QDialog::Rejected));
            // The whole text must still be there: "1 50,00" may not shrink to "1" or give way to
            // an earlier value.
            QCOMPARE(field->text(), typed);
        }
    }

    // Text that is no number at OK is refused, not read as the last value.
    void unreadableAmountAtOk() {
        TestApp app;
        const int firm = app.db.addFirm("Alfa");
        const int bank = app.db.addBank("Banka 160", "908-16001-87");
        ChequeDialog d(app.chequeDialogServices());
        fillAllButAmount(d, firm, bank);
        auto* amount = d.findChild<NumberEdit*>("iznos");
        // This is the last good value. Falling back on it would hide that the text shown is
        // something else.
        amount->setValue(1000);
        // Writing to the inner line edit leaves the text half typed, with no Enter and no change
        // of focus before checkAndSave runs.
        amount->findChild<QLineEdit*>()->setText(QStringLiteral("12,")); // on the way to a number
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(app.ui.texts(), QStringList{"Neispravan iznos čeka!"});
    }
};

TALIRO_TEST(TstNumbers)
#include "tst_numbers.moc"
