// The follow-up register "Vraćeni čekovi" as a tab: its keys and menu, its
// dialogs' checks, the CSV export and the printed list (the template as the
// build leaves it in the program directory); "Vraćen od banke…" in a
// specification's cheque list.

#include "ChequesTab.h"
#include "CsvExport.h"
#include "DateEdit.h"
#include "DocumentFixture.h"
#include "FilterBox.h"
#include "GuiFixture.h"
#include "JulianDate.h"
#include "NumberEdit.h"
#include "RegisterView.h"
#include "ReturnedChequesTab.h"
#include "ReturnedList.h"
#include "SpecsTab.h"
#include "TestApp.h"
#include "TestMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests' fixed "today". Results are worked out from it: A100, returned on 10 February, shows
// 33 days, and a return entered without touching its date gets 15.03.2025.
const QDate kToday(2025, 3, 15);

QDate day(const char* iso) {
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Alfa's specification 7 of 1 February with A100 (1,500.00) and A200
// (2,000.00), Beta's 3 of 1 March with B300 (800.00): all three came back.
struct Office {
    // Declared before the tab, so it is destroyed after it: the tab is built on the session's
    // stores and settings and must not outlive them.
    TestApp app{kToday};
    int alfa = 0, beta = 0, c1 = 0, c2 = 0, c3 = 0;
    std::unique_ptr<ReturnedChequesTab> tab;

    // The order matters: firms, units and banks give the ids for the specifications, and those
    // give the ids for the cheques. The returns are recorded on cheques that are already realised
    // and linked to a specification.
    Office() {
        alfa = app.db.addFirm("Alfa d.o.o.");
        beta = app.db.addFirm("Beta a.d.");
        const int ac = app.db.addUnit(alfa, "Alfa centar", "AC");
        const int bc = app.db.addUnit(beta, "Beta centar", "BC");
        const int b160 = app.db.addBank("Banka 160", "908-16001-87");
        const int b205 = app.db.addBank("Banka 205", "908-20501-00");
        const int s1 = spec(alfa, b160, 7, "2025-02-01");
        const int s2 = spec(beta, b205, 3, "2025-03-01");
        c1 = cheque(alfa, ac, b160, 1500, "A100", "160-0000000123456-54", s1);
        c2 = cheque(alfa, ac, b160, 2000, "A200", "160-0000000654321-06", s1);
        c3 = cheque(beta, bc, b205, 800, "B300", "205-0000000000011-35", s2);
        giveBack(c1, "2025-02-10");
        giveBack(c2, "2025-02-12");
        giveBack(c3, "2025-03-05");
        Session& r = app.session;
        // Built only after all the data is in, so that the first load in activate() already finds
        // the three returns.
        tab = std::make_unique<ReturnedChequesTab>(ReturnedChequesTab::Services{
            app.uiServices(), r.returnedCheques(), r.cheques(), r.firms(), r.banks(), r.clock(),
            r.settings(), r.printers(), r.programDir()});
        tab->resize(900, 500);
        app.boundary.run([this] { tab->activate(); });
    }
    // Inserts a specification directly and gives back its id. The repeated placeholders are
    // deliberate: %2 puts the bank in both id_trasata and id_prijemno, and %4 puts the date, as a
    // Julian day with one decimal, in both datum and dospece. The value stays 0, so no test may
    // rely on it.
    int spec(int firm, int bank, int number, const char* date) {
        return app.db.insert(
            QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,"
                           "vrednost,dospece) VALUES (%1,%2,%3,%2,%4,0,%4)")
                .arg(number)
                .arg(bank)
                .arg(firm)
                .arg(QString::number(julian::fromDate(day(date)), 'f', 1)));
    }
    int cheque(int firm, int unit, int bank, double amount, const QString& serial,
               const QString& account, int spec) {
        const int id =
            app.db.addCheque(firm, unit, bank, amount, "2025-01-05", "2025-01-31", serial, account);
        // Realises the cheque by SQL instead of through the register. The link to the
        // specification is what gives the list its BR.SPEC. and D.SPEC. and the correction dialog
        // its earliest date.
        app.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true,id_spec=%1 WHERE id=%2")
                        .arg(spec)
                        .arg(id));
        return id;
    }
    // Records through the real store, not by SQL, so these rows are made the same way as those of
    // the program. The reason "nema pokrića" is what later tests expect to find preselected.
    void giveBack(int cheque, const char* date) {
        app.boundary.run([&] {
            app.session.returnedCheques().record(cheque, {day(date), "nema pokrića", {}}, kToday);
        });
    }
    ReturnedRegister::Model& model() { return tab->controller().model(); }
    QString cell(int row, int column) { return model().text(row, column); }
    // Reads the database past the tab's model, so a test can tell a saved value from one that is
    // only displayed. The column name goes into the SQL text as it is, so pass literals only.
    QString stored(int cheque, const char* column) {
        return app.db
            .scalar(QStringLiteral("select %1 from cekovi_vraceni where id_ceka=%2")
                        .arg(QLatin1String(column))
                        .arg(cheque))
            .toString();
    }
    // Key presses reach shortcuts only in an active window, and Enter and Delete need the focus in
    // the list. Call this before any QTest::keyClick on the tab.
    void showActive() {
        tab->show();
        QApplication::setActiveWindow(tab.get());
        QVERIFY(QTest::qWaitForWindowActive(tab.get()));
        tab->list().setFocus();
    }
    void select(int row) { tab->list().selectOnly(row); }
};

} // namespace

class TstReturnedTab : public QObject {
    Q_OBJECT
private slots:
    // The expected texts use Serbian formatting, such as 4.300,00. The default locale belongs to
    // the whole process, so cleanup() puts the C locale back after each test.
    void init() { QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::Serbia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The list, its status line and the steps its rows allow.
    void listAndStatus() {
        Office o;
        QCOMPARE(o.model().rowCount(), 3);
        QCOMPARE(o.cell(0, ReturnedRegister::SerialColumn), "A100");
        QCOMPARE(o.tab->list().firstSelectedRow(), 0);
        // Activation selects the first row, hence 1/3. All three returns are open: 1,500 + 2,000 +
        // 800 = 4,300, with nothing collected or written off yet.
        QCOMPARE(o.tab->statusText(),
                 "Broj selektovanih čekova = [1/3]       otvoreni i utuženi = [ 3 / 4.300,00 "
                 "rsd ]       naplaćeno = [ 0 / 0,00 rsd ]       otpisano = [ 0 / 0,00 rsd ]");
        auto* pay = o.tab->findChild<QPushButton*>("paymentButton");
        auto* reopen = o.tab->findChild<QPushButton*>("reopenButton");
        QVERIFY(pay->isEnabled());
        QVERIFY(!reopen->isEnabled());
        // The state filter.
        auto* state = o.tab->findChild<FilterBox*>("stateFilter");
        state->selectById(int(ReturnState::Sued));
        // The signal is emitted by hand to stand for the user's choice. No return is in the sued
        // state, so the list empties, and with no row selected the payment button must go off.
        emit state->userChanged();
        QCOMPARE(o.model().rowCount(), 0);
        QVERIFY(!pay->isEnabled());
        QVERIFY(o.app.ui.unexpected.isEmpty());
    }

    // From the keyboard: Ctrl+N enters a payment in its dialog, Enter
    // corrects the return, Delete removes it after the question.
    void keyboard() {
        Office o;
        o.showActive();
        // The answer is set before the key press because the dialog runs inside keyClick, which
        // returns only after it has closed. The same order holds for every scripted dialog and
        // question here.
        o.app.ui.answerDialog([](QDialog& d) {
            QCOMPARE(d.windowTitle(), "Naplaćen");
            auto* amount = d.findChild<NumberEdit*>("amountEdit");
            // The dialog offers the whole amount owed. Entering 400 instead of 1,500 makes it a
            // part payment, which the list shows as 400,00 and the database holds as 400.
            QCOMPARE(amount->value(), 1500.0);
            amount->setValue(400);
            d.findChild<QPushButton*>("okButton")->click();
        });
        QTest::keyClick(&o.tab->list(), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(o.app.ui.dialogsRun, 1);
        QCOMPARE(o.cell(0, ReturnedRegister::CollectedColumn), "400,00");
        QCOMPARE(o.stored(o.c1, "naplaceno"), "400");

        // No row was selected in between, so Enter acts on the same return, A100, and the stored
        // note is looked up under c1.
        o.app.ui.answerDialog([](QDialog& d) {
            QCOMPARE(d.windowTitle(), "Korekcija vraćenog čeka");
            auto* reason = d.findChild<QComboBox*>("reasonBox");
            QCOMPARE(reason->currentText(), "nema pokrića");
            reason->setCurrentText("formalni nedostatak");
            d.findChild<QLineEdit*>("napomena")->setText("pozvan kupac");
            d.findChild<QPushButton*>("okButton")->click();
        });
        QTest::keyClick(&o.tab->list(), Qt::Key_Return);
        QCOMPARE(o.cell(0, ReturnedRegister::ReasonColumn), "formalni nedostatak");
        QCOMPARE(o.stored(o.c1, "napomena"), "pozvan kupac");

        // Moves to A200, so the deletion does not touch the return that was just paid and
        // corrected.
        o.select(1);
        o.app.ui.answerYes();
        QTest::keyClick(&o.tab->list(), Qt::Key_Delete);
        QCOMPARE(o.app.ui.texts("question"),
                 QStringList{"Sigurno želite obrisati selektovanu stavku?"});
        // The model and the table are counted separately: the row must leave the list and also be
        // gone from the database.
        QCOMPARE(o.model().rowCount(), 2);
        QCOMPARE(o.app.db.scalar("select count(*) from cekovi_vraceni").toInt(), 2);
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
    }

    // The dialogs refuse what the rules refuse and keep what was typed; a
    // step the state does not allow is refused before any dialog.
    void dialogsCheckTheirFields() {
        Office o;
        o.app.ui.answerDialog([&o](QDialog& d) {
            d.findChild<QComboBox*>("reasonBox")->setCurrentIndex(-1);
            // click() runs the OK handler at once, so result() tells straight away whether the
            // dialog accepted. A refusal leaves it open, which lets one script try the missing
            // reason first and the early date next.
            d.findChild<QPushButton*>("okButton")->click();
            if (d.result() == QDialog::Accepted)
                FakeInteraction::answerProblem("closed without a reason");
            d.findChild<QComboBox*>("reasonBox")->setCurrentText("ostalo");
            // One day before specification 7 of 1 February, the nearest date that must be refused.
            d.findChild<DateEdit*>("returnedEdit")->setDate(day("2025-01-31"));
            d.findChild<QPushButton*>("okButton")->click();
            if (d.result() == QDialog::Accepted)
                FakeInteraction::answerProblem("closed with a date before the specification");
            d.reject();
            Q_UNUSED(o);
        });
        o.tab->findChild<QAction*>("correctAction")->trigger();
        QCOMPARE(o.app.ui.texts("warning"),
                 (QStringList{"Niste izabrali razlog vraćanja čeka!",
                              "Datum vraćanja ne može biti pre datuma specifikacije "
                              "(01.02.2025.)!"}));
        // The dialog was cancelled after both refusals, so the reason typed in it must not have
        // reached the database.
        QCOMPARE(o.stored(o.c1, "razlog"), "nema pokrića");

        // Clears the texts gathered so far; otherwise the two warnings above would still be in the
        // list compared after the payment dialog.
        o.app.ui.reset();
        o.app.ui.answerDialog([](QDialog& d) {
            // 1,600 is more than the 1,500 owed and is refused. Exactly 1,500 is the upper limit,
            // is accepted, and moves the return to "naplaćen".
            d.findChild<NumberEdit*>("amountEdit")->setValue(1600);
            d.findChild<QPushButton*>("okButton")->click();
            if (d.result() == QDialog::Accepted)
                FakeInteraction::answerProblem("closed with too much paid");
            d.findChild<NumberEdit*>("amountEdit")->setValue(1500);
            d.findChild<QPushButton*>("okButton")->click();
        });
        o.tab->findChild<QAction*>("paymentAction")->trigger();
        QCOMPARE(o.app.ui.texts("warning"),
                 QStringList{"Naplaćeni iznos ne može biti veći od nenaplaćenog dela čeka "
                             "(1.500,00 rsd)!"});
        QCOMPARE(o.cell(0, ReturnedRegister::StateColumn), "naplaćen");
        QVERIFY(o.tab->findChild<QPushButton*>("reopenButton")->isEnabled());
        QVERIFY(!o.tab->findChild<QPushButton*>("suitButton")->isEnabled());
        // Triggers the action although its button is off, since the menu can still reach it. No
        // dialog is scripted here: the state check has to answer with a warning before one opens.
        o.tab->findChild<QAction*>("suitAction")->trigger();
        QCOMPARE(o.app.ui.texts("warning").last(),
                 "Vraćen ček u stanju \"naplaćen\" ne može da se utuži!");
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
    }

    // "Zamenjen novim čekom…": the cheque dialog with the returned cheque's
    // firm, bank and account and what is owed; the new cheque stored and
    // linked.
    void replacementInTheChequeDialog() {
        Office o;
        // Row 2 is Beta's B300, the only return of 800.00, so the prefilled fields cannot be
        // mistaken for Alfa's.
        o.select(2);
        o.app.ui.answerDialog([](QDialog& d) {
            QCOMPARE(d.windowTitle(), "Novi ček umesto vraćenog");
            QCOMPARE(d.findChild<FilterBox*>("firmBox")->currentText(), "Beta a.d.");
            QCOMPARE(d.findChild<QLineEdit*>("br_rn")->text(), "205-0000000000011-35");
            QCOMPARE(d.findChild<NumberEdit*>("iznos")->value(), 800.0);
            d.findChild<QLineEdit*>("ser_br")->setText("NOVI1");
            d.findChild<QPushButton*>("okButton")->click();
        });
        o.tab->findChild<QAction*>("replacementAction")->trigger();
        QCOMPARE(o.cell(2, ReturnedRegister::StateColumn), "zamenjen novim čekom");
        // With no such cheque the conversion gives 0, which the next check catches before the link
        // is compared.
        const int fresh = o.app.db.scalar("select id from cekovi where ser_br='NOVI1'").toInt();
        QVERIFY(fresh > 0);
        QCOMPARE(o.stored(o.c3, "id_novog_ceka").toInt(), fresh);
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
    }

    // "Vraćen od banke…" in a specification's cheque list, on Ctrl+R: the
    // dialog with the cheque, the return stored, the row and the
    // specification's sum showing it.
    void returnFromASpecification() {
        Office o;
        // Takes back the returns that Office recorded for Alfa's two cheques, so that A200 can be
        // returned again from the specification. B300 stays returned.
        o.app.boundary.run([&] { o.app.session.returnedCheques().remove({o.c1, o.c2}); });
        SpecsTab::Services services = o.app.specsServices();
        services.returns.emplace(SpecsTab::Returns{o.app.session.returnedCheques(), o.app.cheques});
        SpecsTab tab(services);
        tab.setInitialDates(kToday);
        tab.resize(900, 600);
        o.app.boundary.run([&] { tab.activate(); });
        SpecRegister& reg = tab.specRegister();
        // Specification 7 was inserted first and so has id 1. With only two rows, it is in row 1
        // if it is not in row 0, whatever the sort order.
        const int alfaRow = reg.specModel().row(0).spec.id == 1 ? 0 : 1;
        o.app.boundary.run([&] { reg.selectSpecRows({alfaRow}); });
        QCOMPARE(reg.chequeModel().rowCount(), 2);
        auto* cheques = tab.findChild<RegisterView*>("specChequeList");
        reg.selectChequeRows({1});
        tab.show();
        QApplication::setActiveWindow(&tab);
        QVERIFY(QTest::qWaitForWindowActive(&tab));
        cheques->setFocus();
        o.app.ui.answerDialog([](QDialog& d) {
            QCOMPARE(d.windowTitle(), "Vraćen od banke");
            QVERIFY(d.findChild<QLabel*>("chequeLine")->text().contains("A200"));
            d.findChild<QComboBox*>("reasonBox")->setCurrentText("račun ugašen ili blokiran");
            d.findChild<QPushButton*>("okButton")->click();
        });
        QTest::keyClick(cheques, Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(o.app.ui.dialogsRun, 1);
        QCOMPARE(o.stored(o.c2, "razlog"), "račun ugašen ili blokiran");
        // The script chose only a reason, so this date is the one the dialog offered: kToday.
        QCOMPARE(reg.chequeModel().text(1, 6), "15.03.2025.");
        // The specification's row counts one returned cheque, A200, with its 2,000.00; A100 is no
        // longer returned.
        QCOMPARE(reg.specModel().text(alfaRow, 7), "1 / 2.000,00");
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
    }

    // "Vraćen od banke…" in the cheque register's menu and on Ctrl+R: the
    // dialog for a realised cheque, stored; an unrealised one refused.
    void returnFromTheChequeRegister() {
        Office o;
        o.app.boundary.run([&] { o.app.session.returnedCheques().remove({o.c1}); });
        // A cheque that is never realised, for the refusal. It has no unit (-1) and uses bank 1,
        // the first one Office added.
        const int open = o.app.db.addCheque(o.alfa, -1, 1, 300, "2025-03-01", "2025-03-20", "U1");
        ChequesTab::Services services = o.app.chequesServices();
        services.returned = &o.app.session.returnedCheques();
        ChequesTab tab(services);
        ChequeRegister& reg = tab.chequeRegister();
        o.app.boundary.run([&] {
            tab.activate();
            // Realised cheques are hidden otherwise, and A100 is one. The wide date ranges
            // likewise keep both cheques in the list.
            reg.setOnlyUnrealised(false);
            reg.setDates(
                {QDate(2018, 1, 1), QDate(2025, 12, 31), QDate(2018, 1, 1), QDate(2025, 12, 31)});
            reg.load();
        });
        // Finds a row by cheque id, so the test does not depend on how the register sorts; -1
        // means the cheque is not listed.
        const auto rowOf = [&](int id) {
            for (int i = 0; i < reg.rows().rowCount(); ++i)
                if (reg.rows().row(i).cek.id == id)
                    return i;
            return -1;
        };
        QVERIFY(tab.findChild<QAction*>("returnChequeAction"));
        tab.resize(900, 600);
        tab.show();
        QApplication::setActiveWindow(&tab);
        QVERIFY(QTest::qWaitForWindowActive(&tab));
        tab.list().setFocus();
        tab.list().selectOnly(rowOf(open));
        QTest::keyClick(&tab.list(), Qt::Key_R, Qt::ControlModifier);
        // Refused before any dialog: the script for one is set only afterwards, and the count of
        // dialogs run ends at 1, for A100 alone.
        QCOMPARE(o.app.ui.texts("error"), QStringList{ReturnActions::kNotRealised});
        o.app.ui.answerDialog([](QDialog& d) {
            d.findChild<QComboBox*>("reasonBox")->setCurrentText("nema pokrića");
            d.findChild<QPushButton*>("okButton")->click();
        });
        tab.list().selectOnly(rowOf(o.c1));
        QTest::keyClick(&tab.list(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(o.app.ui.dialogsRun, 1);
        QCOMPARE(o.stored(o.c1, "stanje"), "otvoren");
        // A200 and B300 were still returned, and A100 has just been added again: 2,000 + 800 +
        // 1,500 = 4,300.
        QVERIFY2(tab.statusText().contains("vraćeni nenaplaćeni: 3 čekova, 4.300,00"),
                 qPrintable(tab.statusText()));
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
    }

    // The list as a spreadsheet reads it: the list's columns, numbers and
    // dates without their dots.
    void csvOfTheList() {
        Office o;
        o.tab->list().selectAllRows();
        const QString text = QString::fromUtf8(csv::listText(o.tab->list()));
        const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts);
        // The heading and three returns. The split drops empty parts, so a line end after the last
        // row does not count as a line.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0],
                 "Br.;BR.RAČUNA;SER.BROJ;IZNOS;FIRMA;BR.SPEC.;D.SPEC.;BANKA;D.VRAĆANJA;RAZLOG;"
                 "STANJE;NAPLAĆENO;DANA");
        // Dates lose the final dot they have on screen (01.02.2025. becomes 01.02.2025), while
        // amounts keep their separators. The last field is the 33 days from 10 February to 15
        // March.
        QCOMPARE(lines[1], "1;160-0000000123456-54;A100;1.500,00;Alfa d.o.o.;7;01.02.2025;"
                           "Banka 160;10.02.2025;nema pokrića;otvoren;0,00;33");
    }

    // "Lista vraćenih čekova": each firm's returns on pages of its own with
    // its totals, from the template the build put in the program directory.
    void printedListPerFirm() {
        Office o;
        o.app.boundary.run([&] {
            // 50000 para are 500.00, so A200 is printed as partly collected, with 1,500.00 still
            // owed, and Alfa's totals have a collected part.
            o.app.session.returnedCheques().followUp(
                o.c2, {returns::FollowUp::Payment, day("2025-03-01"), Money::fromPara(50000)},
                kToday);
        });
        o.app.database.releaseIdle();
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath("vraceni.pdf");
        bool opened = false;
        o.app.ui.answerDialog([&](QDialog& d) {
            opened = true;
            // The file name must be ready before the click, because saving asks for it at once.
            // The dialog is then closed with reject(), which is why the outcome is Closed.
            o.app.ui.answerSaveFile(pdf);
            d.findChild<QPushButton*>("savePdfButton")->click();
            d.reject();
        });
        report::DocumentContext context{o.app.ui, o.app.printers, o.app.clock,
                                        QStringLiteral(TALIRO_PROGRAM_DIR)};
        std::vector<qint32> ids;
        for (const ReturnedRow& r : o.model().rows())
            ids.push_back(r.r.id);
        // Starts as Failed, so the check below cannot pass if the printing stops before it returns
        // an outcome.
        report::DocumentOutcome outcome = report::DocumentOutcome::Failed;
        o.app.boundary.run([&] {
            outcome = printReturnedList(context, o.app.session.returnedCheques(), ids,
                                        day("2025-01-01"), day("2025-12-31"), {});
        });
        QCOMPARE(outcome, report::DocumentOutcome::Closed);
        QVERIFY(opened);
        QVERIFY2(o.app.ui.unexpected.isEmpty(), qPrintable(o.app.ui.unexpected.join(" | ")));
        // Compares the lines of text read back from the PDF with a stored list, so a change to the
        // template, the test data or kToday can require a new golden file.
        docfixture::compareWithGolden(docfixture::pdfLines(pdf),
                                      "cheques/golden/vraceni-cekovi.txt");
    }
};

TALIRO_TEST(TstReturnedTab)
#include "tst_returnedtab.moc"
