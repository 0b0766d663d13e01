#include "Database.h"
#include "DocumentDb.h"
#include "LocaleGuard.h"
#include "RegisterFixture.h"
#include "SpecCreation.h"
#include "SpecsStore.h"
#include "TestMain.h"

#include <QAbstractItemModelTester>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <optional>
#include <thread>

// The specification register without a window: its filter, its two lists
// and their selection, the status text, deleting specifications, taking
// cheques out of one, and what it prints and copies.
namespace {

const QString kAsk = QStringLiteral("Sigurno želite obrisati selektovane stavke?");

// Two firms, three banks, four specifications (one dated last year) with
// their cheques.
struct Register : RegisterFixture {
    int alfa, beta, intesa, komercijalna, otp, unit;
    int s1, s2, s3, s4;
    int c1, c2, c3, c4, c5;

    // `server`: the register is on the private PostgreSQL server.
    explicit Register(bool server = false) : RegisterFixture(server) {
        alfa = db.addFirm("Alfa");
        beta = db.addFirm("Beta");
        intesa = db.addBank("Intesa");
        komercijalna = db.addBank("Komercijalna");
        otp = db.addBank("OTP");
        unit = db.addUnit(alfa, "Centar", "P1", "Kupci");
        s1 = addSpec(1, alfa, intesa, komercijalna, "2025-01-01", 1999.75);
        s2 = addSpec(2, alfa, otp, komercijalna, "2025-06-30", 500);
        s3 = addSpec(1, beta, intesa, intesa, "2025-12-31", 250.5);
        s4 = addSpec(3, alfa, intesa, komercijalna, "2024-12-31", 100);
        c1 = addRealised(s1, alfa, unit, intesa, 1200.50, "A1");
        c2 = addRealised(s1, alfa, unit, intesa, 799.25, "A2");
        c3 = addRealised(s2, alfa, unit, otp, 500, "B1");
        c4 = addRealised(s3, beta, -1, intesa, 250.5, "C1");
        c5 = addRealised(s4, alfa, unit, intesa, 100, "D1");
    }
    int idOf(const QString& name) const {
        static const QStringList names{"s1", "s2", "s3", "s4"};
        return QList<int>{s1, s2, s3, s4}.value(names.indexOf(name), -999);
    }
    // What no interleaving of two PCs may leave behind: a specification
    // whose value is not the sum of its cheques, a realised cheque on no
    // specification, an unrealised one still linked to one.
    QStringList inconsistencies() const {
        QStringList found;
        const QString checks[] = {
            "select count(*) from specifikacije S where abs(vrednost-coalesce((select "
            "sum(iznos) from cekovi where id_spec=S.id and realizovano=true),0))>0.005",
            "select count(*) from cekovi where realizovano=true and id_spec not in "
            "(select id from specifikacije)",
            "select count(*) from cekovi where realizovano=false and coalesce(id_spec,0)<>0",
        };
        for (const QString& sql : checks)
            if (count(sql) != 0)
                found << sql;
        return found;
    }
    double valueOf(int spec) const {
        return db.scalar(QStringLiteral("select vrednost from specifikacije where id=%1").arg(spec))
            .toDouble();
    }
    // The cheque rows selected and taken out, after a Yes.
    void takeOut(const std::vector<int>& rows) {
        reg.selectChequeRows(rows);
        ui.answerYes();
        act([this] { reg.takeChequesOutOfSpecification(); });
    }
};

} // namespace

class TstSpecRegisterCore : public QObject {
    Q_OBJECT
private slots:
    void filters_data() {
        QTest::addColumn<QString>("firm");
        QTest::addColumn<QString>("drawee");
        QTest::addColumn<QString>("receiving");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("expected");
        const QDate jan1(2025, 1, 1), dec31(2025, 12, 31);
        QTest::newRow("all of this year") << ""
                                          << ""
                                          << "" << jan1 << dec31 << QStringList{"s1", "s2", "s3"};
        QTest::newRow("firm") << "alfa"
                              << ""
                              << "" << jan1 << dec31 << QStringList{"s1", "s2"};
        QTest::newRow("drawee") << ""
                                << "intesa"
                                << "" << jan1 << dec31 << QStringList{"s1", "s3"};
        QTest::newRow("receiving bank")
            << ""
            << ""
            << "komercijalna" << jan1 << dec31 << QStringList{"s1", "s2"};
        QTest::newRow("all three")
            << "alfa"
            << "intesa"
            << "komercijalna" << QDate(2024, 1, 1) << dec31 << QStringList{"s4", "s1"};
        QTest::newRow("one day, first") << ""
                                        << ""
                                        << "" << jan1 << jan1 << QStringList{"s1"};
        QTest::newRow("one day, last") << ""
                                       << ""
                                       << "" << dec31 << dec31 << QStringList{"s3"};
        QTest::newRow("from after to") << ""
                                       << ""
                                       << "" << dec31 << jan1 << QStringList{};
    }
    void filters() {
        QFETCH(QString, firm);
        QFETCH(QString, drawee);
        QFETCH(QString, receiving);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, expected);
        Register f;
        f.options.autoFil = false;
        f.open();
        const QHash<QString, int> ids{
            {"alfa", f.alfa}, {"intesa", f.intesa}, {"komercijalna", f.komercijalna}};
        f.choose(Register::Box::Firm, firm.isEmpty() ? -1 : ids[firm]);
        f.choose(Register::Box::Drawee, drawee.isEmpty() ? -1 : ids[drawee]);
        f.choose(Register::Box::ReceivingBank, receiving.isEmpty() ? -1 : ids[receiving]);
        f.setDates(from, to);
        f.act([&] { f.reg.applyFilter(); });
        QList<int> want;
        for (const QString& n : expected)
            want << f.idOf(n);
        QList<int> got = f.shownIds();
        std::sort(want.begin(), want.end());
        std::sort(got.begin(), got.end());
        QCOMPARE(got, want);
        QVERIFY(f.ui.shown.isEmpty());
    }

    // This year's, from the day the register starts on, or the one given.
    void initialDates() {
        Register f;
        QCOMPARE(f.reg.dateFrom(), QDate(2025, 1, 1));
        QCOMPARE(f.reg.dateTo(), QDate(2025, 12, 31));
        QSignalSpy shown(&f.reg, &SpecRegister::filterSet);
        f.reg.setInitialDates(QDate(2026, 7, 1));
        QCOMPARE(f.reg.dateFrom(), QDate(2026, 1, 1));
        QCOMPARE(f.reg.dateTo(), QDate(2026, 12, 31));
        QCOMPARE(shown.size(), 1);
    }

    // A typed date the view cannot read keeps the list; one it reads is
    // the filter's.
    void typedDatesAreReadBeforeTheList() {
        Register f;
        f.open();
        QCOMPARE(f.reg.specModel().rowCount(), 3);
        bool readable = false;
        int asked = 0;
        f.reg.setTypedDatesCheck([&] {
            ++asked;
            if (readable)
                f.setDates(QDate(2025, 6, 1), QDate(2025, 12, 31));
            return readable;
        });
        f.setDates(QDate(2025, 12, 1), QDate(2025, 12, 31));
        f.act([&] { f.reg.applyFilter(); });
        QCOMPARE(asked, 1);
        QCOMPARE(f.reg.specModel().rowCount(), 3);
        readable = true;
        f.act([&] { f.reg.filterChanged(); }); // AutoFil is on
        QCOMPARE(asked, 2);
        QCOMPARE(f.shownIds(), (QList<int>{f.s2, f.s3}));
    }

    // Rows show their columns; the status text sums the records' values,
    // fractions included, for the selection and for the whole list.
    void rowsAndStatus() {
        Register f;
        f.open();
        QVERIFY(f.run.wait.timesShown() >= 1); // the load
        QCOMPARE(f.run.wait.depth(), 0);
        const auto& m = f.reg.specModel();
        QCOMPARE(m.rowCount(), 3);
        QStringList first;
        for (int c = 0; c < m.columnCount(); ++c)
            first << m.index(0, c).data().toString();
        QCOMPARE(first, (QStringList{"1.", "01.01.2025.", "1", "Alfa", "Intesa", "Komercijalna",
                                     "1,999.75"}));
        QStringList headers;
        for (int c = 0; c < m.columnCount(); ++c)
            headers << m.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers, (QStringList{"Br.", "DATUM", "BR.SPEC.", "FIRMA", "TRASAT",
                                       "PRIJEMNO MESTO", "IZNOS"}));
        QCOMPARE(m.row(0).spec.value.dinars(), 1999.75);
        QCOMPARE(m.index(0, 6).data(Qt::TextAlignmentRole).value<Qt::Alignment>() & Qt::AlignRight,
                 Qt::AlignRight);
        QCOMPARE(f.reg.statusText(),
                 QStringLiteral("Broj selektovanih specifikacija = [1/3]"
                                "       vrednost = [ 1,999.75 / 2,750.25 rsd ]"));
        f.reg.selectAllSpecRows();
        QCOMPARE(f.reg.selectedSpecRows(), (std::vector<int>{0, 1, 2}));
        QCOMPARE(f.reg.statusText(),
                 QStringLiteral("Broj selektovanih specifikacija = [3/3]"
                                "       vrednost = [ 2,750.25 / 2,750.25 rsd ]"));
        QCOMPARE(f.reg.chequeModel().rowCount(), 0);

        // An empty list.
        f.setDates(QDate(2030, 1, 1), f.reg.dateTo());
        f.act([&] { f.reg.filterChanged(); });
        QCOMPARE(m.rowCount(), 0);
        QCOMPARE(f.reg.statusText(), QStringLiteral("Broj selektovanih specifikacija = [0/0]"
                                                    "       vrednost = [ 0.00 / 0.00 rsd ]"));
        QVERIFY(f.unsurprised());
    }

    // The status text after each operation, under Serbian separators as the
    // list shows its amounts: a load, a row selected, cheques taken out of a
    // specification, a specification deleted, a filter, a reload, every row
    // selected, and the system's separators changed while the program runs.
    // The view is told each text as it is made.
    void statusFollowsEveryChange() {
        Register f;
        std::optional<LocaleGuard> separators;
        separators.emplace(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        QSignalSpy told(&f.reg, &SpecRegister::statusChanged);
        struct Step {
            const char* what;
            std::function<void()> act;
            QString expected; // after "Broj selektovanih specifikacija = "
        };
        const QList<Step> steps = {
            {"load: the first row selected", [&] { f.open(); },
             "[1/3]       vrednost = [ 1.999,75 / 2.750,25 rsd ]"},
            {"a row selected", [&] { f.reg.selectSpecRows({f.rowOf(f.s2)}); },
             "[1/3]       vrednost = [ 500,00 / 2.750,25 rsd ]"},
            {"a cheque taken out of the first specification",
             [&] {
                 f.reg.selectSpecRows({f.rowOf(f.s1)});
                 f.takeOut({0}); // A1, 1.200,50
             },
             "[1/3]       vrednost = [ 799,25 / 1.549,75 rsd ]"},
            {"a specification deleted",
             [&] {
                 f.reg.selectSpecRows({f.rowOf(f.s2)});
                 f.ui.answerYes();
                 f.act([&] { f.reg.deleteSelectedSpecifications(); });
             },
             "[0/2]       vrednost = [ 0,00 / 1.049,75 rsd ]"},
            {"filtered from last year: the first row of last year",
             [&] {
                 f.setDates(QDate(2024, 1, 1), f.reg.dateTo());
                 f.act([&] { f.reg.filterChanged(); });
             },
             "[1/3]       vrednost = [ 100,00 / 1.149,75 rsd ]"},
            {"reloaded", [&] { f.act([&] { f.reg.applyFilter(); }); },
             "[1/3]       vrednost = [ 100,00 / 1.149,75 rsd ]"},
            {"every row selected", [&] { f.reg.selectAllSpecRows(); },
             "[3/3]       vrednost = [ 1.149,75 / 1.149,75 rsd ]"},
            {"the system's separators changed",
             [&] {
                 separators.reset();
                 separators.emplace(QLocale(QLocale::English, QLocale::UnitedStates));
                 f.reg.updateStatus();
             },
             "[3/3]       vrednost = [ 1,149.75 / 1,149.75 rsd ]"},
        };
        for (const Step& step : steps) {
            told.clear();
            step.act();
            QVERIFY2(f.ui.unexpected.isEmpty(),
                     qPrintable(step.what + (": " + f.ui.unexpected.join('\n'))));
            const QString want = "Broj selektovanih specifikacija = " + step.expected;
            QVERIFY2(f.reg.statusText() == want,
                     qPrintable(QStringLiteral("%1\n   got: %2\n  want: %3")
                                    .arg(QLatin1String(step.what), f.reg.statusText(), want)));
            QVERIFY2(!told.isEmpty() && told.last().at(0).toString() == want, step.what);
        }
        QCOMPARE(f.count("select count(*) from specifikacije"), 3);
        QVERIFY(f.inconsistencies().isEmpty());
    }

    void chequeListFollowsTheSelection() {
        Register f;
        f.open();
        const auto& cheques = f.reg.chequeModel();
        QCOMPARE(cheques.rowCount(), 2); // the first row is selected by the load
        QStringList first;
        for (int c = 0; c < cheques.columnCount(); ++c)
            first << cheques.index(0, c).data().toString();
        QCOMPARE(first, (QStringList{"1.", "P1", "A1", "160-0000000123456-54", "10.01.2025.",
                                     "1,200.50"}));
        QStringList headers;
        for (int c = 0; c < cheques.columnCount(); ++c)
            headers << cheques.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        QCOMPARE(headers,
                 (QStringList{"Br.", "OZNAKA", "SER.BROJ", "BR.RAČUNA", "DATUM", "IZNOS"}));
        QCOMPARE(cheques.row(1).cek.iznos.dinars(), 799.25);
        QCOMPARE(cheques.row(1).cek.id_spec, f.s1);

        f.reg.selectSpecRows({0, 1});
        QCOMPARE(cheques.rowCount(), 0);
        f.reg.selectSpecRows({1});
        QCOMPARE(cheques.rowCount(), 1);
        QCOMPARE(cheques.row(0).cek.id, f.c3);
        f.reg.selectSpecRows({});
        QCOMPARE(cheques.rowCount(), 0);
        f.reg.selectSpecRows({0});
        QCOMPARE(cheques.rowCount(), 2);
    }

    void deleteSpecifications_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    // The cheques of deleted specifications become unrealised and unlinked,
    // and the next creation picks them up again.
    void deleteSpecifications() {
        QFETCH(bool, yes);
        Register f;
        f.open();
        f.reg.selectSpecRows({0, 2});
        yes ? f.ui.answerYes() : f.ui.answerNo();
        f.act([&] { f.reg.deleteSelectedSpecifications(); });
        QCOMPARE(f.ui.shown.size(), 1);
        QCOMPARE(f.ui.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(f.ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(f.ui.shown[0].text, kAsk);
        if (!yes) {
            QCOMPARE(f.reg.specModel().rowCount(), 3);
            QCOMPARE(f.count("select count(*) from specifikacije"), 4);
            QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 5);
            return;
        }
        QCOMPARE(f.shownIds(), QList<int>{f.s2});
        QCOMPARE(f.reg.specModel().index(0, 0).data().toString(), QStringLiteral("2."));
        QCOMPARE(f.reg.chequeModel().rowCount(), 0);
        QCOMPARE(f.count("select count(*) from specifikacije"), 2);
        QCOMPARE(f.count(QStringLiteral("select count(*) from specifikacije where id in (%1,%2)")
                             .arg(f.s1)
                             .arg(f.s3)),
                 0);
        const auto back = f.db.rows(
            QStringLiteral("select id,realizovano,id_spec from cekovi where realizovano=false "
                           "order by id"));
        QCOMPARE(back.size(), 3);
        for (const auto& r : back) {
            QVERIFY(QList<int>({f.c1, f.c2, f.c4}).contains(r[0].toInt()));
            QCOMPARE(r[1].toInt(), 0);
            QCOMPARE(r[2].toInt(), 0);
        }
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id_spec=%1").arg(f.s2)),
                 1);

        specs::CreationInput in;
        in.firm = f.alfa;
        in.receivingBank = f.komercijalna;
        in.dueFrom = QDate(2025, 2, 10);
        in.dueTo = QDate(2025, 2, 10);
        in.created = QDate(2025, 3, 15);
        in.orderDue = QDate(2025, 3, 16);
        const auto made = specs::createSpecifications(f.run.database, in);
        QCOMPARE(made.size(), size_t(1));
        QCOMPARE(f.valueOf(made[0]), 1999.75);
    }

    // Nothing selected: no question, nothing deleted or taken out.
    void nothingSelectedAsksNothing() {
        Register f;
        f.open();
        f.reg.selectSpecRows({});
        f.act([&] { f.reg.deleteSelectedSpecifications(); });
        f.reg.selectSpecRows({0});
        f.reg.selectChequeRows({});
        f.act([&] { f.reg.takeChequesOutOfSpecification(); });
        QVERIFY(f.ui.shown.isEmpty());
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 5);
        QCOMPARE(f.reg.chequeModel().rowCount(), 2);
    }

    // A failure after the first statement leaves the file and the list as
    // they were, also after a later commit.
    void deleteFailingPartWayChangesNothing() {
        Register f;
        f.db.exec("create trigger no_delete before delete on specifikacije "
                  "begin select raise(abort, 'brisanje odbijeno'); end");
        f.open();
        f.reg.selectSpecRows({0});
        f.ui.answerYes();
        f.act([&] { f.reg.deleteSelectedSpecifications(); });
        QCOMPARE(f.ui.texts("failure"), QStringList{"brisanje odbijeno"});
        QCOMPARE(f.reg.specModel().rowCount(), 3);
        f.run.database.commitRetain();
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=true"), 5);
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id_spec=%1").arg(f.s1)),
                 2);
    }

    // Taking cheques out lowers the total in the file, in the row and in its
    // record; the last one out leaves 0.00.
    void takeChequesOut() {
        Register f;
        f.open();
        f.takeOut({0});
        QCOMPARE(f.ui.texts("question"), QStringList{kAsk});
        QCOMPARE(f.ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(f.valueOf(f.s1), 799.25);
        QCOMPARE(f.reg.specModel().index(0, 6).data().toString(), QStringLiteral("799.25"));
        QCOMPARE(f.reg.specModel().row(0).spec.value.dinars(), 799.25);
        QCOMPARE(f.reg.chequeModel().rowCount(), 1);
        const auto out = f.db.rows(
            QStringLiteral("select realizovano,id_spec from cekovi where id=%1").arg(f.c1));
        QCOMPARE(out[0][0].toInt(), 0);
        QCOMPARE(out[0][1].toInt(), 0);

        // Declined: nothing happens.
        f.reg.selectChequeRows({0});
        f.ui.answerNo();
        f.act([&] { f.reg.takeChequesOutOfSpecification(); });
        QCOMPARE(f.reg.chequeModel().rowCount(), 1);
        QCOMPARE(f.valueOf(f.s1), 799.25);

        f.takeOut({0});
        QCOMPARE(f.reg.chequeModel().rowCount(), 0);
        QVERIFY(qAbs(f.valueOf(f.s1)) < 0.005);
        QCOMPARE(f.reg.specModel().index(0, 6).data().toString(), QStringLiteral("0.00"));
        QCOMPARE(f.count("select count(*) from specifikacije"), 4);
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id_spec=%1").arg(f.s1)),
                 0);
        QVERIFY(f.unsurprised());
    }

    // Another program corrected a cheque's amount (and the specification's
    // value with it) after the list was read: the value drops by the amounts
    // the file holds, not by those the list still shows.
    void takeOutOfAStaleList() {
        Register f;
        f.open();
        QCOMPARE(f.reg.chequeModel().row(1).cek.iznos.dinars(), 799.25);
        f.release();
        f.db.exec(QStringLiteral("update cekovi set iznos=800 where id=%1").arg(f.c2));
        f.db.exec(QStringLiteral("update specifikacije set vrednost=2000.5 where id=%1").arg(f.s1));

        f.takeOut({1});
        QCOMPARE(f.valueOf(f.s1), 1200.5);
        QCOMPARE(f.reg.specModel().row(0).spec.value.dinars(), 1200.5);
        QCOMPARE(f.reg.specModel().index(0, 6).data().toString(), QStringLiteral("1,200.50"));

        f.takeOut({0});
        QCOMPARE(f.valueOf(f.s1), 0.0);
        QCOMPARE(f.reg.chequeModel().rowCount(), 0);
        QVERIFY(f.unsurprised());
    }

    // Another PC changed the specification after this list of its cheques
    // was read: only the cheques still on it are taken out, the others stay
    // where the other PC put them, the user is told and sees the register as
    // it is now.
    void takeOutChangedOnAnotherPc_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("message");
        for (bool server : kEngines) {
            engineRow("specification deleted, its cheque realised again", server)
                << "deleted"
                << "Specifikacija je u međuvremenu obrisana!";
            engineRow("a cheque moved to another specification", server)
                << "moved"
                << "Ček sa ser.brojem: \"A1\" više nije na ovoj specifikaciji!";
            engineRow("a cheque taken out and deleted", server)
                << "gone"
                << "Ček sa ser.brojem: \"A1\" više nije na ovoj specifikaciji!";
        }
    }
    void takeOutChangedOnAnotherPc() {
        FETCH_ENGINE(server);
        QFETCH(QString, change);
        QFETCH(QString, message);
        Register f(server);
        f.open();
        QCOMPARE(f.shownIds().value(0), f.s1);
        f.reg.selectChequeRows({0, 1});
        f.release();
        int other = f.s2; // where the other PC put the first cheque
        if (change == "deleted") {
            f.db.exec(
                QStringLiteral("update cekovi set id_spec=0,realizovano=false where id_spec=%1")
                    .arg(f.s1));
            f.db.exec(QStringLiteral("delete from specifikacije where id=%1").arg(f.s1));
            other = f.addSpec(4, f.alfa, f.intesa, f.komercijalna, "2025-03-01", 1200.5);
            f.db.exec(QStringLiteral("update cekovi set id_spec=%1,realizovano=true where "
                                     "id=%2")
                          .arg(other)
                          .arg(f.c1));
        } else {
            f.db.exec(
                QStringLiteral("update specifikacije set vrednost=799.25 where id=%1").arg(f.s1));
            if (change == "moved") {
                f.db.exec(
                    QStringLiteral("update cekovi set id_spec=%1 where id=%2").arg(f.s2).arg(f.c1));
                f.db.exec(QStringLiteral("update specifikacije set vrednost=1700.5 where id=%1")
                              .arg(f.s2));
            } else {
                f.db.exec(QStringLiteral("delete from cekovi where id=%1").arg(f.c1));
            }
        }
        f.ui.answerYes();
        f.act([&] { f.reg.takeChequesOutOfSpecification(); });
        QCOMPARE(f.inconsistencies(), QStringList{});
        QCOMPARE(f.ui.texts("error"), QStringList{message});
        QCOMPARE(f.ui.shown.last().title, QStringLiteral("Greška"));
        const auto where = [&](int id) {
            return f.db.rows(
                QStringLiteral("select id_spec,realizovano from cekovi where id=%1").arg(id));
        };
        QCOMPARE(where(f.c2), (QList<QVariantList>{{0, 0}}));
        const QList<QVariantList> first =
            change == "gone" ? QList<QVariantList>{} : QList<QVariantList>{{other, 1}};
        QCOMPARE(where(f.c1), first);
        if (change == "deleted") {
            QVERIFY(!f.shownIds().contains(f.s1));
            QVERIFY(f.shownIds().contains(other));
        } else {
            QCOMPARE(f.shownIds().value(0), f.s1);
            QCOMPARE(f.reg.specModel().row(0).spec.value.dinars(), 0.0);
            QCOMPARE(f.reg.chequeModel().rowCount(), 0);
        }
        QVERIFY(f.unsurprised());
    }

    // On a server a creation run on another PC reads the sums of the
    // unrealised cheques and marks them realised in statements of their own:
    // cheques unrealised in between (taken out, or freed by deleting their
    // specification) would be realised onto a specification whose value
    // leaves them out. Unrealising waits for the run. (On the file the run
    // holds the write lock throughout.)
    void unrealisingWaitsForACreationRun_data() {
        QTest::addColumn<bool>("deleting"); // the specification, else its cheque taken out
        QTest::newRow("cheque taken out") << false;
        QTest::newRow("specification deleted") << true;
    }
    void unrealisingWaitsForACreationRun() {
        FETCH_SERVER();
        QFETCH(bool, deleting);
        Register f(true);
        const int due =
            f.db.addCheque(f.alfa, f.unit, f.intesa, 300, "2025-01-10", "2025-02-10", "E1");
        // The run stops at its first specification, after reading the sums,
        // until the gate opens.
        f.db.exec("create function hold_run() returns trigger language plpgsql as $$ "
                  "begin perform pg_advisory_xact_lock_shared(99, 1); return new; end $$; "
                  "create trigger hold_run before insert on specifikacije "
                  "for each row execute function hold_run()");
        Database gate, otherPc, program;
        for (Database* db : {&gate, &otherPc, &program})
            f.db.open(*db);
        gate.lockForUpdate(99, 1);
        const auto waiting = [&] {
            return f.count("select count(*) from pg_locks where not granted");
        };
        QString runError, programError;
        std::atomic<bool> programDone = false;
        std::thread run, change;
        // Also when a check fails half-way: the run goes on and both end.
        auto finish = qScopeGuard([&] {
            gate.rollback();
            for (std::thread* t : {&run, &change})
                if (t->joinable())
                    t->join();
        });
        run = std::thread([&] {
            specs::CreationInput in;
            in.firm = f.alfa;
            in.receivingBank = f.komercijalna;
            in.dueFrom = in.dueTo = QDate(2025, 2, 10);
            in.created = QDate(2025, 3, 15);
            in.orderDue = QDate(2025, 3, 16);
            try {
                specs::createSpecifications(otherPc, in);
            } catch (const std::exception& e) {
                runError = QString::fromUtf8(e.what());
            }
        });
        QTRY_COMPARE(waiting(), 1);
        change = std::thread([&] {
            SpecsStore store(program);
            try {
                if (deleting)
                    store.remove({f.s1});
                else
                    store.takeOut({f.c1}, f.s1);
            } catch (const std::exception& e) {
                programError = QString::fromUtf8(e.what());
            }
            programDone = true;
        });
        // Done already, or waiting for the run.
        QTRY_VERIFY(programDone || waiting() == 2);
        finish.dismiss();
        gate.rollback();
        run.join();
        change.join();
        QCOMPARE(runError, QString());
        QCOMPARE(programError, QString());
        QCOMPARE(f.inconsistencies(), QStringList{});
        // The run realised the cheque that was due when it read them.
        QCOMPARE(f.count(QStringLiteral("select count(*) from cekovi where id=%1 and "
                                        "realizovano=true")
                             .arg(due)),
                 1);
    }

    // The second statement failing: the cheques stay linked and the value
    // stays in the file, also after a later commit, and neither list changes.
    void takeOutFailingPartWayChangesNothing() {
        Register f;
        f.open();
        QCOMPARE(f.chequeIds(), (QList<int>{f.c1, f.c2}));
        const QStringList valuesShown = f.column(f.reg.specModel(), 6);
        // The program's reads hold the file; let go of it to change the schema.
        f.run.database.rollback();
        f.db.exec("create trigger no_value before update on specifikacije "
                  "begin select raise(abort, 'izmena odbijena'); end");
        f.takeOut({0});
        QCOMPARE(f.ui.texts("failure"), QStringList{"izmena odbijena"});
        QCOMPARE(f.chequeIds(), (QList<int>{f.c1, f.c2}));
        QCOMPARE(f.column(f.reg.specModel(), 6), valuesShown);
        QCOMPARE(f.reg.specModel().row(0).spec.value.dinars(), 1999.75);
        const QString linked = QStringLiteral("select id from cekovi where id_spec=%1 and "
                                              "realizovano=true order by id")
                                   .arg(f.s1);
        QCOMPARE(f.db.rows(linked), (QList<QVariantList>{{f.c1}, {f.c2}}));
        QCOMPARE(f.valueOf(f.s1), 1999.75);

        // The next take-out commits only its own cheque.
        f.db.exec("drop trigger no_value");
        f.takeOut({1});
        QCOMPARE(f.ui.texts("failure").size(), 1);
        QCOMPARE(f.db.rows(linked), (QList<QVariantList>{{f.c1}}));
        QCOMPARE(f.valueOf(f.s1), 1200.50);
        QCOMPARE(f.chequeIds(), QList<int>{f.c1});
        QCOMPARE(f.reg.specModel().index(0, 6).data().toString(), QStringLiteral("1,200.50"));
    }

    // A change of the filter always remembers the firm and the receiving
    // bank; it reloads only with AutoFil on.
    void filterChange_data() {
        QTest::addColumn<bool>("autoFil");
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rows");
        QTest::newRow("date, AutoFil on") << true << "date" << 4;
        QTest::newRow("date, AutoFil off") << false << "date" << 2;
        QTest::newRow("drawee chosen, AutoFil on") << true << "drawee" << 2;
        QTest::newRow("drawee chosen, AutoFil off") << false << "drawee" << 2;
    }
    void filterChange() {
        QFETCH(bool, autoFil);
        QFETCH(QString, change);
        QFETCH(int, rows);
        Register f;
        f.options.autoFil = autoFil;
        f.options.remembered.specFirm = f.alfa;
        f.options.remembered.receivingBank = f.komercijalna;
        f.open();
        QCOMPARE(f.shownIds(), (QList<int>{f.s1, f.s2}));
        f.options.remembered.specFirm = 77;
        f.options.remembered.receivingBank = 88;
        f.release();
        const int s5 = f.addSpec(4, f.alfa, f.intesa, f.komercijalna, "2025-03-01", 10);
        if (change == "date")
            f.setDates(QDate(2024, 12, 31), f.reg.dateTo());
        else
            f.reg.setBoxIndex(Register::Box::Drawee, 1); // the first bank
        QCOMPARE(f.reg.box(Register::Box::Drawee).id(), change == "date" ? -1 : f.intesa);
        f.act([&] { f.reg.filterChanged(); });
        QCOMPARE(f.reg.specModel().rowCount(), rows);
        if (autoFil && change == "drawee")
            QCOMPARE(f.shownIds(), (QList<int>{f.s1, s5}));
        QCOMPARE(f.options.remembered.specFirm, f.alfa);
        QCOMPARE(f.options.remembered.receivingBank, f.komercijalna);
    }

    // Backspace puts a box back on "<sve>" and reloads at once, whatever
    // AutoFil says; a pick chooses by the picked entry, and the firm's and
    // the receiving bank's reload, the drawee's does not. Neither is a
    // choice to remember.
    void resetAndPick_data() {
        QTest::addColumn<int>("box");
        QTest::addColumn<bool>("pickReloads");
        QTest::newRow("firm") << int(Register::Box::Firm) << true;
        QTest::newRow("drawee") << int(Register::Box::Drawee) << false;
        QTest::newRow("receiving bank") << int(Register::Box::ReceivingBank) << true;
    }
    void resetAndPick() {
        QFETCH(int, box);
        QFETCH(bool, pickReloads);
        const auto b = Register::Box(box);
        Register f;
        f.options.autoFil = false;
        f.open();
        f.choose(b, b == Register::Box::Firm ? f.beta : f.otp);
        f.act([&] { f.reg.applyFilter(); });
        QVERIFY(f.reg.specModel().rowCount() <= 1);
        f.options.remembered.specFirm = 55;
        f.options.remembered.receivingBank = 56;
        f.release();
        f.addSpec(5, f.alfa, f.komercijalna, f.komercijalna, "2025-04-01", 1);
        QSignalSpy shown(&f.reg, &SpecRegister::filterSet);
        f.act([&] { f.reg.resetBox(b); });
        QCOMPARE(f.reg.box(b).index, 0);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(f.reg.specModel().rowCount(), 4);

        // The first entry after "<sve>" picked: Alfa, or Intesa.
        f.release();
        const int s6 = f.addSpec(6, f.alfa, f.intesa, f.intesa, "2025-05-05", 1);
        f.act([&] { f.reg.picked(b, 1); });
        QCOMPARE(f.reg.box(b).index, 1);
        QCOMPARE(shown.size(), 2);
        QCOMPARE(f.shownIds().contains(s6), pickReloads);
        QCOMPARE(f.options.remembered.specFirm, 55);
        QCOMPARE(f.options.remembered.receivingBank, 56);
        QVERIFY(f.ui.shown.isEmpty());
    }

    void rememberedIdsThatNoLongerExist() {
        Register f;
        f.options.remembered.specFirm = 999;
        f.options.remembered.receivingBank = 998;
        f.open();
        QCOMPARE(f.reg.box(Register::Box::Firm).index, -1);
        QCOMPARE(f.reg.box(Register::Box::ReceivingBank).index, -1);
        QCOMPARE(f.reg.box(Register::Box::Drawee).index, 0);
        QCOMPARE(f.reg.specModel().rowCount(), 3); // both firms, every receiving bank
        QCOMPARE(f.reg.box(Register::Box::Firm).entries,
                 (QVector<ListEntry>{{"<sve>", -1}, {"Alfa", f.alfa}, {"Beta", f.beta}}));
        QCOMPARE(f.reg.box(Register::Box::ReceivingBank).entries.size(), 4);
        QCOMPARE(f.reg.box(Register::Box::Drawee).entries,
                 f.reg.box(Register::Box::ReceivingBank).entries);
        // A change stores the boxes without selection as "<sve>".
        f.setDates(f.reg.dateFrom(), QDate(2025, 12, 30));
        f.act([&] { f.reg.filterChanged(); });
        QCOMPARE(f.options.remembered.specFirm, -1);
        QCOMPARE(f.options.remembered.receivingBank, -1);
    }

    // Showing the tab again puts the drawee back on "<sve>" and the firm and
    // the receiving bank back on the remembered ids, whatever was picked.
    void tabShownAgainForgetsPicks() {
        Register f;
        f.options.remembered.specFirm = f.alfa;
        f.options.remembered.receivingBank = f.komercijalna;
        f.open();
        QCOMPARE(f.shownIds(), (QList<int>{f.s1, f.s2}));
        const auto pick = [&](Register::Box b, int id) {
            SpecRegister::FilterChoice c = f.reg.box(b);
            c.selectById(id);
            f.act([&] { f.reg.picked(b, c.index); });
        };
        pick(Register::Box::Firm, f.beta);
        pick(Register::Box::ReceivingBank, f.intesa);
        pick(Register::Box::Drawee, f.otp);
        QCOMPARE(f.reg.box(Register::Box::Firm).id(), f.beta);
        QCOMPARE(f.reg.box(Register::Box::ReceivingBank).id(), f.intesa);
        QCOMPARE(f.reg.box(Register::Box::Drawee).id(), f.otp);
        QCOMPARE(f.shownIds(), QList<int>{f.s3});

        f.open();
        QCOMPARE(f.reg.box(Register::Box::Drawee).index, 0);
        QCOMPARE(f.reg.box(Register::Box::Drawee).entries[0].text, QStringLiteral("<sve>"));
        QCOMPARE(f.reg.box(Register::Box::Firm).id(), f.alfa);
        QCOMPARE(f.reg.box(Register::Box::ReceivingBank).id(), f.komercijalna);
        QCOMPARE(f.shownIds(), (QList<int>{f.s1, f.s2}));
        QVERIFY(f.unsurprised());
    }

    // Each document is asked for the selected specifications in list order
    // with the filter as it stands; "all" selects every row first, and the
    // selection stays.
    void printChoosesTheRows_data() {
        QTest::addColumn<int>("document");
        QTest::newRow("specifications") << int(Register::Document::Specifications);
        QTest::newRow("summary") << int(Register::Document::Summary);
        QTest::newRow("recapitulation") << int(Register::Document::Recapitulation);
        QTest::newRow("payment orders") << int(Register::Document::PaymentOrders);
    }
    void printChoosesTheRows() {
        QFETCH(int, document);
        const auto d = Register::Document(document);
        Register f;
        f.open();
        f.choose(Register::Box::Firm, f.alfa);
        f.choose(Register::Box::ReceivingBank, f.komercijalna);
        f.setDates(QDate(2024, 1, 1), QDate(2025, 12, 31));
        f.act([&] { f.reg.applyFilter(); });
        QCOMPARE(f.reg.specModel().rowCount(), 3);
        const QList<int> shown = f.shownIds();

        f.reg.selectSpecRows({2, 0});
        f.act([&] { f.reg.printSelected(d); });
        f.reg.selectSpecRows({1});
        const int waits = f.run.wait.timesShown();
        f.act([&] { f.reg.printAll(d); });
        QCOMPARE(f.run.wait.timesShown(), waits + 1); // while every row is selected
        QCOMPARE(f.reg.selectedSpecRows(), (std::vector<int>{0, 1, 2}));

        QCOMPARE(f.output.printed.size(), 2);
        QCOMPARE(f.output.printed[0].selection.ids, (QList<int>{shown[0], shown[2]}));
        QCOMPARE(f.output.printed[1].selection.ids, shown);
        for (const auto& p : f.output.printed) {
            QCOMPARE(p.document, d);
            QCOMPARE(p.selection.filter.firm, std::optional<int>(f.alfa));
            QCOMPARE(p.selection.filter.drawee, std::optional<int>());
            QCOMPARE(p.selection.filter.receiving, std::optional<int>(f.komercijalna));
            QCOMPARE(p.selection.filter.from, QDate(2024, 1, 1));
            QCOMPARE(p.selection.filter.to, QDate(2025, 12, 31));
        }
        QVERIFY(f.ui.shown.isEmpty());
    }

    // The Wings text of the selected specifications' cheques goes to the
    // clipboard whole; the selection stays.
    void wingsTransferToClipboard() {
        Register f;
        f.open();
        f.reg.selectSpecRows({0, 1});
        f.act([&] { f.reg.copyWingsTransfer(); });
        QCOMPARE(f.output.copied.size(), 1);
        const QString text = QString::fromUtf8(f.output.copied[0]);
        QCOMPARE(text.count(QStringLiteral("\r\n")), 3 * 56);
        QCOMPARE(text.count(QStringLiteral("doc=PAR\r\ndoc=PAR\r\n")), 3);
        for (const char* pot : {"\r\npot=1200.50\r\n", "\r\npot=799.25\r\n", "\r\npot=500.00\r\n"})
            QVERIFY2(text.contains(QLatin1String(pot)), pot);
        QVERIFY(text.contains(QStringLiteral("\r\npar=Kupci\r\n")));
        const QString done = QStringLiteral(
            "Uspešno ste kopirali podatke u Clipboard, nalepite ih u transfer fajl!");
        QCOMPARE(f.ui.texts("information"), QStringList{done});
        QCOMPARE(f.reg.selectedSpecRows(), (std::vector<int>{0, 1}));

        // Nothing selected: an empty text and the same message.
        f.reg.selectSpecRows({});
        f.act([&] { f.reg.copyWingsTransfer(); });
        QCOMPARE(f.output.copied.size(), 2);
        QCOMPARE(f.output.copied[1], QByteArray());
        QCOMPARE(f.ui.texts("information"), (QStringList{done, done}));
    }

    // A failing query: nothing goes to the clipboard and no success is
    // claimed.
    void wingsTransferFailureLeavesTheClipboard() {
        Register f;
        f.open();
        f.reg.selectSpecRows({0, 1});
        f.run.database.rollback();
        f.db.exec("alter table cekovi rename to cekovi_stari");
        f.act([&] { f.reg.copyWingsTransfer(); });
        QCOMPARE(f.ui.texts("failure").size(), 1);
        QVERIFY(f.ui.texts("failure").first().contains(QStringLiteral("cekovi")));
        QVERIFY(f.ui.texts("information").isEmpty());
        QVERIFY(f.output.copied.isEmpty());
        QCOMPARE(f.reg.selectedSpecRows(), (std::vector<int>{0, 1}));
    }

    // Both list models stay consistent through loads, sorting, selection,
    // deletion and taking cheques out.
    void modelsPassTheTester() {
        Register f;
        QAbstractItemModelTester specs(&f.reg.specModel(),
                                       QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester cheques(&f.reg.chequeModel(),
                                         QAbstractItemModelTester::FailureReportingMode::QtTest);
        f.open();
        f.reg.specModel().sort(3, Qt::AscendingOrder);
        f.reg.specModel().sort(6, Qt::DescendingOrder);
        f.reg.chequeModel().sort(5, Qt::AscendingOrder);
        f.reg.selectSpecRows({0});
        f.takeOut({0});
        f.reg.selectSpecRows({0, 2});
        f.ui.answerYes();
        f.act([&] { f.reg.deleteSelectedSpecifications(); });
        f.act([&] { f.reg.load(); });
        QVERIFY(f.ui.texts("failure").isEmpty());
        QVERIFY(f.unsurprised());
    }

    // A sort keeps the selected rows selected, and the operations act on the
    // rows the user sees selected.
    void sortingKeepsTheSelection() {
        Register f;
        f.open();
        f.reg.selectSpecRows({f.rowOf(f.s3)});
        f.reg.specModel().sort(6, Qt::AscendingOrder); // IZNOS as text: "1,999.75" first
        QCOMPARE(f.numbers(), (QStringList{"1", "1", "2"}));
        QCOMPARE(f.reg.selection().ids, QList<int>{f.s3});
        QCOMPARE(f.chequeIds(), QList<int>{f.c4});
    }
};

TALIRO_TEST(TstSpecRegisterCore)

// The store's lists on both engines in the file's order, also after a row
// changed (a server would give it last): the specifications through the
// index of a firm's numbers when a firm is chosen, otherwise through the
// one on the date; a specification's cheques in the order of entry.
class TstSpecListStore : public QObject {
    Q_OBJECT
private slots:
    void specifications_data() {
        QTest::addColumn<bool>("server");
        QTest::addColumn<bool>("firm");
        QTest::addColumn<QStringList>("expected");
        for (bool server : kEngines) {
            engineRow("every firm: by date", server)
                << false << QStringList{"6", "1", "1", "2", "3", "4"};
            engineRow("a firm: by number", server) << true << QStringList{"1", "2", "3", "4", "6"};
        }
    }
    void specifications() {
        FETCH_ENGINE(server);
        QFETCH(bool, firm);
        QFETCH(QStringList, expected);
        DocumentDb d(server);
        // The highest number, dated first.
        d.spec(d.alfa, 6, d.intesa, d.postanska, "2025-01-05");
        d.db.exec(
            QStringLiteral("UPDATE specifikacije SET vrednost=vrednost+1 WHERE id=%1").arg(d.s1));
        Database db;
        d.db.open(db);
        SpecsStore store(db);
        SpecFilter f;
        if (firm)
            f.firm = d.alfa;
        f.from = DocumentDb::yearFrom();
        f.to = DocumentDb::yearTo();
        QStringList numbers;
        for (const SpecRow& r : store.list(f))
            numbers << r.br;
        QCOMPARE(numbers, expected);
    }

    void chequesOfASpecification_data() { addEngineRows(); }
    void chequesOfASpecification() {
        FETCH_ENGINE(server);
        DocumentDb d(server);
        // Taken out and put back.
        d.db.exec("UPDATE cekovi SET id_spec=0 WHERE ser_br='AA1001'");
        d.db.exec(QStringLiteral("UPDATE cekovi SET id_spec=%1 WHERE ser_br='AA1001'").arg(d.s1));
        Database db;
        d.db.open(db);
        SpecsStore store(db);
        QStringList serials;
        for (const SpecChequeRow& r : store.cheques(d.s1))
            serials << r.cek.ser_br;
        QCOMPARE(serials, (QStringList{"AA1001", "AA1002"}));
    }
};

TALIRO_TEST(TstSpecListStore)
#include "tst_register_core.moc"
