/*
 * Drives the bank register from the user's side: the tab with its list, the dialog for a new or
 * corrected bank, and the rows that end up in the database. Most tests build a Fixture, queue
 * dialog handlers and answers in the fake interaction, send a key or click a button, and then
 * compare the list's columns with what SQL returns. The tab's activate() loads the rows, so banks
 * written straight to the database have to be there before it. Several tests run once per engine
 * through a server flag in their data rows. Two also cover firms and units: the order of entries
 * and the ids of new rows.
 */
#include "BankDialog.h"
#include "BanksTab.h"
#include "MasterdataHelpers.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QMap>

namespace {

// The order of the members matters: the tab takes its services and banks from app, and the tester
// takes the model from tab. They are built in this order and destroyed in reverse, so neither
// outlives what it refers to.
struct Fixture {
    explicit Fixture(bool server = false) : app(server) {}
    TestApp app;
    BanksTab tab{app.uiServices(), app.banks};
    // Watches the model for as long as the fixture lives and checks that its signals and row
    // counts agree on each change. In QtTest mode a breach is reported as a failure of the running
    // test.
    QAbstractItemModelTester tester{tab.bankModel(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest};

    FakeInteraction& ui() { return app.ui; }
    RegisterView* list() { return tab.bankList(); }
    // Column 0 holds the running number with a dot, 1 the name, 2 the town and 3 the account.
    QStringList column(int c) { return md::column(*tab.bankModel(), c); }
    // Takes the first row with this name. The name has to be in the loaded list, as indexOf gives
    // -1 otherwise.
    void select(const QString& name) { list()->selectOnly(column(1).indexOf(name)); }
    void click(const char* name) { md::button(tab, name)->click(); }
};

// Sets all three fields, so in a correction nothing of the old bank is left. A test that changes a
// single field calls md::setText itself.
void fillBank(QDialog& d, const QString& naziv, const QString& mesto, const QString& racun) {
    md::setText(d, "naziv", naziv);
    md::setText(d, "mesto", mesto);
    md::setText(d, "br_racuna", racun);
}

} // namespace

// A handler passed to answerDialog runs while the click or key press that opened the dialog is
// still under way. What it sees is therefore kept in locals captured by reference and compared
// after that call returns; a failing QCOMPARE inside the handler would leave just the handler, not
// the test.
class TstBanks : public QObject {
    Q_OBJECT
private slots:
    void requiredFieldsInTheirOrder() {
        Fixture f;
        f.tab.activate();
        QStringList focusAfter;
        QList<bool> acceptedAfter;
        f.ui().answerDialog([&](QDialog& d) {
            // If the dialog cannot be made active, the noted lists stay empty and the comparisons
            // after the click fail.
            if (!md::activate(d))
                return;
            // Presses OK, then notes whether the dialog was accepted and which field has the
            // focus. After a refusal that should be the field the message was about.
            auto okAndNote = [&] {
                md::clickOk(d);
                acceptedAfter << (d.result() == QDialog::Accepted);
                focusAfter << (QApplication::focusWidget()
                                   ? QApplication::focusWidget()->objectName()
                                   : QString());
            };
            // The focus starts in the town, which no message is about, so finding it in the name
            // afterwards shows that the check moved it.
            md::edit(d, "mesto")->setFocus();
            okAndNote(); // both empty: only the name is reported
            md::setText(d, "naziv", "Banka Intesa");
            okAndNote();
            // The account is a valid one, so no question about control digits gets in the way:
            // 160000000000000100 leaves 25 when divided by 97, and 98 - 25 gives 73.
            md::setText(d, "br_racuna", "160-0000000000001-73"); // the town may stay empty
            okAndNote();
        });
        f.click("addBankButton");
        QCOMPARE(f.ui().texts("message"),
                 (QStringList{"Niste uneli naziv!", "Niste uneli broj računa!"}));
        QCOMPARE(acceptedAfter, (QList<bool>{false, false, true}));
        // Only the first two places are compared. The third OK closes the dialog, and where the
        // focus goes then does not matter.
        QCOMPARE(focusAfter.mid(0, 2), (QStringList{"naziv", "br_racuna"}));
        // typeof() tells an empty text from a NULL, which SQLite would report as "null". The town
        // left empty must be stored as text.
        QCOMPARE(f.app.db.rows("select naziv,mesto,typeof(mesto),br_rn from banke"),
                 (QList<QVariantList>{{"Banka Intesa", "", "text", "160-0000000000001-73"}}));
    }

    void requiredCheck_data() {
        QTest::addColumn<QString>("naziv");
        QTest::addColumn<QString>("racun");
        QTest::addColumn<QString>("message");
        QTest::newRow("name missing") << ""
                                      << "908-16001-87"
                                      << "Niste uneli naziv!";
        QTest::newRow("account missing") << "Banka"
                                         << ""
                                         << "Niste uneli broj računa!";
        QTest::newRow("blank name is a name") << " "
                                              << "908-16001-87"
                                              << "";
    }
    // Calls checkAndSave() on a dialog that is never shown, without the tab. An empty message in
    // the data row means that the dialog must be accepted. The name is not trimmed before the
    // check, so a single space passes.
    void requiredCheck() {
        QFETCH(QString, naziv);
        QFETCH(QString, racun);
        QFETCH(QString, message);
        TestApp app;
        FakeInteraction& ui = app.ui;
        BankDialog d(app.uiServices());
        fillBank(d, naziv, "", racun);
        d.checkAndSave();
        QCOMPARE(ui.texts("message"), message.isEmpty() ? QStringList{} : QStringList{message});
        QCOMPARE(d.result() == QDialog::Accepted, message.isEmpty());
    }

    // The entries of the filter boxes and lookups in the order of entry on
    // both engines, also after a row changed (a server would give it last).
    void entriesInTheOrderOfEntry_data() { addEngineRows(); }
    // The update sets the name of the first row in each table to itself: the values stay the same,
    // but the row counts as changed. Alfa, Centar and Intesa must still come first.
    void entriesInTheOrderOfEntry() {
        FETCH_ENGINE(server);
        TestApp app(server);
        const int alfa = app.db.addFirm("Alfa");
        app.db.addFirm("Beta");
        app.db.addUnit(alfa, "Centar");
        app.db.addUnit(alfa, "Liman");
        app.db.addBank("Intesa");
        app.db.addBank("OTP");
        for (const char* table : {"firme", "radnje", "banke"})
            app.db.exec(
                QStringLiteral("UPDATE %1 SET naziv=naziv WHERE id=(SELECT min(id) FROM %1)")
                    .arg(table));
        const auto names = [](const QVector<ListEntry>& entries) {
            QStringList out;
            for (const ListEntry& e : entries)
                out << e.text;
            return out;
        };
        QCOMPARE(names(app.firms.firmEntries()), (QStringList{"Alfa", "Beta"}));
        QCOMPARE(names(app.firms.unitEntries(alfa)), (QStringList{"Centar", "Liman"}));
        QCOMPARE(names(app.banks.bankEntries()), (QStringList{"Intesa", "OTP"}));
    }

    void newCorrectDelete_data() { addEngineRows(); }
    // The steps build on each other: five banks, a sixth added, the third corrected, the second
    // deleted, then a reload. The SQL below names banks 2 and 3 by id and so relies on a fresh
    // database numbering the five from 1.
    void newCorrectDelete() {
        FETCH_ENGINE(server);
        Fixture f(server);
        for (int i = 1; i <= 5; ++i)
            f.app.db.addBank(QStringLiteral("Banka %1").arg(i));
        f.tab.activate();
        const QString hint =
            QStringLiteral(" Evidencija banaka (INS-Novi unos, ENTER-Korekcija, DEL-Brisanje)");
        QCOMPARE(f.list()->toolTip(), hint);
        QCOMPARE(f.list()->statusTip(), hint);

        QString title;
        f.ui().answerDialog([&](QDialog& d) {
            title = d.windowTitle();
            fillBank(d, "Nova banka", "Niš", "205-1-85");
            md::clickOk(d);
        });
        QTest::keyClick(f.list(), Qt::Key_Insert);
        QCOMPARE(title, QStringLiteral("Unos nove banke"));
        const QVariant newId = f.app.db.scalar("select id from banke where naziv='Nova banka'");
        QVERIFY(newId.isValid());
        // The new bank is appended as the last row without a reload. It gets the next number,
        // "6.", and model row 5, counted from 0, carries the id the database gave it.
        QCOMPARE(f.column(0).last(), QStringLiteral("6."));
        QCOMPARE(f.column(2).last(), QStringLiteral("Niš"));
        QCOMPARE(f.column(3).last(), QStringLiteral("205-1-85"));
        QCOMPARE(f.tab.bankModel()->row(5).id, newId.toInt());
        // The new row is not selected, so the Enter and Delete keys have nothing to work on until
        // a row is chosen.
        QVERIFY(f.list()->selectedRowNumbers().empty());

        // Correction fills from the row and changes only that bank.
        const auto othersBefore = f.app.db.rows("select * from banke where id<>3 order by id");
        f.select("Banka 3");
        QStringList seen;
        f.ui().answerDialog([&](QDialog& d) {
            // The handler is given a plain QDialog. The cast holds because the correction opens a
            // BankDialog, and it is needed to read the values through that class's own functions.
            auto& dlg = static_cast<BankDialog&>(d);
            seen = {d.windowTitle(), dlg.naziv(), dlg.mesto(), dlg.brRacuna()};
            fillBank(d, "Banka Tri", "Subotica", "310-3-10");
            md::clickOk(d);
        });
        QTest::keyClick(f.list(), Qt::Key_Return);
        // The town and the account are the ones addBank fills in when it is given a name alone.
        QCOMPARE(seen,
                 (QStringList{"Korekcija podataka banke", "Banka 3", "Beograd", "908-16001-87"}));
        QCOMPARE(f.app.db.rows("select naziv,mesto,br_rn from banke where id=3"),
                 (QList<QVariantList>{{"Banka Tri", "Subotica", "310-3-10"}}));
        // Whole rows are compared, so a correction that touched a column of another bank would be
        // found too.
        QCOMPARE(f.app.db.rows("select * from banke where id<>3 order by id"), othersBefore);
        QCOMPARE(f.column(0)[2], QStringLiteral("3."));
        QCOMPARE(f.column(1)[2], QStringLiteral("Banka Tri"));
        QCOMPARE(f.column(3)[2], QStringLiteral("310-3-10"));

        // Closing the correction writes nothing.
        f.ui().answerDialog([](QDialog& d) {
            md::setText(d, "naziv", "Ne");
            md::button(d, "closeButton")->click();
        });
        f.click("correctBankButton");
        QCOMPARE(f.app.db.scalar("select naziv from banke where id=3"), QVariant("Banka Tri"));

        // A bank that nothing uses is deleted (deleteOnlyWhatNothingUses).
        f.select("Banka 2");
        f.ui().answerNo();
        // The first question is answered No and all six banks remain. The row is still selected
        // afterwards, so the button can ask again about the same bank without a new choice.
        QTest::keyClick(f.list(), Qt::Key_Delete);
        QCOMPARE(f.app.db.scalar("select count(*) from banke"), QVariant(6));
        f.ui().answerYes();
        f.click("deleteBankButton");
        QCOMPARE(f.ui().texts("question"),
                 QStringList(2, "Sigurno želite obrisati selektovanu stavku?"));
        for (const auto& s : f.ui().shown) {
            QCOMPARE(s.title, QStringLiteral("Provera"));
            QCOMPARE(s.buttons, QStringLiteral("YesNo"));
        }
        QCOMPARE(f.app.db.scalar("select count(*) from banke where id=2"), QVariant(0));
        // The rows that remain keep their numbers, so "2." is missing until the list is loaded
        // again.
        QCOMPARE(f.column(0), (QStringList{"1.", "3.", "4.", "5.", "6."}));
        QVERIFY(f.list()->selectedRowNumbers().empty());

        // Without a selection nothing happens; a reload numbers 1 to n.
        f.click("correctBankButton");
        f.click("deleteBankButton");
        // Still the two questions of the deletion before: neither button asked anything without a
        // selection.
        QCOMPARE(f.ui().shown.size(), 2);
        QVERIFY(f.ui().unexpected.isEmpty());
        f.tab.activate();
        QCOMPARE(f.column(0), (QStringList{"1.", "2.", "3.", "4.", "5."}));
    }

    // A bank that cheques or specifications use, as drawee or receiving
    // bank, is not deleted: after the usual question the user is told how
    // many use it, and nothing changes. One that nothing uses goes.
    void deleteOnlyWhatNothingUses_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("bank");
        QTest::addColumn<QString>("refusal"); // empty: deleted
        // The first marker takes the number of cheques and the second that of specifications, as
        // each arg() fills the lowest marker left. Intesa is the bank of both cheques and the
        // drawee of the specification, so it gets 2 and 1; OTP only receives, so it gets 0 and 1.
        const QString refused = QStringLiteral("Banku nije moguće obrisati jer je u upotrebi (broj "
                                               "čekova: %1, broj specifikacija: %2).");
        for (bool server : kEngines) {
            engineRow("drawee bank of cheques and a specification", server)
                << "Intesa" << refused.arg(2).arg(1);
            engineRow("receiving bank of a specification", server)
                << "OTP" << refused.arg(0).arg(1);
            engineRow("unused", server) << "Treća" << QString();
        }
    }
    void deleteOnlyWhatNothingUses() {
        FETCH_ENGINE(server);
        QFETCH(QString, bank);
        QFETCH(QString, refusal);
        Fixture f(server);
        TestDb& db = f.app.db;
        const int firm = db.addFirm("Alfa");
        const int intesa = db.addBank("Intesa");
        const int otp = db.addBank("OTP");
        db.addBank("Treća");
        const int c1 = db.addCheque(firm, -1, intesa, 500, "2025-01-01", "2025-02-01", "A1");
        db.addCheque(firm, -1, intesa, 700, "2025-01-02", "2025-04-02", "A2");
        // Only the first cheque goes into the specification. The second one still counts for the
        // refusal, which is why it names two cheques.
        md::addSpecification(db, firm, intesa, otp, 1, {c1});
        // These tables are copied before the deletion and compared with the copies afterwards, so
        // a change to a firm, cheque or specification made along the way would be seen.
        const QStringList tables{"firme", "banke", "cekovi", "specifikacije"};
        QMap<QString, QList<QVariantList>> before;
        for (const QString& t : tables)
            before[t] = md::registerRows(db, t);

        f.tab.activate();
        f.select(bank);
        f.ui().answerYes();
        QTest::keyClick(f.list(), Qt::Key_Delete);
        QVERIFY(f.ui().unexpected.isEmpty());
        QCOMPARE(f.ui().shown.first().text,
                 QStringLiteral("Sigurno želite obrisati selektovanu stavku?"));
        // A refusal comes as a second message after the confirmed question. The tables and the
        // list must then be just as before, with the bank still in its place.
        if (!refusal.isEmpty()) {
            QCOMPARE(f.ui().shown.size(), 2);
            QCOMPARE(f.ui().shown[1].kind, QStringLiteral("error"));
            QCOMPARE(f.ui().shown[1].title, QStringLiteral("Greška"));
            QCOMPARE(f.ui().shown[1].text, refusal);
            for (const QString& t : tables)
                QCOMPARE(md::registerRows(db, t), before[t]);
            QCOMPARE(f.column(1), (QStringList{"Intesa", "OTP", "Treća"}));
            return;
        }
        QCOMPARE(f.ui().shown.size(), 1);
        // The expected rows are the earlier copy without the deleted bank, found by its name in
        // the second column. This also shows that the other banks kept all their values.
        QList<QVariantList> banks = before["banke"];
        banks.removeIf([&](const QVariantList& r) { return r[1] == bank; });
        QCOMPARE(md::registerRows(db, "banke"), banks);
        for (const char* t : {"firme", "cekovi", "specifikacije"})
            QCOMPARE(md::registerRows(db, t), before[t]);
        QCOMPARE(f.column(1), (QStringList{"Intesa", "OTP"}));
    }

    // The bank's account is printed on the payment orders: one whose control
    // digits are wrong (by the rule of the cheques' accounts) is saved only
    // when the user keeps it; otherwise the dialog stays open with it, to be
    // mended.
    void wrongAccountIsKeptOnlyOnRequest_data() {
        // The column keep has a meaning only where valid is false, since a valid account raises no
        // question. For the short form, 908000000001600100 leaves 11 when divided by 97, and 98 -
        // 11 gives 87; so 88 is wrong by one.
        QTest::addColumn<bool>("correct"); // in the correction dialog, else a new bank
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("keep");
        QTest::newRow("short form") << false << "908-16001-87" << true << false;
        QTest::newRow("canonical form, corrected")
            << true << "160-0000000123456-54" << true << false;
        QTest::newRow("wrong control digits kept") << false << "908-16001-88" << false << true;
        QTest::newRow("wrong control digits mended") << true << "908-16001-88" << false << false;
        QTest::newRow("abc kept") << true << "abc" << false << true;
        QTest::newRow("abc mended") << false << "abc" << false << false;
    }
    void wrongAccountIsKeptOnlyOnRequest() {
        QFETCH(bool, correct);
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(bool, keep);
        // A valid account in short form, so the second OK saves without asking again:
        // 205000000000000100 leaves 13 when divided by 97, and 98 - 13 gives 85.
        const QString mended = QStringLiteral("205-1-85");
        Fixture f;
        if (correct)
            f.app.db.addBank("Banka", "265-1-04");
        f.tab.activate();
        bool stayedOpen = false;
        QString left;
        f.ui().answerDialog([&](QDialog& d) {
            // The answer is queued from inside the handler, before OK is pressed, because the
            // question comes up during that press.
            fillBank(d, "Banka", "Beograd", typed);
            if (!valid)
                keep ? f.ui().answerYes() : f.ui().answerNo();
            md::clickOk(d);
            // After a No the dialog must still be open. The account field is read before it is
            // overwritten, to show that the refused text was left there, and then a second OK
            // saves the mended one.
            if (!valid && !keep) {
                stayedOpen = d.result() != QDialog::Accepted;
                left = md::edit(d, "br_racuna")->text();
                md::setText(d, "br_racuna", mended);
                md::clickOk(d);
            }
        });
        if (correct) {
            f.select("Banka");
            f.click("correctBankButton");
        } else {
            f.click("addBankButton");
        }
        QVERIFY2(f.ui().unexpected.isEmpty(), qPrintable(f.ui().unexpected.join(" | ")));
        // What is stored is the text as typed, not its canonical form: 908-16001-87 is not padded
        // to 13 digits. Only a refused account is replaced by the mended one.
        QString account = typed;
        if (!valid) {
            QCOMPARE(f.ui().shown.size(), 1);
            QCOMPARE(f.ui().shown[0].title, QStringLiteral("Provera"));
            QCOMPARE(f.ui().shown[0].text,
                     "Broj računa \"" + typed +
                         "\" nije ispravan (kontrolni broj se ne slaže).\nDa li ipak želite da "
                         "ga sačuvate?");
            QCOMPARE(f.ui().shown[0].buttons, QStringLiteral("YesNo"));
            if (!keep) {
                QVERIFY(stayedOpen);
                QCOMPARE(left, typed); // nothing typed is lost
                account = mended;
            }
        } else {
            QVERIFY(f.ui().shown.isEmpty());
        }
        // One row is expected in both cases: the bank just added, or the one that was there and
        // has been corrected.
        QCOMPARE(f.app.db.rows("select br_rn from banke"), (QList<QVariantList>{{account}}));
        QCOMPARE(f.column(3), QStringList{account});
    }

    // A new bank, firm or unit gets the id of its own row, also where a row
    // with a higher id was written with its id (on a server, as another
    // program may, the new row's id then stays below it).
    void newRowsGetTheirOwnIds_data() { addEngineRows(); }
    void newRowsGetTheirOwnIds() {
        FETCH_ENGINE(server);
        TestApp app(server);
        app.db.exec("insert into banke (id,naziv,mesto,br_rn) values (100,'Stara','','')");
        app.db.exec("insert into firme (id,naziv,adresa,mesto,br_rn,lista_rn,id_rn) values "
                    "(100,'Stara','','','','',-1)");
        app.db.exec("insert into radnje (id,naziv,adresa,mesto,oznaka,id_firme,ozn_wings) values "
                    "(100,'Stara','','','',100,'')");
        // Each returned id is checked by reading the name in that row. If the highest id in the
        // table were returned where the new row lies below it, this would find "Stara" at 100.
        const int bank = app.banks.insertBank({0, "Nova", "Niš", "205-1-99"});
        QCOMPARE(app.db.scalar(QStringLiteral("select naziv from banke where id=%1").arg(bank)),
                 QVariant("Nova"));
        const int firm = app.firms.insertFirm({"Nova", "Ulica 1", "Niš", {}, -1, {}});
        QCOMPARE(app.db.scalar(QStringLiteral("select naziv from firme where id=%1").arg(firm)),
                 QVariant("Nova"));
        const int unit = app.firms.insertUnit(firm, {0, "Nova", "", "", "N1", ""});
        QCOMPARE(app.db.scalar(QStringLiteral("select naziv from radnje where id=%1").arg(unit)),
                 QVariant("Nova"));
    }

    // Esc answers the dialog as Close does: nothing is written.
    void escapeClosesWithoutWriting() {
        Fixture f;
        f.app.db.addBank("Banka");
        f.tab.activate();
        bool open = false;
        // Starts at a value that is no dialog result. If the handler gives up early because the
        // dialog did not become active, the comparison with Rejected fails, although open would
        // still be false as expected.
        int result = -1;
        f.ui().answerDialog([&](QDialog& d) {
            fillBank(d, "Nova banka", "Niš", "205-1-99");
            if (!md::activate(d))
                return;
            md::edit(d, "br_racuna")->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            open = d.isVisible();
            result = d.result();
        });
        f.click("addBankButton");
        QVERIFY(!open);
        QCOMPARE(result, int(QDialog::Rejected));
        QCOMPARE(f.app.db.rows("select naziv from banke"), (QList<QVariantList>{{"Banka"}}));
        QCOMPARE(f.column(1), QStringList{"Banka"});
        QVERIFY(f.ui().shown.isEmpty());
    }

    void doubleClickCorrects() {
        Fixture f;
        f.app.db.addBank("Banka");
        f.tab.resize(800, 400);
        // The tab has to be on screen with a real size, or the list would have no laid-out row to
        // aim the mouse at.
        f.tab.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.tab));
        f.tab.activate();
        QString title;
        f.ui().answerDialog([&](QDialog& d) { title = d.windowTitle(); });
        // An item view receives its mouse events through the viewport, and visualRect() gives its
        // position in the viewport's coordinates, so both belong together.
        QTest::mouseDClick(f.list()->viewport(), Qt::LeftButton, {},
                           f.list()->visualRect(f.tab.bankModel()->index(0, 1)).center());
        QCOMPARE(title, QStringLiteral("Korekcija podataka banke"));
    }

    // The fields stay empty on purpose of the last check: pressing OK on the way would have
    // brought up the message about the missing name. The loop ends as soon as the OK button has
    // the focus, before another Enter.
    void enterMovesOn() {
        TestApp app;
        FakeInteraction& ui = app.ui;
        BankDialog d(app.uiServices());
        QVERIFY(md::activate(d));
        md::edit(d, "naziv")->setFocus();
        QTRY_COMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("naziv"));
        for (const char* next : {"mesto", "br_racuna", "okButton"}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QVERIFY(d.isVisible()); // Enter pressed no button
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), QLatin1String(next));
        }
        QVERIFY(d.isVisible());
        QVERIFY(ui.shown.isEmpty()); // OK was not pressed on the way
    }

    void oddTextsAreStoredAsTyped_data() { md::addOddTexts(); }
    void oddTextsAreStoredAsTyped() {
        FETCH_ENGINE(server);
        QFETCH(QString, text);
        Fixture f(server);
        f.tab.activate();
        f.ui().answerDialog([&](QDialog& d) {
            fillBank(d, text, text, text);
            md::clickOk(d);
        });
        // This answer may be queued outside the handler, as the question about the account comes
        // up later, during the click below.
        f.ui().answerYes(); // no valid account: kept as typed
        f.click("addBankButton");
        QVERIFY(f.ui().texts("failure").isEmpty());
        QCOMPARE(f.app.db.rows("select naziv,mesto,br_rn from banke"),
                 (QList<QVariantList>{{text, text, text}}));
        // Loads the list from the database again, so the comparison covers reading the odd texts
        // back and not just the row shown after saving.
        f.tab.activate();
        QCOMPARE(f.column(1), QStringList{text});
        QCOMPARE(f.column(3), QStringList{text});
    }

    void failedDeleteChangesNothing() {
        Fixture f;
        f.app.db.addBank("Banka");
        f.tab.activate();
        f.list()->selectOnly(0);
        f.app.database.rollback();
        // RAISE(ABORT) makes SQLite fail each DELETE on this table with the given text. The
        // failure thus comes from the database itself, after the user has confirmed, and its text
        // must reach the message shown.
        f.app.db.exec("CREATE TRIGGER t BEFORE DELETE ON banke BEGIN "
                      "SELECT RAISE(ABORT,'brisanje odbijeno'); END");
        f.ui().answerYes();
        f.click("deleteBankButton");
        QCOMPARE(f.ui().texts("failure").size(), 1);
        QVERIFY(f.ui().texts("failure").first().contains("brisanje odbijeno"));
        // The row leaves the list only when the database has deleted it. After a failure it is
        // still there and still selected.
        QCOMPARE(f.column(1), QStringList{"Banka"});
        QCOMPARE(f.list()->firstSelectedRow(), 0);
        QCOMPARE(f.app.db.scalar("select count(*) from banke"), QVariant(1));
    }
};

TALIRO_TEST(TstBanks)
#include "tst_banks.moc"
