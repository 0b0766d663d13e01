// The cheque register and the cheques the bank returned, without a display:
// the warning at a drawer's next cheque (alone, and with the duplicate
// warning in one question), "Vraćen od banke…" on a cheque of the list, and
// the open returns in the status text, on both engines.

#include "JulianDate.h"
#include "PgServer.h"
#include "RegisterFixture.h"
#include "ReturnActions.h"
#include "ReturnedChequesStore.h"
#include "ScriptedForms.h"
#include "TestMain.h"

#include <QTest>

namespace {

const QString kAccount = QStringLiteral("160-0000000123456-54");
const QDate kToday(2025, 3, 15);

// The cheque register over a register where Alfa's cheque R1 on kAccount
// (1,500.00, on a specification of 1 February) came back on 10 February and
// is still open, and Alfa's D1 on kAccount is in the register unrealised;
// the register is built with the returns, as the tab builds it.
struct Returns : RegisterFixture {
    explicit Returns(bool server) : RegisterFixture(server) {
        alfa = db.addFirm("Alfa");
        unit = db.addUnit(alfa, "Alfa centar", "AC");
        bank = db.addBank("Banka 160", "908-16001-87");
        spec = db.insert(
            QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,"
                           "vrednost,dospece) VALUES (1,%1,%2,%1,%3,1500,%3)")
                .arg(bank)
                .arg(alfa)
                .arg(QString::number(julian::fromDate(QDate(2025, 2, 1)), 'f', 1)));
        returned = db.addCheque(alfa, unit, bank, 1500, "2025-01-05", "2025-01-31", "R1", kAccount);
        realise(returned, QDate(2025, 2, 2));
        db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1 WHERE id=%2").arg(spec).arg(returned));
        unrealised =
            db.addCheque(alfa, unit, bank, 700, "2025-03-01", "2025-04-01", "D1", kAccount);
        act([this] { store.record(returned, {QDate(2025, 2, 10), "nema pokrića", {}}, kToday); });
    }

    ReturnedChequesStore& store = run.session.returnedCheques();
    ScriptedForms forms;
    ReturnActions actions{{ui, store, run.cheques, run.clock, forms}};
    ChequeRegister withReturns{{ui,
                                run.wait,
                                {run.cheques, run.firms, run.banks, run.clock, run.options,
                                 run.options.remembered, &store, &actions},
                                {}},
                               entry,
                               printing};
    int alfa = 0, unit = 0, bank = 0, spec = 0, returned = 0, unrealised = 0;

    // New cheques entered in the register with the returns.
    void add(const std::vector<Cheque>& cheques, bool series = false) {
        if (series)
            entry.enterSeries(cheques);
        else
            entry.enter(cheques.front());
        act([this] { withReturns.addCheque(); });
    }
    int stored(const QString& serial) const {
        return db
            .scalar(QStringLiteral("select count(*) from cekovi where ser_br='%1'").arg(serial))
            .toInt();
    }
    static QString notice() {
        return "Za broj računa \"160-123456-54\" u evidenciji ima vraćenih čekova koji nisu "
               "naplaćeni:\n\nBroj vraćenih čekova: 1\nNenaplaćeno: 1,500.00 rsd\n"
               "Najstariji vraćen: 10.02.2025.";
    }
};

} // namespace

class TstReturnWarnings : public QObject {
    Q_OBJECT
private slots:
    // A new cheque, and a series, of a drawer whose cheque came back and is
    // not collected: one question (Enter answers No) naming the returns;
    // No keeps the entry open and stores nothing, Yes stores. The account
    // is compared in its canonical form.
    void warningAtTheNextCheque_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("series");
        QTest::addColumn<bool>("yes");
        for (bool server : kEngines) {
            engineRow("cheque, No", server) << false << false;
            engineRow("cheque, Yes", server) << false << true;
            engineRow("series, No", server) << true << false;
            engineRow("series, Yes", server) << true << true;
        }
    }
    void warningAtTheNextCheque() {
        FETCH_ENGINE(server);
        QFETCH(bool, series);
        QFETCH(bool, yes);
        Returns r(server);
        const QString account = "160-123456-54"; // kAccount as typed short
        std::vector<Cheque> cheques{
            entered(r.alfa, r.unit, r.bank, 900, "N1", QDate(2025, 4, 1), kToday, account)};
        if (series)
            cheques.push_back(
                entered(r.alfa, r.unit, r.bank, 900, "N2", QDate(2025, 5, 1), kToday, account));
        if (yes)
            r.ui.answerYes();
        else
            r.ui.answerNo();
        r.add(cheques, series);
        QCOMPARE(
            r.ui.texts("question"),
            QStringList{Returns::notice() + (series ? "\n\nSigurno želite sačuvati seriju?"
                                                    : "\n\nSigurno želite sačuvati ovaj ček?")});
        QCOMPARE(r.ui.shown.last().title, "Provera");
        QCOMPARE(r.ui.shown.last().preselected, "No");
        QCOMPARE(r.stored("N1"), yes ? 1 : 0);
        QCOMPARE(r.entry.presses, 1);
        QVERIFY(r.entry.unexpected.isEmpty());
    }

    // The cheque already in the register and the drawer's returns: one
    // question holding both, Enter answering No.
    void bothWarningsInOneQuestion_data() { addEngineRows(); }
    void bothWarningsInOneQuestion() {
        FETCH_ENGINE(server);
        Returns r(server);
        r.ui.answerNo();
        r.add({entered(r.alfa, r.unit, r.bank, 700, "D1", QDate(2025, 4, 1))});
        const QStringList questions = r.ui.texts("question");
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].startsWith("Ček sa ser.brojem \"D1\" i brojem računa \"" + kAccount +
                                         "\" već postoji u evidenciji:"),
                 qPrintable(questions[0]));
        QVERIFY2(questions[0].endsWith("\n\nZa broj računa \"" + kAccount +
                                       "\" u evidenciji ima vraćenih čekova koji nisu naplaćeni:"
                                       "\n\nBroj vraćenih čekova: 1\nNenaplaćeno: 1,500.00 rsd\n"
                                       "Najstariji vraćen: 10.02.2025.\n\nSigurno želite "
                                       "sačuvati ovaj ček?"),
                 qPrintable(questions[0]));
        QCOMPARE(r.ui.shown.last().preselected, "No");
        QCOMPARE(r.stored("D1"), 1);
    }

    // Once the return is settled, or for another account, or in a register
    // built without the returns, nothing is asked; the duplicate warning
    // alone is as before.
    void noWarningWithoutOpenReturns_data() { addEngineRows(); }
    void noWarningWithoutOpenReturns() {
        FETCH_ENGINE(server);
        Returns r(server);
        r.add({entered(r.alfa, r.unit, r.bank, 900, "O1", QDate(2025, 4, 1), kToday,
                       "160-0000000654321-06")});
        QCOMPARE(r.stored("O1"), 1);
        r.act([&] {
            r.store.followUp(r.returned, {returns::FollowUp::WriteOff, QDate(2025, 3, 1), {}, 0},
                             kToday);
        });
        r.add({entered(r.alfa, r.unit, r.bank, 900, "O2", QDate(2025, 4, 1))});
        QCOMPARE(r.stored("O2"), 1);
        QVERIFY(r.ui.texts("question").isEmpty());
        r.act([&] {
            r.store.followUp(r.returned, {returns::FollowUp::Reopen, {}, {}, 0}, kToday);
        });
        r.entry.enter(entered(r.alfa, r.unit, r.bank, 900, "O3", QDate(2025, 4, 1)));
        r.act([&] { r.reg.addCheque(); }); // the register without the returns
        QCOMPARE(r.stored("O3"), 1);
        QVERIFY(r.ui.texts("question").isEmpty());
        QVERIFY(r.ui.unexpected.isEmpty());
    }

    // "Vraćen od banke…" on a row of the list: a realised cheque gets the
    // dialog, an unrealised one is refused before it; the status text counts
    // the register's open returns and follows a new one at once.
    void returnFromTheList_data() { addEngineRows(); }
    void returnFromTheList() {
        FETCH_ENGINE(server);
        Returns r(server);
        const QString second = "R2";
        const int other = r.db.addCheque(r.alfa, r.unit, r.bank, 250, "2025-01-06", "2025-01-31",
                                         second, "160-0000000654321-06");
        r.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true,id_spec=%1 WHERE id=%2")
                      .arg(r.spec)
                      .arg(other));
        r.act([&] {
            r.withReturns.setInitialDates(kToday);
            r.withReturns.setOnlyUnrealised(false);
            r.withReturns.setDates(
                {QDate(2018, 1, 1), QDate(2025, 12, 31), QDate(2018, 1, 1), QDate(2025, 12, 31)});
            r.withReturns.load();
        });
        QVERIFY2(
            r.withReturns.statusText().endsWith("       vraćeni nenaplaćeni: 1 čekova, 1,500.00"),
            qPrintable(r.withReturns.statusText()));
        const auto rowOf = [&](const QString& serial) {
            for (int i = 0; i < r.withReturns.rows().rowCount(); ++i)
                if (r.withReturns.rows().row(i).cek.ser_br == serial)
                    return i;
            return -1;
        };
        r.withReturns.setSelectedRows({rowOf("D1")});
        r.act([&] { r.withReturns.returnSelected(); });
        QCOMPARE(r.ui.texts("error"), QStringList{ReturnActions::kNotRealised});
        QVERIFY(r.forms.returnForms.empty());

        r.forms.returns.push_back(ReturnEntry{QDate(2025, 3, 14), "ostalo", {}});
        r.withReturns.setSelectedRows({rowOf(second)});
        r.act([&] { r.withReturns.returnSelected(); });
        QCOMPARE(r.forms.returnForms.size(), size_t(1));
        QCOMPARE(r.forms.returnForms[0].cheque.serial, second);
        QVERIFY2(
            r.withReturns.statusText().endsWith("       vraćeni nenaplaćeni: 2 čekova, 1,750.00"),
            qPrintable(r.withReturns.statusText()));

        r.ui.answerYes();
        r.withReturns.setSelectedRows({rowOf(second), rowOf("D1")});
        r.act([&] { r.withReturns.removeReturnsOfSelected(); });
        QCOMPARE(r.db.scalar("select count(*) from cekovi_vraceni").toInt(), 1);
        QVERIFY(r.withReturns.statusText().endsWith("vraćeni nenaplaćeni: 1 čekova, 1,500.00"));
        QVERIFY(r.ui.texts("failure").isEmpty());
    }

    // A new cheque in place of a returned one: the warning names the
    // drawer's other open returns, not the one it replaces.
    void replacementIsWarnedOfTheOthersOnly_data() { addEngineRows(); }
    void replacementIsWarnedOfTheOthersOnly() {
        FETCH_ENGINE(server);
        Returns r(server);
        std::optional<ReturnedCheque> record;
        r.act([&] { record = r.store.subject(r.returned)->record; });
        QVERIFY(record);
        r.forms.replacements.push_back(
            entered(r.alfa, r.unit, r.bank, 1500, "Z1", QDate(2025, 4, 1), kToday, kAccount));
        r.act([&] { r.actions.followUp(*record, returns::FollowUp::Replacement); });
        QVERIFY(r.ui.texts("question").isEmpty());
        QCOMPARE(r.stored("Z1"), 1);
        QCOMPARE(r.db.scalar(QStringLiteral("select stanje from cekovi_vraceni where id_ceka=%1")
                                 .arg(r.returned))
                     .toString(),
                 "zamenjen novim čekom");
    }
};

TALIRO_TEST(TstReturnWarnings)
#include "tst_returnwarnings.moc"
