#include "Database.h"
#include "Golden.h"
#include "LocaleGuard.h"
#include "PgServer.h"
#include "SpecsStore.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WingsTransfer.h"

#include <QLocale>
#include <QTest>

namespace {

// Two specifications of 2 and 3 cheques and a third one that is not asked
// for; one cheque's unit was deleted and one unit has no partner name.
struct TwoSpecs {
    TestDb t;
    int first = 0, second = 0, third = 0;
    explicit TwoSpecs(bool server = false) : t(server) {
        const int firm = t.addFirm("Alfa");
        const int bank = t.addBank("Banka");
        const int centar =
            t.addUnit(firm, "Centar", "C1", QString::fromUtf8("Kupci čekovi - Centar"));
        const int cacak = t.addUnit(firm, "Čačak", "C2", QString::fromUtf8("ČAČAK partner"));
        const int gone = t.addUnit(firm, "Zatvorena", "C3", "Obrisana radnja");
        const int plain = t.addUnit(firm, "Bez partnera", "C4", "");
        auto spec = [&](int br) {
            return t.insert(QStringLiteral("insert into specifikacije (br,id_trasata,id_firme,"
                                           "id_prijemno,datum,vrednost,dospece) values "
                                           "(%1,%2,%3,%2,2460000.5,0,2460001.5)")
                                .arg(br)
                                .arg(bank)
                                .arg(firm));
        };
        first = spec(1);
        second = spec(2);
        third = spec(3);
        auto cheque = [&](int spec, int unit, double amount) {
            const int id = t.addCheque(firm, unit, bank, amount, "2025-01-02", "2025-02-03");
            t.exec(QStringLiteral("update cekovi set id_spec=%1,realizovano=true where id=%2")
                       .arg(spec)
                       .arg(id));
        };
        cheque(first, centar, 1000);
        cheque(first, gone, -12.3);
        cheque(second, cacak, 1234567.891);
        cheque(second, plain, 1999.75);
        cheque(second, centar, 0.5);
        cheque(third, centar, 777);
        t.exec(QStringLiteral("delete from radnje where id=%1").arg(gone));
    }
};

// Line 46 of the block of one cheque of this amount.
QString potLine(double amount) {
    wings::TransferWriter writer;
    writer.append(wings::blockLead(u"Partner"), amount);
    return QString::fromUtf8(writer.take()).split(QStringLiteral("\r\n")).value(45);
}

} // namespace

class TstWings : public QObject {
    Q_OBJECT
private slots:
    // The selected specifications' cheques, read by the store, give
    // exactly the golden text: 5 blocks, 280 lines, each ended by CR LF.
    void twoSpecificationsMatchTheGoldenFile_data() { addEngineRows(); }
    void twoSpecificationsMatchTheGoldenFile() {
        FETCH_ENGINE(server);
        TwoSpecs s(server);
        Database db;
        s.t.open(db);
        SpecsStore store(db);
        const QByteArray bytes = store.wingsTransfer({s.first, s.second});
        QCOMPARE(bytes.count("\r\n"), 280);
        QCOMPARE(bytes.count('\n'), 280);
        QCOMPARE(bytes.count('\r'), 280);
        QVERIFY(bytes.startsWith("doc=PAR\r\ndoc=PAR\r\n"));
        QVERIFY(bytes.endsWith("\r\nends\r\n"));
        COMPARE_GOLDEN(bytes, "export/golden/two-specifications.txt");
        QVERIFY(!TestDb::statementRunning(db));
    }

    // The same text in the file's order on both engines: the specifications
    // by id whatever order they are asked in, each one's cheques in the order
    // of entry, also after a cheque was changed (a server gives it last).
    void orderOfTheFile_data() { addEngineRows(); }
    void orderOfTheFile() {
        FETCH_ENGINE(server);
        TwoSpecs s(server);
        s.t.exec("update cekovi set iznos=iznos where id=(select min(id) from cekovi)");
        Database db;
        s.t.open(db);
        SpecsStore store(db);
        COMPARE_GOLDEN(store.wingsTransfer({s.second, s.first}),
                       "export/golden/two-specifications.txt");
    }

    void noSpecificationGivesNoText() {
        TwoSpecs s;
        s.t.exec("insert into specifikacije (br,id_firme) values (9,1)");
        const int empty = int(s.t.lastId());
        Database db(s.t.path());
        SpecsStore store(db);
        QCOMPARE(store.wingsTransfer({}), QByteArray());
        // A specification without cheques adds no block.
        QCOMPARE(store.wingsTransfer({empty}), QByteArray());
    }

    // Each cheque carries its own unit's partner, also when units alternate
    // and when a cheque has no unit at all.
    void partnerOfEachCheque() {
        TestDb t;
        const int firm = t.addFirm("Alfa");
        const int a = t.addUnit(firm, "A", "A", "Partner A");
        const int b = t.addUnit(firm, "B", "B", QString::fromUtf8("Partner Č"));
        t.exec("insert into specifikacije (br,id_firme) values (1,1)");
        const int spec = int(t.lastId());
        const QString units[] = {QString::number(a), "NULL", QString::number(b), "0",
                                 QString::number(a), "-1",   QString::number(b)};
        for (const QString& u : units)
            t.exec(QStringLiteral("insert into cekovi (id_firme,id_radnje,id_banke,iznos,id_spec,"
                                  "realizovano) values (%1,%2,1,10,%3,1)")
                       .arg(firm)
                       .arg(u)
                       .arg(spec));
        Database db(t.path());
        SpecsStore store(db);
        const QStringList lines = QString::fromUtf8(store.wingsTransfer({spec})).split("\r\n");
        QStringList partners;
        for (qsizetype i = 3; i < lines.size(); i += 56)
            partners << lines[i];
        QCOMPARE(partners, (QStringList{"par=Partner A", "par=", QString::fromUtf8("par=Partner Č"),
                                        "par=", "par=Partner A",
                                        "par=", QString::fromUtf8("par=Partner Č")}));
    }

    void amounts_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1000.0 << "1000.00";
        QTest::newRow("negative") << -12.3 << "-12.30";
        QTest::newRow("rounded, no grouping") << 1234567.891 << "1234567.89";
        QTest::newRow("one decimal") << 1234.5 << "1234.50";
        QTest::newRow("below one") << 0.5 << "0.50";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("half a para up") << 0.125 << "0.13";
        QTest::newRow("negative half away from zero") << -0.125 << "-0.13";
        QTest::newRow("rounds to zero without a sign") << -0.001 << "0.00";
        QTest::newRow("carry") << 9.999 << "10.00";
        QTest::newRow("large") << 98765432109.87 << "98765432109.87";
    }
    void amounts() {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(potLine(amount), QStringLiteral("pot=") + text);
    }

    // The block of one cheque: line 4 carries the partner as stored, line 46
    // the amount; the rest is fixed.
    void blockLines() {
        wings::TransferWriter writer;
        writer.append(wings::blockLead(QString::fromUtf8("Čika Đorđe")), 1000);
        writer.append(wings::blockLead(QString()), -12.3);
        const QString text = QString::fromUtf8(writer.take());
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 2 * 56 + 1); // the text ends with a line end
        QCOMPARE(lines.last(), QString());
        QCOMPARE(lines[3], QString::fromUtf8("par=Čika Đorđe"));
        QCOMPARE(lines[45], QStringLiteral("pot=1000.00"));
        QCOMPARE(lines[56 + 3], QStringLiteral("par="));
        QCOMPARE(lines[56 + 45], QStringLiteral("pot=-12.30"));
        QCOMPARE(lines[28], QStringLiteral("idat=  .  .  "));
        QCOMPARE(lines[54], QStringLiteral("vdat=  .  .  "));
        QCOMPARE(lines[55], QStringLiteral("ends"));
        QCOMPARE(lines[56], QStringLiteral("doc=PAR"));
        QCOMPARE(wings::TransferWriter().take(), QByteArray());
    }

    // A decimal comma or a decimal point in the user's settings gives the
    // same text with a point.
    void sameTextUnderAnyLocale_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("Serbian, decimal comma")
            << QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
        QTest::newRow("German, decimal comma") << QLocale(QLocale::German, QLocale::Germany);
        QTest::newRow("English, decimal point") << QLocale(QLocale::English, QLocale::UnitedStates);
    }
    void sameTextUnderAnyLocale() {
        QFETCH(QLocale, locale);
        TwoSpecs s;
        Database db(s.t.path());
        SpecsStore store(db);
        const LocaleGuard scope(locale);
        QCOMPARE(QLocale().decimalPoint(), locale.decimalPoint());
        COMPARE_GOLDEN(store.wingsTransfer({s.first, s.second}),
                       "export/golden/two-specifications.txt");
        QCOMPARE(potLine(1234.5), QStringLiteral("pot=1234.50"));
    }
};

TALIRO_TEST(TstWings)
#include "tst_wings.moc"
