/*
 * Drives the cheque dialog through its controls and checks what it presets, refuses, accepts and
 * reports. A test builds a Fixture with firms, units and banks, presets a dialog for a new cheque
 * or a correction, changes controls found by object name, and runs the check with checkAndSave or
 * the OK button. The outcome is read from the dialog's result and getters, the messages from the
 * fake interaction in app.ui. Tests that depend on the focus first show the window and wait until
 * it is active. The last test goes through the cheques tab down to the stored rows.
 */
#include "LocaleGuard.h"
#include "TestApp.h"
#include "TestMain.h"
#include "NumberEdit.h"
#include "ChequeDialog.h"
#include "ChequesTab.h"
#include "FilterBox.h"
#include "LookupDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Two firms with their units and two banks, as the register hands them over.
struct Fixture {
    TestApp app;
    int alfa = 0, beta = 0;
    int alfaCentar = 0, alfaJug = 0, betaJedan = 0;
    int b160 = 0, b205 = 0;
    QVector<FilterBox::Entry> firms, banks;

    Fixture() {
        alfa = app.db.addFirm("Alfa");
        beta = app.db.addFirm("Beta");
        alfaCentar = app.db.addUnit(alfa, "Alfa centar", "AC");
        alfaJug = app.db.addUnit(alfa, "Alfa jug", "AJ");
        betaJedan = app.db.addUnit(beta, "Beta jedan", "B1");
        b160 = app.db.addBank("Banka 160", "908-16001-87");
        b205 = app.db.addBank("Banka 205", "908-20501-00");
        // "<sve>" comes first with id -1, so index 0 means that "<sve>" is selected, while index
        // -1 means that nothing is. The tests below depend on this difference.
        firms = {{FilterBox::kAll, -1}, {"Alfa", alfa}, {"Beta", beta}};
        banks = {{FilterBox::kAll, -1}, {"Banka 160", b160}, {"Banka 205", b205}};
    }
};

// Finds a control by type and object name, so renaming a control in the dialog breaks the tests
// here. A control not found ends the whole run through qFatal, which is why callers use the
// pointer unchecked.
template <class W> W* child(QWidget& d, const char* name) {
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        qFatal("no control %s", name);
    return w;
}

// A new-cheque dialog for Alfa / Alfa centar with every value valid.
void fillValid(ChequeDialog& d, const Fixture& f) {
    // Firm and unit are not set here: the caller must have preset them. The amount of 1000 lies
    // within the limits of 500.00 to 5,000.00 that the tests start with.
    child<FilterBox>(d, "bankBox")->selectById(f.b160);
    child<NumberEdit>(d, "iznos")->setValue(1000);
    child<QLineEdit>(d, "ser_br")->setText("AB123");
    child<QLineEdit>(d, "br_rn")->setText("160-123456-54");
}

// Shows the window and makes it the active one; false when it did not become so.
bool showActive(QWidget& w) {
    w.show();
    QApplication::setActiveWindow(&w);
    return QTest::qWaitForWindowActive(&w);
}

// Empty when no widget has the focus, so a comparison fails with a readable difference where a
// null pointer would crash.
QString focusName() {
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// What a row of a table does to a filled dialog.
using Breaker = std::function<void(QDialog&)>;

} // namespace

// Lets a Breaker travel through QVariant as a column of a test table. The macro specialises a Qt
// template and so has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(Breaker)

class TstChequeDialog : public QObject {
    Q_OBJECT
private slots:
    void presetsOfNewCheque() {
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        // The last argument presets the repeat box and is read back below through again().
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaJug, true);
        auto* units = child<FilterBox>(d, "unitBox");
        QVERIFY(units->isEnabled());
        // Only the units of the preset firm are offered, behind "<sve>"; Beta's unit is left out.
        QCOMPARE(units->entries(), (QVector<FilterBox::Entry>{{FilterBox::kAll, -1},
                                                              {"Alfa centar", f.alfaCentar},
                                                              {"Alfa jug", f.alfaJug}}));
        QCOMPARE(d.firmId(), f.alfa);
        QCOMPARE(d.unitId(), f.alfaJug);
        // The bank is not preset: it starts on "<sve>", which OK refuses, so the user has to
        // choose one.
        QCOMPARE(child<FilterBox>(d, "bankBox")->selectedIndex(), 0);
        QCOMPARE(d.received(), QDate(2025, 3, 15));
        QCOMPARE(d.due(), QDate(2025, 3, 15));
        QCOMPARE(d.amount().dinars(), 0.0);
        QVERIFY(d.again());
        QVERIFY(child<QCheckBox>(d, "repeatCheck")->isEnabled());
        auto* amount = child<NumberEdit>(d, "iznos");
        amount->setValue(12345.5);
        QCOMPARE(amount->text(), QStringLiteral("12,345.50"));

        // A remembered firm that is gone: nothing chosen, no units to choose.
        ChequeDialog gone(f.app.chequeDialogServices());
        // No entry has the id 999, so the firm box ends at index -1, and the remembered unit is
        // dropped along with the firm.
        gone.presetNew(f.firms, f.banks, 999, f.alfaJug, false);
        QCOMPARE(child<FilterBox>(gone, "firmBox")->selectedIndex(), -1);
        QVERIFY(!child<FilterBox>(gone, "unitBox")->isEnabled());
        QCOMPARE(child<FilterBox>(gone, "unitBox")->entries(),
                 (QVector<FilterBox::Entry>{{FilterBox::kAll, -1}}));
        QVERIFY(!gone.again());
    }

    // Firm "<sve>" leaves the unit box enabled with "<sve>" alone, whether
    // preset or chosen by the user (no firm at all disables it: above).
    void unitsOfFirmAll() {
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        // The id -1 is that of the "<sve>" entry, so this preset selects index 0, unlike 999
        // above, which matches no entry.
        d.presetNew(f.firms, f.banks, -1, f.alfaJug, false);
        auto* firm = child<FilterBox>(d, "firmBox");
        auto* units = child<FilterBox>(d, "unitBox");
        const QVector<FilterBox::Entry> onlyAll{{FilterBox::kAll, -1}};
        QCOMPARE(firm->selectedIndex(), 0);
        QVERIFY(units->isEnabled());
        QCOMPARE(units->entries(), onlyAll);
        // The remembered Alfa jug is not kept, as the box holds no entry for it.
        QCOMPARE(d.unitId(), -1);

        // A key press counts as a choice by the user, which rebuilds the units. Setting the firm
        // box from code does not, so selectById could not replace the key here.
        QTest::keyClick(firm, Qt::Key_Down); // Alfa
        // Three entries: "<sve>" and Alfa's two units.
        QCOMPARE(units->count(), 3);
        // One step down from "<sve>" at index 0 lands on Alfa centar at index 1.
        QTest::keyClick(units, Qt::Key_Down);
        QCOMPARE(d.unitId(), f.alfaCentar);
        QTest::keyClick(firm, Qt::Key_Up); // back to "<sve>"
        QVERIFY(units->isEnabled());
        QCOMPARE(units->entries(), onlyAll);
        QCOMPARE(d.unitId(), -1);
    }

    // A unit remembered from another firm is not offered: the unit stays
    // empty and the cheque goes without one.
    void rememberedUnitOfAnotherFirm() {
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.betaJedan, false);
        // The box is left empty at index -1, not set to "<sve>" at index 0. A correction treats a
        // unit that is not in the list differently and falls back to index 0.
        QCOMPARE(child<FilterBox>(d, "unitBox")->selectedIndex(), -1);
        QCOMPARE(child<FilterBox>(d, "unitBox")->currentText(), QString());
        fillValid(d, f);
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // An empty unit box gives -1 just as "<sve>" does, and OK does not insist on a unit.
        QCOMPARE(d.unitId(), -1);
    }

    // Each row spoils one value of an otherwise valid dialog and names the message expected and
    // the control that must get the focus.
    void okRefusals_data() {
        QTest::addColumn<Breaker>("breaks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("firm <sve>")
            << Breaker([](QDialog& d) { child<FilterBox>(d, "firmBox")->selectIndex(0); })
            << "Niste izabrali firmu!"
            << "firmBox";
        // Typed text that matches no entry leaves no firm chosen, although the box does not look
        // empty.
        QTest::newRow("firm typed, no such")
            << Breaker([](QDialog& d) { child<FilterBox>(d, "firmBox")->setEditText("Gama"); })
            << "Niste izabrali firmu!"
            << "firmBox";
        QTest::newRow("bank <sve>")
            << Breaker([](QDialog& d) { child<FilterBox>(d, "bankBox")->selectIndex(0); })
            << "Niste izabrali banku!"
            << "bankBox";
        QTest::newRow("amount 0")
            << Breaker([](QDialog& d) { child<NumberEdit>(d, "iznos")->setValue(0); })
            << "Iznos čeka mora biti veći od nule!"
            << "iznos";
        QTest::newRow("amount negative")
            << Breaker([](QDialog& d) { child<NumberEdit>(d, "iznos")->setValue(-100); })
            << "Iznos čeka mora biti veći od nule!"
            << "iznos";
        // One hundredth above the upper limit is already refused, and the message quotes both
        // limits.
        QTest::newRow("amount above max")
            << Breaker([](QDialog& d) { child<NumberEdit>(d, "iznos")->setValue(5000.01); })
            << "Iznos čeka mora biti u opsegu od 500.00 do 5,000.00!"
            << "iznos";
        QTest::newRow("serial empty")
            << Breaker([](QDialog& d) { child<QLineEdit>(d, "ser_br")->clear(); })
            << "Niste uneli serijski broj čeka!!"
            << "ser_br";
        // Blanks alone count as empty, yet a serial number with other characters keeps its blanks:
        // okCheckOrder reads " A1 " back unchanged.
        QTest::newRow("serial of blanks only")
            << Breaker([](QDialog& d) { child<QLineEdit>(d, "ser_br")->setText("   "); })
            << "Niste uneli serijski broj čeka!!"
            << "ser_br";
        QTest::newRow("account empty")
            << Breaker([](QDialog& d) { child<QLineEdit>(d, "br_rn")->clear(); })
            << "Niste uneli broj računa čeka!!"
            << "br_rn";
    }
    void okRefusals() {
        QFETCH(Breaker, breaks);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        fillValid(d, f);
        // Has to follow fillValid, which would otherwise overwrite the spoilt value with a valid
        // one.
        breaks(d);
        QVERIFY(showActive(d));
        // Starts the focus on a known field, so that a move to another control can be seen. In the
        // two rows about the serial number it only has to stay there.
        child<QLineEdit>(d, "ser_br")->setFocus();

        // click() presses the button without giving it the focus, so a change of focus comes from
        // the refusal itself.
        child<QPushButton>(d, "okButton")->click();
        QCOMPARE(f.app.ui.shown.size(), 1);
        QCOMPARE(f.app.ui.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(f.app.ui.shown[0].text, message);
        QCOMPARE(focusName(), focus);
        QVERIFY(d.isVisible());
        // Rejected is also the result of a dialog that has not finished yet; together with the
        // visibility above it shows that OK left the dialog open.
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // With everything wrong, each OK names the first problem left.
    void okCheckOrder() {
        Fixture f;
        f.app.options.cekLimitMin = 0; // 0 is still refused before the range is looked at
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, -1, 0, false);
        child<FilterBox>(d, "firmBox")->selectIndex(0);
        child<NumberEdit>(d, "iznos")->setValue(0);
        // The fixes stand in the order in which the dialog checks. The amount takes two of them:
        // 9000 gets past the check for zero but not past the range, and 900 lies within 0.00 to
        // 5,000.00.
        const QList<std::function<void()>> fixes = {
            [&] { child<FilterBox>(d, "firmBox")->selectById(f.beta); },
            [&] { child<FilterBox>(d, "bankBox")->selectById(f.b205); },
            [&] { child<NumberEdit>(d, "iznos")->setValue(9000); },
            [&] { child<NumberEdit>(d, "iznos")->setValue(900); },
            [&] { child<QLineEdit>(d, "ser_br")->setText(" A1 "); },
            [&] { child<QLineEdit>(d, "br_rn")->setText("x"); },
        };
        // Each round expects a refusal first and then removes its cause, so six fixes give six
        // messages, and only the check after the loop passes.
        for (const auto& fix : fixes) {
            d.checkAndSave();
            QCOMPARE(d.result(), int(QDialog::Rejected));
            fix();
        }
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(
            f.app.ui.texts("warning"),
            QStringList({"Niste izabrali firmu!", "Niste izabrali banku!",
                         "Iznos čeka mora biti veći od nule!",
                         "Iznos čeka mora biti u opsegu od 0.00 do 5,000.00!",
                         "Niste uneli serijski broj čeka!!", "Niste uneli broj računa čeka!!"}));
        QCOMPARE(d.firmId(), f.beta);
        QCOMPARE(d.unitId(), -1); // a firm set by the program leaves the units as they were
        QCOMPARE(d.bankId(), f.b205);
        QCOMPARE(d.amount().dinars(), 900.0);
        QCOMPARE(d.serial(), QStringLiteral(" A1 "));
    }

    // Both limits belong to the allowed range: 500.00 and 5000.00 pass, one hundredth beyond
    // either is refused.
    void amountLimits_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("minimum") << 500.0 << true;
        QTest::newRow("maximum") << 5000.0 << true;
        QTest::newRow("below minimum") << 499.99 << false;
        QTest::newRow("above maximum") << 5000.01 << false;
    }
    void amountLimits() {
        QFETCH(double, amount);
        QFETCH(bool, accepted);
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        fillValid(d, f);
        child<NumberEdit>(d, "iznos")->setValue(amount);
        d.checkAndSave();
        QCOMPARE(d.result() == QDialog::Accepted, accepted);
        // Also guards against a refusal without a message and against a message on an accepted
        // cheque.
        QCOMPARE(f.app.ui.shown.isEmpty(), accepted);
    }

    // The limits are those of the options tab at the moment OK is pressed,
    // written with the separators of the user's locale.
    void limitsReadAtOk() {
        Fixture f;
        // Under this locale 5000 is written 5.000,00, where the other tests expect 5,000.00.
        const LocaleGuard serbian(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        fillValid(d, f);
        // One amount and one dialog meet three ranges: 7500 is refused for 500 to 5000, passes for
        // 1000.5 to 12000 and is refused again for 8000 to 12000. Limits copied when the dialog
        // was built would fail the second check.
        child<NumberEdit>(d, "iznos")->setValue(7500);
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        f.app.options.cekLimitMin = 1000.5;
        f.app.options.cekLimitMax = 12000;
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Accepted));
        f.app.options.cekLimitMin = 8000;
        // Clears the Accepted left by the check before, so that the next comparison speaks for the
        // third check alone.
        d.setResult(QDialog::Rejected);
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Two messages for three checks, as the accepted one in the middle adds none.
        QCOMPARE(f.app.ui.texts(),
                 QStringList({"Iznos čeka mora biti u opsegu od 500,00 do 5.000,00!",
                              "Iznos čeka mora biti u opsegu od 8.000,00 do 12.000,00!"}));
    }

    void correctionPresets() {
        Fixture f;
        Cheque c;
        c.id = 7;
        c.id_firme = f.alfa;
        c.id_radnje = f.alfaJug;
        c.id_banke = f.b205;
        c.iznos = Money::fromDinars(1234.5);
        c.d_prijema = QDate(2025, 1, 2);
        c.d_dospeca = QDate(2025, 2, 3);
        c.ser_br = "S-1";
        c.br_rn = "205-0009876543210-61";
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetCorrection(f.firms, f.banks, c);
        QCOMPARE(d.firmId(), f.alfa);
        QCOMPARE(d.unitId(), f.alfaJug);
        QCOMPARE(d.bankId(), f.b205);
        QCOMPARE(d.amount().dinars(), 1234.5);
        QCOMPARE(d.received(), c.d_prijema);
        QCOMPARE(d.due(), c.d_dospeca);
        QCOMPARE(d.serial(), c.ser_br);
        QCOMPARE(d.account(), c.br_rn);
        // A new cheque has this box enabled; a correction leaves it unchecked and does not let the
        // user check it.
        auto* again = child<QCheckBox>(d, "repeatCheck");
        QVERIFY(!again->isChecked());
        QVERIFY(!again->isEnabled());

        // A unit that is gone falls back to "<sve>".
        c.id_radnje = f.betaJedan;
        // The unit still exists, but under Beta. What counts is that the list of the cheque's
        // firm, Alfa, does not hold it.
        ChequeDialog other(f.app.chequeDialogServices());
        other.presetCorrection(f.firms, f.banks, c);
        QCOMPARE(child<FilterBox>(other, "unitBox")->selectedIndex(), 0);
        QCOMPARE(other.unitId(), -1);
    }

    void correctionOfChequeWithMissingFirmOrBank_data() {
        QTest::addColumn<bool>("firmGone");
        QTest::addColumn<QString>("message");
        QTest::newRow("firm gone") << true << "Niste izabrali firmu!";
        QTest::newRow("bank gone") << false << "Niste izabrali banku!";
    }
    void correctionOfChequeWithMissingFirmOrBank() {
        QFETCH(bool, firmGone);
        QFETCH(QString, message);
        Fixture f;
        Cheque c;
        // The ids 99 and 98 match no entry. Only one of firm and bank is wrong in a row, so the
        // message can be traced to that one.
        c.id_firme = firmGone ? 99 : f.beta;
        c.id_radnje = f.betaJedan;
        c.id_banke = firmGone ? f.b160 : 98;
        c.iznos = Money::fromDinars(1000);
        c.ser_br = "S";
        c.br_rn = "R";
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetCorrection(f.firms, f.banks, c);
        const char* box = firmGone ? "firmBox" : "bankBox";
        QCOMPARE(child<FilterBox>(d, box)->selectedIndex(), -1);
        QCOMPARE(child<FilterBox>(d, box)->currentText(), QString());
        // Without a firm there are no units to choose from; with only the bank gone, Beta's units
        // are loaded and the box stays enabled.
        QCOMPARE(child<FilterBox>(d, "unitBox")->isEnabled(), !firmGone);
        d.checkAndSave();
        QCOMPARE(f.app.ui.texts(), QStringList{message});
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // Choosing one lets it through.
        if (firmGone)
            child<FilterBox>(d, "firmBox")->selectById(f.alfa);
        else
            child<FilterBox>(d, "bankBox")->selectById(f.b205);
        // In the first row the firm was set from code, which does not load its units, and the
        // check still passes because no unit is required.
        d.checkAndSave();
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }

    // Enter walks the fields once per press, skipping what is disabled, and
    // never closes the dialog; a typed amount is kept.
    void enterMovesOn() {
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        QVERIFY(showActive(d));
        child<FilterBox>(d, "firmBox")->setFocus();
        // The focus may arrive only once events have been handled, so the comparison is repeated
        // until it holds or the time runs out.
        QTRY_COMPARE(focusName(), QStringLiteral("firmBox"));
        QStringList visited;
        // Eight presses lead from the firm box to the OK button. A ninth would press OK, which
        // keyboardOnlyEntry covers.
        for (int i = 0; i < 8; ++i) {
            // The key goes to whatever holds the focus now, so each press continues from where the
            // last one led.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited << focusName();
        }
        QCOMPARE(visited, QStringList({"unitBox", "bankBox", "iznos", "receivedEdit", "dueEdit",
                                       "ser_br", "br_rn", "okButton"}));
        QVERIFY(d.isVisible());
        QVERIFY(f.app.ui.shown.isEmpty());

        // Without a firm the unit box is skipped.
        child<FilterBox>(d, "firmBox")->selectIndex(-1);
        // Clearing the firm from code does not touch the units, so they are reloaded by hand; only
        // that disables the unit box.
        d.loadUnitsOfFirm();
        child<FilterBox>(d, "firmBox")->setFocus();
        // Key_Enter is the key of the number pad and Key_Return the main one; both have to move
        // on.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
        QCOMPARE(focusName(), QStringLiteral("bankBox"));

        // The amount: typed, Enter, and the focus is in the date of receipt
        // (once, not twice).
        auto* amount = child<NumberEdit>(d, "iznos");
        amount->setFocus();
        // With everything selected, the typed digits replace the old amount instead of being added
        // to it.
        amount->selectAll();
        QTest::keyClicks(QApplication::focusWidget(), "1234.5");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("receivedEdit"));
        QCOMPARE(amount->value(), 1234.5);
        // Would catch typed characters that ended up in a later field.
        QCOMPARE(child<QLineEdit>(d, "ser_br")->text(), QString());
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }

    // Enter on the focused OK button runs the check, so a cheque can be
    // entered from the keyboard alone.
    void keyboardOnlyEntry() {
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        QVERIFY(showActive(d));
        // Starts at the unit box: the first Enter leaves the preset unit as it is and leads to the
        // bank box.
        child<FilterBox>(d, "unitBox")->setFocus();
        QTest::keyClick(QApplication::focusWidget(),
                        Qt::Key_Return); // "<sve>" is selected on arrival
        // Typing replaces the selected "<sve>". "Banka 2" is enough to tell Banka 205 from Banka
        // 160, and the box completes the rest.
        QTest::keyClicks(QApplication::focusWidget(), "Banka 2");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // Nothing is selected by hand here, so arriving with Enter must leave the field ready for
        // typing: the preset zero must not mix with the digits, as the amount of 800 below
        // confirms.
        QTest::keyClicks(QApplication::focusWidget(), "800");
        // Three presses lead from the amount over the two dates, which keep their presets, to the
        // serial number.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "XY-1");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QTest::keyClicks(QApplication::focusWidget(), "205-9876543210-61");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(focusName(), QStringLiteral("okButton"));
        // Arriving at the OK button does not press it; that takes the next Enter.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(f.app.ui.texts(), QStringList());
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(d.bankId(), f.b205);
        QCOMPARE(d.amount().dinars(), 800.0);
        QCOMPARE(d.serial(), QStringLiteral("XY-1"));
        QCOMPARE(d.account(), QStringLiteral("205-9876543210-61"));
    }

    // A firm typed into the box is chosen as it completes, and its units follow.
    void typedFirmRebuildsUnits() {
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        QVERIFY(showActive(d));
        auto* firm = child<FilterBox>(d, "firmBox");
        firm->setFocus();
        // Selects the preset "Alfa", so that the typed letters replace it.
        firm->lineEdit()->selectAll();
        // Two letters are enough, with no Enter after them: the firm counts as chosen and its
        // units are loaded while typing.
        QTest::keyClicks(firm, "be");
        // Compared in lower case, since the typed "be" may keep its own case in front of the
        // completed part.
        QCOMPARE(firm->currentText().toLower(), QStringLiteral("beta")); // completed inline
        QCOMPARE(d.firmId(), f.beta);
        QCOMPARE(child<FilterBox>(d, "unitBox")->entries(),
                 (QVector<FilterBox::Entry>{{FilterBox::kAll, -1}, {"Beta jedan", f.betaJedan}}));
    }

    // Pickers offer the entries without "<sve>"; a pick does not rebuild the
    // units, which keep the firm chosen before.
    void pickers() {
        Fixture f;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        QStringList titles;
        QList<QVector<FilterBox::Entry>> offered;
        // Prepares the answer to the next dialog, so it has to be called before the click that
        // opens one. The row is captured by value because the script runs after pick has returned;
        // the two lists belong to the test and are still there.
        auto pick = [&](int row) {
            f.app.ui.answerDialog([&, row](QDialog& dlg) {
                titles << dlg.windowTitle();
                // The cast is not checked at run time, so it holds only as long as the pickers
                // open a LookupDialog.
                offered << static_cast<LookupDialog&>(dlg).shownEntries();
                dlg.findChild<QListWidget*>("entryList")->setCurrentRow(row);
                dlg.findChild<QPushButton*>("okButton")->click();
            });
        };
        // Rows are counted without "<sve>": row 1 is Beta, which has index 2 in the firm box.
        pick(1);
        child<QToolButton>(d, "pickFirmButton")->click();
        QCOMPARE(d.firmId(), f.beta);
        QCOMPARE(child<FilterBox>(d, "unitBox")->entries().size(), 3); // still Alfa's units
        pick(1);
        child<QToolButton>(d, "pickUnitButton")->click();
        // Row 1 is Alfa jug although the firm is Beta by now, because the unit picker offers what
        // the unit box holds.
        QCOMPARE(d.unitId(), f.alfaJug);
        pick(0);
        child<QToolButton>(d, "pickBankButton")->click();
        QCOMPARE(d.bankId(), f.b160);
        QCOMPARE(titles, QStringList({"PRETRAGA FIRMI", "PRETRAGA POSL.JEDINICE", "PRETRAGA BANAKA"}));
        // mid(1) drops the leading "<sve>".
        QCOMPARE(offered[0], f.firms.mid(1));
        QCOMPARE(offered[2], f.banks.mid(1));
        QVERIFY(f.app.ui.unexpected.isEmpty());

        // The unit picker does nothing while the unit box is disabled.
        child<FilterBox>(d, "firmBox")->selectIndex(-1);
        d.loadUnitsOfFirm();
        child<QToolButton>(d, "pickUnitButton")->click();
        // Still the three picks from above: the last click opened no dialog.
        QCOMPARE(f.app.ui.dialogsRun, 3);
    }

    void accountCheckOnLeaving_data() {
        QTest::addColumn<bool>("checkOn");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("message");
        const QString wrongBank = "Uneti račun ne pripada izabranoj banci!";
        const QString wrongDigits = "Neispravan tekući račun!!!";
        // 16012345654 is taken as 160, 123456 and 54; the middle part is filled with zeros to
        // thirteen digits, which gives 160-0000000123456-54.
        QTest::newRow("canonical form") << true << "Banka 160"
                                        << "16012345654"
                                        << "160-0000000123456-54" << QString();
        // The number differs from an accepted one only in its end, 55 for 54, and is removed
        // rather than left for the user to correct.
        QTest::newRow("wrong digits emptied") << true << "Banka 160"
                                              << "160-123456-55" << QString() << wrongDigits;
        // The same number passes for Banka 160, so only the choice of bank makes it wrong here.
        QTest::newRow("other bank emptied") << true << "Banka 205"
                                            << "160-123456-54" << QString() << wrongBank;
        // An empty field counts as an account of another bank, hence this message and not the one
        // about wrong digits.
        QTest::newRow("empty field, bank chosen")
            << true << "Banka 160" << QString() << QString() << wrongBank;
        // These digits are refused when Banka 160 is chosen; with "<sve>" the check is skipped and
        // the text stays as typed.
        QTest::newRow("no bank chosen: kept") << true << "<sve>"
                                              << "160-123456-55"
                                              << "160-123456-55" << QString();
        QTest::newRow("check off: as typed") << false << "Banka 205"
                                             << "160-123456-55"
                                             << "160-123456-55" << QString();
    }
    void accountCheckOnLeaving() {
        QFETCH(bool, checkOn);
        QFETCH(QString, bank);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(QString, message);
        Fixture f;
        f.app.options.proveraBanke = checkOn;
        ChequeDialog d(f.app.chequeDialogServices());
        d.presetNew(f.firms, f.banks, f.alfa, f.alfaCentar, false);
        auto* banks = child<FilterBox>(d, "bankBox");
        // The bank has to be chosen before the account field is left, because leaving it runs the
        // check against the bank of that moment.
        banks->selectIndex(banks->findText(bank));
        QVERIFY(showActive(d));
        auto* account = child<QLineEdit>(d, "br_rn");
        account->setFocus();
        QTest::keyClicks(account, typed);
        QTest::keyClick(account, Qt::Key_Tab); // leaves the field
        // A refused account does not hold the user in the field: the focus moves on either way.
        QVERIFY(!account->hasFocus());
        QCOMPARE(account->text(), after);
        if (message.isEmpty()) {
            QVERIFY(f.app.ui.shown.isEmpty());
        } else {
            QCOMPARE(f.app.ui.shown.size(), 1);
            // This check reports an error, whereas the refusals in okRefusals are warnings.
            QCOMPARE(f.app.ui.shown[0].kind, QStringLiteral("error"));
            QCOMPARE(f.app.ui.shown[0].title, QStringLiteral("Greška"));
            QCOMPARE(f.app.ui.shown[0].text, message);
        }
        QVERIFY(d.isVisible());
    }

    // The account is accepted on leaving its field for the bank chosen then;
    // the user chooses another bank and presses OK. With the bank check on,
    // OK checks the account again against the bank chosen now: refused with
    // the message of the field, the dialog open with what was typed and the
    // focus on the bank, nothing stored; the right bank stores the cheque
    // with its account in canonical form.
    void bankCheckedAgainAtOk_data() {
        QTest::addColumn<bool>("checkOn");
        QTest::addColumn<QString>("bankAtOk");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("errors");
        QTest::addColumn<QString>("stored"); // the account stored; empty: nothing stored
        const QString canonical = "160-0000000123456-54";
        const QStringList none;
        QTest::newRow("another bank chosen after the account")
            << true << "Banka 205"
            << "160-123456-54" << QStringList{"Uneti račun ne pripada izabranoj banci!"}
            << QString();
        QTest::newRow("the same bank") << true << "Banka 160"
                                       << "160-123456-54" << none << canonical;
        // With the check off the account is stored as typed and is not brought to its canonical
        // form either.
        QTest::newRow("check off: no bank is checked")
            << false << "Banka 205"
            << "160-123456-54" << none << "160-123456-54";
    }
    void bankCheckedAgainAtOk() {
        QFETCH(bool, checkOn);
        QFETCH(QString, bankAtOk);
        QFETCH(QString, typed);
        QFETCH(QStringList, errors);
        QFETCH(QString, stored);
        Fixture f;
        f.app.options.proveraBanke = checkOn;
        // The entry opens with the remembered firm and unit, so the script below sets only the
        // other values.
        f.app.options.remembered = {f.alfa, f.alfaCentar, 0};
        ChequesTab tab(f.app.chequesServices());
        tab.setInitialDates(f.app.clock.today());
        f.app.boundary.run([&] { tab.fillFilters(); });
        // A failed QVERIFY inside the script would only leave the lambda and let the test go on,
        // so problems are reported this way and the test body looks at ui.unexpected afterwards.
        const auto problem = [](const QString& what) { FakeInteraction::answerProblem(what); };
        // Only prepared here; it runs during the click on addChequeButton further down.
        f.app.ui.answerDialog([&](QDialog& d) {
            if (!showActive(d))
                return problem("the dialog did not become active");
            child<FilterBox>(d, "bankBox")->selectById(f.b160);
            child<NumberEdit>(d, "iznos")->setValue(1000);
            child<QLineEdit>(d, "ser_br")->setText("AB123");
            auto* account = child<QLineEdit>(d, "br_rn");
            account->setFocus();
            QTest::keyClicks(account, typed);
            // Another bank, typed into its box: the account field is left
            // with the first bank still chosen, and passes.
            auto* bank = child<FilterBox>(d, "bankBox");
            bank->setFocus();
            bank->lineEdit()->selectAll();
            QTest::keyClicks(bank->lineEdit(), bankAtOk);
            // Makes sure the typing ended on the intended entry, as the OK below would otherwise
            // be tried against some other bank.
            if (bank->currentText() != bankAtOk)
                return problem("the bank was not chosen: " + bank->currentText());
            // Taken after the field's own check, which may have rewritten the text in canonical
            // form. A refusal at OK must leave exactly this text.
            const QString left = account->text();
            if (!f.app.ui.shown.isEmpty())
                return problem("a message on leaving the field: " + f.app.ui.texts().join('|'));
            child<QPushButton>(d, "okButton")->click();
            if (stored.isEmpty()) {
                if (d.result() == QDialog::Accepted)
                    return problem("the dialog closed");
                if (account->text() != left || d.findChild<QLineEdit*>("ser_br")->text() != "AB123")
                    return problem("the dialog lost what was typed: " + account->text());
                if (focusName() != "bankBox")
                    return problem("the focus is on " + focusName());
                // The refused dialog is given up by its own button, so the tab sees an entry that
                // ended without a cheque.
                child<QPushButton>(d, "closeButton")->click();
            } else if (d.result() != QDialog::Accepted) {
                problem("the dialog stayed open");
            }
        });
        child<QPushButton>(tab, "addChequeButton")->click();
        QVERIFY2(f.app.ui.unexpected.isEmpty(), qPrintable(f.app.ui.unexpected.join('\n')));
        QCOMPARE(f.app.ui.texts("error"), errors);
        // Together with the line above this rules out messages of any other kind.
        QCOMPARE(f.app.ui.shown.size(), errors.size());
        // The whole table is compared, as this entry is its only source of cheques: no row after a
        // refusal, otherwise a single row with the bank chosen when OK was pressed.
        const auto rows = f.app.db.rows("select id_banke, br_rn from cekovi");
        if (stored.isEmpty())
            QVERIFY(rows.isEmpty());
        else
            QCOMPARE(rows,
                     (QList<QVariantList>{{bankAtOk == "Banka 160" ? f.b160 : f.b205, stored}}));
    }
};

// The class is defined in a .cpp file, so the output of moc for it has to be included here, after
// the class.
TALIRO_TEST(TstChequeDialog)
#include "tst_chequedialog.moc"
