#include "SpecFixture.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QTest>

// What the creation dialog adds to the register's run (tested in
// tst_creation_core.cpp): its presets, its own checks, its pickers, the
// count of cheques left out, and the choice it hands to the run.
namespace {

const QString kNothingDue =
    QStringLiteral("Za zadatu firmu i period dospeća čekova, ne postoje čekovi!");
const QString kDone = QStringLiteral("Uspešno ste izvršili kreiranje specifikacija.");

struct Run {
    int firm = -1;
    int bank = -1;
    QDate from, to, created, due;
};

// Two firms, three units of the first, four banks.
struct Creation : SpecFixture {
    int alfa, beta, u1, u2, u3, intesa, komercijalna, otp, nbs;
    explicit Creation(bool server = false) : SpecFixture(server) {
        alfa = app.db.addFirm("Alfa");
        beta = app.db.addFirm("Beta");
        u1 = app.db.addUnit(alfa, "Centar", "P1");
        u2 = app.db.addUnit(alfa, "Liman", "P2");
        u3 = app.db.addUnit(alfa, "Detelinara", "P3");
        intesa = app.db.addBank("Intesa");
        komercijalna = app.db.addBank("Komercijalna");
        otp = app.db.addBank("OTP");
        nbs = app.db.addBank("Prijemna banka");
    }
    int cheque(int firm, int unit, int bank, double amount, const QString& due) {
        return app.db.addCheque(firm, unit, bank, amount, "2025-01-05", due);
    }
    // Fills the dialog and presses OK; the tab must have been shown.
    void create(const Run& r) {
        app.ui.answerDialog([r](QDialog& d) {
            d.findChild<FilterBox*>("firmBox")->selectById(r.firm);
            d.findChild<FilterBox*>("receivingBankBox")->selectById(r.bank);
            d.findChild<QDateEdit*>("dueFromEdit")->setDate(r.from);
            d.findChild<QDateEdit*>("dueToEdit")->setDate(r.to);
            d.findChild<QDateEdit*>("createdEdit")->setDate(r.created);
            d.findChild<QDateEdit*>("orderDueEdit")->setDate(r.due);
            d.findChild<QPushButton*>("okButton")->click();
        });
        button("createSpecificationsButton")->click();
    }
    Run march(int firm) const {
        return {
            firm, nbs, day("2025-03-01"), day("2025-03-31"), day("2025-04-01"), day("2025-04-02")};
    }
};

} // namespace

class TstSpecCreation : public QObject {
    Q_OBJECT
private slots:
    // The dialog's choice is the run's: the firm, the receiving bank, the
    // cheques of the due range, the creation date and the order's due date;
    // the register then shows the firm's specifications of those dates, the
    // drawee filter as it was.
    void aRunFromTheDialog() {
        Creation f;
        const int c = f.cheque(f.alfa, f.u1, f.otp, 10, "2025-03-07");
        f.cheque(f.alfa, f.u1, f.intesa, 20, "2025-04-07"); // after the range
        f.app.options.remembered.specFirm = f.beta;
        f.tab->activate();
        QTest::keyClick(f.box("draweeFilter"), Qt::Key_Down); // the first bank, Intesa
        QTest::keyClick(f.box("draweeFilter"), Qt::Key_Down); // Komercijalna
        QTest::keyClick(f.box("draweeFilter"), Qt::Key_Down); // OTP
        QCOMPARE(f.box("draweeFilter")->selectedId(), f.otp);
        Run r = f.march(f.alfa);
        r.bank = f.komercijalna;
        f.create(r);
        QCOMPARE(f.app.ui.texts(), QStringList{kDone});
        const auto spec = f.app.db.rows("select id,id_trasata,id_firme,id_prijemno,datum,dospece,"
                                        "vrednost from specifikacije");
        QCOMPARE(spec.size(), 1);
        QCOMPARE(spec[0][1].toInt(), f.otp);
        QCOMPARE(spec[0][2].toInt(), f.alfa);
        QCOMPARE(spec[0][3].toInt(), f.komercijalna);
        QCOMPARE(spec[0][4].toDouble(), julian::fromDate(r.created));
        QCOMPARE(spec[0][5].toDouble(), julian::fromDate(r.due));
        QCOMPARE(spec[0][6].toDouble(), 10.0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id=%1 and id_spec=%2")
                             .arg(c)
                             .arg(spec[0][0].toInt())),
                 1);
        QCOMPARE(f.date("dateFromEdit")->date(), f.day("2025-04-01"));
        QCOMPARE(f.date("dateToEdit")->date(), f.day("2025-04-02"));
        QCOMPARE(f.box("firmFilter")->selectedId(), f.alfa);
        QCOMPARE(f.box("draweeFilter")->selectedId(), f.otp);
        QCOMPARE(f.numbers(), QStringList{"1"});
    }

    // Closed with Esc after choosing: nothing is written or remembered.
    void escapeChangesNothing() {
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-07");
        f.app.options.remembered.specFirm = f.beta;
        f.app.options.remembered.receivingBank = f.otp;
        f.tab->activate();
        f.app.ui.answerDialog([&](QDialog& d) {
            d.findChild<FilterBox*>("firmBox")->selectById(f.alfa);
            d.findChild<FilterBox*>("receivingBankBox")->selectById(f.nbs);
            QTest::keyClick(&d, Qt::Key_Escape);
        });
        f.button("createSpecificationsButton")->click();
        QCOMPARE(f.app.ui.dialogsRun, 1);
        QCOMPARE(f.app.options.remembered.specFirm, f.beta);
        QCOMPARE(f.app.options.remembered.receivingBank, f.otp);
        QCOMPARE(f.count("select count(*) from specifikacije"), 0);
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 0);
        QVERIFY(f.app.ui.shown.isEmpty());
    }

    // OK needs a real receiving bank; otherwise the dialog stays open with a
    // warning and the focus in the bank box.
    void receivingBankRequired_data() {
        QTest::addColumn<int>("index");
        QTest::newRow("<sve>") << 0;
        QTest::newRow("nothing selected") << -1;
    }

    void receivingBankRequired() {
        QFETCH(int, index);
        Creation f;
        f.tab->activate();
        int resultAfterFirstOk = -1;
        QWidget* focus = nullptr;
        QWidget* bankBox = nullptr;
        f.app.ui.answerDialog([&](QDialog& d) {
            auto* bank = d.findChild<FilterBox*>("receivingBankBox");
            bankBox = bank;
            d.findChild<FilterBox*>("firmBox")->selectById(f.alfa);
            bank->selectIndex(index);
            d.findChild<QPushButton*>("okButton")->click();
            resultAfterFirstOk = d.result();
            focus = d.focusWidget();
            bank->selectById(f.nbs);
            d.findChild<QPushButton*>("okButton")->click();
        });
        f.button("createSpecificationsButton")->click();
        QCOMPARE(resultAfterFirstOk, int(QDialog::Rejected));
        QCOMPARE(focus, bankBox);
        QCOMPARE(f.app.ui.texts(),
                 (QStringList{"Niste izabrali banku za prijemno mesto!", kNothingDue}));
        QCOMPARE(f.app.ui.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(f.app.options.remembered.receivingBank, f.nbs);
    }

    // The dialog starts from today and the remembered firm and bank, over
    // copies of the register's boxes.
    void dialogPresets() {
        Creation f;
        f.app.options.remembered.specFirm = f.beta;
        f.app.options.remembered.receivingBank = f.komercijalna;
        f.tab->activate();
        QVector<FilterBox::Entry> firms, banks;
        int firm = 0, bank = 0;
        QDate from, to, created, due;
        QString caption;
        f.app.ui.answerDialog([&](QDialog& d) {
            caption = d.windowTitle();
            firms = d.findChild<FilterBox*>("firmBox")->entries();
            banks = d.findChild<FilterBox*>("receivingBankBox")->entries();
            firm = d.findChild<FilterBox*>("firmBox")->selectedId();
            bank = d.findChild<FilterBox*>("receivingBankBox")->selectedId();
            from = d.findChild<QDateEdit*>("dueFromEdit")->date();
            to = d.findChild<QDateEdit*>("dueToEdit")->date();
            created = d.findChild<QDateEdit*>("createdEdit")->date();
            due = d.findChild<QDateEdit*>("orderDueEdit")->date();
            d.findChild<QPushButton*>("closeButton")->click();
        });
        f.button("createSpecificationsButton")->click();
        QCOMPARE(caption, QStringLiteral("Automatsko kreiranje specifikacija"));
        QCOMPARE(firms, f.box("firmFilter")->entries());
        QCOMPARE(banks, f.box("draweeFilter")->entries());
        QCOMPARE(firms.first(), (FilterBox::Entry{"<sve>", -1}));
        QCOMPARE(firm, f.beta);
        QCOMPARE(bank, f.komercijalna);
        QCOMPARE(from, QDate(2025, 3, 8));
        QCOMPARE(to, QDate(2025, 3, 15));
        QCOMPARE(created, QDate(2025, 3, 15));
        QCOMPARE(due, QDate(2025, 3, 16));

        // A remembered id that no longer exists preselects nothing.
        f.app.options.remembered.specFirm = 999;
        f.app.ui.answerDialog([&](QDialog& d) {
            firm = d.findChild<FilterBox*>("firmBox")->selectedIndex();
            d.reject();
        });
        f.button("createSpecificationsButton")->click();
        QCOMPARE(firm, -1);
    }

    // The dialog's pickers offer "<sve>" too.
    void dialogPickersKeepAll() {
        Creation f;
        f.app.options.remembered.specFirm = f.alfa;
        f.tab->activate();
        QStringList titles, firstEntries;
        int firmIndex = -2, bankId = -2;
        auto pick = [&](int row) {
            return [&, row](QDialog& d) {
                titles << d.windowTitle();
                auto* lista = d.findChild<QListWidget*>("entryList");
                firstEntries << lista->item(0)->text();
                lista->setCurrentRow(row);
                d.findChild<QPushButton*>("okButton")->click();
            };
        };
        f.app.ui.answerDialog([&](QDialog& d) {
            f.app.ui.answerDialog(pick(0));
            d.findChild<QToolButton*>("pickFirmButton")->click();
            firmIndex = d.findChild<FilterBox*>("firmBox")->selectedIndex();
            f.app.ui.answerDialog(pick(3));
            d.findChild<QToolButton*>("pickReceivingBankButton")->click();
            bankId = d.findChild<FilterBox*>("receivingBankBox")->selectedId();
            d.reject();
        });
        f.button("createSpecificationsButton")->click();
        QCOMPARE(titles, (QStringList{"PRETRAGA FIRMI", "PRETRAGA BANAKA"}));
        QCOMPARE(firstEntries, (QStringList{"<sve>", "<sve>"}));
        QCOMPARE(firmIndex, 0);
        QCOMPARE(bankId, f.otp);
        QVERIFY(f.app.ui.unexpected.isEmpty());
    }

    // Before the run the dialog says how many of the firm's cheques whose
    // period has not ended lie outside the chosen due dates, and their sum,
    // as the firm and the dates change. On Thursday 17 December 2026, with
    // the 8-day period, the default dates (10 to 17 December) leave out the
    // cheque due on the 9th, whose period ends today.
    void dialogCountsChequesLeftOut() {
        Creation f;
        f.app.clock.set(QDate(2026, 12, 17));
        f.cheque(f.alfa, f.u1, f.intesa, 1200.5, "2026-12-09"); // period ends today
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2026-12-11");     // in the period
        f.cheque(f.alfa, f.u1, f.intesa, 20, "2026-12-08");     // period over
        f.cheque(f.alfa, f.u1, f.intesa, 40, "2026-12-18");     // not due yet
        f.cheque(f.beta, -1, f.otp, 300, "2026-12-09");
        f.cheque(f.beta, -1, f.otp, 400, "2026-12-03");
        const int done = f.cheque(f.alfa, f.u1, f.intesa, 80, "2026-12-09");
        f.app.db.exec(QStringLiteral("update cekovi set realizovano=true where id=%1").arg(done));
        f.app.options.remembered.specFirm = f.alfa;
        f.tab->activate();
        QStringList said;
        f.app.ui.answerDialog([&](QDialog& d) {
            auto* label = d.findChild<QLabel*>("leftOutLabel");
            if (!label)
                return FakeInteraction::answerProblem("no leftOutLabel");
            const auto note = [&] { said << (label->isVisibleTo(&d) ? label->text() : QString()); };
            note();
            d.findChild<QDateEdit*>("dueFromEdit")->setDate(QDate(2026, 12, 9));
            note();
            d.findChild<QDateEdit*>("dueToEdit")->setDate(QDate(2026, 12, 10));
            note();
            d.findChild<FilterBox*>("firmBox")->selectById(f.beta);
            note();
            d.findChild<FilterBox*>("firmBox")->selectIndex(0); // "<sve>"
            note();
            d.reject();
        });
        f.button("createSpecificationsButton")->click();
        QVERIFY(f.app.ui.unexpected.isEmpty());
        const QString left = QStringLiteral(
            "Broj čekova van izabranog perioda kojima rok za deponovanje nije istekao: %1 (iznos "
            "%2 rsd).");
        QCOMPARE(said, (QStringList{left.arg(1).arg("1,200.50"), QString(),
                                    left.arg(1).arg("10.00"), QString(), QString()}));
    }
};

TALIRO_TEST(TstSpecCreation)
#include "tst_creation.moc"
