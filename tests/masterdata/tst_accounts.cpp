/*
 * Checks how a list of accounts is turned into text and back, and how the dialog for a firm or a
 * unit edits that list. The text tests are tables that call accountlist directly; the dialog tests
 * build a FirmDialog on the services of a fresh TestApp and press its tool buttons by object name.
 * Answers to input boxes and questions are queued in the app's FakeInteraction before the press
 * that asks for them, since the click runs to its end inside the call. Results are then read from
 * the dialog and from what the fake has recorded.
 */
#include "TestApp.h"
#include "FakeInteraction.h"
#include "MasterdataHelpers.h"
#include "TestMain.h"
#include "AccountList.h"
#include "FirmDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QToolButton>

// The account list text of a firm and the firm/unit dialog on its own.
class TstAccounts : public QObject {
    Q_OBJECT

    static QComboBox* box(FirmDialog& d) { return d.findChild<QComboBox*>("br_racuna"); }
    // The name must be that of a QToolButton in the dialog, as findChild gives null for others.
    // click() does nothing on a disabled button, so the account buttons answer in firm mode, the
    // one a new dialog starts in.
    static void press(FirmDialog& d, const char* speedButton) {
        d.findChild<QToolButton*>(QLatin1String(speedButton))->click();
    }

private slots:
    // Each entry is closed by CR LF, the last one too. That keeps an empty list (no text at all)
    // apart from a list with one empty entry ("\r\n") when the text is read back.
    void toText_data() {
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{"160-1-11"} << QStringLiteral("160-1-11\r\n");
        QTest::newRow("two") << QStringList{"P", "Q"} << QStringLiteral("P\r\nQ\r\n");
        QTest::newRow("empty entry") << QStringList{""} << QStringLiteral("\r\n");
        QTest::newRow("empty in middle")
            << QStringList{"P", "", "Q"} << QStringLiteral("P\r\n\r\nQ\r\n");
    }
    void toText() {
        QFETCH(QStringList, accounts);
        QFETCH(QString, text);
        QCOMPARE(accountlist::toText(accounts), text);
        // What is written reads back as the same entries.
        QCOMPARE(accountlist::fromText(text), accounts);
    }

    // CR LF, a lone CR and a lone LF each count as one break, and a break ends an entry rather
    // than parting two: "P\n\n" gives P and one empty entry, not three entries. Text after the
    // last break is an entry as well.
    void fromText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("accounts");
        QTest::newRow("empty") << QString() << QStringList{};
        QTest::newRow("crlf with final break")
            << QStringLiteral("P\r\nQ\r\n") << QStringList{"P", "Q"};
        QTest::newRow("no final break") << QStringLiteral("P\r\nQ") << QStringList{"P", "Q"};
        QTest::newRow("cr and lf") << QStringLiteral("P\rQ\nR") << QStringList{"P", "Q", "R"};
        // Only CR followed by LF is taken as a pair. Here the LF ends P, the CR then ends an empty
        // line, and Q becomes the third entry.
        QTest::newRow("lf cr is two breaks")
            << QStringLiteral("P\n\rQ") << QStringList{"P", "", "Q"};
        QTest::newRow("empty middle line")
            << QStringLiteral("P\r\n\r\nQ\r\n") << QStringList{"P", "", "Q"};
        QTest::newRow("only a break") << QStringLiteral("\r\n") << QStringList{""};
        QTest::newRow("two final breaks") << QStringLiteral("P\n\n") << QStringList{"P", ""};
        QTest::newRow("blanks kept") << QStringLiteral(" P \r\n") << QStringList{" P "};
    }
    void fromText() {
        QFETCH(QString, text);
        QFETCH(QStringList, accounts);
        QCOMPARE(accountlist::fromText(text), accounts);
    }

    void modesEnableTheirControls_data() {
        QTest::addColumn<bool>("firmMode");
        QTest::newRow("firm") << true;
        QTest::newRow("unit") << false;
    }
    void modesEnableTheirControls() {
        QFETCH(bool, firmMode);
        TestApp app;
        FirmDialog d(app.uiServices());
        QCOMPARE(d.mode(), FirmDialog::Mode::Firm); // the initial state
        d.setMode(firmMode ? FirmDialog::Mode::Firm : FirmDialog::Mode::Unit);
        for (const char* name : {"naziv", "adresa", "mesto"})
            QVERIFY2(md::edit(d, name)->isEnabled(), name);
        // A firm has neither a code nor a Wings partner: typed there, either
        // would be stored nowhere.
        for (const char* name : {"oznaka", "ozn_wings"})
            QCOMPARE(md::edit(d, name)->isEnabled(), !firmMode);
        for (const char* name : {"unitCodeLabel", "wingsLabel"}) {
            auto* label = d.findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(label, name);
            QCOMPARE(label->isEnabled(), !firmMode);
        }
        // The account controls follow the opposite rule to the code and the Wings partner: enabled
        // for a firm, disabled for a unit.
        QCOMPARE(box(d)->isEnabled(), firmMode);
        QCOMPARE(d.findChild<QLabel*>("accountLabel")->isEnabled(), firmMode);
        for (const char* name : {"addAccountButton", "correctAccountButton", "deleteAccountButton"})
            QCOMPARE(d.findChild<QToolButton*>(QLatin1String(name))->isEnabled(), firmMode);
        // Both boxes carry the Wings hint.
        QVERIFY(md::edit(d, "ozn_wings")->toolTip().startsWith("U ovo polje upisujete naziv"));
        QCOMPARE(md::edit(d, "oznaka")->toolTip(), md::edit(d, "ozn_wings")->toolTip());
    }

    // One dialog goes through all the steps, and each builds on the list the one before left: P,
    // then P and Q, then Q replaced by R, then two cancelled boxes, then an empty entry.
    void addAndCorrectAccounts() {
        TestApp app;
        FakeInteraction& ui = app.ui;
        FirmDialog d(app.uiServices());
        // Not valid accounts: each is kept when asked (tst_firms has the question).
        ui.answerInput("P");
        // Both answers are queued before the press, because the input box and the question about
        // the invalid account come up one after the other during it.
        ui.answerYes();
        press(d, "addAccountButton");
        QCOMPARE(d.accounts(), QStringList{"P"});
        QCOMPARE(d.chosenAccount(), 0); // the first entry becomes the chosen one
        ui.answerInput("Q");
        ui.answerYes();
        press(d, "addAccountButton");
        QCOMPARE(d.accounts(), (QStringList{"P", "Q"}));
        QCOMPARE(d.chosenAccount(), 0); // adding does not move the choice
        // A prompt is recorded as title, label and the text the box starts with. That text is
        // empty when adding and the old account when correcting.
        QCOMPARE(ui.prompts, (QStringList{"Upit | Unesite broj tekućeg računa: | ",
                                          "Upit | Unesite broj tekućeg računa: | "}));

        // The second entry is chosen so that a correction that always went to the first one would
        // be noticed.
        box(d)->setCurrentIndex(1);
        ui.answerInput("R");
        ui.answerYes();
        press(d, "correctAccountButton");
        QCOMPARE(ui.prompts.last(), QStringLiteral("Upit | Korekcija tekućeg računa: | Q"));
        QCOMPARE(d.accounts(), (QStringList{"P", "R"}));
        QCOMPARE(d.chosenAccount(), 1);
        QCOMPARE(d.chosenAccountText(), QStringLiteral("R"));

        // Cancelled input boxes change nothing.
        ui.cancelInput();
        press(d, "addAccountButton");
        ui.cancelInput();
        press(d, "correctAccountButton");
        QCOMPARE(d.accounts(), (QStringList{"P", "R"}));
        QCOMPARE(d.chosenAccount(), 1);

        // An empty text is an entry too.
        ui.answerInput("");
        // No answer to a question is queued here, unlike for P, Q and R: an empty entry is taken
        // without asking, and the check of ui.unexpected below relies on that.
        press(d, "addAccountButton");
        QCOMPARE(d.accounts(), (QStringList{"P", "R", ""}));
        QVERIFY(ui.unexpected.isEmpty());
    }

    // After a deletion the chosen position stays where it was and so falls on the next entry; if
    // the last entry went, it moves back by one. From A, B, C, deleting position 1 leaves 1 (now
    // C), and deleting position 2 leaves 1 (B). An emptied list has -1.
    void deleteAccount_data() {
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<int>("chosenAfter");
        QTest::newRow("last of three")
            << QStringList{"A", "B", "C"} << 2 << true << QStringList{"A", "B"} << 1;
        QTest::newRow("middle") << QStringList{"A", "B", "C"} << 1 << true << QStringList{"A", "C"}
                                << 1;
        QTest::newRow("first") << QStringList{"A", "B", "C"} << 0 << true << QStringList{"B", "C"}
                               << 0;
        QTest::newRow("only one") << QStringList{"A"} << 0 << true << QStringList{} << -1;
        QTest::newRow("declined") << QStringList{"A", "B"} << 1 << false << QStringList{"A", "B"}
                                  << 1;
    }
    void deleteAccount() {
        QFETCH(QStringList, accounts);
        QFETCH(int, chosen);
        QFETCH(bool, confirm);
        QFETCH(QStringList, left);
        QFETCH(int, chosenAfter);
        TestApp app;
        FakeInteraction& ui = app.ui;
        FirmDialog d(app.uiServices());
        d.setAccounts(accounts, chosen);
        confirm ? ui.answerYes() : ui.answerNo();
        press(d, "deleteAccountButton");
        QCOMPARE(ui.shown.size(), 1);
        QCOMPARE(ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(ui.shown[0].text, QStringLiteral("Sigurno želite izbrisati selektovanu stavku?"));
        // This question offers OK and No, where deleting a bank offers Yes and No. answerYes()
        // serves for the OK too.
        QCOMPARE(ui.shown[0].buttons, QStringLiteral("OkNo"));
        QCOMPARE(d.accounts(), left);
        QCOMPARE(d.chosenAccount(), chosenAfter);
    }

    void accountButtonsWithoutChoiceDoNothing() {
        TestApp app;
        FakeInteraction& ui = app.ui;
        FirmDialog d(app.uiServices());
        // A stored position outside the list leaves nothing chosen.
        d.setAccounts({"A", "B"}, 5);
        QCOMPARE(d.chosenAccount(), -1);
        QCOMPARE(d.chosenAccountText(), QString());
        // No answers are queued, so a box or question opened by either button would show up in the
        // two checks that follow.
        press(d, "correctAccountButton");
        press(d, "deleteAccountButton");
        QVERIFY(ui.shown.isEmpty());
        QVERIFY(ui.unexpected.isEmpty());
        QCOMPARE(d.accounts(), (QStringList{"A", "B"}));
        // Adding then chooses the first entry, not the new one.
        ui.answerInput("C");
        ui.answerYes();
        press(d, "addAccountButton");
        QCOMPARE(d.chosenAccount(), 0);
    }

    // The last name in each path is checked only as the place where the focus arrives, so it may
    // be something other than a line edit. The unit path passes over the disabled account box, the
    // firm path over the disabled code and Wings fields.
    void enterMovesToNextEnabledControl_data() {
        QTest::addColumn<bool>("firmMode");
        QTest::addColumn<QStringList>("path");
        QTest::newRow("firm") << true << QStringList{"naziv", "adresa", "mesto", "br_racuna"};
        QTest::newRow("unit") << false << QStringList{"naziv",  "adresa",    "mesto",
                                                      "oznaka", "ozn_wings", "okButton"};
    }
    void enterMovesToNextEnabledControl() {
        QFETCH(bool, firmMode);
        QFETCH(QStringList, path);
        TestApp app;
        FakeInteraction& ui = app.ui;
        FirmDialog d(app.uiServices());
        d.setMode(firmMode ? FirmDialog::Mode::Firm : FirmDialog::Mode::Unit);
        // focusWidget() reports a widget only while one of the application's windows is active, so
        // the dialog has to be active before the focus is looked at.
        QVERIFY(md::activate(d));
        auto* first = d.findChild<QWidget*>(path.first());
        first->setFocus();
        // The focus may arrive a little later than setFocus(), so the check is repeated until it
        // holds or the time runs out.
        QTRY_COMPARE(QApplication::focusWidget(), first);
        for (int i = 1; i < path.size(); ++i) {
            auto* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(e);
            e->setText("x");
            QTest::keyClick(e, Qt::Key_Return);
            QVERIFY(d.isVisible()); // Enter pressed no button
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), path[i]);
            QCOMPARE(e->text(), QStringLiteral("x")); // the Enter is swallowed
        }
        // Enter moved the focus; it pressed no button.
        QVERIFY(d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QVERIFY(ui.shown.isEmpty());
    }

    void closeAndEscapeReject() {
        TestApp app;
        FirmDialog d(app.uiServices());
        md::setText(d, "naziv", "Alfa");
        QVERIFY(md::activate(d));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
        // The dialog is opened again because Escape has hidden it. A new QDialog already has the
        // result Rejected, so it is the visibility check that shows that the key or the button
        // took effect.
        QVERIFY(md::activate(d));
        md::button(d, "closeButton")->click();
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Rejected));
    }
};

TALIRO_TEST(TstAccounts)
#include "tst_accounts.moc"
