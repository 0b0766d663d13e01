#include "DbError.h"
#include "RegisterFixture.h"
#include "SpecCreation.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSignalSpy>
#include <QTest>

// The automatic creation of specifications through the register, with the
// prompt answered in the user's place.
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
struct Creation : RegisterFixture {
    int alfa, beta, u1, u2, u3, intesa, komercijalna, otp, nbs;
    explicit Creation(bool server = false) : RegisterFixture(server) {
        alfa = db.addFirm("Alfa");
        beta = db.addFirm("Beta");
        u1 = db.addUnit(alfa, "Centar", "P1");
        u2 = db.addUnit(alfa, "Liman", "P2");
        u3 = db.addUnit(alfa, "Detelinara", "P3");
        intesa = db.addBank("Intesa");
        komercijalna = db.addBank("Komercijalna");
        otp = db.addBank("OTP");
        nbs = db.addBank("Prijemna banka");
    }
    int cheque(int firm, int unit, int bank, double amount, const QString& due) {
        return db.addCheque(firm, unit, bank, amount, "2025-01-05", due);
    }
    static SpecRegister::CreationPrompt::Choice choice(const Run& r) {
        return {r.firm, r.bank, r.from, r.to, r.created, r.due};
    }
    // The prompt answered with OK on this run.
    void create(const Run& r) {
        prompt.answerChoice(choice(r));
        act([this] { reg.createSpecifications(); });
    }
    Run march(int firm) const {
        return {
            firm, nbs, day("2025-03-01"), day("2025-03-31"), day("2025-04-01"), day("2025-04-02")};
    }
    // (br, id_trasata, vrednost) of a firm's specifications, by number.
    QList<QVariantList> specsOf(int firm) const {
        return db.rows(QStringLiteral("select br,id_trasata,vrednost from specifikacije "
                                      "where id_firme=%1 order by br")
                           .arg(firm));
    }
    // The due date the register holds for a cheque.
    QDate dueOf(int cheque) const {
        return julian::fromNumber(
            db.scalar(QStringLiteral("select d_dospeca from cekovi where id=%1").arg(cheque))
                .toDouble());
    }
    // Selected, confirmed and taken out of their specification.
    void takeOut(int cheque) {
        reg.selectChequeRows({int(chequeIds().indexOf(cheque))});
        ui.answerYes();
        act([this] { reg.takeChequesOutOfSpecification(); });
    }
    void deleteFirstSpecification() {
        reg.selectSpecRows({0});
        ui.answerYes();
        act([this] { reg.deleteSelectedSpecifications(); });
    }
    // The "-pre-kreiranja" copies in the folder of backups.
    int copiesBeforeRuns() const { return run.backup.beforeCreationFiles().size(); }
    // Every specification's value is the sum of its cheques.
    bool valuesMatchCheques() const {
        return count("select count(*) from specifikacije S where abs(S.vrednost-(select "
                     "coalesce(sum(iznos),0) from cekovi where id_spec=S.id))>0.0001") == 0;
    }
};

QList<int> column(const QList<QVariantList>& rows, int c) {
    QList<int> out;
    for (const auto& r : rows)
        out << r[c].toInt();
    return out;
}

} // namespace

class TstSpecCreationCore : public QObject {
    Q_OBJECT
private slots:
    // A firm's first run numbers 1, 2, 3; later runs continue after its
    // highest number whatever the dates; each firm has its own series.
    void numbering_data() { addEngineRows(); }

    void numbering() {
        FETCH_ENGINE(server);
        Creation f(server);
        for (int bank : {f.intesa, f.komercijalna, f.otp})
            f.cheque(f.alfa, f.u1, bank, 100, "2025-03-10");
        f.addSpec(2, f.beta, f.intesa, f.nbs, "2024-01-01", 0);
        f.addSpec(7, f.beta, f.intesa, f.nbs, "2023-01-01", 0);
        f.cheque(f.beta, -1, f.otp, 10, "2025-03-05");
        f.cheque(f.beta, -1, f.intesa, 20, "2025-03-06");
        f.open();

        f.create(f.march(f.alfa));
        QCOMPARE(column(f.specsOf(f.alfa), 0), (QList<int>{1, 2, 3}));
        QCOMPARE(f.ui.texts("information"), QStringList{kDone});
        f.create(f.march(f.beta));
        QCOMPARE(column(f.specsOf(f.beta), 0), (QList<int>{2, 7, 8, 9}));

        f.release();
        f.cheque(f.alfa, f.u2, f.otp, 50, "2024-06-01");
        f.create({f.alfa, f.nbs, f.day("2024-06-01"), f.day("2024-06-01"), f.day("2024-06-02"),
                  f.day("2024-06-03")});
        QCOMPARE(column(f.specsOf(f.alfa), 0), (QList<int>{1, 2, 3, 4}));
        QVERIFY(f.valuesMatchCheques());
        QVERIFY(f.ui.unexpected.isEmpty());
    }

    // Two office PCs on one server create a firm's specifications: the
    // second run waits for the first one's numbers (and is told to try again
    // while it runs); the runs of other firms go on.
    void numbersOfAFirmOneRunAtATime() {
        FETCH_SERVER();
        Creation f(true);
        f.cheque(f.alfa, f.u1, f.intesa, 100, "2025-03-10");
        Database other;
        f.db.open(other);
        other.lockForUpdate(specs::kNumbersLock, f.alfa);
        const Run r = f.march(f.alfa);
        const specs::CreationInput in{r.firm, r.bank, r.from, r.to, r.created, r.due};
        try {
            specs::createSpecifications(f.run.database, in);
            QFAIL("the run must wait for the other PC's numbers of the firm");
        } catch (const DbError& e) {
            QVERIFY2(e.isConflict(), qPrintable(e.message()));
        }
        f.run.database.rollback();
        QCOMPARE(f.count("select count(*) from specifikacije"), 0);
        other.rollback();
        QCOMPARE(specs::createSpecifications(f.run.database, in).size(), size_t(1));
        QCOMPARE(column(f.specsOf(f.alfa), 0), QList<int>{1});
    }

    // The groups are numbered in the order the file gives them, by bank and
    // then unit, a missing one (NULL) first, on both engines.
    void numbersInTheOrderOfTheGroups_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("byBank");
        QTest::addColumn<QStringList>("groups"); // "bank/unit" of numbers 1, 2, ...
        for (bool server : kEngines) {
            engineRow("by bank", server) << true << QStringList{"-", "intesa", "otp"};
            engineRow("by bank and unit", server)
                << false
                << QStringList{"-/-", "intesa/-", "intesa/u1", "intesa/u3", "otp/u1", "otp/u2"};
        }
    }

    void numbersInTheOrderOfTheGroups() {
        FETCH_ENGINE(server);
        QFETCH(bool, byBank);
        QFETCH(QStringList, groups);
        Creation f(server);
        const auto add = [&](const QString& bank, const QString& unit, double amount) {
            f.db.exec(QStringLiteral("insert into cekovi (id_firme,id_radnje,id_banke,iznos,"
                                     "d_prijema,d_dospeca) values (%1,%2,%3,%4,%5,%5)")
                          .arg(f.alfa)
                          .arg(unit, bank)
                          .arg(amount)
                          .arg(f.julian("2025-03-05")));
        };
        const QString intesa = QString::number(f.intesa), otp = QString::number(f.otp),
                      u1 = QString::number(f.u1), u2 = QString::number(f.u2),
                      u3 = QString::number(f.u3);
        add(otp, u2, 1);
        add(intesa, u3, 2);
        add(otp, u1, 3);
        add("NULL", "NULL", 4);
        add(intesa, u1, 5);
        add(intesa, "NULL", 6);
        const Run r = f.march(f.alfa);
        specs::CreationInput in{r.firm, r.bank, r.from, r.to, r.created, r.due};
        in.groupByBank = byBank;
        specs::createSpecifications(f.run.database, in);
        f.release();
        const QHash<QString, QString> banks{
            {"", "-"}, {"0", "-"}, {intesa, "intesa"}, {otp, "otp"}};
        const QHash<QString, QString> units{{"", "-"}, {u1, "u1"}, {u2, "u2"}, {u3, "u3"}};
        QStringList got;
        for (const auto& row :
             f.db.rows("select S.id_trasata,(select min(id_radnje) from cekovi where "
                       "id_spec=S.id) from specifikacije S order by S.br")) {
            QString group = banks.value(row[0].toString());
            if (!byBank)
                group += "/" + units.value(row[1].toString());
            got << group;
        }
        QCOMPARE(got, groups);
    }

    // By drawee bank only, or by drawee bank and unit.
    void grouping_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("byBank");
        QTest::addColumn<QList<double>>("values");
        for (bool server : kEngines) {
            engineRow("by bank", server) << true << QList<double>{600.75};
            engineRow("by bank and unit", server) << false << QList<double>{100, 200.25, 300.5};
        }
    }

    void grouping() {
        FETCH_ENGINE(server);
        QFETCH(bool, byBank);
        QFETCH(QList<double>, values);
        Creation f(server);
        f.options.grupisanjeSpec = byBank;
        f.cheque(f.alfa, f.u1, f.intesa, 100, "2025-03-02");
        f.cheque(f.alfa, f.u2, f.intesa, 200.25, "2025-03-03");
        f.cheque(f.alfa, f.u3, f.intesa, 300.5, "2025-03-04");
        f.open();
        f.create(f.march(f.alfa));
        QList<double> got;
        for (const auto& r : f.db.rows("select vrednost from specifikacije order by vrednost"))
            got << r[0].toDouble();
        QCOMPARE(got, values);
        QCOMPARE(column(f.specsOf(f.alfa), 1), QList<int>(values.size(), f.intesa));
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=false"), 0);
        QVERIFY(f.valuesMatchCheques());
        if (!byBank) // one unit per specification
            QCOMPARE(f.count("select count(distinct id_radnje) from cekovi group by id_spec "
                             "order by 1 desc limit 1"),
                     1);
    }

    void amountsWithFractions() {
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 1200.50, "2025-03-02");
        f.cheque(f.alfa, f.u2, f.intesa, 799.25, "2025-03-03");
        f.open();
        f.create(f.march(f.alfa));
        QCOMPARE(f.db.scalar("select vrednost from specifikacije").toDouble(), 1999.75);
        QCOMPARE(f.reg.specModel().rowCount(), 1);
        QCOMPARE(f.reg.specModel().index(0, 6).data().toString(), QStringLiteral("1,999.75"));
    }

    // Both ends of the range count; realised cheques, cheques outside the
    // range and other firms' cheques are neither summed nor changed.
    void onlyDueUnrealisedChequesOfTheFirm() {
        Creation f;
        const int first = f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-01");
        const int last = f.cheque(f.alfa, f.u2, f.intesa, 20, "2025-03-31");
        const int before = f.cheque(f.alfa, f.u1, f.intesa, 400, "2025-02-28");
        const int after = f.cheque(f.alfa, f.u1, f.intesa, 800, "2025-04-01");
        const int other = f.cheque(f.beta, -1, f.intesa, 1600, "2025-03-10");
        const int old = f.addSpec(1, f.alfa, f.intesa, f.nbs, "2025-02-01", 3200);
        const int realised = f.addRealised(old, f.alfa, f.u1, f.intesa, 3200, "R1");
        f.db.exec(QStringLiteral("update cekovi set d_dospeca=%1 where id=%2")
                      .arg(f.julian("2025-03-15"))
                      .arg(realised));
        const auto untouched = [&] {
            return f.db.rows(QStringLiteral("select * from cekovi where id in (%1,%2,%3,%4) "
                                            "order by id")
                                 .arg(before)
                                 .arg(after)
                                 .arg(other)
                                 .arg(realised));
        };
        const auto was = untouched();
        f.open();
        f.create(f.march(f.alfa));
        QCOMPARE(untouched(), was);
        const auto made =
            f.db.rows("select id,br,vrednost from specifikacije where id<>" + QString::number(old));
        QCOMPARE(made.size(), 1);
        QCOMPARE(made[0][1].toInt(), 2);
        QCOMPARE(made[0][2].toDouble(), 30.0);
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id_spec=%1 and "
                                        "realizovano=true and id in (%2,%3)")
                             .arg(made[0][0].toInt())
                             .arg(first)
                             .arg(last)),
                 2);
    }

    // The specification carries the dialog's dates; the cheques are realised
    // on the order's due date, and their due date follows it only with the
    // correction option.
    void datesWritten_data() {
        QTest::addColumn<bool>("correct");
        QTest::newRow("KorekcijaDRealizacije on") << true;
        QTest::newRow("KorekcijaDRealizacije off") << false;
    }

    void datesWritten() {
        QFETCH(bool, correct);
        Creation f;
        f.options.korekcijaDRealizacije = correct;
        const int c = f.cheque(f.alfa, f.u1, f.otp, 10, "2025-03-07");
        f.open();
        Run r = f.march(f.alfa);
        r.bank = f.komercijalna;
        f.create(r);
        const auto spec = f.db.rows("select id,id_trasata,id_firme,id_prijemno,datum,dospece "
                                    "from specifikacije");
        QCOMPARE(spec.size(), 1);
        QCOMPARE(spec[0][1].toInt(), f.otp);
        QCOMPARE(spec[0][2].toInt(), f.alfa);
        QCOMPARE(spec[0][3].toInt(), f.komercijalna);
        QCOMPARE(spec[0][4].toDouble(), julian::fromDate(r.created));
        QCOMPARE(spec[0][5].toDouble(), julian::fromDate(r.due));
        const auto cek = f.db.rows(
            QStringLiteral("select id_spec,realizovano,d_realizacije,d_dospeca from cekovi where "
                           "id=%1")
                .arg(c));
        QCOMPARE(cek[0][0].toInt(), spec[0][0].toInt());
        QCOMPARE(cek[0][1].toInt(), 1);
        QCOMPARE(cek[0][2].toDouble(), julian::fromDate(r.due));
        QCOMPARE(cek[0][3].toDouble(), julian::fromDate(correct ? r.due : f.day("2025-03-07")));
    }

    // After a run the register shows the firm's specifications from the
    // creation date to the order's due date; the other filters stay.
    void registerAfterTheRun() {
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-07");
        f.cheque(f.alfa, f.u1, f.otp, 20, "2025-03-08");
        f.addSpec(1, f.beta, f.intesa, f.nbs, "2025-04-01", 5);
        f.options.remembered.specFirm = f.beta;
        f.open();
        f.choose(Creation::Box::Drawee, f.otp);
        QSignalSpy shown(&f.reg, &SpecRegister::filterSet);
        f.create(f.march(f.alfa));
        QCOMPARE(shown.size(), 1); // the view shows the filter the run set
        QCOMPARE(f.reg.dateFrom(), f.day("2025-04-01"));
        QCOMPARE(f.reg.dateTo(), f.day("2025-04-02"));
        QCOMPARE(f.reg.box(Creation::Box::Firm).id(), f.alfa);
        QCOMPARE(f.reg.box(Creation::Box::Drawee).id(), f.otp);
        QCOMPARE(f.numbers(), QStringList{"2"}); // only the drawee OTP
        QCOMPARE(f.options.remembered.specFirm, f.alfa);
        QCOMPARE(f.options.remembered.receivingBank, f.nbs);
        QCOMPARE(f.ui.texts(), QStringList{kDone});
    }

    // Closing the prompt without a run changes nothing, not even the
    // remembered firm and bank, and the list stays as it was.
    void cancelChangesNothing() {
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-07");
        f.options.remembered.specFirm = f.beta;
        f.options.remembered.receivingBank = f.otp;
        f.open();
        const QDate listFrom = f.reg.dateFrom();
        f.prompt.answerClose();
        f.act([&] { f.reg.createSpecifications(); });
        QCOMPARE(f.prompt.offers.size(), 1);
        QCOMPARE(f.reg.dateFrom(), listFrom);
        QCOMPARE(f.options.remembered.specFirm, f.beta);
        QCOMPARE(f.options.remembered.receivingBank, f.otp);
        QCOMPARE(f.count("select count(*) from specifikacije"), 0);
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 0);
        QVERIFY(f.ui.shown.isEmpty());
    }

    // Before the run changes the cheques, the database is copied as it
    // stands; when no copy can be made the user decides whether the run goes
    // on.
    void backupBeforeTheRun_data() {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("goOn");
        QTest::newRow("copy made") << false << true;
        QTest::newRow("no copy, the run goes on") << true << true;
        QTest::newRow("no copy, the run stops") << true << false;
    }

    void backupBeforeTheRun() {
        QFETCH(bool, blocked);
        QFETCH(bool, goOn);
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-07");
        const QString folder = QDir(f.db.dir()).filePath("backup");
        if (blocked) {
            QFile stray(folder);
            QVERIFY(stray.open(QIODevice::WriteOnly));
            if (goOn)
                f.ui.answerYes();
            else
                f.ui.answerNo();
        }
        f.open();
        f.create(f.march(f.alfa));
        QVERIFY(f.ui.unexpected.isEmpty());
        QCOMPARE(f.count("select count(*) from specifikacije"), goOn ? 1 : 0);
        QCOMPARE(f.ui.texts("information"), goOn ? QStringList{kDone} : QStringList{});
        QCOMPARE(f.options.remembered.specFirm, f.alfa);
        if (!blocked) {
            const QString copy = QDir(folder).filePath("baza-2025-03-15-120000-pre-kreiranja.db");
            // The copy holds the cheque as it was before the run.
            QCOMPARE(TestDb::rowsIn(copy, "select count(*) from cekovi where realizovano=false")
                         .value(0)
                         .value(0)
                         .toInt(),
                     1);
            QVERIFY(f.ui.texts("question").isEmpty());
            return;
        }
        const QStringList questions = f.ui.texts("question");
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions[0].startsWith("Rezervna kopija baze nije napravljena (folder "),
                 qPrintable(questions[0]));
        QVERIFY2(questions[0].endsWith(").\n\nDa li ipak želite da kreirate specifikacije?"),
                 qPrintable(questions[0]));
    }

    // Nothing due: a warning, nothing written, but the choices are remembered.
    void nothingDue_data() {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("no cheque in the range")
            << "alfa" << QDate(2025, 5, 1) << QDate(2025, 5, 31);
        QTest::newRow("from after to") << "alfa" << QDate(2025, 3, 31) << QDate(2025, 3, 1);
        QTest::newRow("firm <sve>") << "" << QDate(2025, 3, 1) << QDate(2025, 3, 31);
    }

    void nothingDue() {
        QFETCH(QString, firm);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-07");
        f.open();
        const QDate listFrom = f.reg.dateFrom();
        Run r = f.march(firm.isEmpty() ? -1 : f.alfa);
        r.from = from;
        r.to = to;
        f.create(r);
        QCOMPARE(f.ui.texts(), QStringList{kNothingDue});
        QCOMPARE(f.ui.shown[0].kind, QStringLiteral("warning"));
        QCOMPARE(f.count("select count(*) from specifikacije"), 0);
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 0);
        QCOMPARE(f.options.remembered.specFirm, r.firm);
        QCOMPARE(f.options.remembered.receivingBank, f.nbs);
        QCOMPARE(f.reg.dateFrom(), listFrom);
    }

    // Cheques without a unit or a bank (a NULL key) are realised with the
    // specification that summed them.
    void groupWithoutKey_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("byBank");
        for (bool server : kEngines) {
            engineRow("by bank", server) << true;
            engineRow("by bank and unit", server) << false;
        }
    }

    void groupWithoutKey() {
        FETCH_ENGINE(server);
        QFETCH(bool, byBank);
        Creation f(server);
        f.options.grupisanjeSpec = byBank;
        f.db.exec(QStringLiteral("insert into cekovi (id_firme,id_radnje,id_banke,iznos,"
                                 "d_prijema,d_dospeca) values (%1,NULL,NULL,70,%2,%2),"
                                 "(%1,NULL,%3,30,%2,%2)")
                      .arg(f.alfa)
                      .arg(f.julian("2025-03-05"))
                      .arg(f.intesa));
        f.cheque(f.alfa, f.u1, f.intesa, 5, "2025-03-05");
        f.open();
        f.create(f.march(f.alfa));
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=false"), 0);
        QVERIFY(f.valuesMatchCheques());
        QCOMPARE(f.count("select count(*) from specifikacije"), byBank ? 2 : 3);
    }

    // With the correction on, the run writes the order's due date into the
    // cheques and keeps the dates they had; each gets its own back when it
    // leaves its specification, taken out or with the specification
    // deleted. A date changed since by other means is the one wanted, and
    // stays; a date kept by an earlier run is replaced by the run.
    void dueDatesComeBack_data() { addEngineRows(); }

    void dueDatesComeBack() {
        FETCH_ENGINE(server);
        Creation f(server);
        QVERIFY(f.options.korekcijaDRealizacije);
        const int c1 = f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-01");
        const int c2 = f.cheque(f.alfa, f.u1, f.intesa, 20, "2025-03-05");
        const int c3 = f.cheque(f.alfa, f.u1, f.intesa, 40, "2025-03-07");
        f.db.exec(QStringLiteral("insert into cekovi_izvorno_dospece (id_ceka,d_dospeca) "
                                 "values (%1,%2)")
                      .arg(c2)
                      .arg(f.julian("2020-01-01")));
        f.open();
        f.create(f.march(f.alfa));
        for (int c : {c1, c2, c3})
            QCOMPARE(f.dueOf(c), f.day("2025-04-02"));
        QCOMPARE(f.count("select count(*) from cekovi_izvorno_dospece"), 3);
        QCOMPARE(f.reg.chequeModel().rowCount(), 3);

        f.takeOut(c1);
        QCOMPARE(f.reg.chequeModel().rowCount(), 2);
        QCOMPARE(f.dueOf(c1), f.day("2025-03-01"));
        QCOMPARE(f.dueOf(c2), f.day("2025-04-02"));
        QCOMPARE(f.count("select count(*) from cekovi_izvorno_dospece"), 2);

        f.release();
        f.db.exec(QStringLiteral("update cekovi set d_dospeca=%1 where id=%2")
                      .arg(f.julian("2025-04-10"))
                      .arg(c3));
        f.deleteFirstSpecification();
        QCOMPARE(f.count("select count(*) from specifikacije"), 0);
        QCOMPARE(f.dueOf(c1), f.day("2025-03-01"));
        QCOMPARE(f.dueOf(c2), f.day("2025-03-05"));
        QCOMPARE(f.dueOf(c3), f.day("2025-04-10"));
        QCOMPARE(f.count("select count(*) from cekovi_izvorno_dospece"), 0);
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 0);
        QVERIFY(f.ui.unexpected.isEmpty());
    }

    // A register that lacks the table of kept due dates and cannot gain it
    // (on the file: the index cannot be made, and the table made before it
    // in the same transaction goes too; on a server: a user without the
    // right to create tables) works as before: the due dates are not kept,
    // and the first run with the correction says why, once.
    void withoutTheTableAsBefore_data() { addEngineRows(); }

    void withoutTheTableAsBefore() {
        FETCH_ENGINE(server);
        Creation f(server);
        f.release();
        f.run.database.releaseIdle();
        f.db.exec("drop table cekovi_izvorno_dospece");
        if (server) {
            f.db.exec("do $$ begin if not exists (select from pg_roles where rolname = "
                      "'taliro_kasir') then create role taliro_kasir login; end if; end $$;"
                      "grant select,insert,update,delete on all tables in schema public to "
                      "taliro_kasir; grant usage on all sequences in schema public to "
                      "taliro_kasir");
            ConnectionSettings cashier = f.db.settings();
            cashier.user = QStringLiteral("taliro_kasir");
            f.run.database.openServer(cashier);
        } else {
            f.db.exec("create index cekovi_izvorno_dospece_cek on cekovi (id_spec)");
        }
        f.run.session.addMissingTables();
        const QString why = f.run.session.registerTables().whyMissing("cekovi_izvorno_dospece");
        QVERIFY2(why.startsWith("Tabela cekovi_izvorno_dospece ne može da se doda u registar ("),
                 qPrintable(why));
        if (server)
            QVERIFY2(why.contains("korisnik baze nema pravo da pravi tabele; "), qPrintable(why));
        QVERIFY(!f.run.specs.keepsDueDates());
        const QString tables = server ? "select count(*) from pg_tables where tablename = "
                                        "'cekovi_izvorno_dospece'"
                                      : "select count(*) from sqlite_master where name = "
                                        "'cekovi_izvorno_dospece'";
        QCOMPARE(f.count(tables), 0);

        const int c1 = f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-01");
        f.cheque(f.beta, -1, f.intesa, 20, "2025-03-05");
        f.open();
        f.create(f.march(f.alfa));
        const QStringList warnings = f.ui.texts("warning");
        QCOMPARE(warnings.size(), 1);
        QCOMPARE(warnings[0], "Datum dospeća koji čekovi imaju pre kreiranja specifikacija neće "
                              "biti zapamćen, pa ga ček skinut sa specifikacije neće dobiti "
                              "nazad.\n\n" +
                                  why);
        QCOMPARE(f.dueOf(c1), f.day("2025-04-02"));
        f.deleteFirstSpecification();
        QCOMPARE(f.count("select count(*) from specifikacije"), 0);
        QCOMPARE(f.dueOf(c1), f.day("2025-04-02"));

        f.create(f.march(f.beta));
        QCOMPARE(f.ui.texts("warning").size(), 1);
        QCOMPARE(f.ui.texts("information"), (QStringList{kDone, kDone}));
        QVERIFY(f.ui.unexpected.isEmpty());
    }

    // The run copies the register only when it will write: a run over a
    // period without cheques leaves no copy behind to push a useful one
    // out of the rotation.
    void copyOnlyWhenTheRunWrites_data() {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<int>("copies");
        QTest::newRow("empty period") << QDate(2025, 5, 1) << 0;
        QTest::newRow("cheques due") << QDate(2025, 3, 1) << 1;
    }

    void copyOnlyWhenTheRunWrites() {
        QFETCH(QDate, from);
        QFETCH(int, copies);
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-07");
        f.open();
        Run r = f.march(f.alfa);
        r.from = from;
        r.to = from.addDays(30);
        f.create(r);
        QCOMPARE(f.copiesBeforeRuns(), copies);
        QCOMPARE(f.count("select count(*) from specifikacije"), copies);
        QCOMPARE(f.ui.texts(), copies ? QStringList{kDone} : QStringList{kNothingDue});
    }

    // The prompt offers the filter's entries ("<sve>" first), the remembered
    // firm and receiving bank, and today; boxes a failed fill left empty are
    // filled first.
    void promptOffersTheFilter() {
        Creation f;
        f.options.remembered.specFirm = f.beta;
        f.options.remembered.receivingBank = f.komercijalna;
        f.prompt.answerClose();
        f.act([&] { f.reg.createSpecifications(); }); // the boxes never filled
        QCOMPARE(f.prompt.offers.size(), 1);
        const auto& offer = f.prompt.offers[0];
        QCOMPARE(offer.firms, f.reg.box(Creation::Box::Firm).entries);
        QCOMPARE(offer.banks, f.reg.box(Creation::Box::Drawee).entries);
        QCOMPARE(offer.firms,
                 (QVector<ListEntry>{{"<sve>", -1}, {"Alfa", f.alfa}, {"Beta", f.beta}}));
        QCOMPARE(offer.banks.size(), 5);
        QCOMPARE(offer.banks.first(), (ListEntry{"<sve>", -1}));
        QCOMPARE(offer.firmId, f.beta);
        QCOMPARE(offer.bankId, f.komercijalna);
        QCOMPARE(offer.today, QDate(2025, 3, 15));
        QVERIFY(f.ui.shown.isEmpty());
    }

    // The count the prompt shows before a run: the firm's unrealised
    // cheques already due whose presentation period has not ended, outside
    // the chosen due dates, and their sum. On Thursday 17 December 2026,
    // with the 8-day period, the default dates (10 to 17 December) leave out
    // the cheque due on the 9th, whose period ends today.
    void promptCountsChequesLeftOut() {
        Creation f;
        f.run.clock.set(QDate(2026, 12, 17));
        f.cheque(f.alfa, f.u1, f.intesa, 1200.5, "2026-12-09"); // period ends today
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2026-12-11");     // in the period
        f.cheque(f.alfa, f.u1, f.intesa, 20, "2026-12-08");     // period over
        f.cheque(f.alfa, f.u1, f.intesa, 40, "2026-12-18");     // not due yet
        f.cheque(f.beta, -1, f.otp, 300, "2026-12-09");
        f.cheque(f.beta, -1, f.otp, 400, "2026-12-03");
        const int done = f.cheque(f.alfa, f.u1, f.intesa, 80, "2026-12-09");
        f.db.exec(QStringLiteral("update cekovi set realizovano=true where id=%1").arg(done));
        f.open();
        QStringList said;
        f.prompt.answers << [&](const auto&, const auto& leftOut, const auto&) {
            const auto note = [&](int firm, const QDate& from, const QDate& to) {
                const auto out = leftOut(firm, from, to);
                said << (out ? QStringLiteral("%1 %2").arg(out->count).arg(out->amount.dinars())
                             : QStringLiteral("?"));
            };
            note(f.alfa, QDate(2026, 12, 10), QDate(2026, 12, 17));
            note(f.alfa, QDate(2026, 12, 9), QDate(2026, 12, 17));
            note(f.alfa, QDate(2026, 12, 9), QDate(2026, 12, 10));
            note(f.beta, QDate(2026, 12, 9), QDate(2026, 12, 10));
            return false;
        };
        f.act([&] { f.reg.createSpecifications(); });
        QCOMPARE(said, (QStringList{"1 1200.5", "0 0", "1 10", "0 0"}));
        QVERIFY(f.unsurprised());
    }

    // A run that fails is told while the prompt is still shown, which keeps
    // the choice: nothing of it is stored, and OK once more creates the
    // specifications.
    void aFailedRunKeepsTheChoice() {
        Creation f;
        f.cheque(f.alfa, f.u1, f.intesa, 10, "2025-03-07");
        f.cheque(f.alfa, f.u1, f.otp, 20, "2025-03-08");
        f.db.exec("create trigger fail before insert on specifikacije when (select count(*) from "
                  "specifikacije)=1 begin select raise(abort, 'disk je pun'); end");
        f.open();
        QList<bool> runs;
        int storedAfterFailure = -1;
        f.prompt.answers << [&](const auto&, const auto&, const auto& run) {
            const auto c = Creation::choice(f.march(f.alfa));
            runs << run(c);
            storedAfterFailure = f.count("select count(*) from specifikacije");
            f.release();
            f.db.exec("drop trigger fail");
            runs << run(c);
            return runs.last();
        };
        f.act([&] { f.reg.createSpecifications(); });
        QCOMPARE(runs, (QList<bool>{false, true}));
        QCOMPARE(storedAfterFailure, 0);
        QCOMPARE(f.ui.texts(), (QStringList{"disk je pun", kDone}));
        QCOMPARE(f.ui.shown[0].kind, QStringLiteral("failure"));
        QCOMPARE(column(f.specsOf(f.alfa), 0), (QList<int>{1, 2}));
        QCOMPARE(f.numbers(), (QStringList{"1", "2"}));
        QVERIFY(f.valuesMatchCheques());
    }
};

TALIRO_TEST(TstSpecCreationCore)
#include "tst_creation_core.moc"
