/*
 * Drives the register of firms and their units through its real tab and dialogs and checks both
 * what reaches the database and what the lists show. Each test builds its own Fixture, seeds rows
 * straight into the database and then calls activate() so that the tab loads them. Answers for
 * dialogs, input boxes and questions are queued on FakeInteraction before the key press or click
 * that needs them, because the action runs to its end inside that call. Afterwards the test
 * compares stored rows, list columns and the recorded messages. Tests with many cases take them
 * from a _data function, some of them once for each database engine.
 */
#include "BanksTab.h"
#include "ChequesStore.h"
#include "FirmDialog.h"
#include "FirmsTab.h"
#include "MasterdataHelpers.h"
#include "Query.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QToolButton>

namespace {

using Tester = QAbstractItemModelTester;

// The firms tab over a fresh database, with both list models under the tester.
struct Fixture {
    // The flag goes straight to TestApp; tests that have no engine column leave it false.
    explicit Fixture(bool server = false) : app(server) {}
    // Declaration order matters here: tab is built from app, and the testers from the models of
    // tab. Members are initialised from top to bottom and destroyed from bottom to top, so nothing
    // outlives what it refers to.
    TestApp app;
    FirmsTab tab{app.uiServices(), app.firms};
    // The testers follow the model signals for the life of the fixture. In QtTest mode a breach of
    // the model rules, such as a wrong insert or remove notice, fails the running test even where
    // it compares nothing itself.
    Tester firmsTester{tab.firmModel(), Tester::FailureReportingMode::QtTest};
    Tester unitsTester{tab.unitModel(), Tester::FailureReportingMode::QtTest};

    FakeInteraction& ui() { return app.ui; }
    RegisterView* firms() { return tab.firmList(); }
    RegisterView* units() { return tab.unitList(); }
    QStringList firmColumn(int c) { return md::column(*tab.firmModel(), c); }
    QStringList unitColumn(int c) { return md::column(*tab.unitModel(), c); }
    // Looks the name up in column 1 as shown at this moment, so the result follows sorting and
    // deletions. It is -1 when the name is not listed, and the first match when a name occurs
    // twice.
    int rowOfFirm(const QString& name) { return firmColumn(1).indexOf(name); }
    // Selecting by name keeps a test independent of the current row order.
    void selectFirm(const QString& name) { firms()->selectOnly(rowOfFirm(name)); }
    // QToolButton and its kin run their slots within click(), so a dialog opened by the button has
    // already been answered and closed when this returns. Queue the answers first.
    void click(const char* name) { md::button(tab, name)->click(); }
    // Needed by tests that click at positions or rely on focus, as those want a laid out window.
    // Callers verify the result, for exposure can time out.
    bool showTab() {
        tab.resize(840, 500);
        tab.show();
        return QTest::qWaitForWindowExposed(&tab);
    }
};

// Fills the three texts that firms and units have in common, since both are edited in the same
// dialog. The fields "oznaka" and "ozn_wings" and the accounts are left as they were.
void fillFirm(QDialog& d, const QString& naziv, const QString& adresa, const QString& mesto) {
    md::setText(d, "naziv", naziv);
    md::setText(d, "adresa", adresa);
    md::setText(d, "mesto", mesto);
}

// Finds one of the account buttons by object name. The name must exist in the dialog: findChild
// gives null otherwise, and the callers click the result directly.
QToolButton* speed(QDialog& d, const char* name) {
    return d.findChild<QToolButton*>(QLatin1String(name));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is run first and
// supplies the rows; the slot without the suffix is then called once for each row, each time with
// a new Fixture and so with none of the previous row's data.
class TstFirms : public QObject {
    Q_OBJECT
private slots:
    // Adds a firm through the dialog, then checks the stored row, the appended list row and that a
    // closed dialog leaves both alone.
    void newFirmIsStoredAndAppended() {
        Fixture f;
        // These go into the database behind the tab's back; the lists learn of them at activate().
        f.app.db.addFirm("Alfa");
        f.app.db.addFirm("Beta");
        f.app.db.addFirm("Gama");
        f.tab.activate();
        QCOMPARE(f.firmColumn(0), (QStringList{"1.", "2.", "3."}));
        const QString hint = QStringLiteral("Evidencija firmi i njenih poslovnih jedinica ( "
                                            "INS-Novi unos, ENTER-Korekcija, DEL-Brisanje )");
        // Both lists carry the same hint, the units list too.
        for (RegisterView* list : {f.firms(), f.units()}) {
            QCOMPARE(list->toolTip(), hint);
            QCOMPARE(list->statusTip(), hint);
        }

        QString title;
        // Starts at the value the test must not end with, so a dialog that never opened fails the
        // check below.
        bool oznakaEnabled = true;
        f.ui().answerDialog([&](QDialog& d) {
            title = d.windowTitle();
            oznakaEnabled = md::edit(d, "oznaka")->isEnabled();
            // The letter outside ASCII also shows that the text survives the way to the database
            // and back.
            fillFirm(d, "Delta", "Ulica 1", "Niš");
            md::setText(d, "ozn_wings", "SAMO-JEDINICE"); // not stored in firm mode
            md::clickOk(d);
        });
        f.click("addFirmButton");
        QCOMPARE(title, QStringLiteral("Unos nove firme"));
        QVERIFY(!oznakaEnabled);
        QVERIFY(f.ui().unexpected.isEmpty());

        // Without accounts: empty texts (not NULL) and -1.
        const auto rows = f.app.db.rows(
            "select id,naziv,adresa,mesto,br_rn,typeof(br_rn),lista_rn,typeof(lista_rn),id_rn "
            "from firme where naziv='Delta'");
        QCOMPARE(rows.size(), 1);
        // mid(1) leaves out the id, which the database assigns; it is compared with the model's id
        // further down. The typeof columns tell an empty text from NULL, which toString() would
        // not.
        QCOMPARE(rows[0].mid(1),
                 (QVariantList{"Delta", "Ulica 1", "Niš", "", "text", "", "text", qlonglong(-1)}));
        // The dialog serves units as well, so make sure that firm mode did not write a unit.
        QCOMPARE(f.app.db.scalar("select count(*) from radnje"), QVariant(0));
        // Looks for the text in any of the firm's text columns listed here, in case it was stored
        // in the wrong one.
        QCOMPARE(f.app.db.scalar("select count(*) from firme where naziv like '%SAMO-JEDINICE%' "
                                 "or adresa like '%SAMO-JEDINICE%' or mesto like "
                                 "'%SAMO-JEDINICE%' or br_rn like '%SAMO-JEDINICE%'"),
                 QVariant(0));

        // Appended at the end with the next number and the new id, not selected.
        QCOMPARE(f.firmColumn(0), (QStringList{"1.", "2.", "3.", "4."}));
        QCOMPARE(f.firmColumn(1).last(), QStringLiteral("Delta"));
        QCOMPARE(f.firmColumn(3).last(), QStringLiteral("Niš"));
        QCOMPARE(f.firmColumn(4).last(), QString());
        // Later corrections and deletions use this id, so it must be the one the database gave and
        // not a position in the list.
        QCOMPARE(f.tab.firmModel()->row(3).id, rows[0][0].toInt());
        QVERIFY(f.firms()->selectedRowNumbers().empty());

        // Closing the dialog writes nothing.
        f.ui().answerDialog([](QDialog& d) {
            fillFirm(d, "Epsilon", "", "");
            md::button(d, "closeButton")->click();
        });
        f.click("addFirmButton");
        // Three seeded firms and Delta make four; Epsilon must not be among them.
        QCOMPARE(f.app.db.scalar("select count(*) from firme"), QVariant(4));
        QCOMPARE(f.tab.firmModel()->rowCount(), 4);
    }

    // The three expected values belong together: lista_rn holds the accounts, each closed by CR
    // LF, id_rn the zero-based position of the chosen one (-1 for none), and br_rn the text of
    // that account.
    void accountsAreStored_data() {
        QTest::addColumn<QStringList>("typed"); // accounts added in order
        QTest::addColumn<int>("choose");        // entry chosen afterwards (-1: leave)
        QTest::addColumn<bool>("deleteChosen"); // then delete the chosen one
        QTest::addColumn<QString>("listaRn");
        QTest::addColumn<int>("idRn");
        QTest::addColumn<QString>("brRn");
        QTest::newRow("none") << QStringList{} << -1 << false << "" << -1 << "";
        // Choosing entry 1 of P and Q stores position 1 and the text "Q"; the list keeps the order
        // of typing.
        QTest::newRow("P and Q, Q chosen") << QStringList{"P", "Q"} << 1 << false << "P\r\nQ\r\n"
                                           << 1 << "Q";
        // Adding a second account does not move the choice: P was chosen when it was the only one,
        // so position 0 remains.
        QTest::newRow("first stays chosen") << QStringList{"P", "Q"} << -1 << false << "P\r\nQ\r\n"
                                            << 0 << "P";
        // Deleting entry 2 of A, B and C leaves positions 0 and 1, and the choice falls back to
        // the new last one, B at 1.
        QTest::newRow("last of three deleted")
            << QStringList{"A", "B", "C"} << 2 << true << "A\r\nB\r\n"
            << 1 << "B";
        // With its last account gone the firm is stored just like one that never had any: empty
        // texts and -1.
        QTest::newRow("only one deleted") << QStringList{"A"} << -1 << true << "" << -1 << "";
        // An empty account still counts as an entry. The list is then a lone CR LF and the
        // position 0, unlike the case without accounts, where the list is empty and the position
        // -1.
        QTest::newRow("empty text") << QStringList{""} << -1 << false << "\r\n" << 0 << "";
    }
    // Replays the row in the dialog in a fixed order: add the accounts, choose, delete, OK. The
    // accounts are written with the firm, so the stored row is read after the dialog has closed.
    void accountsAreStored() {
        QFETCH(QStringList, typed);
        QFETCH(int, choose);
        QFETCH(bool, deleteChosen);
        QFETCH(QString, listaRn);
        QFETCH(int, idRn);
        QFETCH(QString, brRn);
        Fixture f;
        f.tab.activate();
        f.ui().answerDialog([&](QDialog& d) {
            fillFirm(d, "Alfa", "", "");
            for (const QString& a : typed) {
                f.ui().answerInput(a);
                // An empty text is taken without a question, so no Yes is queued for it.
                if (!a.isEmpty())
                    f.ui().answerYes(); // no valid account: kept as typed
                speed(d, "addAccountButton")->click();
            }
            // Runs after all accounts are in, because the index refers to the finished list.
            if (choose >= 0)
                d.findChild<QComboBox*>("br_racuna")->setCurrentIndex(choose);
            // Deletes whichever entry is current; in the row "only one deleted" that is the first,
            // though none was chosen by hand. The Yes answers the confirmation.
            if (deleteChosen) {
                f.ui().answerYes();
                speed(d, "deleteAccountButton")->click();
            }
            md::clickOk(d);
        });
        f.click("addFirmButton");
        QVERIFY(f.ui().unexpected.isEmpty());
        const auto rows = f.app.db.rows("select lista_rn,id_rn,br_rn from firme");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), listaRn);
        QCOMPARE(rows[0][1].toInt(), idRn);
        QCOMPARE(rows[0][2].toString(), brRn);
        QCOMPARE(f.firmColumn(4), QStringList{brRn}); // "BR.RAČUNA" shows the chosen one
    }

    // An account printed on the payment orders whose control digits are
    // wrong (by the rule of the cheques' accounts) is kept only when the
    // user says so; otherwise the input box comes back with it, to be
    // mended.
    void wrongAccountsAreKeptOnlyOnRequest_data() {
        // The column "keep" matters just for invalid accounts; the valid rows set it to false and
        // are asked nothing.
        QTest::addColumn<bool>("correct"); // typed into the correction box, else added
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("keep");
        // Compare this with the third row: 54 passes and 55 does not, with the rest of the number
        // the same.
        QTest::newRow("valid, added") << false << "160-123456-54" << true << false;
        QTest::newRow("short form, corrected") << true << "908-16001-87" << true << false;
        QTest::newRow("wrong control digits kept") << false << "160-123456-55" << false << true;
        QTest::newRow("wrong control digits mended") << true << "160-123456-55" << false << false;
        QTest::newRow("abc kept") << true << "abc" << false << true;
        QTest::newRow("abc mended") << false << "abc" << false << false;
    }
    // Starts from a firm that has one account, chosen, and either adds a second or corrects the
    // first. It checks the whole conversation, prompts and questions in order, as well as the
    // stored result.
    void wrongAccountsAreKeptOnlyOnRequest() {
        QFETCH(bool, correct);
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(bool, keep);
        const QString stored = QStringLiteral("265-1-04");
        const QString mended = QStringLiteral("205-9876543210-61");
        Fixture f;
        // An SQL text literal has no escape for CR and LF, so the closing line break is joined on
        // with char(13) and char(10).
        f.app.db.exec("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) VALUES "
                      "('Alfa','','','265-1-04','265-1-04'||char(13)||char(10),0)");
        f.tab.activate();
        f.selectFirm("Alfa");
        f.ui().answerDialog([&](QDialog& d) {
            // The answers are queued in the order they will be asked for: the typed account, then
            // Yes or No, and after No a second input. For "abc" mended that is "abc", No,
            // "205-9876543210-61".
            f.ui().answerInput(typed);
            if (!valid) {
                keep ? f.ui().answerYes() : f.ui().answerNo();
                if (!keep)
                    f.ui().answerInput(mended);
            }
            speed(d, correct ? "correctAccountButton" : "addAccountButton")->click();
            md::clickOk(d);
        });
        f.click("correctFirmButton");
        QVERIFY2(f.ui().unexpected.isEmpty(), qPrintable(f.ui().unexpected.join(" | ")));

        const QString prompt = correct ? QStringLiteral("Upit | Korekcija tekućeg računa: | ")
                                       : QStringLiteral("Upit | Unesite broj tekućeg računa: | ");
        // A recorded prompt ends with the text the input box opened with: the stored account when
        // correcting, nothing when adding.
        QStringList prompts{prompt + (correct ? stored : QString())};
        // Works on a copy with the other kinds of message removed, so that the count below speaks
        // of questions alone.
        QList<FakeInteraction::Shown> questions = f.ui().shown;
        questions.removeIf([](const auto& shown) { return shown.kind != "question"; });
        QString account = typed;
        if (!valid) {
            QCOMPARE(questions.size(), 1);
            QCOMPARE(questions[0].title, QStringLiteral("Provera"));
            QCOMPARE(questions[0].text,
                     "Broj računa \"" + typed +
                         "\" nije ispravan (kontrolni broj se ne slaže).\nDa li ipak želite da "
                         "ga sačuvate?");
            QCOMPARE(questions[0].buttons, QStringLiteral("YesNo"));
            if (!keep) {
                // After No the box must open with the refused text, not with the stored account,
                // so that the user can mend a digit instead of typing it all again.
                prompts << prompt + typed; // back with what was typed
                account = mended;
            }
        } else {
            // A valid account, in the short form too, must be taken without asking.
            QVERIFY(questions.isEmpty());
        }
        QCOMPARE(f.ui().prompts, prompts);
        // Correcting replaces the sole entry, which stays chosen, so br_rn changes with it. Adding
        // puts the new account behind the stored one and leaves the choice: with "160-123456-54"
        // the list has 265-1-04 first, and br_rn is still 265-1-04.
        const QString list = correct ? account + "\r\n" : stored + "\r\n" + account + "\r\n";
        QCOMPARE(f.app.db.rows("select lista_rn,br_rn from firme"),
                 (QList<QVariantList>{{list, correct ? account : stored}}));
    }

    // "Ozn.Wings:" is a unit's: for a firm it is off, as "Oznaka:" is, so
    // nothing can be typed there to be lost.
    void wingsFieldTakesTextOnlyForUnits_data() {
        // Both ways into firm mode are tried, new and correction, against one way into unit mode.
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("unit");
        QTest::newRow("new firm") << "addFirmButton" << false;
        QTest::newRow("firm correction") << "correctFirmButton" << false;
        QTest::newRow("new unit") << "addUnitButton" << true;
    }
    // Uses real key presses, because a disabled field refuses keys but would still accept text set
    // from code.
    void wingsFieldTakesTextOnlyForUnits() {
        QFETCH(QString, button);
        QFETCH(bool, unit);
        Fixture f;
        f.app.db.addFirm("Alfa");
        f.tab.activate();
        f.selectFirm("Alfa");
        // Start at the opposite of what is expected, so the comparisons fail if the dialog or its
        // label is never reached.
        bool fieldOn = !unit, labelOn = !unit, activated = false;
        QString typed;
        f.ui().answerDialog([&](QDialog& d) {
            // The field can take focus and keys as a user would give them once the dialog is the
            // active window; the result is verified after the dialog has closed.
            activated = md::activate(d);
            QLineEdit* wings = md::edit(d, "ozn_wings");
            fieldOn = wings->isEnabled();
            // The label is recognised by its caption.
            for (QLabel* l : d.findChildren<QLabel*>())
                if (l->text() == QStringLiteral("Ozn.Wings:"))
                    labelOn = l->isEnabled();
            // For a firm neither the focus nor the keys have an effect, and the text read back is
            // empty.
            wings->setFocus();
            QTest::keyClicks(wings, "Partner Alfa");
            typed = wings->text();
            // The name is required; without it OK would leave the dialog open in the two "new"
            // cases.
            md::setText(d, "naziv", "Alfa");
            md::clickOk(d);
        });
        f.click(button.toLatin1().constData());
        QVERIFY(activated);
        QVERIFY(f.ui().unexpected.isEmpty());
        QCOMPARE(fieldOn, unit);
        QCOMPARE(labelOn, unit);
        QCOMPARE(typed, unit ? QStringLiteral("Partner Alfa") : QString());
        // In unit mode one unit with the typed partner is stored; in firm mode there is no unit at
        // all.
        QCOMPARE(f.app.db.rows("select ozn_wings from radnje"),
                 unit ? QList<QVariantList>{{"Partner Alfa"}} : QList<QVariantList>{});
    }

    // Here the columns are given as they might stand in the database, and the last two tell what
    // the dialog must make of them.
    void correctionShowsStoredAccounts_data() {
        QTest::addColumn<QVariant>("listaRn");
        QTest::addColumn<QVariant>("idRn");
        QTest::addColumn<QStringList>("accounts");
        QTest::addColumn<int>("chosen");
        QTest::newRow("none") << QVariant("") << QVariant(-1) << QStringList{} << -1;
        QTest::newRow("second chosen")
            << QVariant("P\r\nQ\r\n") << QVariant(1) << QStringList{"P", "Q"} << 1;
        // QVariant() becomes NULL in id_rn. With accounts present this means the first one, not
        // "none".
        QTest::newRow("missing position counts as 0")
            << QVariant("P\r\nQ\r\n") << QVariant() << QStringList{"P", "Q"} << 0;
        // The list also splits at a bare LF and needs no closing line break. Position 5 is beyond
        // the two accounts, so none is chosen instead of the nearest.
        QTest::newRow("position outside")
            << QVariant("P\nQ") << QVariant(5) << QStringList{"P", "Q"} << -1;
        // A NULL position counts as 0 only if there is an account to stand at it; with no accounts
        // the result is -1.
        QTest::newRow("NULL list") << QVariant() << QVariant() << QStringList{} << -1;
    }
    // Opens the correction, reads what the dialog made of the stored values, and closes it without
    // saving.
    void correctionShowsStoredAccounts() {
        QFETCH(QVariant, listaRn);
        QFETCH(QVariant, idRn);
        QFETCH(QStringList, accounts);
        QFETCH(int, chosen);
        Fixture f;
        // Turns a value into an SQL literal, with line breaks taken out of the quotes: "P\nQ"
        // becomes 'P'||char(10)||'Q'. A null variant gives the word NULL, while the empty text of
        // the row "none" stays an empty text. Quotes are not doubled, so the values must have
        // none.
        auto sql = [](const QVariant& v) {
            return v.isNull() ? QStringLiteral("NULL")
                              : "'" +
                                    v.toString()
                                        .replace("\r", "'||char(13)||'")
                                        .replace("\n", "'||char(10)||'") +
                                    "'";
        };
        f.app.db.exec(QStringLiteral("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn)"
                                     " VALUES ('Alfa','A 1','Beograd','Q',%1,%2)")
                          .arg(sql(listaRn), sql(idRn)));
        const auto before = f.app.db.rows("select * from firme");
        f.tab.activate();
        f.selectFirm("Alfa");
        QStringList seenAccounts;
        // Neither a position nor the -1 for "none", so it shows if the dialog was never opened.
        int seenChosen = -2;
        QString title, naziv, adresa, mesto;
        f.ui().answerDialog([&](QDialog& d) {
            // The cast gives access to the getters of FirmDialog. It holds because the button
            // clicked below opens that dialog; answerDialog itself passes a plain QDialog.
            auto& dlg = static_cast<FirmDialog&>(d);
            title = d.windowTitle();
            seenAccounts = dlg.accounts();
            seenChosen = dlg.chosenAccount();
            naziv = dlg.naziv();
            adresa = dlg.adresa();
            mesto = dlg.mesto();
            md::button(d, "closeButton")->click();
        });
        f.click("correctFirmButton");
        QCOMPARE(title, QStringLiteral("Korekcija podataka firme"));
        QCOMPARE(seenAccounts, accounts);
        QCOMPARE(seenChosen, chosen);
        QCOMPARE(naziv, QStringLiteral("Alfa"));
        QCOMPARE(adresa, QStringLiteral("A 1"));
        QCOMPARE(mesto, QStringLiteral("Beograd"));
        QCOMPARE(f.app.db.rows("select * from firme"), before); // closed: nothing written
    }

    // Corrects the middle one of three firms, so that a change to a wrong row, or a moved row,
    // shows on either side of it.
    void correctionWritesRowAndList() {
        Fixture f;
        f.app.db.addFirm("Alfa");
        f.app.db.exec("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) VALUES "
                      "('Beta','B 1','Novi Sad','Q','P'||char(13)||char(10)||'Q'||char(13)||"
                      "char(10),1)");
        // Must be read before Gama is added, since it means the latest insert.
        const int beta = int(f.app.db.lastId());
        f.app.db.addFirm("Gama");
        // Taken as whole rows, to show later that the update touched no firm but Beta.
        const auto othersBefore =
            f.app.db.rows(QStringLiteral("select * from firme where id<>%1").arg(beta));
        f.tab.activate();
        f.selectFirm("Beta");
        f.ui().answerDialog([&](QDialog& d) {
            // The fields come from the list row, not from the database.
            QCOMPARE(md::edit(d, "naziv")->text(), QStringLiteral("Beta"));
            fillFirm(d, "Beta Nova", "B 2", "Subotica");
            // Correcting the account works on the chosen one, Q at position 1.
            f.ui().answerInput("R");
            f.ui().answerYes();                        // no valid account: kept as typed
            speed(d, "correctAccountButton")->click(); // Q -> R, stays chosen
            md::clickOk(d);
        });
        f.click("correctFirmButton");
        QVERIFY(f.ui().unexpected.isEmpty());
        // Q is replaced in place: the list goes from P, Q to P, R, the position stays 1, and br_rn
        // follows to R.
        QCOMPARE(f.app.db.rows(QStringLiteral("select naziv,adresa,mesto,br_rn,lista_rn,id_rn "
                                              "from firme where id=%1")
                                   .arg(beta)),
                 (QList<QVariantList>{
                     {"Beta Nova", "B 2", "Subotica", "R", "P\r\nR\r\n", qlonglong(1)}}));
        QCOMPARE(f.app.db.rows(QStringLiteral("select * from firme where id<>%1").arg(beta)),
                 othersBefore);
        // The row keeps its place and number.
        QCOMPARE(f.firmColumn(0), (QStringList{"1.", "2.", "3."}));
        QCOMPARE(f.firmColumn(1), (QStringList{"Alfa", "Beta Nova", "Gama"}));
        QCOMPARE(f.firmColumn(2)[1], QStringLiteral("B 2"));
        QCOMPARE(f.firmColumn(3)[1], QStringLiteral("Subotica"));
        QCOMPARE(f.firmColumn(4)[1], QStringLiteral("R"));
    }

    // A firm or unit that cheques or specifications use is not deleted: after
    // the usual question the user is told how many use it, and nothing
    // changes (its units and their Wings partners stay). One that nothing
    // uses goes, a firm with its units.
    void deleteOnlyWhatNothingUses_data() {
        // An empty "unit" makes the firm the thing to delete, and an empty "refusal" means that
        // the deletion must succeed.
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("firm");    // selected in the firm list
        QTest::addColumn<QString>("unit");    // then in the units list; empty: the firm is deleted
        QTest::addColumn<QString>("refusal"); // empty: deleted
        // The two counts are filled in by the rows below, cheques first, as chained arg() calls
        // replace the lowest marker that is left.
        const QString firm = QStringLiteral("Firmu nije moguće obrisati jer je u upotrebi (broj "
                                            "čekova: %1, broj specifikacija: %2).");
        const QString unit = QStringLiteral("Poslovnu jedinicu nije moguće obrisati jer je u "
                                            "upotrebi (broj čekova: %1, broj specifikacija: %2).");
        const QString used = QStringLiteral("Đurđevak promet a.d.");
        for (bool server : kEngines) {
            // Two cheques of Centar and one of Liman make three; they and the two specifications
            // are created in the test itself.
            engineRow("firm with cheques and specifications", server)
                << used << QString() << firm.arg(3).arg(2);
            // A specification alone is enough to refuse, even with no cheque left.
            engineRow("firm with a specification alone", server)
                << "Gama" << QString() << firm.arg(0).arg(1);
            // Each of the two cheques of Centar lies on a specification of its own, hence 2 and 2.
            engineRow("unit with cheques on specifications", server)
                << used << "Centar" << unit.arg(2).arg(2);
            // The cheque of Liman is on no specification. The firm's two must not be counted for
            // this unit, so the second number is 0.
            engineRow("unit with a cheque not deposited", server)
                << used << "Liman" << unit.arg(1).arg(0);
            // The unit may go although its firm is in use: what counts is the use of the unit
            // itself.
            engineRow("unused unit", server) << used << "Novo naselje" << QString();
            engineRow("unused firm with its unit", server) << "Beta" << QString() << QString();
        }
    }
    // Builds one set of data for all the cases, deletes the selected row with the Delete key, and
    // then compares whole tables with their earlier state. Refused deletions must leave them
    // equal; the others may lack just the expected rows.
    void deleteOnlyWhatNothingUses() {
        FETCH_ENGINE(server);
        QFETCH(QString, firm);
        QFETCH(QString, unit);
        QFETCH(QString, refusal);
        Fixture f(server);
        TestDb& db = f.app.db;
        const int durdevak = db.addFirm("Đurđevak promet a.d.");
        const int centar = db.addUnit(durdevak, "Centar", "C1", "Kupci centar");
        const int liman = db.addUnit(durdevak, "Liman", "L2", "Kupci Liman");
        db.addUnit(durdevak, "Novo naselje", "N3");
        const int beta = db.addFirm("Beta");
        db.addUnit(beta, "Beta radnja", "B1");
        const int gama = db.addFirm("Gama");
        const int bank = db.addBank("Banka");
        const int c1 = db.addCheque(durdevak, centar, bank, 1000, "2025-01-10", "2025-02-10", "A1");
        const int c2 = db.addCheque(durdevak, centar, bank, 2000, "2025-01-11", "2025-02-11", "A2");
        db.addCheque(durdevak, liman, bank, 3000, "2025-01-12", "2025-04-12", "A3");
        md::addSpecification(db, durdevak, bank, bank, 1, {c1});
        md::addSpecification(db, durdevak, bank, bank, 2, {c2});
        md::addSpecification(db, gama, bank, bank, 1); // its cheques since deleted
        // Covers the tables a deletion could reach, not just the two it is meant for.
        const QStringList tables{"firme", "radnje", "banke", "cekovi", "specifikacije"};
        QMap<QString, QList<QVariantList>> before;
        for (const QString& t : tables)
            before[t] = md::registerRows(db, t);

        f.tab.activate();
        f.selectFirm(firm);
        RegisterView* list = f.firms();
        // The firm has to be selected first, as that is what fills the units list.
        if (!unit.isEmpty()) {
            list = f.units();
            list->selectOnly(f.unitColumn(1).indexOf(unit));
        }
        const QStringList firmsShown = f.firmColumn(1);
        const QStringList unitsShown = f.unitColumn(1);
        f.ui().answerYes();
        // The list that gets the key decides whether a firm or a unit is deleted.
        QTest::keyClick(list, Qt::Key_Delete);
        QVERIFY2(f.ui().unexpected.isEmpty(), qPrintable(f.ui().unexpected.join(" | ")));
        QCOMPARE(f.ui().shown.first().text,
                 QStringLiteral("Sigurno želite obrisati selektovanu stavku?"));

        // The question comes before the count, so a refusal is the second message, after the user
        // has already said Yes.
        if (!refusal.isEmpty()) {
            QCOMPARE(f.ui().shown.size(), 2);
            QCOMPARE(f.ui().shown[1].kind, QStringLiteral("error"));
            QCOMPARE(f.ui().shown[1].title, QStringLiteral("Greška"));
            QCOMPARE(f.ui().shown[1].text, refusal);
            for (const QString& t : tables)
                QCOMPARE(md::registerRows(db, t), before[t]);
            QCOMPARE(f.firmColumn(1), firmsShown);
            QCOMPARE(f.unitColumn(1), unitsShown);
            return;
        }
        QCOMPARE(f.ui().shown.size(), 1);
        // Only the deleted rows are gone: the firm's units with it.
        auto without = [](QList<QVariantList> rows, int column, const QVariant& value) {
            // Drops the rows whose given column has the given value. It works on its own copy, so
            // the snapshots in "before" stay whole.
            rows.removeIf([&](const QVariantList& r) { return r[column] == value; });
            return rows;
        };
        if (unit.isEmpty()) {
            const QVariant id =
                db.scalar(QStringLiteral("select id from firme where naziv='%1'").arg(firm));
            // An invalid variant is what scalar gives here when no row was found.
            QVERIFY(!id.isValid());
            QCOMPARE(md::registerRows(db, "firme"), without(before["firme"], 1, firm));
            // Column 5 is compared with the firm's id: the units of Beta go with it and those of
            // Đurđevak stay.
            QCOMPARE(md::registerRows(db, "radnje"), without(before["radnje"], 5, beta));
            QCOMPARE(f.firmColumn(1), (QStringList{"Đurđevak promet a.d.", "Gama"}));
            // The deleted firm was the selected one; with no firm selected the units list must be
            // empty.
            QCOMPARE(f.tab.unitModel()->rowCount(), 0);
        } else {
            QCOMPARE(md::registerRows(db, "firme"), before["firme"]);
            QCOMPARE(md::registerRows(db, "radnje"), without(before["radnje"], 1, unit));
            QCOMPARE(f.unitColumn(1), (QStringList{"Centar", "Liman"}));
        }
        for (const char* t : {"banke", "cekovi", "specifikacije"})
            QCOMPARE(md::registerRows(db, t), before[t]);
    }

    // The count and the deletion hold the lock of cheque saves: while
    // another PC is saving a cheque for the firm, unit or bank, the deletion
    // waits for it (here longer than the program waits: "try again", nothing
    // deleted); once that cheque is saved, it is counted.
    void deleteWaitsForAChequeBeingSaved_data() {
        // Firm, unit and bank are each deleted by code of their own, so each is tried against the
        // same lock.
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("refusal");
        // Only the one cheque saved by the other connection is there, and it is on no
        // specification.
        const QString counts =
            QStringLiteral(" nije moguće obrisati jer je u upotrebi (broj čekova: "
                           "1, broj specifikacija: 0).");
        for (bool server : kEngines) {
            engineRow("firm", server) << "firm"
                                      << "Firmu" + counts;
            engineRow("unit", server) << "unit"
                                      << "Poslovnu jedinicu" + counts;
            engineRow("bank", server) << "bank"
                                      << "Banku" + counts;
        }
    }
    // Plays the other PC with a second connection. The first deletion meets an uncommitted cheque
    // and must give up with a warning; the second, after the commit, must be refused because of
    // that cheque.
    void deleteWaitsForAChequeBeingSaved() {
        FETCH_ENGINE(server);
        QFETCH(QString, what);
        QFETCH(QString, refusal);
        Fixture f(server);
        // The firms tab cannot delete banks, so a second tab works on the same app and shares its
        // fake interaction.
        BanksTab banks(f.app.uiServices(), f.app.banks);
        const int beta = f.app.db.addFirm("Beta");
        const int unit = f.app.db.addUnit(beta, "Beta radnja");
        const int bank = f.app.db.addBank("Banka");
        f.tab.activate();
        banks.activate();
        f.selectFirm("Beta");
        f.units()->selectOnly(0);
        banks.bankList()->selectOnly(0);
        // Queues the Yes and presses the delete button of the thing under test; used for both
        // attempts.
        auto remove = [&] {
            f.ui().answerYes();
            if (what == "firm")
                f.click("deleteFirmButton");
            else if (what == "unit")
                f.click("deleteUnitButton");
            else
                md::button(banks, "deleteBankButton")->click();
        };
        // One row in each of the three tables, and still the same name in each list. Looking at
        // both catches a row taken from the screen but not from the database.
        auto unchanged = [&] {
            return f.app.db.rows("select (select count(*) from firme),(select count(*) from "
                                 "radnje),(select count(*) from banke)") ==
                       QList<QVariantList>{{1, 1, 1}} &&
                   f.firmColumn(1) == QStringList{"Beta"} &&
                   f.unitColumn(1) == QStringList{"Beta radnja"} &&
                   md::column(*banks.bankModel(), 1) == QStringList{"Banka"};
        };

        Database other;
        f.app.db.open(other);
        // Takes the very lock that the deletion asks for. Without it the deletion would count no
        // cheques and go on.
        other.lockForUpdate(ChequesStore::kSaveLock);
        Query save(other);
        save.add(QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,ser_br) "
                                "VALUES (%1,%2,%3,1000,'B1')")
                     .arg(beta)
                     .arg(unit)
                     .arg(bank));
        // Executed but not committed, so at this point the cheque exists for the other connection
        // only.
        save.exec();
        remove();
        // Waiting in vain is reported as a single warning and must not appear as a failed
        // statement.
        QCOMPARE(f.ui().texts("warning").size(), 1);
        QVERIFY(f.ui().texts("failure").isEmpty());
        QVERIFY(unchanged());

        // Commits the cheque, which also lets the next deletion get the lock.
        other.commitRetain();
        // Clears the record, so that the checks below see the second attempt alone.
        f.ui().reset();
        remove();
        QCOMPARE(f.ui().texts("error"), QStringList{refusal});
        QVERIFY(unchanged());
        QCOMPARE(f.app.db.scalar("select count(*) from cekovi"), QVariant(1));
    }

    // The number is given when a row is loaded or added and is not updated afterwards. A deletion
    // thus leaves a gap, and an added row gets the count of rows, until a reload numbers them
    // anew.
    void rowNumbersAfterDeleteAndReload() {
        Fixture f;
        for (const char* n : {"A", "B", "C"})
            f.app.db.addFirm(n);
        f.tab.activate();
        auto add = [&](const QString& name) {
            f.ui().answerDialog([name](QDialog& d) {
                md::setText(d, "naziv", name);
                md::clickOk(d);
            });
            f.click("addFirmButton");
        };
        add("D");
        f.selectFirm("B");
        f.ui().answerYes();
        f.click("deleteFirmButton");
        add("E");
        // A, B, C and D have 1 to 4. Without B three rows remain, 1, 3 and 4, and E as the fourth
        // row gets 4 again.
        QCOMPARE(f.firmColumn(0), (QStringList{"1.", "3.", "4.", "4."}));
        QCOMPARE(f.firmColumn(1), (QStringList{"A", "C", "D", "E"}));
        f.tab.activate();
        QCOMPARE(f.firmColumn(0), (QStringList{"1.", "2.", "3.", "4."}));
        QCOMPARE(f.firmColumn(1), (QStringList{"A", "C", "D", "E"}));
    }

    // Loading the firms again must drop the selection and with it the units shown.
    void reloadLeavesNoFirmSelected() {
        Fixture f;
        const int alfa = f.app.db.addFirm("Alfa");
        f.app.db.addFirm("Beta");
        f.app.db.addUnit(alfa, "Radnja 1");
        f.tab.activate();
        f.selectFirm("Alfa");
        QCOMPARE(f.tab.unitModel()->rowCount(), 1);
        // The first round reloads with Alfa selected, the second with nothing selected.
        for (int i = 0; i < 2; ++i) {
            f.tab.activate();
            QCOMPARE(f.firmColumn(1), (QStringList{"Alfa", "Beta"}));
            QVERIFY(f.firms()->selectedRowNumbers().empty());
            QCOMPARE(f.tab.unitModel()->rowCount(), 0);
        }
        // The tab was activated three times. The depth of 0 means that each wait notice was also
        // taken down.
        QVERIFY(f.app.wait.timesShown() >= 3);
        QCOMPARE(f.app.wait.depth(), 0);
    }

    // Key -1 stands for a double click, as no key code is negative.
    void listsAnswerTheirKeys_data() {
        QTest::addColumn<bool>("unitsList");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("shown"); // dialog title or question text
        QTest::newRow("firms Insert") << false << int(Qt::Key_Insert) << "Unos nove firme";
        QTest::newRow("firms Enter") << false << int(Qt::Key_Return) << "Korekcija podataka firme";
        // Qt has separate codes for the main Return key and the Enter of the keypad, so both are
        // tried.
        QTest::newRow("firms keypad Enter")
            << false << int(Qt::Key_Enter) << "Korekcija podataka firme";
        QTest::newRow("firms Delete")
            << false << int(Qt::Key_Delete) << "Sigurno želite obrisati selektovanu stavku?";
        QTest::newRow("firms double click") << false << -1 << "Korekcija podataka firme";
        QTest::newRow("units Insert")
            << true << int(Qt::Key_Insert) << "Unos nove poslovne jedinice";
        QTest::newRow("units Enter")
            << true << int(Qt::Key_Return) << "Korekcija podataka posl.jedinice";
        QTest::newRow("units Delete")
            << true << int(Qt::Key_Delete) << "Sigurno želite obrisati selektovanu stavku?";
        QTest::newRow("units double click") << true << -1 << "Korekcija podataka posl.jedinice";
    }
    // Sends one key or double click to a list and notes what came up, a dialog or a question.
    // Neither is confirmed, so the data must be unchanged in the end.
    void listsAnswerTheirKeys() {
        QFETCH(bool, unitsList);
        QFETCH(int, key);
        QFETCH(QString, shown);
        Fixture f;
        const int alfa = f.app.db.addFirm("Alfa");
        f.app.db.addUnit(alfa, "Radnja 1");
        // The double click needs a visible row to aim at.
        QVERIFY(f.showTab());
        f.tab.activate();
        f.selectFirm("Alfa");
        RegisterView* list = unitsList ? f.units() : f.firms();
        list->selectOnly(0);
        QString seen;
        // Both kinds of answer are queued, since the row does not say which is needed. The dialog
        // answer just notes the title, and the question gets No.
        f.ui().answerDialog([&](QDialog& d) { seen = d.windowTitle(); });
        f.ui().answerNo();
        if (key < 0)
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                               list->visualRect(list->model()->index(0, 1)).center());
        else
            QTest::keyClick(list, Qt::Key(key));
        // No title means that no dialog came up; then the text of the first message is compared.
        if (seen.isEmpty() && !f.ui().shown.isEmpty())
            seen = f.ui().shown.first().text;
        QCOMPARE(seen, shown);
        QCOMPARE(f.app.db.scalar("select count(*) from firme"), QVariant(1));
        QCOMPARE(f.app.db.scalar("select count(*) from radnje"), QVariant(1));
    }

    // The list catches some keys for its own commands; the others must still move the selection as
    // usual.
    void otherKeysReachTheList() {
        Fixture f;
        f.app.db.addFirm("Alfa");
        f.app.db.addFirm("Beta");
        QVERIFY(f.showTab());
        f.tab.activate();
        f.firms()->setFocus();
        f.firms()->selectOnly(0);
        // Moves the selection from row 0 to row 1.
        QTest::keyClick(f.firms(), Qt::Key_Down);
        QCOMPARE(f.firms()->firstSelectedRow(), 1);
        // Enter, handled as a correction, still reaches the list afterwards.
        f.ui().answerDialog([](QDialog&) {});
        QTest::keyClick(f.firms(), Qt::Key_Return);
        QCOMPARE(f.ui().dialogsRun, 1);
        QCOMPARE(f.firms()->firstSelectedRow(), 1);
    }

    // OK without a name must show the message, keep the dialog open and put the cursor in the name
    // field. The same dialog can then be completed.
    void requiredNameKeepsDialogOpen() {
        Fixture f;
        f.tab.activate();
        bool acceptedEmpty = true;
        bool visibleAfter = false;
        QString focusAfter;
        f.ui().answerDialog([&](QDialog& d) {
            // Where the focus is can be judged in an active window alone. If activation fails, the
            // early return leaves acceptedEmpty true and the test fails.
            if (!md::activate(d))
                return;
            md::setText(d, "adresa", "Ulica 5");
            // Puts the focus elsewhere first, so that finding it in "naziv" later is the work of
            // the refused OK.
            md::edit(d, "adresa")->setFocus();
            md::clickOk(d);
            acceptedEmpty = d.result() == QDialog::Accepted;
            visibleAfter = d.isVisible();
            focusAfter =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            md::setText(d, "naziv", "Alfa");
            md::clickOk(d);
        });
        f.click("addFirmButton");
        QVERIFY(!acceptedEmpty);
        QVERIFY(visibleAfter);
        QCOMPARE(focusAfter, QStringLiteral("naziv"));
        QCOMPARE(f.ui().texts("message"), QStringList{"Niste uneli naziv!"});
        // The address typed before the refusal is still there at the second OK.
        QCOMPARE(f.app.db.rows("select naziv,adresa from firme"),
                 (QList<QVariantList>{{"Alfa", "Ulica 5"}}));
    }

    // Tries both the Insert key and the button. Each gives the message once, hence the list of
    // two, and no dialog is opened.
    void newUnitNeedsASelectedFirm() {
        Fixture f;
        f.app.db.addFirm("Alfa");
        f.tab.activate();
        QTest::keyClick(f.units(), Qt::Key_Insert);
        f.click("addUnitButton");
        QCOMPARE(f.ui().texts("message"),
                 QStringList(2, "Niste selektovali firmu za koju želite dodati poslovnu "
                                "jedinicu!"));
        QCOMPARE(f.ui().dialogsRun, 0);
        QVERIFY(f.ui().unexpected.isEmpty());
    }

    // The units list shows the units of the selected firm, and none while no firm is selected.
    void unitsFollowTheFirmSelection() {
        Fixture f;
        const int alfa = f.app.db.addFirm("Alfa");
        const int beta = f.app.db.addFirm("Beta");
        f.app.db.addFirm("Gama");
        f.app.db.addUnit(alfa, "A1", "a1", "Wings A1");
        f.app.db.addUnit(beta, "B1", "b1");
        // Added after a unit of Beta, so that the units of Alfa do not lie next to each other in
        // the table; they are still numbered 1 and 2.
        f.app.db.addUnit(alfa, "A2", "a2");
        f.tab.activate();
        QCOMPARE(f.tab.unitModel()->rowCount(), 0);
        f.selectFirm("Alfa");
        QCOMPARE(f.unitColumn(0), (QStringList{"1.", "2."}));
        QCOMPARE(f.unitColumn(1), (QStringList{"A1", "A2"}));
        QCOMPARE(f.unitColumn(4), (QStringList{"a1", "a2"}));
        QCOMPARE(f.unitColumn(5), (QStringList{"Wings A1", ""}));
        // The Wings text is hidden from the user but has to stay in the model, because the
        // correction dialog is filled from the row.
        QVERIFY(f.units()->isColumnHidden(5));
        QCOMPARE(f.tab.unitModel()->headerData(5, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("OZNAKA WWINGS"));
        f.selectFirm("Beta");
        QCOMPARE(f.unitColumn(1), QStringList{"B1"});
        f.selectFirm("Gama");
        QCOMPARE(f.tab.unitModel()->rowCount(), 0);
        f.selectFirm("Alfa");
        // Clearing the selection sends no new firm, yet the units must go.
        f.firms()->clearSelection();
        QCOMPARE(f.tab.unitModel()->rowCount(), 0);
    }

    void unitNewCorrectDelete_data() { addEngineRows(); }
    // Takes one unit through its life: added with Insert, corrected, deletion declined, deletion
    // confirmed. Beta has a unit too, which must come through untouched.
    void unitNewCorrectDelete() {
        FETCH_ENGINE(server);
        Fixture f(server);
        const int alfa = f.app.db.addFirm("Alfa");
        const int beta = f.app.db.addFirm("Beta");
        f.app.db.addUnit(alfa, "A1");
        f.app.db.addUnit(beta, "B1");
        f.tab.activate();
        f.selectFirm("Alfa");

        bool accountsEnabled = true;
        f.ui().answerDialog([&](QDialog& d) {
            // Accounts belong to firms, so for a unit the box must be off.
            accountsEnabled = d.findChild<QComboBox*>("br_racuna")->isEnabled();
            fillFirm(d, "A2", "Ulica 3", "Kragujevac");
            md::setText(d, "oznaka", "KG");
            md::setText(d, "ozn_wings", "Partner KG");
            md::clickOk(d);
        });
        QTest::keyClick(f.units(), Qt::Key_Insert);
        QVERIFY(!accountsEnabled);
        const auto stored = f.app.db.rows(
            "select id,naziv,adresa,mesto,oznaka,id_firme,ozn_wings from radnje where naziv='A2'");
        QCOMPARE(stored.size(), 1);
        // The firm's id is not typed anywhere; it comes from the firm selected in the other list.
        QCOMPARE(stored[0].mid(1), (QVariantList{"A2", "Ulica 3", "Kragujevac", "KG",
                                                 qlonglong(alfa), "Partner KG"}));
        QCOMPARE(f.unitColumn(0), (QStringList{"1.", "2."}));
        QCOMPARE(f.unitColumn(5).last(), QStringLiteral("Partner KG"));
        QCOMPARE(f.tab.unitModel()->row(1).id, stored[0][0].toInt());

        // Correction: the five texts come from the row, the hidden column included.
        f.units()->selectOnly(1);
        QStringList seen;
        f.ui().answerDialog([&](QDialog& d) {
            auto& dlg = static_cast<FirmDialog&>(d);
            seen = {d.windowTitle(), dlg.naziv(),  dlg.adresa(),
                    dlg.mesto(),     dlg.oznaka(), dlg.oznWings()};
            md::setText(d, "naziv", "A2 nova");
            md::setText(d, "ozn_wings", "Partner 2");
            md::clickOk(d);
        });
        f.click("correctUnitButton");
        QCOMPARE(seen, (QStringList{"Korekcija podataka posl.jedinice", "A2", "Ulica 3",
                                    "Kragujevac", "KG", "Partner KG"}));
        // The fields not touched in the dialog, here "oznaka" and the firm, must be written back
        // as they were.
        QCOMPARE(f.app.db.rows(QStringLiteral("select naziv,oznaka,id_firme,ozn_wings from radnje "
                                              "where id=%1")
                                   .arg(stored[0][0].toInt())),
                 (QList<QVariantList>{{"A2 nova", "KG", qlonglong(alfa), "Partner 2"}}));
        QCOMPARE(f.unitColumn(1), (QStringList{"A1", "A2 nova"}));
        QCOMPARE(f.unitColumn(5).last(), QStringLiteral("Partner 2"));

        // Delete, declined and then confirmed.
        f.ui().answerNo();
        f.click("deleteUnitButton");
        // A1, B1 and the corrected A2 are still there after No.
        QCOMPARE(f.app.db.scalar("select count(*) from radnje"), QVariant(3));
        f.ui().answerYes();
        // The declined deletion kept the selection, so the unit need not be selected again.
        f.click("deleteUnitButton");
        QCOMPARE(f.app.db.rows("select naziv from radnje order by id"),
                 (QList<QVariantList>{{"A1"}, {"B1"}}));
        QCOMPARE(f.unitColumn(1), QStringList{"A1"});
        QVERIFY(f.units()->selectedRowNumbers().empty());
        QCOMPARE(f.ui().texts("question"),
                 QStringList(2, "Sigurno želite obrisati selektovanu stavku?"));
        for (const auto& s : f.ui().shown) {
            QCOMPARE(s.title, QStringLiteral("Provera"));
            QCOMPARE(s.buttons, QStringLiteral("YesNo"));
        }

        // Without a selected unit, correct and delete do nothing.
        f.click("correctUnitButton");
        f.click("deleteUnitButton");
        // Still the two questions from before: the clicks without a selection added nothing.
        QCOMPARE(f.ui().shown.size(), 2);
        QVERIFY(f.ui().unexpected.isEmpty());
    }

    void oddTextsAreStoredAsTyped_data() { md::addOddTexts(); }
    // Puts the same unusual text in each field, the account included, and follows it through
    // storing, the list, a reload and a unit of that firm.
    void oddTextsAreStoredAsTyped() {
        FETCH_ENGINE(server);
        QFETCH(QString, text);
        Fixture f(server);
        f.app.db.addFirm("Postojeća");
        f.tab.activate();
        f.ui().answerDialog([&](QDialog& d) {
            fillFirm(d, text, text, text);
            f.ui().answerInput(text);
            f.ui().answerYes(); // no valid account: kept as typed
            speed(d, "addAccountButton")->click();
            md::clickOk(d);
        });
        f.click("addFirmButton");
        QVERIFY(f.ui().texts("failure").isEmpty());
        const auto rows = f.app.db.rows("select naziv,adresa,mesto,br_rn,lista_rn from firme "
                                        "order by id");
        QCOMPARE(rows.size(), 2);
        // Row 0 is the seeded firm. In lista_rn the text is followed by the closing CR LF, in
        // br_rn it stands bare.
        QCOMPARE(rows[1], (QVariantList{text, text, text, text, text + "\r\n"}));
        QCOMPARE(f.firmColumn(1).last(), text);
        // Until now the list showed the row as it was added; this reads it back from the database.
        f.tab.activate();
        QCOMPARE(f.firmColumn(1), (QStringList{"Postojeća", text}));
        QCOMPARE(f.firmColumn(4).last(), text);

        // A unit of that firm, too.
        f.selectFirm(text);
        f.ui().answerDialog([&](QDialog& d) {
            fillFirm(d, text, text, text);
            md::setText(d, "oznaka", text);
            md::setText(d, "ozn_wings", text);
            md::clickOk(d);
        });
        f.click("addUnitButton");
        QCOMPARE(f.app.db.rows("select naziv,adresa,mesto,oznaka,ozn_wings from radnje"),
                 (QList<QVariantList>{{text, text, text, text, text}}));
        // Going to another firm and back loads the units again, so the comparison does not rest on
        // the row just appended.
        f.selectFirm("Postojeća");
        f.selectFirm(text);
        QCOMPARE(f.unitColumn(1), QStringList{text});
        QCOMPARE(f.unitColumn(5), QStringList{text});
    }

    // The firms are seeded out of order, so the loaded order differs from both the ascending and
    // the descending one.
    void headerSortsByTextWithoutCase() {
        Fixture f;
        f.app.db.addFirm("beta");
        f.app.db.addFirm("Alfa");
        f.app.db.addFirm("gama");
        QVERIFY(f.showTab());
        f.tab.activate();
        f.selectFirm("beta");
        QHeaderView* header = f.firms()->horizontalHeader();
        // Clicks a few pixels inside the section at half the height of the header, as a user
        // would, instead of calling the sort directly.
        auto clickHeader = [&](int section) {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
        };
        // Clicks on the same column take turns: ascending, descending, ascending.
        clickHeader(1);
        QCOMPARE(f.firmColumn(1), (QStringList{"Alfa", "beta", "gama"}));
        clickHeader(1);
        QCOMPARE(f.firmColumn(1), (QStringList{"gama", "beta", "Alfa"}));
        clickHeader(1);
        QCOMPARE(f.firmColumn(1), (QStringList{"Alfa", "beta", "gama"}));
        // Numbers travel with their rows; the selection stays on the same firm.
        QCOMPARE(f.firmColumn(0), (QStringList{"2.", "1.", "3."}));
        // Beta was loaded in row 0 and stands in row 1 after sorting; the selection has gone with
        // it.
        QCOMPARE(f.firms()->firstSelectedRow(), 1);
        // Another column starts ascending again.
        clickHeader(0);
        QCOMPARE(f.firmColumn(0), (QStringList{"1.", "2.", "3."}));

        // Operations take the id from the row, whatever the order.
        clickHeader(1);
        // The second click makes the order descending, with Alfa in row 2. In the loaded order row
        // 2 is gama, so a deletion by position would take the wrong firm.
        clickHeader(1);
        f.selectFirm("Alfa");
        f.ui().answerYes();
        f.click("deleteFirmButton");
        QCOMPARE(f.app.db.rows("select naziv from firme order by id"),
                 (QList<QVariantList>{{"beta"}, {"gama"}}));
        // The remaining rows keep the chosen order.
        QCOMPARE(f.firmColumn(1), (QStringList{"gama", "beta"}));
    }

    // A statement failing in the middle of an operation: the boundary rolls
    // back, the list stays as it was, and a later commit stores nothing of it.
    void failedStatementChangesNothing_data() {
        // Each operation is paired with a change to the schema that makes one of its statements
        // fail. Deleting a firm also works on the units, so a missing table stops it; in the other
        // cases a trigger refuses the write with SQLite's RAISE(ABORT).
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("breakage");
        QTest::newRow("delete firm") << "deleteFirmButton"
                                     << "DROP TABLE radnje";
        QTest::newRow("new firm") << "addFirmButton"
                                  << "CREATE TRIGGER t BEFORE INSERT ON firme BEGIN "
                                     "SELECT RAISE(ABORT,'upis odbijen'); END";
        QTest::newRow("correct firm") << "correctFirmButton"
                                      << "CREATE TRIGGER t BEFORE UPDATE ON firme BEGIN "
                                         "SELECT RAISE(ABORT,'izmena odbijena'); END";
        QTest::newRow("new unit") << "addUnitButton"
                                  << "CREATE TRIGGER t BEFORE INSERT ON radnje BEGIN "
                                     "SELECT RAISE(ABORT,'upis odbijen'); END";
        QTest::newRow("correct unit") << "correctUnitButton"
                                      << "CREATE TRIGGER t BEFORE UPDATE ON radnje BEGIN "
                                         "SELECT RAISE(ABORT,'izmena odbijena'); END";
        QTest::newRow("delete unit") << "deleteUnitButton"
                                     << "CREATE TRIGGER t BEFORE DELETE ON radnje BEGIN "
                                        "SELECT RAISE(ABORT,'brisanje odbijeno'); END";
    }
    // Breaks the schema behind the loaded tab, runs the operation, and checks that neither lists
    // nor table changed. A second, successful operation then shows that nothing of the failed one
    // was waiting for a commit.
    void failedStatementChangesNothing() {
        QFETCH(QString, operation);
        QFETCH(QString, breakage);
        Fixture f;
        const int alfa = f.app.db.addFirm("Alfa");
        f.app.db.addFirm("Beta");
        f.app.db.addUnit(alfa, "A1");
        f.tab.activate();
        f.selectFirm("Alfa");
        f.units()->selectOnly(0);
        const QStringList firmsBefore = f.firmColumn(1);
        const QStringList unitsBefore = f.unitColumn(1);
        // The program's reads hold the file; let go of it to break the schema.
        f.app.database.rollback();
        f.app.db.exec(breakage);
        // Read after the breakage, just before the operation, as the state to return to.
        const auto firmsStored = f.app.db.rows("select * from firme");

        // Deletions use the Yes, the other operations the dialog; one of the two answers is left
        // over.
        f.ui().answerYes();
        f.ui().answerDialog([](QDialog& d) {
            md::setText(d, "naziv", "Izmenjeno");
            md::clickOk(d);
        });
        f.click(operation.toLatin1().constData());
        // The failure is reported once, not again for the rollback.
        QCOMPARE(f.ui().texts("failure").size(), 1);
        QCOMPARE(f.firmColumn(1), firmsBefore);
        QCOMPARE(f.unitColumn(1), unitsBefore);
        QCOMPARE(f.firms()->firstSelectedRow(), 0);
        QCOMPARE(f.app.db.rows("select * from firme"), firmsStored);

        // The next operation's commit does not store half of the failed one.
        f.app.db.exec("DROP TRIGGER IF EXISTS t");
        // Clears the reported failure, so that the next check of failures concerns the new
        // operation alone.
        f.ui().reset();
        f.ui().answerDialog([](QDialog& d) {
            md::setText(d, "naziv", "Posle");
            md::clickOk(d);
        });
        f.click("addFirmButton");
        QVERIFY(f.ui().texts("failure").isEmpty());
        // The firms are the two seeded ones and the new one. "Izmenjeno" in place of a name, or as
        // a further row, would mean that part of the failed operation was committed later.
        QCOMPARE(f.app.db.rows("select naziv from firme order by id"),
                 (QList<QVariantList>{{"Alfa"}, {"Beta"}, {"Posle"}}));
    }
};

// The moc include after this line is needed because the class with Q_OBJECT is declared in a
// source file and not in a header.
TALIRO_TEST(TstFirms)
#include "tst_firms.moc"
