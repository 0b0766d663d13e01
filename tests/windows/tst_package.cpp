// The Windows package as a Windows user gets it: dist/TALIRO-windows.zip
// unpacked into a folder with Serbian letters in its name, taliro.exe run by
// Wine on an X server, keys typed with xdotool. The prefix and the private
// print server are made by package_checks.sh, which starts this program.
//
//   TALIRO_PACKAGE_DIR  the unpacked TALIRO folder
//   TALIRO_WINE         the wine64 loader
//   TALIRO_SQLITE_EXE   sqlite3.exe of the package's build (the busy check)
//   CUPS_SERVER         the private print server Wine prints to
// The register on a server is this executable's private PostgreSQL server,
// which also listens on 127.0.0.1 here: Wine's libpq cannot use its socket.

#include "IniFile.h"
#include "JulianDate.h"
#include "LocaleGuard.h"
#include "MatrixOrder.h"
#include "OrderPages.h"
#include "PgServer.h"
#include "ProgramRun.h"
#include "TestDb.h"
#include "TestMain.h"

#include "taliro_version.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

namespace {

QString env(const char* name) { return qEnvironmentVariable(name); }

// Whether another program holds the write lock of a database file: a write
// transaction that may not wait cannot begin.
bool writeLockedElsewhere(const QString& path) {
    sqlite3* db = nullptr;
    bool locked = false;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, 0);
        const int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        locked = rc == SQLITE_BUSY;
        if (rc == SQLITE_OK)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    sqlite3_close(db);
    return locked;
}

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The unpacked package with a fresh baza.db and Opcije.ini; every run
// starts from the folder as the zip left it.
class PackageRun {
public:
    PackageRun() {
        const QDir package(env("TALIRO_PACKAGE_DIR"));
        // Start each run from a clean copy of what the user unpacked.
        for (const char* name : {"baza.db", "Opcije.ini", "baza.db-journal"})
            QFile::remove(package.filePath(QString::fromLatin1(name)));
        QDir(package.filePath(QStringLiteral("backup"))).removeRecursively();
        run = std::make_unique<ProgramRun>(package.path(), QStringLiteral("taliro.exe"),
                                           QStringList{env("TALIRO_WINE")});
        // A Windows program without a console logs into its log file; the
        // checks read the message boxes and the focus from it.
        const QString log = QDir(logs_.path()).filePath(QStringLiteral("taliro.log"));
        run->setLogFile(log, QStringLiteral("Z:") + log);
        // Windows has one platform of its own.
        run->setEnvironment(QStringLiteral("QT_QPA_PLATFORM"), QString());
    }
    // The demo register the package carries, as the user's baza.db.
    bool installDemo() {
        return QFile::copy(QDir(env("TALIRO_PACKAGE_DIR")).filePath("baze/demo/baza.db"),
                           run->file("baza.db"));
    }
    // Settings that open the specification tab on `firm`, with `more` keys
    // of [Program] and any sections after them; no deadline notice.
    bool settingsOnSpecifications(int firm, const QString& more = {}) {
        return run->writeSettings(QStringLiteral("[Program]\r\nActivePage=3\r\nIdFirmeDef=%1\r\n%2"
                                                 "[Dodatno]\r\nRokPrezentacije=365\r\n")
                                      .arg(firm)
                                      .arg(more)
                                      .toLatin1());
    }
    ProgramRun& operator*() { return *run; }
    ProgramRun* operator->() { return run.get(); }

    // Ends the program as a user does: Alt+F4 on the main window.
    bool close(const QString& main) {
        return run->focus(main) && run->keys({"alt+F4"}) && run->waitForExit(60000);
    }

private:
    QTemporaryDir logs_;
    std::unique_ptr<ProgramRun> run;
};

const QString kCaption = QStringLiteral("TALIRO APP - v." TALIRO_FILE_VERSION);

QString julianText(const QDate& d) { return QString::number(julian::fromDate(d), 'f', 1); }

// A value of the file as a literal of a statement on the server.
QString sqlLiteral(const QVariant& v) {
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QString)
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) +
               QLatin1Char('\'');
    return v.toString();
}

// The rows `where` of `table` in the file, the columns given, copied with
// their ids into the register on the server.
void copyRows(const QString& file, const ConnectionSettings& server, const QString& table,
              const QString& columns, const QString& where) {
    const auto rows = TestDb::rowsIn(
        file, QStringLiteral("select %1 from %2 where %3").arg(columns, table, where));
    QStringList values;
    for (const auto& row : rows) {
        QStringList literals;
        for (const QVariant& v : row)
            literals << sqlLiteral(v);
        values << QLatin1Char('(') + literals.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (!values.isEmpty())
        PgServer::query(server, QStringLiteral("insert into %1 (%2) values %3")
                                    .arg(table, columns, values.join(QLatin1Char(','))));
}

} // namespace

class TstPackage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        for (const char* name : {"TALIRO_PACKAGE_DIR", "TALIRO_WINE", "CUPS_SERVER"})
            if (env(name).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is not set: run package_checks.sh")
                                     .arg(QString::fromLatin1(name))));
        QVERIFY(QFileInfo(env("TALIRO_PACKAGE_DIR")).absoluteFilePath().contains(
            QStringLiteral("Čekovi")));
        PgServer::listenOnLoopback();
    }

    // The package holds what a user needs and nothing of the build.
    void packageContents() {
        const QDir dir(env("TALIRO_PACKAGE_DIR"));
        for (const char* name :
             {"taliro.exe", "taliro-baza.exe", "libpq.dll", "help.pdf", "PROCITAJ.txt", "spec.lrf",
              "zbirna-spec.lrf", "zbirna-spec-po-jedinicama.lrf", "spec-cekova-lista.lrf",
              "nalog_prenos.lrf", "baze/prazna/baza.db", "baze/demo/baza.db",
              "platforms/qwindows.dll"})
            QVERIFY2(QFileInfo(dir.filePath(QString::fromLatin1(name))).size() > 0, name);
        QVERIFY(readAll(dir.filePath("PROCITAJ.txt")).startsWith("\xEF\xBB\xBF"));
        const QByteArray readme = readAll(dir.filePath("PROCITAJ.txt"));
        QVERIFY(readme.count("\r\n") > 10);
        QCOMPARE(readme.count("\r\n"), readme.count('\n'));
        // Every folder the reader's list of the program's folder names is
        // there, but the copies' folder, which the program makes.
        const QString text = QString::fromUtf8(readme);
        const qsizetype from = text.indexOf(QStringLiteral("Šta se nalazi u folderu programa"));
        const qsizetype to = text.indexOf(QStringLiteral("Prvo pokretanje"), from);
        QVERIFY(from >= 0 && to > from);
        const QRegularExpression folder(QStringLiteral("\\b([A-Za-z]+)\\\\"));
        int folders = 0;
        for (auto it = folder.globalMatch(text.mid(from, to - from)); it.hasNext();) {
            const QString name = it.next().captured(1);
            if (name == QStringLiteral("backup"))
                continue;
            ++folders;
            QVERIFY2(dir.exists(name), qPrintable(name));
        }
        QVERIFY(folders >= 2);
    }

    // Start on the demo register, the caption names Windows, and a clean end
    // writes Opcije.ini with Windows line ends and the day's copy.
    void startCaptionAndCleanExit() {
        PackageRun run;
        QVERIFY(run.installDemo());
        QVERIFY(run->writeSettings("[Dodatno]\r\nRokPrezentacije=365\r\n"));
        QVERIFY(run->start());
        const QString main = run->waitForWindow(kCaption + QStringLiteral("  [Windows "), 60000);
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        QVERIFY2(QRegularExpression(QStringLiteral("\\[Windows [0-9A-Za-z .]+\\]$"))
                     .match(run->windowName(main))
                     .hasMatch(),
                 qPrintable(run->windowName(main)));
        QVERIFY2(run.close(main), qPrintable(run->log()));
        QCOMPARE(run->exitCode(), 0);

        const QByteArray ini = readAll(run->file("Opcije.ini"));
        QVERIFY(ini.count('=') >= 25);
        QCOMPARE(ini.count("\r\n"), ini.count('\n'));
        QVERIFY(IniFile::fromText(ini).value("Program", "ActivePage").has_value());
        const QString copy = run->file(QStringLiteral("backup/baza-%1.db")
                                           .arg(QDate::currentDate().toString(Qt::ISODate)));
        QVERIFY2(QFileInfo::exists(copy), qPrintable(QDir(run->file("backup")).entryList().join(' ')));
        QCOMPARE(TestDb::rowsIn(copy, "select count(*) from cekovi"),
                 TestDb::rowsIn(run->file("baza.db"), "select count(*) from cekovi"));
    }

    // A cheque typed in the cheque dialog is in baza.db after the end.
    void chequeByKeyboard() {
        PackageRun run;
        QVERIFY(run.installDemo());
        QVERIFY(run->writeSettings(
            "[Program]\r\nActivePage=2\r\n[Dodatno]\r\nRokPrezentacije=365\r\n"));
        const QString db = run->file("baza.db");
        const int before = TestDb::rowsIn(db, "select count(*) from cekovi")[0][0].toInt();
        QVERIFY(run->start());
        const QString main = run->mainWindowAt("chequeList");
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        QVERIFY(enterCheque(*run, "WIN-0001"));
        QTRY_VERIFY_WITH_TIMEOUT(
            TestDb::rowsIn(db, "select count(*) from cekovi")[0][0].toInt() == before + 1, 30000);
        QVERIFY2(run.close(main), qPrintable(run->log()));
        const auto row = TestDb::rowsIn(
            db, "select ser_br,br_rn,iznos,(select naziv from radnje where id=c.id_radnje) "
                "from cekovi c order by id desc limit 1");
        QCOMPARE(row[0][0].toString(), QStringLiteral("WIN-0001"));
        QCOMPARE(row[0][1].toString(), QStringLiteral("205-9876543210-61"));
        QCOMPARE(row[0][2].toDouble(), 1234.5);
        QCOMPARE(row[0][3].toString(), QStringLiteral("Prodavnica Liman"));
    }

    // Ctrl+S and "Štampaj" print this year's specifications of the firm
    // chosen at start through Wine's printing to the private queue "Laser"
    // (the first printer, the options' default).
    void specificationsPrinted() {
        const QString out = QDir(env("TALIRO_CUPS_DIR")).filePath("Laser.out");
        QFile::remove(out);
        QFile::remove(out + ".jobs");
        PackageRun run;
        QVERIFY(run.installDemo());
        const QString db = run->file("baza.db");
        const int year = QDate::currentDate().year();
        const QString thisYear = QStringLiteral("datum>=%1 and datum<=%2")
                                     .arg(julianText(QDate(year, 1, 1)), julianText(QDate(year, 12, 31)));
        const auto firms = TestDb::rowsIn(
            db, "select id_firme,count(*) from specifikacije where " + thisYear +
                    " group by id_firme order by 2 desc,1");
        QVERIFY(!firms.isEmpty());
        const int firm = firms[0][0].toInt();
        QStringList numbers;
        for (const auto& r : TestDb::rowsIn(
                 db, QStringLiteral("select br from specifikacije where %1 and id_firme=%2")
                         .arg(thisYear)
                         .arg(firm)))
            numbers << r[0].toString();
        QVERIFY(numbers.size() >= 2);
        QVERIFY(run.settingsOnSpecifications(firm));
        QVERIFY(run->start());
        const QString main = run->mainWindowAt("specList");
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        QVERIFY(run->keys({"ctrl+s"}));
        const QString preview = run->waitForWindow("Pregled štampe", 60000);
        QVERIFY2(!preview.isEmpty(), qPrintable(run->log()));
        QVERIFY(run->focus(preview));
        bool onPrint = false;
        for (int i = 0; i < 12 && !onPrint; ++i) {
            QVERIFY(run->keys({"Tab"}));
            onPrint = run->waitForFocus("printButton", 2000);
        }
        QVERIFY2(onPrint, qPrintable(run->log()));
        QVERIFY(run->keys({"space"}));
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(out + ".jobs").size() > 0, qPrintable(run->log()),
                                  120000);
        QVERIFY2(run.close(main), qPrintable(run->log()));

        // Wine's driver sends PostScript; its text is read through a PDF.
        QTemporaryDir tmp;
        const QString pdf = tmp.filePath("job.pdf");
        QCOMPARE(QProcess::execute("ps2pdf", {out, pdf}), 0);
        QProcess text;
        text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        static const QRegularExpression heading(
            QStringLiteral("SPECIFIKACIJA ČEKOVA GRAĐANA\\s+broj (\\d+)"));
        QStringList found;
        for (auto it = heading.globalMatch(printed); it.hasNext();)
            found << it.next().captured(1);
        found.sort();
        numbers.sort();
        QCOMPARE(found, numbers);
    }

    // The payment orders of a firm as raw jobs through the Windows spooler:
    // each job holds the page the order writer makes, byte for byte.
    void paymentOrdersAsRawJobs() {
        const QString out = QDir(env("TALIRO_CUPS_DIR")).filePath("Matricni.out");
        QFile::remove(out);
        QFile::remove(out + ".jobs");
        PackageRun run;
        TestDb data;
        const QDate today = QDate::currentDate();
        data.exec("INSERT INTO firme (naziv,adresa,mesto,br_rn,lista_rn,id_rn) VALUES "
                  "('Alfa d.o.o.','Kneza Miloša 12','Niš','160-0000000123456-78','',0)");
        const int firm = int(data.lastId());
        data.addUnit(firm, "Prodavnica Čačak", "Č1");
        data.exec("INSERT INTO banke (naziv,mesto,br_rn) VALUES "
                  "('Banka Poštanska štedionica','Čačak','200-0000000000002-34'),"
                  "('Ђердап банка','Зајечар','325-0000000000003-45'),"
                  "('Prijemna banka','Beograd','908-0000000000001-11')");
        data.exec(QStringLiteral("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,"
                                 "datum,vrednost,dospece) VALUES "
                                 "(1,1,%1,3,%2,1234567.891,%3),(2,2,%1,3,%2,0.125,%4)")
                      .arg(firm)
                      .arg(julianText(today), julianText(today.addDays(4)), julianText(QDate(2000, 1, 1))));
        QVERIFY(QFile::copy(data.path(), run->file("baza.db")));
        QVERIFY(run.settingsOnSpecifications(
            firm, QStringLiteral("BrKopija=1\r\n[Opcije]\r\nPrinter=0\r\nPrinterVir=1\r\n"
                                 "PrinterVirTip=0\r\nOznakaUPozivu=1\r\n")));
        QVERIFY(run->start());
        const QString main = run->mainWindowAt("specList");
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        // Every row, the list's menu, "Virmani", "Štampaj sve", then the
        // copies question answered with its offer (1).
        QVERIFY(run->keys({"alt+a", "Menu", "Down", "Down", "Down", "Down", "Right", "Return"}));
        const QString copies = run->waitForWindow("Broj kopija", 30000);
        QVERIFY2(!copies.isEmpty(), qPrintable(run->log()));
        QVERIFY(run->focus(copies));
        QVERIFY(run->keys({"Return"}));
        QTRY_VERIFY2_WITH_TIMEOUT(readAll(out + ".jobs").count('\n') == 2, qPrintable(run->log()),
                                  60000);
        QVERIFY2(run->mainWindowAt("specList") == main, qPrintable(run->log()));
        QVERIFY2(run.close(main), qPrintable(run->log()));

        // The pages the order writer makes for the same rows, with the
        // options written above (the order tests' defaults), the amounts
        // under the Serbian separators the prefix has.
        const MatrixOrderOptions o = orderpages::defaultOptions();
        auto order = [&](int id, const char* trasat, const char* bmesto, const char* bbrRn,
                         double vrednost, const QDate& dospece) {
            OrderRow r = orderpages::row(id, QByteArray::number(id).constData(), trasat, bmesto,
                                         bbrRn, "Alfa d.o.o.", "Kneza Miloša 12", "Niš",
                                         "160-0000000123456-78", vrednost, today, dospece);
            r.oznaka = QStringLiteral("Č1");
            return orderPage(matrixOrder(r, o));
        };
        QByteArray expected;
        {
            const LocaleGuard serbian(orderpages::serbian());
            expected = order(1, "Banka Poštanska štedionica", "Čačak", "200-0000000000002-34",
                             1234567.891, today.addDays(4)) +
                       order(2, "Ђердап банка", "Зајечар", "325-0000000000003-45", 0.125,
                             QDate(2000, 1, 1));
        }
        const QByteArray received = readAll(out);
        QVERIFY2(received == expected,
                 qPrintable(QStringLiteral("received:\n%1\nexpected:\n%2")
                                .arg(QString::fromLatin1(received.toPercentEncoding(" \n")),
                                     QString::fromLatin1(expected.toPercentEncoding(" \n")))));
    }

    // A second program holding baza.db's write lock: the cheque's OK waits,
    // then says in Serbian that the register is busy, and keeps the dialog.
    void busyRegister() {
        if (env("TALIRO_SQLITE_EXE").isEmpty())
            QFAIL("TALIRO_SQLITE_EXE is not set");
        PackageRun run;
        QVERIFY(run.installDemo());
        QVERIFY(run->writeSettings(
            "[Program]\r\nActivePage=2\r\n[Dodatno]\r\nRokPrezentacije=365\r\n"));
        QVERIFY(run->start());
        const QString main = run->mainWindowAt("chequeList");
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));

        // The other program: the Windows sqlite3 shell in a write
        // transaction, held until its input ends.
        QProcess peer;
        peer.setProcessChannelMode(QProcess::MergedChannels);
        // The shell reads its arguments in the ANSI code page, which has no
        // "Č": it opens the file by the name relative to its folder.
        peer.setWorkingDirectory(run->dir());
        peer.start(env("TALIRO_WINE"), {env("TALIRO_SQLITE_EXE"), QStringLiteral("baza.db")});
        QVERIFY(peer.waitForStarted(30000));
        peer.write("BEGIN IMMEDIATE;\nUPDATE firme SET naziv=naziv;\nSELECT 'locked';\n");
        // The shell's answer may wait in its output buffer; the lock itself
        // is what counts.
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += peer.readAll()).contains("locked") ||
                                     writeLockedElsewhere(run->file("baza.db")),
                                 60000);

        QVERIFY(enterCheque(*run, "WIN-BUSY"));
        const QString warning = run->waitForWindow("Upozorenje", 60000);
        QVERIFY2(!warning.isEmpty(), qPrintable(run->log()));
        QTRY_VERIFY_WITH_TIMEOUT(
            run->log().contains("Baza je zauzeta (koristi je drugi program)"), 20000);
        QVERIFY(run->focus(warning));
        QVERIFY(run->keys({"Return"}));
        // The dialog is still there with what was typed.
        QVERIFY(!run->waitForWindow("Unos novog čeka", 20000).isEmpty());

        peer.write("ROLLBACK;\n.quit\n");
        peer.closeWriteChannel();
        QVERIFY(peer.waitForFinished(60000));
        const int count = TestDb::rowsIn(run->file("baza.db"),
                                         "select count(*) from cekovi where ser_br='WIN-BUSY'")[0][0]
                              .toInt();
        QCOMPARE(count, 0);
        run->requestEnd();
    }

    // A register on a server: Opcije.ini names it and no baza.db lies
    // beside the program. The program starts on it, and a cheque typed in
    // the cheque dialog is on the server.
    void chequeOnServer() {
        PgServer* server = PgServer::instance();
        QVERIFY2(server, "the private PostgreSQL server did not start");
        const ConnectionSettings reg = server->newDatabase();
        // The demo's firm, its units and the bank the cheque is typed with.
        const QString demo = QDir(env("TALIRO_PACKAGE_DIR")).filePath("baze/demo/baza.db");
        const auto firm = TestDb::rowsIn(demo, "select id from firme where naziv like 'Taliro%'");
        QCOMPARE(firm.size(), 1);
        const QString firmId = firm[0][0].toString();
        copyRows(demo, reg, "firme", "id,naziv,adresa,mesto,br_rn,lista_rn,id_rn", "id=" + firmId);
        copyRows(demo, reg, "radnje", "id,naziv,adresa,mesto,oznaka,id_firme,ozn_wings",
                 "id_firme=" + firmId);
        copyRows(demo, reg, "banke", "id,naziv,mesto,br_rn", "naziv like 'Komercijalna%'");

        PackageRun run;
        // Over TCP the server asks for the password (SCRAM); libpq takes it
        // from PGPASSWORD here, as it would from its password file on an
        // office PC. It never goes into Opcije.ini.
        run->setEnvironment(QStringLiteral("PGPASSWORD"), server->loopbackPassword());
        QVERIFY(!QFileInfo::exists(run->file("baza.db")));
        QVERIFY(run->writeSettings(QStringLiteral("[Program]\r\nActivePage=2\r\n"
                                                  "[Dodatno]\r\nRokPrezentacije=365\r\n"
                                                  "[Baza]\r\nServer=127.0.0.1\r\nPort=%1\r\n"
                                                  "Ime=%2\r\nKorisnik=taliro\r\n")
                                       .arg(server->port())
                                       .arg(reg.database)
                                       .toUtf8()));
        QVERIFY(run->start());
        const QString main = run->mainWindowAt("chequeList");
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        QVERIFY(enterCheque(*run, "WIN-PG-0001"));
        QTRY_VERIFY_WITH_TIMEOUT(
            PgServer::query(reg, "select count(*) from cekovi")[0][0].toInt() == 1, 30000);
        QVERIFY2(run.close(main), qPrintable(run->log()));
        QCOMPARE(run->exitCode(), 0);
        const auto row =
            PgServer::query(reg, "select c.ser_br,c.br_rn,c.iznos,r.naziv,c.id_firme from cekovi c "
                                 "join radnje r on r.id=c.id_radnje");
        QCOMPARE(row.size(), 1);
        QCOMPARE(row[0][0].toString(), QStringLiteral("WIN-PG-0001"));
        QCOMPARE(row[0][1].toString(), QStringLiteral("205-9876543210-61"));
        QCOMPARE(row[0][2].toDouble(), 1234.5);
        QCOMPARE(row[0][3].toString(), QStringLiteral("Prodavnica Liman"));
        QCOMPARE(row[0][4].toString(), firmId);
        // Nothing went into a file beside the program.
        QVERIFY(!QFileInfo::exists(run->file("baza.db")));
    }

    // taliro-baza.exe copies the package's demo register onto the server,
    // addressed as a Windows PC would address it.
    void registerCopiedToServer() {
        PgServer* server = PgServer::instance();
        QVERIFY2(server, "the private PostgreSQL server did not start");
        const ConnectionSettings target = server->emptyDatabase();
        const QDir package(env("TALIRO_PACKAGE_DIR"));
        const QString demo = package.filePath("baze/demo/baza.db");
        QProcess copy;
        copy.setWorkingDirectory(package.path());
        // The server's password, as for the program above.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PGPASSWORD"), server->loopbackPassword());
        copy.setProcessEnvironment(environment);
        copy.start(env("TALIRO_WINE"),
                   {package.filePath("taliro-baza.exe"), QStringLiteral("kopiraj"),
                    QDir::toNativeSeparators(QStringLiteral("Z:") + demo),
                    QStringLiteral("postgresql://127.0.0.1:%1/%2?user=taliro")
                        .arg(server->port())
                        .arg(target.database)});
        QVERIFY(copy.waitForFinished(300000));
        const QString said = QString::fromUtf8(copy.readAllStandardOutput()) +
                             QString::fromUtf8(copy.readAllStandardError());
        QVERIFY2(copy.exitStatus() == QProcess::NormalExit && copy.exitCode() == 0,
                 qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("Kopirano:")), qPrintable(said));
        for (const char* table : {"firme", "radnje", "banke", "cekovi", "specifikacije"}) {
            const QString count = QStringLiteral("select count(*) from %1").arg(table);
            const qlonglong inFile = TestDb::rowsIn(demo, count)[0][0].toLongLong();
            QVERIFY2(inFile > 0, table);
            QCOMPARE(PgServer::query(target, count)[0][0].toLongLong(), inFile);
        }
        const QString totals =
            QStringLiteral("select sum(iznos),sum(case when realizovano then 1 else 0 end),"
                           "max(id) from cekovi");
        const auto inFile = TestDb::rowsIn(demo, totals);
        const auto onServer = PgServer::query(target, totals);
        // Summed in either engine's order: equal to the cent.
        QVERIFY2(qAbs(onServer[0][0].toDouble() - inFile[0][0].toDouble()) < 0.005,
                 qPrintable(onServer[0][0].toString() + " " + inFile[0][0].toString()));
        QCOMPARE(onServer[0][1].toLongLong(), inFile[0][1].toLongLong());
        QCOMPARE(onServer[0][2].toLongLong(), inFile[0][2].toLongLong());
    }

private:
    // The cheque dialog from the cheque list: Insert, the fields with Enter
    // between them, Enter on OK.
    static bool enterCheque(ProgramRun& run, const QString& serial) {
        if (!run.keys({"Insert"}))
            return false;
        const QString dialog = run.waitForWindow("Unos novog čeka", 30000);
        if (dialog.isEmpty() || !run.focus(dialog) || !run.waitForFocus("firmBox"))
            return false;
        const bool ok = run.type("Taliro") && run.keys({"Return"}) &&
                        run.waitForFocus("unitBox") && run.type("Prodavnica Lim") &&
                        run.keys({"Return"}) && run.waitForFocus("bankBox") &&
                        run.type("Komercijalna") && run.keys({"Return"}) &&
                        run.waitForFocus("iznos") && run.keys({"ctrl+a"}) &&
                        run.type("1234,50") && run.keys({"Return"}) &&
                        run.waitForFocus("receivedEdit") && run.keys({"Return"}) &&
                        run.waitForFocus("dueEdit") && run.keys({"Return"}) &&
                        run.waitForFocus("ser_br") && run.type(serial) && run.keys({"Return"}) &&
                        run.waitForFocus("br_rn") && run.type("205-9876543210-61") &&
                        run.keys({"Return"});
        // OK has the keyboard after the last field.
        return ok && run.waitForFocus("okButton") && run.keys({"Return"});
    }
};

TALIRO_TEST(TstPackage)
#include "tst_package.moc"
