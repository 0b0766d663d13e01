#include "Query.h"
#include "RegisterFixture.h"
#include "SpecCreation.h"
#include "TestMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

// One firm whose unrealised cheques fall due in March at several drawee
// banks, so that a run writes several specifications.
struct ManyGroups : RegisterFixture {
    int firm = 0, receiving = 0;
    explicit ManyGroups(int banks, int chequesPerBank) {
        firm = db.addFirm("Alfa");
        const int unit = db.addUnit(firm, "Centar", "P1");
        receiving = db.addBank("Prijemna");
        db.exec(QStringLiteral(
                    "with recursive n(i) as (select 1 union all select i+1 from n where i<%1) "
                    "insert into banke (naziv,mesto,br_rn) select 'Banka '||i,'Beograd','' "
                    "from n")
                    .arg(banks));
        db.exec(QStringLiteral(
                    "with recursive n(i) as (select 0 union all select i+1 from n where i<%1) "
                    "insert into cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                    "d_dospeca,ser_br,br_rn) select %2,%3,%4+(i % %5),100+i*0.25,%6,%7+(i % 20),"
                    "'S'||i,'' from n")
                    .arg(banks * chequesPerBank - 1)
                    .arg(firm)
                    .arg(unit)
                    .arg(receiving + 1)
                    .arg(banks)
                    .arg(julian("2025-01-05"), julian("2025-03-02")));
    }
    // What the run may change, as one fingerprint.
    QVariantList state() const {
        return db
            .rows("select (select count(*) from specifikacije),"
                  "(select count(*) from cekovi where realizovano<>0 or id_spec is not "
                  "null or d_realizacije is not null),"
                  "(select total(d_dospeca) from cekovi),(select count(*) from cekovi)")
            .first();
    }
};

QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class TstSpecAtomicity : public QObject {
    Q_OBJECT
private slots:
    // A statement failing in the middle of a run: the boundary rolls the run
    // back, and the next successful run commits only its own work.
    void failureInTheMiddle_data() {
        QTest::addColumn<QString>("trigger");
        const QString secondInsert = QStringLiteral(
            "create trigger fail before insert on specifikacije when (select count(*) from "
            "specifikacije)=1 begin select raise(%1, 'disk je pun'); end");
        QTest::newRow("second insert, abort") << secondInsert.arg("abort");
        QTest::newRow("second insert, fail") << secondInsert.arg("fail");
        QTest::newRow("second insert, rollback") << secondInsert.arg("rollback");
        QTest::newRow("third update") << QStringLiteral(
            "create trigger fail before update on cekovi when (select count(*) from "
            "specifikacije)=3 begin select raise(abort, 'disk je pun'); end");
    }
    void failureInTheMiddle() {
        QFETCH(QString, trigger);
        ManyGroups f(4, 3);
        f.db.exec(trigger);
        const QVariantList before = f.state();
        f.open();
        const int shownBefore = f.reg.specModel().rowCount();
        // OK on the dialog's own dates for the rest, then closed.
        f.prompt.answerChoice({f.firm, f.receiving, QDate(2025, 3, 1), QDate(2025, 3, 31),
                               QDate(2025, 3, 15), QDate(2025, 3, 16)});
        f.act([&] { f.reg.createSpecifications(); });
        QCOMPARE(f.ui.texts(), QStringList{"disk je pun"});
        QCOMPARE(f.ui.shown[0].kind, QStringLiteral("failure"));
        QCOMPARE(f.state(), before);
        QCOMPARE(f.reg.specModel().rowCount(), shownBefore);

        // The next run commits; nothing of the failed one comes with it.
        f.release();
        f.db.exec("drop trigger fail");
        specs::CreationInput in;
        in.firm = f.firm;
        in.receivingBank = f.receiving;
        in.dueFrom = QDate(2025, 3, 1);
        in.dueTo = QDate(2025, 3, 31);
        in.created = in.orderDue = QDate(2025, 3, 20);
        const auto made = specs::createSpecifications(f.run.database, in);
        QCOMPARE(made.size(), size_t(4));
        const auto numbers = f.db.rows("select br from specifikacije order by br");
        QCOMPARE(numbers.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(numbers[i][0].toInt(), i + 1);
        QCOMPARE(f.count("select count(*) from specifikacije S where abs(S.vrednost-(select "
                         "sum(iznos) from cekovi where id_spec=S.id))>0.0001"),
                 0);
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=false"), 0);
    }

    // The process dies in the middle of a run: the file the next start opens
    // holds nothing of it.
    void killedInTheMiddle() {
#ifndef Q_OS_UNIX
        QSKIP("needs SIGKILL");
#else
        ManyGroups f(120, 60);
        const QVariantList before = f.state();
        QCOMPARE(before[0].toInt(), 0);
        const QByteArray hashBefore = fileHash(f.db.path());

        QProcess helper;
        helper.start(QStringLiteral(SPEC_RUN_HELPER),
                     {f.db.path(), QString::number(f.firm), QStringLiteral("80")});
        QVERIFY(helper.waitForFinished(120000));
        const QByteArray out = helper.readAllStandardOutput();
        QCOMPARE(helper.exitStatus(), QProcess::CrashExit);
        QVERIFY2(out.startsWith("started") && !out.contains("finished"), out.constData());
        // The run had written into the file and left its journal behind.
        QVERIFY(QFile::exists(f.db.path() + "-journal"));
        QVERIFY(fileHash(f.db.path()) != hashBefore);

        // The next start: its first statement finds the journal and restores
        // the file.
        Query q(f.run.database);
        q.add("select count(*) as n from specifikacije");
        q.open();
        QCOMPARE(q.asInt("n"), 0);
        q.close();
        QVERIFY(!QFile::exists(f.db.path() + "-journal"));
        QCOMPARE(f.state(), before);
        QCOMPARE(f.db.scalar("pragma integrity_check").toString(), QStringLiteral("ok"));

        // The recovered file takes a whole run.
        specs::CreationInput in;
        in.firm = f.firm;
        in.receivingBank = f.receiving;
        in.dueFrom = QDate(2025, 1, 1);
        in.dueTo = QDate(2025, 12, 31);
        in.created = in.orderDue = QDate(2025, 3, 20);
        QCOMPARE(specs::createSpecifications(f.run.database, in).size(), size_t(120));
        QCOMPARE(f.count("select count(*) from cekovi where realizovano=false"), 0);
#endif
    }
};

TALIRO_TEST(TstSpecAtomicity)
#include "tst_atomic.moc"
