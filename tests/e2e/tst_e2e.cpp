#include "ChequesStore.h"
#include "Database.h"
#include "DepositDeadline.h"
#include "IniFile.h"
#include "JulianDate.h"
#include "PgServer.h"
#include "ProgramRun.h"
#include "Query.h"
#include "ReportTemplates.h"
#include "SpecsStore.h"
#include "TestDb.h"
#include "TestMain.h"

#include "taliro_version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <memory>
#include <optional>
#include <stdexcept>

namespace {
const QString kMissing =
    QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!");

// The register a program of a user's day runs on: baza.db in its folder, or
// the same rows copied onto a fresh database of the private server, which
// the [Baza] section of Opcije.ini names (no baza.db then). The test reads
// the results through it, from whichever engine the program used.
struct DayRegister {
    QString file;
    std::optional<ConnectionSettings> server;

    // Rows typed as the file gives them (booleans as 0 and 1).
    QList<QVariantList> rows(const QString& sql) const {
        return server ? PgServer::query(*server, sql) : TestDb::rowsIn(file, sql);
    }
    QVariant value(const QString& sql) const { return rows(sql).value(0).value(0); }
    void open(Database& db) const {
        if (server)
            db.openServer(*server);
        else
            db.openFile(file);
    }
    // What Opcije.ini needs besides the test's own keys.
    QByteArray settings() const {
        if (!server)
            return {};
        return QStringLiteral("[Baza]\r\nServer=%1\r\nPort=%2\r\nIme=%3\r\nKorisnik=%4\r\n")
            .arg(server->host)
            .arg(server->port)
            .arg(server->database, server->user)
            .toUtf8();
    }
};

// Puts the register file `source` where `run` finds it: as its baza.db, or
// (`server`) copied whole into an empty database of the private server.
void installRegister(ProgramRun& run, bool server, const QString& source, DayRegister& reg) {
    if (!server) {
        QVERIFY(run.installDatabase(source));
        reg.file = run.file(QStringLiteral("baza.db"));
        return;
    }
    try {
        reg.server = PgServer::instance()->copyOf(source);
    } catch (const std::exception& e) {
        QFAIL(e.what());
    }
    QVERIFY(!QFile::exists(run.file(QStringLiteral("baza.db"))));
}

// The ids of the specifications dated this year: what the specification
// list shows at start.
std::vector<int> thisYearsSpecifications(const DayRegister& reg) {
    const int year = QDate::currentDate().year();
    std::vector<int> ids;
    for (const auto& r : reg.rows(
             QStringLiteral("select id from specifikacije where datum>=%1 and datum<=%2")
                 .arg(double(QDate(1899, 12, 30).daysTo(QDate(year, 1, 1))) + 2415018.5, 0, 'f', 1)
                 .arg(double(QDate(1899, 12, 30).daysTo(QDate(year, 12, 31))) + 2415018.5, 0, 'f',
                      1)))
        ids.push_back(r.value(0).toInt());
    return ids;
}

// A register on the test's private server with one firm, its shop and two
// banks, and the programs started on it. The firm's cheque dialog opens
// with the firm and the shop chosen (IdFirmeDef, IdJediniceDef), the
// creation dialog with the firm and the first bank as receiving bank.
struct ServerRegister {
    ConnectionSettings db = PgServer::instance()->newDatabase();

    ServerRegister() {
        PgServer::query(db, "INSERT INTO firme (naziv,adresa,mesto,id_rn) VALUES "
                            "('Alfa','Glavna 1','Novi Sad',-1);"
                            "INSERT INTO radnje (naziv,oznaka,id_firme) VALUES ('Centar','P01',1);"
                            "INSERT INTO banke (naziv,mesto,br_rn) VALUES "
                            "('Banka Jug','Niš','205-1-11'),('Banka Sever','Subotica','160-2-22')");
    }
    // A program on the register showing the tab `page` (2: cheques,
    // 3: specifications).
    std::unique_ptr<ProgramRun> start(int page) const {
        auto run = std::make_unique<ProgramRun>();
        // A presentation period of a year: no deadline notice at start; no
        // copies of the register (they are checked elsewhere).
        const QString ini =
            QStringLiteral("[Program]\r\nActivePage=%1\r\nIdFirmeDef=1\r\nIdJediniceDef=1\r\n"
                           "idBankaPMDef=1\r\n[Dodatno]\r\nRokPrezentacije=365\r\n"
                           "BrojRezervnihKopija=0\r\n[Baza]\r\nServer=%2\r\nPort=%3\r\n"
                           "Ime=%4\r\nKorisnik=%5\r\n")
                .arg(page)
                .arg(db.host)
                .arg(db.port)
                .arg(db.database, db.user);
        if (!run->writeSettings(ini.toUtf8()) || !run->start())
            return nullptr;
        return run;
    }
    QList<QVariantList> rows(const QString& sql) const { return PgServer::query(db, sql); }
    qint64 number(const QString& sql) const { return rows(sql).value(0).value(0).toLongLong(); }
    // Cheques of the firm due today, unrealised (three, at both banks), and
    // one realised on the firm's specification number 4.
    void addDueCheques() const {
        const QString today = QString::number(julian::fromDate(QDate::currentDate()), 'f', 1);
        PgServer::query(
            db, QStringLiteral(
                    "INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,datum,vrednost,"
                    "dospece) VALUES (4,1,1,1,%1-30,500,%1-29);"
                    "INSERT INTO cekovi (id_firme,id_radnje,id_banke,iznos,d_prijema,d_dospeca,"
                    "ser_br,br_rn,realizovano,d_realizacije,id_spec) VALUES "
                    "(1,1,1,1200.50,%1,%1,'S-1','205-1-1',false,null,null),"
                    "(1,1,1,799.25,%1,%1,'S-2','205-2-2',false,null,null),"
                    "(1,1,2,3000,%1,%1,'S-3','160-3-3',false,null,null),"
                    "(1,1,1,500,%1-40,%1-40,'S-0','205-4-4',true,%1-29,1)")
                    .arg(today));
    }
    // Lock requests of the register's connections that wait.
    qint64 waitingLocks() const {
        return number("select count(*) from pg_locks where not granted");
    }
    // Nothing half-made: every specification's value is the sum of its
    // cheques, its cheques (and only they) are realised, and numbers are
    // unique per firm.
    void checkConsistent() const {
        QCOMPARE(number("select count(*) from specifikacije s where abs(s.vrednost-(select "
                        "coalesce(sum(iznos),0) from cekovi where id_spec=s.id))>0.001"),
                 0);
        QCOMPARE(number("select count(*) from cekovi where realizovano<>(coalesce(id_spec,0)>0)"),
                 0);
        QCOMPARE(number("select count(*) from (select id_firme,br from specifikacije group by "
                        "id_firme,br having count(*)>1) d"),
                 0);
    }
};

// Another PC's transaction holding one of the program's locks
// (Database::lockForUpdate), or rows, until released.
class HeldLock {
public:
    HeldLock(const ConnectionSettings& s, qint32 space, qint32 key = 0) : db_(s) {
        db_.lockForUpdate(space, key);
    }
    // The rows `select` reads, as a change of them would.
    HeldLock(const ConnectionSettings& s, const QString& select) : db_(s) {
        Query q(db_);
        q.add(select + QStringLiteral(" for update"));
        q.open();
        QVERIFY(!q.eof());
        q.close();
    }
    void release() { db_.rollback(); }

private:
    Database db_;
};

// In a function run by a test: stops the test when the last check failed.
#define CHECKED(call)                                                                              \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

// Opens the new-cheque dialog from the cheque list of `main`.
void openNewCheque(ProgramRun& run, const QString& main, QString& dialog) {
    QVERIFY(run.focus(main));
    QVERIFY2(run.waitForFocus("chequeList"), qPrintable(run.log()));
    QVERIFY(run.keys({"Insert"}));
    dialog = run.waitForWindow("Unos novog čeka");
    QVERIFY2(!dialog.isEmpty(), qPrintable(run.log()));
    QVERIFY(run.focus(dialog));
    QVERIFY2(run.waitForFocus("firmBox"), qPrintable(run.log()));
}

// Types a cheque into the open cheque dialog, from the firm box (the firm
// and shop as preset) to the OK button, which is not pressed.
void typeCheque(ProgramRun& run, const QString& bank, const QString& amount, const QString& serial,
                const QString& account) {
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("unitBox"), qPrintable(run.log()));
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("bankBox"), qPrintable(run.log()));
    QVERIFY(run.type(bank));
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("iznos"), qPrintable(run.log()));
    QVERIFY(run.keys({"ctrl+a"}));
    QVERIFY(run.type(amount));
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("receivedEdit"), qPrintable(run.log()));
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("dueEdit"), qPrintable(run.log()));
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("ser_br"), qPrintable(run.log()));
    QVERIFY(run.type(serial));
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("br_rn"), qPrintable(run.log()));
    QVERIFY(run.type(account));
    QVERIFY(run.keys({"Return"}));
    QVERIFY2(run.waitForFocus("okButton"), qPrintable(run.log()));
}

// Presses `key` in the window `id` of `run` (two programs share the keyboard).
void pressIn(ProgramRun& run, const QString& id, const QString& key) {
    QVERIFY(run.focus(id));
    QVERIFY(run.keys({key}));
}

// Opens the creation of specifications from the list of `main`; Enter in
// its first box is OK.
void openCreation(ProgramRun& run, const QString& main, QString& dialog) {
    QVERIFY(run.focus(main));
    QVERIFY2(run.waitForFocus("specList"), qPrintable(run.log()));
    QVERIFY(run.keys({"Insert"}));
    dialog = run.waitForWindow("Automatsko kreiranje specifikacija");
    QVERIFY2(!dialog.isEmpty(), qPrintable(run.log()));
    QVERIFY(run.focus(dialog));
    QVERIFY2(run.waitForFocus("firmBox"), qPrintable(run.log()));
}

// Gives the keyboard to the box showing `text` (more than `seen` times in
// the log) and presses `key` there.
void answerBox(ProgramRun& run, const QString& text, qsizetype seen, const QString& key) {
    const QString box = run.waitForBox(text, seen);
    QVERIFY2(!box.isEmpty(), qPrintable(run.log()));
    QVERIFY(run.focus(box));
    QVERIFY(run.keys({key}));
}

const QString kConnectionLost = QStringLiteral("Veza sa serverom baze je prekinuta.");
const QString kBusy = QStringLiteral("Drugi korisnik upravo menja iste podatke.");
} // namespace

class TstEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QFAIL("run under an X server (ctest starts this test through xvfb-run)");
    }

    // Building the program makes its whole directory: every template the
    // program opens and the user guide lie beside the executable, and
    // building the target `taliro` alone (as ./run.sh does) makes them.
    void programDirectoryIsComplete() {
        QProcess ninja;
        ninja.start(QStringLiteral("ninja"),
                    {"-C", QStringLiteral(TALIRO_BINARY_DIR), "-t", "inputs", "taliro"});
        QVERIFY(ninja.waitForFinished(60000));
        QCOMPARE(ninja.exitCode(), 0);
        const QStringList inputs =
            QString::fromUtf8(ninja.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        for (const QString& name : report::templates::all())
            QVERIFY2(
                inputs.contains(QStringLiteral(TALIRO_SOURCE_DIR "/resources/reports/") + name),
                qPrintable(name + " is not made with the program"));
        QVERIFY2(inputs.contains(QStringLiteral(TALIRO_SOURCE_DIR "/resources/help/help.html")),
                 "help.pdf is not made with the program");

        const QStringList built = ProgramRun::builtFiles();
        QStringList wanted = report::templates::all();
        wanted << QStringLiteral("taliro") << QStringLiteral("help.pdf");
        for (const QString& name : wanted)
            QVERIFY2(built.contains(name), qPrintable(name + " is not in the program directory"));
        ProgramRun run;
        for (const QString& name : wanted)
            QVERIFY2(QFileInfo(run.file(name)).size() > 0, qPrintable(name));
    }

    void missingDatabaseMessageAndEnd() {
        ProgramRun run;
        QVERIFY(run.start());
        const QString box = run.waitForWindow("TALIRO APP");
        QVERIFY2(!box.isEmpty(), qPrintable(run.log()));
        QTRY_VERIFY_WITH_TIMEOUT(run.log().contains(kMissing), 10000);
        QVERIFY(run.focus(box));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.waitForExit());
        QVERIFY(!QFile::exists(run.file("baza.db")));
        QVERIFY(!QFile::exists(QDir(QDir::tempPath()).filePath("baza.db")));
    }

    // A file that is not a database: the first statement fails, the engine's
    // message is shown, and the program goes on after the user's answer.
    void foreignDatabaseIsReportedNotFatal() {
        ProgramRun run;
        {
            QFile f(run.file("baza.db"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'x'));
        }
        QVERIFY(run.start());
        const QString box = run.waitForWindow("Greška");
        QVERIFY2(!box.isEmpty(), qPrintable(run.log()));
        QTRY_VERIFY_WITH_TIMEOUT(run.log().contains("file is not a database"), 10000);
        QVERIFY(run.focus(box));
        QVERIFY(run.keys({"Return"})); // "Nastavi rad"
        QVERIFY(!run.waitForWindow("TALIRO APP - v." TALIRO_FILE_VERSION).isEmpty());
        // Such a file cannot be copied either: the end says so, and ends.
        run.requestEnd();
        const QString warning = run.waitForWindow("Upozorenje");
        QVERIFY2(!warning.isEmpty(), qPrintable(run.log()));
        QTRY_VERIFY_WITH_TIMEOUT(run.log().contains("Rezervna kopija baze nije napravljena"),
                                 10000);
        QVERIFY(run.focus(warning));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.waitForExit());
        QCOMPARE(run.exitCode(), 0);
        QVERIFY(QFile::exists(run.file("Opcije.ini")));
        QVERIFY(QDir(run.file("backup")).entryList(QDir::Files).isEmpty());
    }

    // A firm with one business unit and a bank, entered with the keyboard
    // alone on the database a firm is supplied with.
    void masterDataByKeyboard_data() { addEngineRows(); }
    void masterDataByKeyboard() {
        FETCH_ENGINE(server);
        TestDb empty; // made from the supplied schema
        ProgramRun run;
        DayRegister reg;
        CHECKED(installRegister(run, server, empty.path(), reg));
        if (server)
            QVERIFY(run.writeSettings(reg.settings()));
        const auto count = [&](const char* table) {
            return reg.value(QStringLiteral("select count(*) from ") + table).toInt();
        };
        QVERIFY(run.start());
        const QString main = run.waitForWindow("TALIRO APP - v." TALIRO_FILE_VERSION);
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.focus(main));

        // The firm list has the keyboard when its tab is shown.
        QVERIFY2(run.waitForFocus("firmList"), qPrintable(run.log()));
        QVERIFY(run.keys({"Insert"}));
        QString dialog = run.waitForWindow("Unos nove firme");
        QVERIFY2(!dialog.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.focus(dialog)); // what a window manager does for a new window
        QVERIFY2(run.waitForFocus("naziv"), qPrintable(run.log()));
        QVERIFY(run.type("Alfa d.o.o."));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("Glavna 1"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("Novi Sad"));
        QVERIFY(run.keys({"Return", "Tab", "space"})); // account box, OK
        QTRY_VERIFY_WITH_TIMEOUT(count("firme") == 1, 10000);
        QVERIFY(run.focus(main)); // back to the main window, as a window manager does
        QVERIFY2(run.waitForFocus("firmList"), qPrintable(run.log()));

        // Select the new firm, go to the units list and add a unit.
        QVERIFY(run.keys({"Down", "Tab"}));
        QVERIFY2(run.waitForFocus("unitList"), qPrintable(run.log()));
        QVERIFY(run.keys({"Insert"}));
        dialog = run.waitForWindow("Unos nove poslovne jedinice");
        QVERIFY2(!dialog.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.focus(dialog)); // what a window manager does for a new window
        QVERIFY2(run.waitForFocus("naziv"), qPrintable(run.log()));
        QVERIFY(run.type("Prodavnica Centar"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("Trg 2"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("Novi Sad"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("P01"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("Kupci centar"));
        QVERIFY(run.keys({"Return", "space"})); // Enter leads to OK
        QTRY_VERIFY_WITH_TIMEOUT(count("radnje") == 1, 10000);
        QVERIFY(run.focus(main));
        QVERIFY2(run.waitForFocus("unitList"), qPrintable(run.log()));

        // The next tab: banks.
        QVERIFY(run.keys({"ctrl+Tab"}));
        QVERIFY2(run.waitForFocus("bankList"), qPrintable(run.log()));
        QVERIFY(run.keys({"Insert"}));
        dialog = run.waitForWindow("Unos nove banke");
        QVERIFY2(!dialog.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.focus(dialog)); // what a window manager does for a new window
        QVERIFY2(run.waitForFocus("naziv"), qPrintable(run.log()));
        QVERIFY(run.type("Banca Intesa"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("Beograd"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.type("908-16001-87"));
        QVERIFY(run.keys({"Return", "space"}));
        QTRY_VERIFY_WITH_TIMEOUT(count("banke") == 1, 10000);

        QVERIFY(run.terminate());
        QCOMPARE(reg.rows("select naziv,adresa,mesto,br_rn,lista_rn,id_rn from firme"),
                 (QList<QVariantList>{{QString("Alfa d.o.o."), QString("Glavna 1"),
                                       QString("Novi Sad"), QString(), QString(), -1}}));
        QCOMPARE(reg.rows("select naziv,adresa,mesto,oznaka,ozn_wings,id_firme=(select id from "
                          "firme) from radnje"),
                 (QList<QVariantList>{{QString("Prodavnica Centar"), QString("Trg 2"),
                                       QString("Novi Sad"), QString("P01"), QString("Kupci centar"),
                                       1}}));
        QCOMPARE(reg.rows("select naziv,mesto,br_rn from banke"),
                 (QList<QVariantList>{
                     {QString("Banca Intesa"), QString("Beograd"), QString("908-16001-87")}}));
        QVERIFY2(!run.log().contains("error |"), qPrintable(run.log()));
    }

    // A cheque entered from the keyboard alone on the demo register: Insert,
    // the fields with Enter between them, Enter on OK.
    void chequeByKeyboard_data() { addEngineRows(); }
    void chequeByKeyboard() {
        FETCH_ENGINE(server);
        ProgramRun run;
        DayRegister reg;
        CHECKED(installRegister(run, server, QStringLiteral(TALIRO_DEMO_DB), reg));
        // A presentation period of a year: the demo's cheques that old
        // are all on specifications, so no deadline notice comes between
        // the start and the keys.
        QVERIFY(run.writeSettings(
            "[Program]\r\nActivePage=2\r\n[Dodatno]\r\nRokPrezentacije=365\r\n" + reg.settings()));
        const int before = reg.value("select count(*) from cekovi").toInt();
        QVERIFY(run.start());
        const QString main = run.mainWindowAt("chequeList");
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.keys({"Insert"}));
        const QString dialog = run.waitForWindow("Unos novog čeka");
        QVERIFY2(!dialog.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.focus(dialog));
        QVERIFY2(run.waitForFocus("firmBox"), qPrintable(run.log()));

        QVERIFY(run.type("Taliro")); // completes to the firm's full name
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("unitBox"), qPrintable(run.log()));
        QVERIFY(run.type("Prodavnica Lim")); // Prodavnica Liman
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("bankBox"), qPrintable(run.log()));
        QVERIFY(run.type("Komercijalna"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("iznos"), qPrintable(run.log()));
        QVERIFY(run.keys({"ctrl+a"}));
        QVERIFY(run.type("1234.50"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("receivedEdit"), qPrintable(run.log()));
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("dueEdit"), qPrintable(run.log()));
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("ser_br"), qPrintable(run.log()));
        QVERIFY(run.type("E2E-0001"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("br_rn"), qPrintable(run.log()));
        QVERIFY(run.type("205-9876543210-61"));
        QVERIFY(run.keys({"Return"}));
        QVERIFY2(run.waitForFocus("okButton"), qPrintable(run.log()));
        QVERIFY(run.keys({"Return"}));
        QTRY_VERIFY_WITH_TIMEOUT(reg.value("select count(*) from cekovi").toInt() == before + 1,
                                 10000);
        QVERIFY(run.terminate());

        const QDate today = QDate::currentDate();
        const double julianToday = julian::fromDate(today);
        const auto row =
            reg.rows("select (select naziv from firme where id=c.id_firme),"
                     "(select naziv from radnje where id=c.id_radnje),"
                     "(select naziv from banke where id=c.id_banke),iznos,d_prijema,d_dospeca,"
                     "ser_br,br_rn,realizovano from cekovi c order by id desc limit 1");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toString(), QStringLiteral("Taliro trgovina d.o.o."));
        QCOMPARE(row[0][1].toString(), QStringLiteral("Prodavnica Liman"));
        QCOMPARE(row[0][2].toString(), QStringLiteral("Komercijalna banka a.d."));
        QCOMPARE(row[0][3].toDouble(), 1234.5);
        QCOMPARE(row[0][4].toDouble(), julianToday);
        QCOMPARE(row[0][5].toDouble(), julianToday);
        QCOMPARE(row[0][6].toString(), QStringLiteral("E2E-0001"));
        QCOMPARE(row[0][7].toString(), QStringLiteral("205-9876543210-61"));
        QCOMPARE(row[0][8].toInt(), 0);
        // The new firm and unit are remembered for the next cheque.
        const IniFile ini = IniFile::load(run.file("Opcije.ini"));
        QCOMPARE(ini.value("Program", "IdFirmeDef").value_or("?"),
                 reg.value("select id from firme where naziv like 'Taliro%'").toString());
    }

    // The Wings transfer of every specification of this year, chosen from the
    // list's menu with the keyboard, lands on the X clipboard byte for byte.
    void wingsTransferToTheClipboard_data() { addEngineRows(); }
    void wingsTransferToTheClipboard() {
        FETCH_ENGINE(server);
        ProgramRun run;
        DayRegister reg;
        CHECKED(installRegister(run, server, QStringLiteral(TALIRO_DEMO_DB), reg));
        QVERIFY(run.writeSettings(
            "[Program]\r\nActivePage=3\r\n[Dodatno]\r\nRokPrezentacije=365\r\n" + reg.settings()));
        QVERIFY(run.start());
        const QString main = run.mainWindowAt("specList");
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        // Alt+A selects every row; the menu key opens the list's menu, whose
        // entry before the last is "Izvoz čekova".
        QVERIFY(run.keys({"alt+a", "Menu", "Up", "Up", "Right", "Return"}));
        const QString box = run.waitForWindow("Informacija");
        QVERIFY2(!box.isEmpty(), qPrintable(run.log()));
        QTRY_VERIFY_WITH_TIMEOUT(
            run.log().contains(
                "Uspešno ste kopirali podatke u Clipboard, nalepite ih u transfer fajl!"),
            10000);

        QProcess dump;
        dump.start(QStringLiteral(CLIPBOARD_DUMP), {});
        QVERIFY(dump.waitForFinished(20000));
        QCOMPARE(dump.exitCode(), 0);
        const QByteArray pasted = dump.readAllStandardOutput();
        QVERIFY(run.focus(box));
        QVERIFY(run.keys({"Return"}));
        QVERIFY(run.terminate());

        // What the selected specifications hold, from the same register.
        const std::vector<int> ids = thisYearsSpecifications(reg);
        QVERIFY(!ids.empty());
        Database db;
        reg.open(db);
        SpecsStore store(db);
        const QByteArray expected = store.wingsTransfer(ids);
        QVERIFY(expected.size() > 0);
        QCOMPARE(pasted.size(), expected.size());
        QCOMPARE(pasted, expected);
        QCOMPARE(pasted.count("\r\n") % 56, 0);
    }

    // "Izvezi u CSV..." from the keyboard: every row selected, the menu key,
    // the last entry, a path typed into the save dialog.
    void listToSpreadsheetByKeyboard_data() { addEngineRows(); }
    void listToSpreadsheetByKeyboard() {
        FETCH_ENGINE(server);
        ProgramRun run;
        DayRegister reg;
        CHECKED(installRegister(run, server, QStringLiteral(TALIRO_DEMO_DB), reg));
        // No deadline notice (see chequeByKeyboard), whatever the day.
        QVERIFY(run.writeSettings(
            "[Program]\r\nActivePage=3\r\n[Dodatno]\r\nRokPrezentacije=365\r\n" + reg.settings()));
        QVERIFY(run.start());
        const QString main = run.mainWindowAt("specList");
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.keys({"alt+a", "Menu", "Up", "Return"}));
        QVERIFY2(run.waitForFocus("fileNameEdit"), qPrintable(run.log()));
        const QString path = run.file("specifikacije.csv");
        QVERIFY(run.keys({"ctrl+a"}));
        QVERIFY(run.type(path));
        QVERIFY(run.keys({"Return"}));
        // The file takes its name only once it is written whole.
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo::exists(path), qPrintable(run.log()), 10000);
        QVERIFY(run.terminate());

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"
                                 "Br.;DATUM;BR.SPEC.;FIRMA;TRASAT;PRIJEMNO MESTO;IZNOS\r\n"));
        const qsizetype records = bytes.count("\r\n");
        QCOMPARE(records, qsizetype(thisYearsSpecifications(reg).size() + 1));
        QCOMPARE(bytes.count('\n'), records);
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(run.log().contains("save | Izvezi u CSV | "));
    }

    // Ctrl+S on this year's specifications of one firm: the preview opens,
    // "Štampaj" (reached with Tab, pressed with the space bar) sends the
    // document to the first printer of a private print server, and the job
    // the queue captured holds one run of pages for each specification.
    void specificationsPrintedByKeyboard_data() { addEngineRows(); }
    void specificationsPrintedByKeyboard() {
        FETCH_ENGINE(server);
        // A print server of this row's own: the jobs of another row stay
        // out of its queue.
        QTemporaryDir cupsFolder(QDir::tempPath() + QStringLiteral("/taliro-e2e-cups-XXXXXX"));
        QVERIFY(cupsFolder.isValid());
        QVERIFY(QFile::setPermissions(cupsFolder.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                             QFile::ExeOwner | QFile::ReadGroup |
                                                             QFile::ExeGroup | QFile::ReadOther |
                                                             QFile::ExeOther));
        const QString cupsDir = cupsFolder.path();
        struct Sandbox {
            QString dir;
            ~Sandbox() { QProcess::execute(QStringLiteral(CUPS_SANDBOX), {"stop", dir}); }
        } sandbox{cupsDir};
        QCOMPARE(QProcess::execute(QStringLiteral(CUPS_SANDBOX), {"start", cupsDir}), 0);
        QCOMPARE(
            QProcess::execute(QStringLiteral(CUPS_SANDBOX), {"queue", cupsDir, "laser", "laser"}),
            0);
        qputenv("CUPS_SERVER", QDir(cupsDir).filePath("sock").toLocal8Bit());

        ProgramRun run;
        DayRegister reg;
        CHECKED(installRegister(run, server, QStringLiteral(TALIRO_DEMO_DB), reg));
        // The firm with the most specifications this year, chosen at start.
        const std::vector<int> ids = thisYearsSpecifications(reg);
        QVERIFY(!ids.empty());
        QStringList idList;
        for (int id : ids)
            idList << QString::number(id);
        const auto firms =
            reg.rows(QStringLiteral("select id_firme,count(*) from specifikacije where id in (%1) "
                                    "group by id_firme order by 2 desc,1")
                         .arg(idList.join(',')));
        const int firm = firms.value(0).value(0).toInt();
        QStringList numbers;
        for (const auto& r : reg.rows(
                 QStringLiteral("select br from specifikacije where id in (%1) and id_firme=%2")
                     .arg(idList.join(','))
                     .arg(firm)))
            numbers << r.value(0).toString();
        QVERIFY(numbers.size() >= 2);
        QVERIFY(run.writeSettings(QStringLiteral("[Program]\r\nActivePage=3\r\nIdFirmeDef=%1\r\n"
                                                 "[Dodatno]\r\nRokPrezentacije=365\r\n")
                                      .arg(firm)
                                      .toLatin1() +
                                  reg.settings()));
        QVERIFY(run.start());
        qunsetenv("CUPS_SERVER");
        const QString main = run.mainWindowAt("specList");
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.keys({"ctrl+s"}));
        const QString preview = run.waitForWindow("Pregled štampe");
        QVERIFY2(!preview.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.focus(preview));
        bool onPrint = false;
        for (int i = 0; i < 12 && !onPrint; ++i) {
            QVERIFY(run.keys({"Tab"}));
            onPrint = run.waitForFocus("printButton", 1500);
        }
        QVERIFY2(onPrint, qPrintable(run.log()));
        QVERIFY(run.keys({"space"}));
        const QString jobs = QDir(cupsDir).filePath("laser.out.jobs");
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(jobs).size() > 0, qPrintable(run.log()), 30000);
        QVERIFY(run.terminate());
        QCOMPARE(run.exitCode(), 0);

        // One job, read back as the printer received it.
        QFile jobList(jobs);
        QVERIFY(jobList.open(QIODevice::ReadOnly));
        QCOMPARE(jobList.readAll().count('\n'), 1);
        QProcess text;
        text.start(QStringLiteral("pdftotext"),
                   {"-enc", "UTF-8", QDir(cupsDir).filePath("laser.out"), "-"});
        QVERIFY(text.waitForFinished(30000));
        QCOMPARE(text.exitCode(), 0);
        const QStringList pages = QString::fromUtf8(text.readAllStandardOutput())
                                      .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
        // A page that starts a specification names it once; the pages after
        // it, up to the next such page, are its own.
        static const QRegularExpression heading(
            QStringLiteral("SPECIFIKACIJA ČEKOVA GRAĐANA\\s+broj (\\d+)"));
        QStringList runs;
        for (const QString& page : pages) {
            QStringList onPage;
            for (auto it = heading.globalMatch(page); it.hasNext();)
                onPage << it.next().captured(1);
            QVERIFY2(onPage.size() <= 1, qPrintable(page));
            if (runs.isEmpty())
                QCOMPARE(onPage.size(), 1);
            runs += onPage;
        }
        runs.sort();
        numbers.sort();
        QCOMPARE(runs, numbers);
    }

    // Two programs on one server register save cheques at the same moment:
    // another PC holds the lock of cheque saves while both press OK, then
    // lets go. Each cheque is stored once, under an id of its own.
    void serverChequesSavedAtOnce() {
        FETCH_SERVER();
        const ServerRegister reg;
        const auto first = reg.start(2), second = reg.start(2);
        QVERIFY(first && second);
        const QString firstMain = first->mainWindowAt("chequeList");
        QVERIFY2(!firstMain.isEmpty(), qPrintable(first->log()));
        const QString secondMain = second->mainWindowAt("chequeList");
        QVERIFY2(!secondMain.isEmpty(), qPrintable(second->log()));
        double sum = 0;
        for (int round = 1; round <= 2; ++round) {
            const QString a = QString::number(1000 + round * 10) + ".25";
            const QString b = QString::number(2000 + round * 10) + ".50";
            QString firstDialog, secondDialog;
            CHECKED(openNewCheque(*first, firstMain, firstDialog));
            CHECKED(typeCheque(*first, "Banka Jug", a, QStringLiteral("PRVI-%1").arg(round),
                               "205-100-11"));
            CHECKED(openNewCheque(*second, secondMain, secondDialog));
            CHECKED(typeCheque(*second, "Banka Sever", b, QStringLiteral("DRUGI-%1").arg(round),
                               "160-200-22"));
            sum += a.toDouble() + b.toDouble();
            HeldLock lock(reg.db, ChequesStore::kSaveLock);
            CHECKED(pressIn(*first, firstDialog, "Return"));
            QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 1, 4000);
            CHECKED(pressIn(*second, secondDialog, "Return"));
            QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 2, 4000);
            lock.release();
            QTRY_COMPARE_WITH_TIMEOUT(reg.number("select count(*) from cekovi"), round * 2, 10000);
        }
        QCOMPARE(reg.number("select count(distinct id) from cekovi"), 4);
        QCOMPARE(reg.number("select count(distinct ser_br) from cekovi"), 4);
        QCOMPARE(reg.rows("select sum(iznos) from cekovi").value(0).value(0).toDouble(), sum);
        QCOMPARE(reg.number("select count(*) from cekovi where ser_br like 'DRUGI-%' and "
                            "id_banke=2 and br_rn='160-200-22' and id_firme=1 and id_radnje=1"),
                 2);
        QVERIFY(first->terminate());
        QVERIFY(second->terminate());
        for (ProgramRun* run : {first.get(), second.get()})
            QVERIFY2(!run->log().contains("error |"), qPrintable(run->log()));
    }

    // The same cheque typed in two programs and saved at the same moment:
    // one stores it, the other asks first; No stores nothing and keeps the
    // dialog, Yes stores the second copy the user wants.
    void serverSameChequeSavedTwice() {
        FETCH_SERVER();
        const ServerRegister reg;
        const auto first = reg.start(2), second = reg.start(2);
        QVERIFY(first && second);
        const QString firstMain = first->mainWindowAt("chequeList");
        QVERIFY2(!firstMain.isEmpty(), qPrintable(first->log()));
        const QString secondMain = second->mainWindowAt("chequeList");
        QVERIFY2(!secondMain.isEmpty(), qPrintable(second->log()));
        QString firstDialog, secondDialog;
        CHECKED(openNewCheque(*first, firstMain, firstDialog));
        CHECKED(typeCheque(*first, "Banka Jug", "1500", "AB 123", "205-100-11"));
        CHECKED(openNewCheque(*second, secondMain, secondDialog));
        // The same serial number, in other letter case and spacing.
        CHECKED(typeCheque(*second, "Banka Jug", "1500", "ab123", "205-100-11"));
        {
            HeldLock lock(reg.db, ChequesStore::kSaveLock);
            CHECKED(pressIn(*first, firstDialog, "Return"));
            QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 1, 4000);
            CHECKED(pressIn(*second, secondDialog, "Return"));
            QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 2, 4000);
            lock.release();
        }
        const QString question = QStringLiteral("već postoji u evidenciji");
        QTRY_VERIFY_WITH_TIMEOUT(
            reg.number("select count(*) from cekovi") == 1 &&
                (first->log().contains(question) || second->log().contains(question)),
            10000);
        // The program that saved second is the one that asks.
        ProgramRun& asking = second->log().contains(question) ? *second : *first;
        ProgramRun& saved = &asking == second.get() ? *first : *second;
        const QString askingDialog = &asking == second.get() ? secondDialog : firstDialog;
        QVERIFY2(!saved.log().contains(question), qPrintable(saved.log()));
        QVERIFY(asking.log().contains(QStringLiteral("Firma: Alfa\nJedinica: Centar (P01)\n")));
        QVERIFY(asking.log().contains(QStringLiteral("Sigurno želite sačuvati ovaj ček?")));
        const QString savedSerial =
            reg.rows("select ser_br from cekovi").value(0).value(0).toString();
        // While the user thinks it over, no lock keeps other PCs from saving.
        QVERIFY(!asking.waitForBox(question).isEmpty());
        QCOMPARE(reg.number("select count(*) from pg_locks where locktype='advisory'"), 0);
        // No: nothing stored, the dialog stays with the serial number to fix.
        CHECKED(answerBox(asking, question, 0, "Escape"));
        QVERIFY(asking.focus(askingDialog));
        QVERIFY2(asking.waitForFocus("ser_br"), qPrintable(asking.log()));
        QCOMPARE(reg.number("select count(*) from cekovi"), 1);
        // OK again, and Yes: the second copy is stored as typed.
        QVERIFY(asking.keys({"Return"}));
        QVERIFY2(asking.waitForFocus("br_rn"), qPrintable(asking.log()));
        QVERIFY(asking.keys({"Return"}));
        QVERIFY2(asking.waitForFocus("okButton"), qPrintable(asking.log()));
        QVERIFY(asking.keys({"Return"}));
        // The question stands on No, so Enter alone would not store it:
        // Tab to Yes first.
        {
            const QString box = asking.waitForBox(question, 1);
            QVERIFY2(!box.isEmpty(), qPrintable(asking.log()));
            QVERIFY(asking.focus(box));
            QVERIFY(asking.keys({"Tab", "Return"}));
        }
        QTRY_COMPARE_WITH_TIMEOUT(reg.number("select count(*) from cekovi"), 2, 10000);
        QCOMPARE(reg.rows("select ser_br from cekovi order by id"),
                 (QList<QVariantList>{{savedSerial},
                                      {QString(savedSerial == "AB 123" ? "ab123" : "AB 123")}}));
        QCOMPARE(asking.log().count(question), 2);
        QVERIFY(first->terminate());
        QVERIFY(second->terminate());
    }

    // One program creates specifications while the other corrects a cheque
    // the run takes, or deletes it, from the list it showed before the run,
    // and then enters a new one. The run and the correction wait for another
    // PC's lock of cheque saves and go on in turn; the deletion is confirmed
    // after the run. Neither touches the cheque the run has just realised,
    // so every specification's value stays the sum of its cheques.
    void serverCreationWhileChequesChange_data() {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("correction") << false;
        QTest::newRow("deletion") << true;
    }
    void serverCreationWhileChequesChange() {
        FETCH_SERVER();
        const ServerRegister reg;
        reg.addDueCheques();
        const auto creating = reg.start(3), entering = reg.start(2);
        QVERIFY(creating && entering);
        const QString creatingMain = creating->mainWindowAt("specList");
        QVERIFY2(!creatingMain.isEmpty(), qPrintable(creating->log()));
        const QString enteringMain = entering->mainWindowAt("chequeList");
        QVERIFY2(!enteringMain.isEmpty(), qPrintable(entering->log()));

        // The first cheque of the list (S-1) to be corrected (a new amount,
        // then on to OK) or deleted.
        QFETCH(bool, deleting);
        QString correction;
        if (deleting) {
            QVERIFY(entering->keys({"Home"}));
        } else {
            QVERIFY(entering->keys({"Home", "Return"}));
            correction = entering->waitForWindow("Korekcija podataka");
            QVERIFY2(!correction.isEmpty(), qPrintable(entering->log()));
            QVERIFY(entering->focus(correction));
            QVERIFY2(entering->waitForFocus("firmBox"), qPrintable(entering->log()));
            QVERIFY(entering->keys({"Return", "Return", "Return"}));
            QVERIFY2(entering->waitForFocus("iznos"), qPrintable(entering->log()));
            QVERIFY(entering->keys({"ctrl+a"}));
            QVERIFY(entering->type("999"));
            QVERIFY(entering->keys({"Return", "Return", "Return", "Return", "Return"}));
            QVERIFY2(entering->waitForFocus("okButton"), qPrintable(entering->log()));
        }

        QString creation;
        CHECKED(openCreation(*creating, creatingMain, creation));
        const QString askDelete = QStringLiteral("Sigurno želite obrisati selektovanu stavku?");
        {
            HeldLock lock(reg.db, ChequesStore::kSaveLock);
            CHECKED(pressIn(*creating, creation, "Return"));
            QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 1, 4000);
            if (deleting) {
                CHECKED(pressIn(*entering, enteringMain, "Delete"));
                QVERIFY2(!entering->waitForBox(askDelete).isEmpty(), qPrintable(entering->log()));
            } else {
                CHECKED(pressIn(*entering, correction, "Return"));
                QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 2, 4000);
            }
            lock.release();
        }
        CHECKED(answerBox(*creating, "Uspešno ste izvršili kreiranje specifikacija.", 0, "Return"));
        if (deleting) {
            CHECKED(answerBox(*entering, askDelete, 0, "Return")); // Yes
            CHECKED(answerBox(*entering,
                              "Ček sa ser.brojem: \"S-1\" je realizovan, brisanje nije "
                              "dozvoljeno!!!",
                              0, "Return"));
        } else {
            CHECKED(answerBox(*entering,
                              "Ček je realizovan, morate ga izbrisati sa specifikacije u koliko "
                              "želite korekciju!",
                              0, "Return"));
        }
        // A new cheque after the run stays unrealised.
        QString dialog;
        CHECKED(openNewCheque(*entering, enteringMain, dialog));
        CHECKED(typeCheque(*entering, "Banka Jug", "2500", "S-4", "205-5-5"));
        QVERIFY(entering->keys({"Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(reg.number("select count(*) from cekovi"), 5, 10000);

        CHECKED(reg.checkConsistent());
        QCOMPARE(reg.rows("select br,id_trasata,vrednost from specifikacije order by br"),
                 (QList<QVariantList>{{4, 1, 500.0}, {5, 1, 1999.75}, {6, 2, 3000.0}}));
        QCOMPARE(reg.rows("select ser_br,iznos,realizovano from cekovi order by id"),
                 (QList<QVariantList>{{"S-1", 1200.5, 1},
                                      {"S-2", 799.25, 1},
                                      {"S-3", 3000.0, 1},
                                      {"S-0", 500.0, 1},
                                      {"S-4", 2500.0, 0}}));
        QVERIFY(creating->terminate());
        QVERIFY(entering->terminate());
    }

    // A save that waits for another PC's lock longer than the server lets
    // it, then the server restarting while the program waits for a lock,
    // once in the save of a cheque and once in the middle of a creation run
    // (another PC changes a cheque of the second bank, which the run has to
    // wait for after it has written a specification): each time the program
    // says so and goes on, nothing of the operation is in the register, the
    // cheque dialog keeps what was typed and the creation dialog what was
    // chosen, and OK in the same dialog succeeds afterwards.
    void serverBusyOrRestartedDuringSaveAndCreation() {
        FETCH_SERVER();
        const ServerRegister reg;
        reg.addDueCheques();
        const auto run = reg.start(2);
        QVERIFY(run);
        const QString main = run->mainWindowAt("chequeList");
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));

        QString dialog;
        CHECKED(openNewCheque(*run, main, dialog));
        CHECKED(typeCheque(*run, "Banka Jug", "1750.40", "R-1", "205-7-77"));
        {
            HeldLock lock(reg.db, ChequesStore::kSaveLock);
            CHECKED(pressIn(*run, dialog, "Return"));
            QVERIFY2(!run->waitForBox(kBusy).isEmpty(), qPrintable(run->log()));
            lock.release();
        }
        CHECKED(answerBox(*run, kBusy, 0, "Return"));
        QCOMPARE(reg.number("select count(*) from cekovi"), 4);
        QVERIFY(run->focus(dialog));
        QVERIFY2(run->waitForFocus("okButton"), qPrintable(run->log()));
        {
            HeldLock lock(reg.db, ChequesStore::kSaveLock);
            CHECKED(pressIn(*run, dialog, "Return"));
            QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 1, 4000);
            QVERIFY(PgServer::instance()->restart());
        }
        CHECKED(answerBox(*run, kConnectionLost, 0, "Return"));
        QCOMPARE(reg.number("select count(*) from cekovi"), 4);
        // OK once more in the dialog as it was left.
        QVERIFY(run->focus(dialog));
        QVERIFY2(run->waitForFocus("okButton"), qPrintable(run->log()));
        QVERIFY(run->keys({"Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(reg.number("select count(*) from cekovi"), 5, 10000);
        QCOMPARE(reg.rows("select id_firme,id_radnje,id_banke,iznos,ser_br,br_rn,realizovano "
                          "from cekovi where ser_br='R-1'"),
                 (QList<QVariantList>{{1, 1, 1, 1750.4, "R-1", "205-7-77", 0}}));

        QVERIFY(run->focus(main));
        QVERIFY2(run->waitForFocus("chequeList"), qPrintable(run->log()));
        QVERIFY(run->keys({"ctrl+Tab"}));
        QString creation;
        CHECKED(openCreation(*run, main, creation));
        {
            HeldLock lock(reg.db, QStringLiteral("select id from cekovi where ser_br='S-3'"));
            CHECKED(pressIn(*run, creation, "Return"));
            QTRY_COMPARE_WITH_TIMEOUT(reg.waitingLocks(), 1, 4000);
            // Its specification is written; the cheques' update waits.
            QCOMPARE(reg.number("select count(*) from pg_stat_activity where wait_event_type="
                                "'Lock' and query like 'UPDATE cekovi%'"),
                     1);
            QVERIFY(PgServer::instance()->restart());
        }
        CHECKED(answerBox(*run, kConnectionLost, 1, "Return"));
        QCOMPARE(reg.number("select count(*) from specifikacije"), 1);
        QCOMPARE(reg.number("select count(*) from cekovi where realizovano"), 1);
        // OK once more in the creation dialog as it was left.
        QVERIFY(run->focus(creation));
        QVERIFY2(run->waitForFocus("firmBox"), qPrintable(run->log()));
        QVERIFY(run->keys({"Return"}));
        CHECKED(answerBox(*run, "Uspešno ste izvršili kreiranje specifikacija.", 0, "Return"));
        CHECKED(reg.checkConsistent());
        QCOMPARE(reg.rows("select br,id_trasata,vrednost from specifikacije order by br"),
                 (QList<QVariantList>{{4, 1, 500.0}, {5, 1, 3750.15}, {6, 2, 3000.0}}));
        QVERIFY(run->terminate());
        QCOMPARE(run->exitCode(), 0);
    }

    void startAndCloseWritesTheSettings() {
        ProgramRun run;
        QVERIFY(run.installDatabase(QStringLiteral(TALIRO_DEMO_DB)));
        // No deadline notice (see chequeByKeyboard); every other key is
        // written by the end.
        QVERIFY(run.writeSettings("[Dodatno]\r\nRokPrezentacije=365\r\n"));
        QVERIFY(run.start());
        const QString main = run.waitForWindow("TALIRO APP - v." TALIRO_FILE_VERSION "  [");
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.windowName(main).endsWith(']'));
        QVERIFY(run.terminate());
        QCOMPARE(run.exitCode(), 0);
        QFile ini(run.file("Opcije.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QCOMPARE(text.count('='), 25);
        const IniFile parsed = IniFile::fromText(text);
        QCOMPARE(parsed.value("Program", "ActivePage").value_or("?"), QStringLiteral("0"));
        QCOMPARE(parsed.value("Opcije", "SvrhaPl").value_or("?").toUtf8(),
                 QByteArray("NAPLAT\xD0\x90 \xC4\x8C"
                            "EKOVA GRA\xC4\x90"
                            "ANA"));
    }

    // Two cheques whose presentation period ends within two days: the start
    // says so, Enter (Yes) shows them on the cheque tab with the list ready
    // for keys; the end leaves the day's copy of the register in "backup",
    // a file of its own also when the register is on a server.
    void depositNoticeAndBackup_data() { addEngineRows(); }
    void depositNoticeAndBackup() {
        FETCH_ENGINE(server);
        TestDb db;
        const QDate today = QDate::currentDate();
        // The program runs on the real calendar, where a period that ends
        // on a day off runs on to the next working day.
        const DepositRule rule{today, DepositRule::kDefaultDays};
        if (rule.endingDueFrom() > rule.endingDueTo())
            QSKIP("No working day today or in the next two days: no period ends in them.");
        const QString due = rule.endingDueTo().toString(Qt::ISODate);
        const int firm = db.addFirm("Alfa");
        const int bank = db.addBank("Banka");
        db.addCheque(firm, -1, bank, 1000, due, due, "ROK-1");
        db.addCheque(firm, -1, bank, 2000, due, due, "ROK-2");
        db.addCheque(firm, -1, bank, 3000, due, today.toString(Qt::ISODate), "DANAS");
        ProgramRun run;
        DayRegister reg;
        CHECKED(installRegister(run, server, db.path(), reg));
        if (server)
            QVERIFY(run.writeSettings(reg.settings()));
        QVERIFY(run.start());
        const QString box = run.waitForWindow("Rok za deponovanje");
        QVERIFY2(!box.isEmpty(), qPrintable(run.log()));
        QTRY_VERIFY_WITH_TIMEOUT(run.log().contains("rok za deponovanje ističe za najviše 2 "
                                                    "dana: 2."),
                                 10000);
        QVERIFY(run.focus(box));
        QVERIFY(run.keys({"Return"}));
        // Xvfb has no window manager to hand the keyboard back to the window
        // under the box, so the test does.
        const QString main = run.mainWindowAt("chequeList");
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.terminate());
        QCOMPARE(run.exitCode(), 0);
        // The day's copy, named after the register on a server.
        const QStringList copies =
            QDir(run.file(QStringLiteral("backup")))
                .entryList({QStringLiteral("baza-*%1.db").arg(today.toString(Qt::ISODate))});
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies[0].startsWith(QStringLiteral("baza-2")), !server);
        const QString copy = run.file(QStringLiteral("backup/") + copies[0]);
        const QList<QVariantList> cheques{
            {"ROK-1", 1000.0, 0}, {"ROK-2", 2000.0, 0}, {"DANAS", 3000.0, 0}};
        const QString read =
            QStringLiteral("select ser_br,iznos,realizovano from cekovi order by id");
        QCOMPARE(reg.rows(read), cheques);
        QCOMPARE(TestDb::rowsIn(copy, read), cheques);
        QCOMPARE(TestDb::rowsIn(copy, "select naziv from firme"), (QList<QVariantList>{{"Alfa"}}));
        // On a server the copy is the only file the program writes.
        QCOMPARE(QFile::exists(run.file("baza.db")), !server);
        QCOMPARE(run.log().count("Rok za deponovanje"), 1);
    }
};

TALIRO_TEST(TstEndToEnd)
#include "tst_e2e.moc"
