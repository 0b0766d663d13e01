#include "ChequeRules.h"
#include "ChequesStore.h"
#include "Database.h"
#include "DbError.h"
#include "DuplicateWarning.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "Query.h"
#include "RegisterFixture.h"
#include "TestMain.h"

#include <QProcess>
#include <QTest>
#include <sqlite3.h>

// Saving cheques: the lookup of a cheque already in the register and the
// question about it, series, and saving while another program or office PC
// works on the same register.
namespace {

const QString kAccount = QStringLiteral("160-0000000123456-54");

// A register with the doubles of the seams, for the store's own calls.
struct App {
    ScriptedInteraction ui;
    TestSession run;
    TestDb& db;
    ChequesStore& cheques;
    Database& database;
    explicit App(bool server = false)
        : run(ui, server), db(run.db), cheques(run.cheques), database(run.database) {}
};

// A register holding one cheque, J0099998 on kAccount, of Alfa / Alfa
// centar; the tab shown, the remembered firm and unit Alfa's.
struct Office : RegisterFixture {
    int alfa = 0, beta = 0, ac = 0, b160 = 0, b205 = 0, earlier = 0;

    Office() {
        alfa = db.addFirm("Alfa");
        beta = db.addFirm("Beta");
        ac = db.addUnit(alfa, "Alfa centar", "AC");
        b160 = db.addBank("Banka 160", "908-16001-87");
        b205 = db.addBank("Banka 205", "908-20501-00");
        earlier =
            db.addCheque(alfa, ac, b160, 1500, "2025-01-10", "2025-03-01", "J0099998", kAccount);
        options.remembered.firm = alfa;
        options.remembered.unit = ac;
        act([this] { reg.fillFilters(); });
    }
    // A cheque of Alfa / Alfa centar as the entry hands it over.
    Cheque cheque(int bank, double amount, const QString& serial,
                  const QString& account = kAccount) const {
        return entered(alfa, ac, bank, amount, serial, QDate(2025, 3, 15), QDate(2025, 3, 15),
                       account);
    }
    void add() {
        act([this] { reg.addCheque(); });
    }
    QStringList problems() const { return ui.unexpected + entry.unexpected; }
};

// Another program with its own connection to the same baza.db.
class Peer {
public:
    explicit Peer(const QString& dbPath, int busyTimeoutMs = 500) {
        process_.start(QStringLiteral(DB_PEER), {dbPath, QString::number(busyTimeoutMs)});
        if (!process_.waitForStarted(10000))
            qFatal("db_peer did not start");
    }
    ~Peer() {
        process_.write("quit\n");
        process_.closeWriteChannel();
        if (!process_.waitForFinished(10000))
            process_.kill();
    }
    // Sends commands without waiting for their answers.
    void send(const QStringList& commands) {
        for (const QString& c : commands)
            process_.write(c.toUtf8() + '\n');
    }
    // The next answer ("ok" or "error ..."), waiting as long as needed.
    QString answer(int timeoutMs = 20000) {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(timeoutMs))
                return QStringLiteral("no answer");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    // Runs one command and returns its answer.
    QString run(const QString& command) {
        send({command});
        return answer();
    }

private:
    QProcess process_;
};

// An office PC's register holding one cheque, S1 of Alfa / Alfa centar, its
// list loaded.
struct SharedOffice : RegisterFixture {
    int firm = 0, unit = 0, bank = 0;

    explicit SharedOffice(bool server = false) : RegisterFixture(server) {
        firm = db.addFirm("Alfa");
        unit = db.addUnit(firm, "Alfa centar", "AC");
        bank = db.addBank("Banka 160", "908-16001-87");
        db.addCheque(firm, unit, bank, 1000, "2025-01-10", "2025-02-01", "S1");
        options.remembered.firm = firm;
        options.remembered.unit = unit;
        act([this] { reg.fillFilters(); });
    }
    // A user's operation: the list reloaded with the filter button.
    void reload() {
        act([this] { reg.applyFilter(); });
    }
    // A new cheque of 1500 entered and OK pressed once.
    void add(const QString& serial) {
        entry.enter(entered(firm, unit, bank, 1500, serial));
        act([this] { reg.addCheque(); });
    }
    int listed() const { return reg.rows().rowCount(); }
    int inFile(const QString& serial) const {
        return db.scalar("select count(*) from cekovi where ser_br='" + serial + "'").toInt();
    }
    QString peerCheque(const QString& serial) const {
        return QStringLiteral("INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,"
                              "d_dospeca,ser_br) VALUES (%1,%2,%3,700,2460686.5,2460686.5,'%4')")
            .arg(firm)
            .arg(unit)
            .arg(bank)
            .arg(serial);
    }
};

} // namespace

// The register's lookup of a cheque already entered.
class TstDuplicateLookup : public QObject {
    Q_OBJECT
private slots:
    // Which stored cheques repeat the one asked about: blanks and letter
    // case do not count, nor how a valid account is written (accounts are
    // stored as typed while the account check is off); anything else does;
    // with or without the index.
    void matches_data() {
        QTest::addColumn<QString>("storedSerial");
        QTest::addColumn<QString>("storedAccount");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("account");
        QTest::addColumn<bool>("found");
        const QList<std::tuple<const char*, QString, QString, QString, QString, bool>> rows = {
            {"the same", "J0099998", kAccount, "J0099998", kAccount, true},
            {"serial in small letters", "J0099998", kAccount, "j0099998", kAccount, true},
            {"stored in small letters", "ab12", kAccount, "AB12", kAccount, true},
            {"blanks in the serial", "J0099998", kAccount, " J 0099 998 ", kAccount, true},
            {"blanks stored", "J 0099998", kAccount, "J0099998", kAccount, true},
            {"blanks in the account", "J0099998", kAccount, "J0099998", " 160-0000000123456-54 ",
             true},
            {"letters in the account", "J1", "160-ab-54", "J1", "160-AB-54", true},
            {"another serial", "J0099998", kAccount, "J0099999", kAccount, false},
            {"another account", "J0099998", kAccount, "J0099998", "160-0000000123457-51", false},
            {"account in its short form", "J0099998", kAccount, "J0099998", "160-123456-54", true},
            {"short form stored", "J0099998", "160-12345-95", "J0099998", "160-0000000012345-95",
             true},
            {"dashes elsewhere", "J0099998", "160-123456-54", "J0099998", "1-6-0-1-2-3-4-5-6-5-4",
             true},
            {"no dashes, blanks", "J0099998", "16012345654", "J0099998", "160 123456 54", true},
            {"wrong control digits in another form", "J0099998", "160-123456-55", "J0099998",
             "160-0000000123456-55", false},
            {"a prefix of the serial", "J0099998", kAccount, "J009999", kAccount, false},
            // Letters beyond ASCII compare as typed, in the same case, on
            // both engines (the file's upper() knows ASCII letters alone).
            {"Serbian letters as stored", "čk 77", kAccount, "čk 77", kAccount, true},
            {"Serbian letters, blanks and ASCII case", "čk 77", kAccount, "čK77", kAccount, true},
            {"Serbian capitals as stored", "ŠĐ 1", kAccount, "ŠĐ1", kAccount, true},
            {"Serbian letter in the other case", "čk 77", kAccount, "Čk 77", kAccount, false},
        };
        QTest::addColumn<QString>("engine");
        for (const char* engine : {"index", "no index", "server"})
            for (const auto& [name, storedSerial, storedAccount, serial, account, found] : rows)
                QTest::addRow("%s, %s", name, engine)
                    << storedSerial << storedAccount << serial << account << found
                    << QString::fromLatin1(engine);
    }
    void matches() {
        QFETCH(QString, storedSerial);
        QFETCH(QString, storedAccount);
        QFETCH(QString, serial);
        QFETCH(QString, account);
        QFETCH(bool, found);
        QFETCH(QString, engine);
        const bool server = engine == QStringLiteral("server");
        if (server) {
            FETCH_SERVER();
        }
        App app(server);
        if (engine == QStringLiteral("no index"))
            app.db.exec("DROP INDEX cekovi_ser_br");
        const int firm = app.db.addFirm("Alfa");
        app.db.addCheque(firm, -1, 1, 900, "2025-01-02", "2025-02-03", "OTHER", storedAccount);
        const int id = app.db.addCheque(firm, -1, 1, 1000, "2025-01-02", "2025-02-03", storedSerial,
                                        storedAccount);
        const auto hits = app.cheques.findDuplicates(account, {serial});
        QCOMPARE(hits.size(), size_t(found ? 1 : 0));
        if (found) {
            QCOMPARE(hits[0].id, id);
            QCOMPARE(hits[0].position, 0);
            QCOMPARE(hits[0].ser_br, storedSerial);
        }
    }

    // One statement for a whole series: each hit says which serial number
    // it repeats; the oldest comes first; the cheque being corrected is left
    // out. Every value read back is the stored cheque's.
    void seriesAndOwnCheque_data() { addEngineRows(); }
    void seriesAndOwnCheque() {
        FETCH_ENGINE(server);
        App app(server);
        const int firm = app.db.addFirm("Alfa");
        const int unit = app.db.addUnit(firm, "Alfa centar", "AC");
        const int a = app.db.addCheque(firm, unit, 1, 1000, "2025-01-02", "2025-02-03", "A11");
        const int b = app.db.addCheque(firm, -1, 1, 2000, "2025-01-05", "2025-03-03", "a 13");
        const int c = app.db.addCheque(firm, unit, 1, 3000, "2025-01-06", "2025-04-03", "A11");
        app.db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true, id_spec=4, "
                                   "d_realizacije=%1 WHERE id=%2")
                        .arg(julian::fromDate(QDate(2025, 2, 4)), 0, 'f', 1)
                        .arg(a));
        auto hits = app.cheques.findDuplicates(kAccount, {"A10", "A11", "A12", "A13"});
        QCOMPARE(hits.size(), size_t(3));
        QCOMPARE((QList<int>{hits[0].id, hits[1].id, hits[2].id}), (QList<int>{a, b, c}));
        QCOMPARE((QList<int>{hits[0].position, hits[1].position, hits[2].position}),
                 (QList<int>{1, 3, 1}));
        const EarlierCheque& first = hits[0];
        QCOMPARE(first.firma, QStringLiteral("Alfa"));
        QCOMPARE(first.jedinica, QStringLiteral("Alfa centar"));
        QCOMPARE(first.oznaka, QStringLiteral("AC"));
        QCOMPARE(first.d_prijema, QDate(2025, 1, 2));
        QCOMPARE(first.d_dospeca, QDate(2025, 2, 3));
        QCOMPARE(first.iznos.dinars(), 1000.0);
        QVERIFY(first.realizovano);
        QCOMPARE(first.d_realizacije, QDate(2025, 2, 4));
        QCOMPARE(first.br_rn, kAccount);
        QVERIFY(!hits[1].realizovano);
        QCOMPARE(hits[1].jedinica, QString());

        hits = app.cheques.findDuplicates(kAccount, {"A11"}, a); // correcting a
        QCOMPARE(hits.size(), size_t(1));
        QCOMPARE(hits[0].id, c);
        QVERIFY(app.cheques.findDuplicates(kAccount, {}).empty());
    }

    // A new cheque, alone or in a series, gets the id of its own row, also
    // where a row with a higher id was written with its id (on a server the
    // new row's id then stays below it).
    void newChequesGetTheirOwnIds_data() { addEngineRows(); }
    void newChequesGetTheirOwnIds() {
        FETCH_ENGINE(server);
        App app(server);
        const int firm = app.db.addFirm("Alfa");
        app.db.exec("insert into cekovi (id,id_firme,iznos,ser_br) values (100,1,1,'STARI')");
        Cheque c;
        c.id_firme = firm;
        c.iznos = Money::fromDinars(10);
        c.ser_br = "N1";
        c.d_prijema = QDate(2025, 3, 1);
        c.d_dospeca = QDate(2025, 4, 1);
        app.cheques.insert(c);
        std::vector<Cheque> series(2, c);
        series[0].ser_br = "N2";
        series[1].ser_br = "N3";
        app.cheques.insertSeries(series);
        for (const Cheque& stored : {c, series[0], series[1]}) {
            QCOMPARE(app.db.scalar(
                         QStringLiteral("select ser_br from cekovi where id=%1").arg(stored.id)),
                     QVariant(stored.ser_br));
            QCOMPARE(stored.firma, QStringLiteral("Alfa"));
        }
    }

    // Two office PCs on one server save the same cheque: the second one's
    // check waits for the first one's check and save (and is told to try
    // again while they run); once the first has saved, it finds that cheque.
    void checkAndSaveAreOneStepBetweenPCs() {
        FETCH_SERVER();
        App first(true);
        Database secondDb;
        first.db.open(secondDb);
        ChequesStore second(secondDb);
        const int firm = first.db.addFirm("Alfa");
        QVERIFY(first.cheques.findDuplicates(kAccount, {"K1"}).empty());
        try {
            second.findDuplicates(kAccount, {"K1"});
            QFAIL("the second check must wait for the first check and save");
        } catch (const DbError& e) {
            QVERIFY2(e.isConflict(), qPrintable(e.message()));
        }
        secondDb.rollback();
        Cheque c;
        c.id_firme = firm;
        c.id_banke = 1;
        c.iznos = Money::fromDinars(100);
        c.ser_br = "K1";
        c.br_rn = kAccount;
        c.d_prijema = QDate(2025, 3, 1);
        c.d_dospeca = QDate(2025, 4, 1);
        first.cheques.insert(c);
        const auto hits = second.findDuplicates(kAccount, {"K1"});
        QCOMPARE(hits.size(), size_t(1));
        QCOMPARE(hits[0].id, c.id);
        secondDb.rollback();
    }

    // The engine finds the candidates through the index where the file has
    // it, and reads the table where it has not.
    void usesTheIndexWhenPresent() {
        App app;
        app.cheques.findDuplicates(kAccount, {"J1", "J2"});
        const QString statement = app.cheques.lookupStatement();
        auto plan = [&] {
            QStringList steps;
            for (const auto& row : app.db.rows("EXPLAIN QUERY PLAN " + statement))
                steps << row.last().toString();
            return steps.join(" / ");
        };
        QVERIFY2(plan().contains("SEARCH C USING INDEX cekovi_ser_br"), qPrintable(plan()));
        app.database.rollback();
        app.db.exec("DROP INDEX cekovi_ser_br");
        QVERIFY2(plan().contains("SCAN C"), qPrintable(plan()));
    }

    // The question names the earlier cheque in the lists' formats.
    void questionText_data() {
        QTest::addColumn<int>("place");
        QTest::addColumn<bool>("realised");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        const QString facts = "Firma: Alfa\n"
                              "Jedinica: Alfa centar (AC)\n"
                              "Datum prijema: 10.01.2025.\n"
                              "Datum dospeća: 01.04.2025.\n"
                              "Iznos: 1,500.00 rsd\n";
        QTest::newRow("single cheque")
            << 0 << false << 1
            << "Ček sa ser.brojem \"j0099998\" i brojem računa \"160-0000000123456-54\" "
               "već postoji u evidenciji:\n\n" +
                   facts + "Realizovan: NE\n\nSigurno želite sačuvati ovaj ček?";
        QTest::newRow("cheque of a series, realised, twice")
            << 3 << true << 2
            << "Ček serije br. 3, ser.broj \"j0099998\", broj računa \"160-0000000123456-54\", "
               "već postoji u evidenciji:\n\n" +
                   facts +
                   "Realizovan: DA, na dan 20.04.2025.\n"
                   "(takvih čekova u evidenciji ima 2; prikazan je prvi uneti)\n\n"
                   "Sigurno želite sačuvati seriju i sa ovim čekom?";
    }
    void questionText() {
        QFETCH(int, place);
        QFETCH(bool, realised);
        QFETCH(int, count);
        QFETCH(QString, expected);
        Cheque cheque;
        cheque.ser_br = "j0099998";
        cheque.br_rn = kAccount;
        EarlierCheque e;
        e.firma = "Alfa";
        e.jedinica = "Alfa centar";
        e.oznaka = "AC";
        e.d_prijema = QDate(2025, 1, 10);
        e.d_dospeca = QDate(2025, 4, 1);
        e.iznos = Money::fromDinars(1500);
        e.realizovano = realised;
        e.d_realizacije = QDate(2025, 4, 20);
        QCOMPARE(duplicateQuestion(cheque, place, e, count), expected);
    }
};

// A cheque already in the register, asked about when a cheque, a
// correction or a series is saved.
class TstRegisterDuplicates : public QObject {
    Q_OBJECT
private slots:
    // A new cheque repeating the earlier one: the question names it; Yes
    // saves, No stores nothing (the entry stays open). While the entry and
    // the question wait for the user, another program may write.
    void newCheque_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes saves") << true;
        QTest::newRow("No stores nothing") << false;
    }
    void newCheque() {
        QFETCH(bool, yes);
        Office o;
        QStringList peerWrites;
        o.ui.setBeforeWaiting([&] {
            o.run.database.endIdleTransaction();
            sqlite3* peer = nullptr;
            sqlite3_open_v2(o.db.path().toUtf8().constData(), &peer, SQLITE_OPEN_READWRITE,
                            nullptr);
            const int rc = sqlite3_exec(peer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
            peerWrites << QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_exec(peer, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(peer);
        });
        yes ? o.ui.answerYes() : o.ui.answerNo();
        o.entry.enter(o.cheque(o.b160, 1000, "j 0099998"));
        o.add();
        QVERIFY2(o.problems().isEmpty(), qPrintable(o.problems().join('\n')));
        QCOMPARE(o.entry.presses, 1);
        QCOMPARE(o.ui.shown.size(), 1);
        QCOMPARE(o.ui.shown[0].kind, QStringLiteral("question"));
        QCOMPARE(o.ui.shown[0].title, QStringLiteral("Provera"));
        QCOMPARE(o.ui.shown[0].buttons, QStringLiteral("YesNo"));
        // Enter typed on from the last field answers No.
        QCOMPARE(o.ui.shown[0].preselected, QStringLiteral("No"));
        QVERIFY(o.ui.shown[0].text.startsWith(
            "Ček sa ser.brojem \"j 0099998\" i brojem računa \"160-0000000123456-54\" već "
            "postoji u evidenciji:\n\nFirma: Alfa\nJedinica: Alfa centar (AC)\n"
            "Datum prijema: 10.01.2025.\nDatum dospeća: 01.03.2025.\nIznos: 1,500.00 rsd\n"
            "Realizovan: NE\n"));
        const QStringList expected =
            yes ? QStringList{"J0099998", "j 0099998"} : QStringList{"J0099998"};
        QCOMPARE(o.fileSerials(), expected);
        QCOMPARE(o.serials(), expected);
        // Remembered only from a cheque saved.
        QCOMPARE(o.options.remembered.firm, o.alfa);
        // Before the entry and before the question.
        QCOMPARE(peerWrites, QStringList(2, QString::fromUtf8(sqlite3_errstr(SQLITE_OK))));
    }

    // No question where nothing repeats.
    void noQuestion_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("account");
        QTest::newRow("another serial") << "J0099999" << kAccount;
        QTest::newRow("another account") << "J0099998"
                                         << "205-0009876543210-61";
    }
    void noQuestion() {
        QFETCH(QString, serial);
        QFETCH(QString, account);
        Office o;
        o.entry.enter(o.cheque(o.b160, 1000, serial, account));
        o.add();
        QVERIFY(o.problems().isEmpty());
        QVERIFY(o.ui.shown.isEmpty());
        QCOMPARE(o.fileSerials().size(), 2);
    }

    // None for the cheque itself when it is corrected (and no series is
    // offered); a correction that makes it repeat another asks.
    void correction() {
        Office o;
        const int second =
            o.db.addCheque(o.alfa, o.ac, o.b160, 700, "2025-02-01", "2025-03-01", "K5", kAccount);
        o.release();
        o.act([&] { o.reg.applyFilter(); });
        QCOMPARE(o.serials(), QStringList({"J0099998", "K5"}));

        // The earlier cheque corrected, its serial and account unchanged.
        o.reg.setSelectedRows({0});
        bool seriesOffered = true;
        o.entry.answer([&](const ScriptedEntry::Form& f, const ChequeEntry::Steps& steps) {
            seriesOffered = bool(steps.saveSeries);
            Cheque c = f.cheque;
            c.iznos = Money::fromDinars(1600);
            o.entry.press([&] { return steps.save(c); });
            return ChequeEntry::Entered{};
        });
        o.act([&] { o.reg.correctSelected(); });
        QVERIFY(!seriesOffered);
        QVERIFY(o.problems().isEmpty());
        QVERIFY(o.ui.shown.isEmpty());
        QCOMPARE(o.db.scalar("select iznos from cekovi where ser_br='J0099998'").toDouble(),
                 1600.0);

        // K5 corrected into the earlier cheque: asked about, No keeps it.
        o.reg.setSelectedRows({1});
        o.ui.answerNo();
        o.entry.correct([](Cheque& c) { c.ser_br = "j0099998"; });
        o.act([&] { o.reg.correctSelected(); });
        QVERIFY(o.problems().isEmpty());
        QCOMPARE(o.ui.texts("question").size(), 1);
        QVERIFY(o.ui.texts("question")[0].contains("Iznos: 1,600.00 rsd"));
        QCOMPARE(
            o.db.scalar(QString("select ser_br from cekovi where id=%1").arg(second)).toString(),
            QStringLiteral("K5"));
        QCOMPARE(o.reg.rows().text(1, 1), QStringLiteral("K5"));
    }

    // A series stored in the file and shown in the list, every value as the
    // entry gave it, in one commit; its firm and unit are remembered.
    void seriesStored() {
        Office o;
        o.options.remembered = {o.beta, -1, 0, 0};
        const std::vector<Cheque> series =
            *chequeSeries(entered(o.alfa, o.ac, o.b205, 2500, "K0099998", QDate(2025, 1, 31)), 4);
        o.entry.enterSeries(series);
        o.add();
        QVERIFY2(o.problems().isEmpty(), qPrintable(o.problems().join('\n')));
        QVERIFY(o.ui.shown.isEmpty());
        const auto stored =
            o.db.rows("select ser_br,d_dospeca,id_firme,id_radnje,id_banke,iznos,d_prijema,br_rn,"
                      "realizovano from cekovi where id>" +
                      QString::number(o.earlier) + " order by id");
        QCOMPARE(stored.size(), 4);
        const QStringList serials{"K0099998", "K0099999", "K0100000", "K0100001"};
        const QList<QDate> dues{QDate(2025, 1, 31), QDate(2025, 2, 28), QDate(2025, 3, 31),
                                QDate(2025, 4, 30)};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(stored[i][0].toString(), serials[i]);
            QCOMPARE(stored[i][1].toDouble(), julian::fromDate(dues[i]));
            QCOMPARE(stored[i][2].toInt(), o.alfa);
            QCOMPARE(stored[i][3].toInt(), o.ac);
            QCOMPARE(stored[i][4].toInt(), o.b205);
            QCOMPARE(stored[i][5].toDouble(), 2500.0);
            QCOMPARE(stored[i][6].toDouble(), julian::fromDate(QDate(2025, 3, 15)));
            QCOMPARE(stored[i][7].toString(), kAccount);
            QCOMPARE(stored[i][8].toInt(), 0);
        }
        QCOMPARE(o.reg.rows().rowCount(), 5);
        QCOMPARE(o.rowTexts(4), QStringList({"5.", "K0100001", kAccount, "Alfa", "AC",
                                             "15.03.2025.", "30.04.2025.", "2,500.00", "(  )"}));
        QCOMPARE(o.reg.rows().row(4).cek.id, o.db.scalar("select max(id) from cekovi").toInt());
        QCOMPARE(o.reg.rows().row(1).cek.id, o.earlier + 1);
        QCOMPARE(o.options.remembered.firm, o.alfa);
        QCOMPARE(o.options.remembered.unit, o.ac);
        QVERIFY(o.reg.statusText().startsWith("Broj selektovanih čekova = [1/5]"));
    }

    // The series repeats the earlier cheque in its third cheque: one
    // question names it; Yes stores the series, No stores nothing.
    void duplicateInTheSeries_data() {
        QTest::addColumn<bool>("yes");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    void duplicateInTheSeries() {
        QFETCH(bool, yes);
        Office o;
        yes ? o.ui.answerYes() : o.ui.answerNo();
        o.entry.enterSeries(
            *chequeSeries(entered(o.alfa, o.ac, o.b160, 1000, "j0099996", QDate(2025, 6, 30)), 4));
        o.add();
        QVERIFY2(o.problems().isEmpty(), qPrintable(o.problems().join('\n')));
        const QStringList questions = o.ui.texts("question");
        QCOMPARE(questions.size(), 1);
        QVERIFY(questions[0].startsWith("Ček serije br. 3, ser.broj \"j0099998\", broj računa"));
        for (const ScriptedInteraction::Shown& s : o.ui.shown)
            if (s.kind == QStringLiteral("question"))
                QCOMPARE(s.preselected, QStringLiteral("No"));
        const QStringList expected =
            yes ? QStringList{"J0099998", "j0099996", "j0099997", "j0099998", "j0099999"}
                : QStringList{"J0099998"};
        QCOMPARE(o.fileSerials(), expected);
        QCOMPARE(o.serials(), expected);
    }

    // A failure half-way (a trigger refuses the fifth insert) leaves no
    // cheque of the series, in the file or the list, also once another
    // operation has committed since.
    void oneCommitOrNothing() {
        Office o;
        o.release();
        o.db.exec("CREATE TRIGGER refuse_fifth BEFORE INSERT ON cekovi "
                  "WHEN (select count(*) from cekovi) >= 5 "
                  "BEGIN SELECT RAISE(ABORT,'peti upis odbijen'); END");
        o.entry.enterSeries(
            *chequeSeries(entered(o.alfa, o.ac, o.b160, 1000, "R01", QDate(2025, 4, 15)), 6));
        o.add();
        QVERIFY2(o.problems().isEmpty(), qPrintable(o.problems().join('\n')));
        QCOMPARE(o.ui.texts("failure").size(), 1);
        QVERIFY(o.ui.texts("failure")[0].contains("peti upis odbijen"));
        QCOMPARE(o.fileSerials(), QStringList{"J0099998"});
        QCOMPARE(o.serials(), QStringList{"J0099998"});

        // Another cheque saved (a commit) brings none of the series along.
        o.ui.reset();
        o.entry.enter(o.cheque(o.b160, 1000, "POSLE"));
        o.add();
        QVERIFY(o.problems().isEmpty());
        QCOMPARE(o.fileSerials(), QStringList({"J0099998", "POSLE"}));
        QCOMPARE(o.serials(), QStringList({"J0099998", "POSLE"}));
    }
};

// baza.db used by two programs at once (this one and a peer process), and
// a register shared by office PCs on a server.
class TstRegisterSharing : public QObject {
    Q_OBJECT
private slots:
    // With the list loaded and the user idle, this program holds no lock:
    // the other one writes and commits, and the next load shows its cheque.
    void idleProgramLetsOthersWrite() {
        SharedOffice o;
        o.reload();
        QCOMPARE(o.listed(), 1);
        Peer peer(o.db.path());
        QCOMPARE(peer.run("BEGIN IMMEDIATE"), QStringLiteral("ok"));
        QCOMPARE(peer.run(o.peerCheque("P1")), QStringLiteral("ok"));
        QCOMPARE(peer.run("COMMIT"), QStringLiteral("ok"));
        o.reload();
        QCOMPARE(o.listed(), 2);
        QVERIFY(o.ui.shown.isEmpty());
    }

    // Either program may commit first: a cheque saved here, then one there,
    // and the other way round; also while the other holds its write lock
    // between two of its statements, the list loads here.
    void bothOrdersOfCommit() {
        SharedOffice o;
        o.reload();
        Peer peer(o.db.path());

        o.add("OVDE1");
        QCOMPARE(peer.run(o.peerCheque("TAMO1")), QStringLiteral("ok"));

        QCOMPARE(peer.run(o.peerCheque("TAMO2")), QStringLiteral("ok"));
        o.add("OVDE2");

        QCOMPARE(peer.run("BEGIN IMMEDIATE"), QStringLiteral("ok"));
        QCOMPARE(peer.run(o.peerCheque("TAMO3")), QStringLiteral("ok"));
        o.reload(); // reads beside the other's write lock
        QCOMPARE(peer.run("COMMIT"), QStringLiteral("ok"));

        QVERIFY2(o.ui.shown.isEmpty(), qPrintable(o.ui.texts().join(" | ")));
        QVERIFY(o.entry.unexpected.isEmpty());
        for (const char* s : {"OVDE1", "OVDE2", "TAMO1", "TAMO2", "TAMO3"})
            QCOMPARE(o.inFile(s), 1);
        o.reload();
        QCOMPARE(o.listed(), 6);
    }

    // A lock the other program holds for a second is waited out: the cheque
    // is stored at the first OK.
    void briefLockIsWaitedOut() {
        SharedOffice o;
        o.reload();
        Peer peer(o.db.path());
        peer.send({"BEGIN EXCLUSIVE", o.peerCheque("TAMO"), "sleep 1000", "COMMIT"});
        QCOMPARE(peer.answer(), QStringLiteral("ok"));
        QCOMPARE(peer.answer(), QStringLiteral("ok"));
        o.add("OVDE");
        QCOMPARE(o.entry.presses, 1);
        QVERIFY2(o.ui.shown.isEmpty(), qPrintable(o.ui.texts().join(" | ")));
        QCOMPARE(o.inFile("OVDE"), 1);
        QCOMPARE(o.inFile("TAMO"), 1);
        QCOMPARE(o.listed(), 2);
    }

    // Another PC is between its duplicate check of serial "A1" and its save
    // (its transaction holds the check's locks). A cheque with another
    // serial is saved here at once; the same serial, however it is typed
    // (blanks, small letters), waits for that PC and, as it does not
    // finish, is refused as a change by another user, storing nothing.
    void duplicateCheckLocksOnlyItsSerial_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<bool>("saved");
        QTest::newRow("another serial") << "B2" << true;
        QTest::newRow("a serial whose form differs") << "A12" << true;
        QTest::newRow("the same serial") << "A1" << false;
        QTest::newRow("the same, typed otherwise") << "a 1" << false;
    }
    void duplicateCheckLocksOnlyItsSerial() {
        FETCH_SERVER();
        QFETCH(QString, serial);
        QFETCH(bool, saved);
        SharedOffice o(true);
        o.reload();
        Database other(o.db.settings());
        ChequesStore otherStore(other);
        QVERIFY(otherStore.findDuplicates("160-0000000123456-54", {"A1"}).empty());
        o.add(serial);
        other.rollback();
        QVERIFY2(o.ui.unexpected.isEmpty(), qPrintable(o.ui.unexpected.join(" | ")));
        QCOMPARE(o.inFile(serial), saved ? 1 : 0);
        QCOMPARE(o.listed(), saved ? 2 : 1);
        if (saved) {
            QVERIFY2(o.ui.shown.isEmpty(), qPrintable(o.ui.texts().join(" | ")));
        } else {
            QCOMPARE(o.ui.shown.size(), 1);
            QVERIFY2(o.ui.shown.first().text.startsWith("Drugi korisnik upravo menja"),
                     qPrintable(o.ui.shown.first().text));
        }
    }

    // Another office PC stops in the middle of saving a cheque (it holds
    // the cheque saves and has written a row): the server ends its session
    // once it has sat inside the transaction for the set time, so this PC
    // saves its cheque; the stopped PC's row is gone, and its next step is
    // told that the connection was lost.
    void stoppedPcFreesTheSaves() {
        FETCH_SERVER();
        SharedOffice o(true);
        o.reload();
        ConnectionSettings stopped = o.db.settings();
        stopped.idleInTransactionTimeoutMs = 1000;
        Database other(stopped);
        other.lockForUpdate(ChequesStore::kSaveLock);
        {
            Query q(other);
            q.add(o.peerCheque("TAMO"));
            q.exec();
        }
        QVERIFY(other.hasUncommittedWrites());
        const auto heldLocks = [&] {
            return PgServer::query(o.db.settings(),
                                   "select count(*) from pg_locks where locktype = 'advisory'")
                .first()
                .first()
                .toInt();
        };
        QCOMPARE(heldLocks(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(heldLocks() == 0, 30000);

        o.add("OVDE");
        QCOMPARE(o.entry.presses, 1);
        QVERIFY2(o.ui.shown.isEmpty(), qPrintable(o.ui.texts().join(" | ")));
        QCOMPARE(o.inFile("OVDE"), 1);
        QCOMPARE(o.inFile("TAMO"), 0);
        try {
            Query q(other);
            q.add("select count(*) from cekovi");
            q.open();
            QFAIL("the stopped PC's session must be gone");
        } catch (const DbError& e) {
            QVERIFY2(e.isConnectionLost(), qPrintable(e.message()));
        }
        QCOMPARE(o.inFile("TAMO"), 0);
    }
};

TALIRO_TEST(TstDuplicateLookup)
TALIRO_TEST(TstRegisterDuplicates)
TALIRO_TEST(TstRegisterSharing)

#include "tst_chequesaves.moc"
