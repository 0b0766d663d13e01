// The Windows package as a Windows user gets it: dist/TALIRO-windows.zip
// unpacked into a folder with Serbian letters in its name, taliro.exe run by
// Wine on an X server, keys typed with xdotool; and dist/TALIRO-setup.exe
// installed silently into C:\Čekovi firma\TALIRO, upgraded and removed. The
// prefix and the private print server are made by package_checks.sh, which
// starts this program.
//
//   TALIRO_PACKAGE_DIR    the unpacked TALIRO folder
//   TALIRO_WINDOWS_SETUP  the installer
//   TALIRO_WINE           the wine64 loader
//   TALIRO_WINESERVER     its wineserver (waiting for the uninstaller's end)
//   TALIRO_SQLITE_EXE     sqlite3.exe of the package's build (the busy check)
//   CUPS_SERVER           the private print server Wine prints to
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
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <sqlite3.h>

#ifndef TALIRO_SHORTCUT_TARGET_EXE
#define TALIRO_SHORTCUT_TARGET_EXE ""
#endif

namespace {

QString env(const char* name) {
    return qEnvironmentVariable(name);
}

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

// The program of a package folder: the unpacked zip unless another is
// given (the installed one). A fresh run starts from the folder as the
// package left it, without baza.db, Opcije.ini or backup\; otherwise they
// are used as they are.
class PackageRun {
public:
    enum Start { Fresh, AsItIs };
    explicit PackageRun(const QString& folder = env("TALIRO_PACKAGE_DIR"), Start how = Fresh) {
        const QDir package(folder);
        if (how == Fresh) {
            for (const char* name : {"baza.db", "Opcije.ini", "baza.db-journal"})
                QFile::remove(package.filePath(QString::fromLatin1(name)));
            QDir(package.filePath(QStringLiteral("backup"))).removeRecursively();
        }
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

// Where the installer checks install the program, as Windows names it, and
// its entry in the list of installed programs.
const QString kInstallFolder = QStringLiteral("C:\\Čekovi firma\\TALIRO");
const QString kInstalledExe = kInstallFolder + QStringLiteral("\\taliro.exe");
const QString kUninstallKey =
    QStringLiteral("HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\TALIRO");

// A path of the prefix's drive C: as a file of this machine.
QString onDriveC(const QString& windowsPath) {
    QString rest = windowsPath.mid(3);
    return env("WINEPREFIX") + QStringLiteral("/drive_c/") +
           rest.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

QString installDir() {
    return onDriveC(kInstallFolder);
}

// A file of this machine as a Windows program under Wine names it.
QString asWindowsPath(const QString& path) {
    return QStringLiteral("Z:") + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// The prefix's user folder (C:\users\<name>), where the shortcuts go.
QString userFolder() {
    const QDir users(env("WINEPREFIX") + QStringLiteral("/drive_c/users"));
    for (const QString& name : users.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (name != QStringLiteral("Public"))
            return users.filePath(name);
    return {};
}
QString startMenuShortcut() {
    return userFolder() +
           QStringLiteral("/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/TALIRO APP.lnk");
}
QString desktopShortcut() {
    return userFolder() + QStringLiteral("/Desktop/TALIRO APP.lnk");
}

// The files under `dir`, relative, sorted; with `users` false, without what
// the program and its user make beside the program (baza.db, Opcije.ini,
// backup\).
QStringList filesUnder(const QString& dir, bool users = true) {
    static const QRegularExpression usersFile(
        QStringLiteral("^(baza\\.db(-journal)?|Opcije\\.ini|backup/.*)$"));
    QStringList names;
    const QDir root(dir);
    for (QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString name = root.relativeFilePath(it.next());
        if (users || !usersFile.match(name).hasMatch())
            names << name;
    }
    names.sort();
    return names;
}

// What the program and its user made in the installed folder (baza.db,
// Opcije.ini, backup\), with their bytes.
QMap<QString, QByteArray> usersFiles() {
    QMap<QString, QByteArray> files;
    const QStringList all = filesUnder(installDir());
    const QStringList program = filesUnder(installDir(), false);
    for (const QString& name : all)
        if (!program.contains(name))
            files.insert(name, readAll(QDir(installDir()).filePath(name)));
    return files;
}

// The names whose bytes differ between two sets of files, or that only one
// of them has.
QStringList changedFiles(const QMap<QString, QByteArray>& before,
                         const QMap<QString, QByteArray>& after) {
    QStringList changed;
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        if (!after.contains(it.key()) || after.value(it.key()) != it.value())
            changed << it.key();
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        if (!before.contains(it.key()))
            changed << it.key();
    return changed;
}

// A Windows program under Wine, started in `folder` when given; its exit
// code, or -1 when it did not end within the time.
int runWindows(const QStringList& args, QByteArray* out = nullptr, int timeoutMs = 180000,
               const QString& folder = {}) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    if (!folder.isEmpty())
        p.setWorkingDirectory(folder);
    p.start(env("TALIRO_WINE"), args);
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(5000);
        return -1;
    }
    if (out)
        *out = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The installer, silent, as an administrator's script starts it. It reads
// /D= to the end of its command line, unquoted; Wine would quote a program
// argument with a blank, so the line goes through cmd as written.
int runSetup(const QString& options) {
    const QString setup = asWindowsPath(env("TALIRO_WINDOWS_SETUP"));
    if (setup.contains(QLatin1Char(' ')))
        return -2; // cmd /c would need quotes around it
    return runWindows(
        {QStringLiteral("cmd"), QStringLiteral("/c"), setup + QStringLiteral(" /S") + options});
}

// The entry in the list of installed programs, by value name, as `reg
// export` writes it: strings unquoted, numbers as "dword:..."; empty when
// there is no entry.
QMap<QString, QString> uninstallEntry() {
    QTemporaryDir tmp;
    const QString file = tmp.filePath(QStringLiteral("entry.reg"));
    QMap<QString, QString> values;
    if (runWindows({QStringLiteral("reg"), QStringLiteral("export"), kUninstallKey,
                    asWindowsPath(file), QStringLiteral("/y")}) != 0)
        return values;
    const QByteArray bytes = readAll(file);
    QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    static const QRegularExpression line(QStringLiteral("^\"([^\"]+)\"=(.*)$"),
                                         QRegularExpression::MultilineOption);
    for (auto it = line.globalMatch(text.remove(QLatin1Char('\r'))); it.hasNext();) {
        const auto m = it.next();
        QString value = m.captured(2);
        if (value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"'))) {
            value = value.mid(1, value.size() - 2);
            value.replace(QStringLiteral("\\\""), QStringLiteral("\""));
            value.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
        }
        values.insert(m.captured(1), value);
    }
    return values;
}

// What a shortcut points at as the Windows shell reads it: the target, the
// working folder and the icon ("file,index"); empty when it is no shortcut.
QStringList shortcutTarget(const QString& lnk) {
    QByteArray out;
    if (runWindows({QStringLiteral(TALIRO_SHORTCUT_TARGET_EXE), asWindowsPath(lnk)}, &out) != 0)
        return {};
    return QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The string value `key` of an executable's version resource (UTF-16 in
// its resource section).
QString versionString(const QByteArray& exe, const QString& key) {
    const QByteArray name(reinterpret_cast<const char*>(key.utf16()), key.size() * 2);
    qsizetype at = exe.indexOf(name + QByteArray(2, '\0'));
    if (at < 0)
        return {};
    at += name.size() + 2;
    while (at + 1 < exe.size() && exe[at] == '\0' && exe[at + 1] == '\0')
        at += 2; // the padding to a 32-bit boundary
    QString value;
    for (; at + 1 < exe.size() && (exe[at] || exe[at + 1]); at += 2)
        value += QChar(char16_t(uchar(exe[at]) | (uchar(exe[at + 1]) << 8)));
    return value;
}

// The password of the private server for the Windows programs, where a
// Windows user keeps it: %APPDATA%\postgresql\pgpass.conf.
bool writeServerPassword(const PgServer& server) {
    const QString dir = userFolder() + QStringLiteral("/AppData/Roaming/postgresql");
    QFile f(dir + QStringLiteral("/pgpass.conf"));
    return QDir().mkpath(dir) && f.open(QIODevice::WriteOnly) &&
           f.write(QStringLiteral("127.0.0.1:%1:*:taliro:%2\r\n")
                       .arg(server.port())
                       .arg(server.loopbackPassword())
                       .toUtf8()) > 0;
}

QString julianText(const QDate& d) {
    return QString::number(julian::fromDate(d), 'f', 1);
}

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
        for (const char* name : {"TALIRO_PACKAGE_DIR", "TALIRO_WINDOWS_SETUP", "TALIRO_WINE",
                                 "TALIRO_WINESERVER", "WINEPREFIX", "CUPS_SERVER"})
            if (env(name).isEmpty())
                QFAIL(qPrintable(QStringLiteral("%1 is not set: run package_checks.sh")
                                     .arg(QString::fromLatin1(name))));
        QVERIFY(QFileInfo(env("TALIRO_PACKAGE_DIR"))
                    .absoluteFilePath()
                    .contains(QStringLiteral("Čekovi")));
        PgServer::listenOnLoopback();
    }

    // The package holds what a user needs and nothing of the build.
    void packageContents() {
        const QDir dir(env("TALIRO_PACKAGE_DIR"));
        for (const char* name :
             {"taliro.exe", "taliro-baza.exe", "libpq.dll", "libssl-3-x64.dll",
              "libcrypto-3-x64.dll", "help.pdf", "PROCITAJ.txt", "spec.lrf", "zbirna-spec.lrf",
              "zbirna-spec-po-jedinicama.lrf", "spec-cekova-lista.lrf", "nalog_prenos.lrf",
              "vraceni-cekovi.lrf", "priliv.lrf",
              "baze/prazna/baza.db", "baze/demo/baza.db", "platforms/qwindows.dll"})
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

    // The installer as an administrator's script runs it (silent, the demo
    // register asked for) into a folder with Serbian letters and a blank:
    // the zip's files byte for byte, the demo's baza.db beside the program,
    // the uninstaller; both shortcuts on the program with its icon; the
    // entry in the user's list of installed programs; and the installer's
    // own version, from the one version record.
    void installerSilentInstall() {
        QVERIFY(QFileInfo(env("TALIRO_WINDOWS_SETUP")).size() > 0);
        QCOMPARE(versionString(readAll(env("TALIRO_WINDOWS_SETUP")), "ProductVersion"),
                 QStringLiteral(TALIRO_FILE_VERSION));
        QVERIFY(!QFileInfo::exists(installDir()));
        QCOMPARE(runSetup(QStringLiteral(" /DEMO /D=") + kInstallFolder), 0);

        const QString package = env("TALIRO_PACKAGE_DIR");
        const QStringList packaged = filesUnder(package, false);
        QVERIFY(packaged.size() > 10);
        QStringList expected = packaged + QStringList{"baza.db", "uninstall.exe"};
        expected.sort();
        QCOMPARE(filesUnder(installDir()), expected);
        for (const QString& name : packaged)
            QVERIFY2(readAll(QDir(installDir()).filePath(name)) ==
                         readAll(QDir(package).filePath(name)),
                     qPrintable(name));
        QVERIFY(readAll(QDir(installDir()).filePath("baza.db")) ==
                readAll(QDir(package).filePath("baze/demo/baza.db")));

        for (const QString& lnk : {startMenuShortcut(), desktopShortcut()})
            QCOMPARE(shortcutTarget(lnk),
                     QStringList({kInstalledExe, kInstallFolder, kInstalledExe + ",0"}));

        const QMap<QString, QString> entry = uninstallEntry();
        QCOMPARE(entry.value("DisplayName"), QStringLiteral(TALIRO_PRODUCT));
        QCOMPARE(entry.value("DisplayVersion"), QStringLiteral(TALIRO_FILE_VERSION));
        QCOMPARE(entry.value("Publisher"), QStringLiteral(TALIRO_COMPANY));
        QCOMPARE(entry.value("InstallLocation"), kInstallFolder);
        QCOMPARE(entry.value("DisplayIcon"), kInstalledExe + ",0");
        QCOMPARE(entry.value("UninstallString"),
                 QLatin1Char('"') + kInstallFolder + QStringLiteral("\\uninstall.exe\""));
        QCOMPARE(entry.value("NoModify"), QStringLiteral("dword:00000001"));
        QCOMPARE(entry.value("NoRepair"), QStringLiteral("dword:00000001"));
    }

    // The installed program starts on the register the installer put there
    // (the day's copy it makes at its end is the demo register's) and
    // writes Opcije.ini and backup\ in its folder.
    void installedProgramStartsOnChosenRegister() {
        PackageRun run(installDir(), PackageRun::AsItIs);
        QVERIFY(QFileInfo::exists(run->file("baza.db")));
        QVERIFY(run->writeSettings("[Dodatno]\r\nRokPrezentacije=365\r\n"));
        QVERIFY(run->start());
        const QString main = run->waitForWindow(kCaption + QStringLiteral("  [Windows "), 60000);
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        QVERIFY2(run.close(main), qPrintable(run->log()));
        QCOMPARE(run->exitCode(), 0);
        QVERIFY(readAll(run->file("Opcije.ini")).count('=') >= 25);

        const QString copy = run->file(
            QStringLiteral("backup/baza-%1.db").arg(QDate::currentDate().toString(Qt::ISODate)));
        QVERIFY(QFileInfo::exists(copy));
        const QString cheques = QStringLiteral("select count(*), sum(iznos) from cekovi");
        const auto demo =
            TestDb::rowsIn(QDir(env("TALIRO_PACKAGE_DIR")).filePath("baze/demo/baza.db"), cheques);
        QVERIFY(demo[0][0].toInt() > 0);
        QCOMPARE(TestDb::rowsIn(copy, cheques), demo);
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
        const QString copy = run->file(
            QStringLiteral("backup/baza-%1.db").arg(QDate::currentDate().toString(Qt::ISODate)));
        QVERIFY2(QFileInfo::exists(copy),
                 qPrintable(QDir(run->file("backup")).entryList().join(' ')));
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
        const QString thisYear =
            QStringLiteral("datum>=%1 and datum<=%2")
                .arg(julianText(QDate(year, 1, 1)), julianText(QDate(year, 12, 31)));
        const auto firms =
            TestDb::rowsIn(db, "select id_firme,count(*) from specifikacije where " + thisYear +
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

    // The view "Priliv" (the last tab: Ctrl+Shift+Tab from the first) on the
    // demo register, its "Štampaj" and the preview's "Štampaj" through Wine's
    // printing to the private queue "Laser": a page for all firms and one
    // for each firm, each with its chart drawn as a picture.
    void inflowViewPrinted() {
        const QString out = QDir(env("TALIRO_CUPS_DIR")).filePath("Laser.out");
        QFile::remove(out);
        QFile::remove(out + ".jobs");
        PackageRun run;
        QVERIFY(run.installDemo());
        QStringList firms;
        for (const auto& r : TestDb::rowsIn(run->file("baza.db"), "select naziv from firme"))
            firms << r[0].toString();
        QVERIFY(firms.size() >= 2);
        QVERIFY(run->writeSettings(
            "[Program]\r\nActivePage=0\r\n[Dodatno]\r\nRokPrezentacije=365\r\n"));
        QVERIFY(run->start());
        const QString main = run->mainWindowAt("firmList");
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        QVERIFY(run->keys({"ctrl+shift+Tab"}));
        QVERIFY2(run->waitForFocus("inflowTable", 60000), qPrintable(run->log()));
        bool onPrint = false;
        for (int i = 0; i < 20 && !onPrint; ++i) {
            QVERIFY(run->keys({"Tab"}));
            onPrint = run->waitForFocus("printInflowButton", 2000);
        }
        QVERIFY2(onPrint, qPrintable(run->log()));
        QVERIFY(run->keys({"space"}));
        const QString preview = run->waitForWindow("Pregled štampe", 120000);
        QVERIFY2(!preview.isEmpty(), qPrintable(run->log()));
        QVERIFY(run->focus(preview));
        onPrint = false;
        for (int i = 0; i < 12 && !onPrint; ++i) {
            QVERIFY(run->keys({"Tab"}));
            onPrint = run->waitForFocus("printButton", 2000);
        }
        QVERIFY2(onPrint, qPrintable(run->log()));
        QVERIFY(run->keys({"space"}));
        QTRY_VERIFY2_WITH_TIMEOUT(QFileInfo(out + ".jobs").size() > 0, qPrintable(run->log()),
                                  180000);
        QVERIFY2(run.close(main), qPrintable(run->log()));

        QTemporaryDir tmp;
        const QString pdf = tmp.filePath("job.pdf");
        QCOMPARE(QProcess::execute("ps2pdf", {out, pdf}), 0);
        QProcess text;
        text.start("pdftotext", {"-enc", "UTF-8", pdf, "-"});
        QVERIFY(text.waitForFinished(60000));
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(printed.count(QStringLiteral("PRILIV ČEKOVA")) >= firms.size() + 1,
                 qPrintable(printed.left(2000)));
        QVERIFY(printed.contains(QStringLiteral("Sve firme")));
        for (const QString& firm : firms)
            QVERIFY2(printed.contains(firm), qPrintable(firm));
        // A chart on each firm's page and on the page of all firms.
        QProcess images;
        images.start("pdfimages", {"-list", pdf});
        QVERIFY(images.waitForFinished(60000));
        QSet<int> pages;
        for (const QByteArray& line : images.readAllStandardOutput().split('\n').mid(2))
            if (!line.trimmed().isEmpty())
                pages.insert(line.simplified().split(' ').first().toInt());
        QVERIFY2(pages.size() >= firms.size() + 1, qPrintable(QString::number(pages.size())));
    }

    // The payment orders of a firm as raw jobs through the Windows spooler:
    // each job holds the page the order writer makes, byte for byte; the
    // installed program prints the very bytes the zip's prints.
    void paymentOrdersAsRawJobs_data() {
        QTest::addColumn<bool>("installed");
        QTest::newRow("zip") << false;
        QTest::newRow("installed") << true;
    }
    void paymentOrdersAsRawJobs() {
        QFETCH(bool, installed);
        const QString out = QDir(env("TALIRO_CUPS_DIR")).filePath("Matricni.out");
        QFile::remove(out);
        QFile::remove(out + ".jobs");
        PackageRun run(installed ? installDir() : env("TALIRO_PACKAGE_DIR"));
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
                      .arg(julianText(today), julianText(today.addDays(4)),
                           julianText(QDate(2000, 1, 1))));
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
        if (!installed)
            zipOrders_ = received;
        else
            QVERIFY2(received == zipOrders_,
                     "the installed program printed other bytes than the zip's");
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
        QTRY_VERIFY_WITH_TIMEOUT(run->log().contains("Baza je zauzeta (koristi je drugi program)"),
                                 20000);
        QVERIFY(run->focus(warning));
        QVERIFY(run->keys({"Return"}));
        // The dialog is still there with what was typed.
        QVERIFY(!run->waitForWindow("Unos novog čeka", 20000).isEmpty());

        peer.write("ROLLBACK;\n.quit\n");
        peer.closeWriteChannel();
        QVERIFY(peer.waitForFinished(60000));
        const int count =
            TestDb::rowsIn(run->file("baza.db"),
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
        QVERIFY(writeServerPassword(*server));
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
        // The program's own session came over TCP, encrypted, with a SCRAM
        // login bound to the channel (the default for a server on the
        // network; the server takes no other over TCP).
        const auto link = PgServer::query(
            reg, "select s.ssl, s.version from pg_stat_ssl s join pg_stat_activity a "
                 "on a.pid = s.pid where a.datname = current_database() "
                 "and a.client_addr is not null");
        QCOMPARE(link.size(), 1);
        QVERIFY2(link[0][0].toBool(), "the program's connection is not encrypted");
        QVERIFY2(link[0][1].toString().startsWith(QStringLiteral("TLS")),
                 qPrintable(link[0][1].toString()));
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
        QVERIFY(writeServerPassword(*server));
        const ConnectionSettings target = server->emptyDatabase();
        const QDir package(env("TALIRO_PACKAGE_DIR"));
        const QString demo = package.filePath("baze/demo/baza.db");
        QProcess copy;
        copy.setWorkingDirectory(package.path());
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

    // An upgrade (the same build over a folder made to look older: a file
    // missing, another changed, an older version in the list) finds the
    // folder by itself, puts the program's files back and keeps the changed
    // baza.db, Opcije.ini and backup\ byte for byte, the demo asked for or not.
    void installerUpgradeKeepsRegister() {
        const QDir dir(installDir());
        const QMap<QString, QByteArray> kept = usersFiles();
        QVERIFY(kept.contains("baza.db") && kept.contains("Opcije.ini"));
        QVERIFY(std::any_of(kept.keyBegin(), kept.keyEnd(),
                            [](const QString& name) { return name.startsWith("backup/"); }));
        // The printing check left its own register there, not a supplied one.
        const QString package = env("TALIRO_PACKAGE_DIR");
        for (const char* supplied : {"baze/demo/baza.db", "baze/prazna/baza.db"})
            QVERIFY(kept.value("baza.db") != readAll(QDir(package).filePath(supplied)));

        QVERIFY(QFile::remove(dir.filePath("styles/qwindowsvistastyle.dll")));
        {
            QFile readme(dir.filePath("PROCITAJ.txt"));
            QVERIFY(readme.open(QIODevice::WriteOnly) && readme.write("stara verzija\r\n") > 0);
        }
        QCOMPARE(
            runWindows({"reg", "add", kUninstallKey, "/v", "DisplayVersion", "/d", "0.9", "/f"}),
            0);
        QCOMPARE(uninstallEntry().value("DisplayVersion"), QStringLiteral("0.9"));

        QCOMPARE(runSetup(QStringLiteral(" /DEMO")), 0);
        QCOMPARE(changedFiles(kept, usersFiles()), QStringList());
        const QStringList packaged = filesUnder(package, false);
        QStringList expected = packaged + QStringList{"uninstall.exe"};
        expected.sort();
        QCOMPARE(filesUnder(installDir(), false), expected);
        for (const QString& name : packaged)
            QVERIFY2(readAll(dir.filePath(name)) == readAll(QDir(package).filePath(name)),
                     qPrintable(name));
        QCOMPARE(uninstallEntry().value("DisplayVersion"), QStringLiteral(TALIRO_FILE_VERSION));
        QCOMPARE(shortcutTarget(startMenuShortcut()).value(0), kInstalledExe);
        // Not a second installation in the default folder.
        QVERIFY(
            !QFileInfo::exists(userFolder() + QStringLiteral("/AppData/Local/Programs/TALIRO")));
    }

    // Refused with exit code 2, changing nothing: a folder under Program
    // Files (the register beside the program must stay writable), and an
    // upgrade or a removal while the program runs from the folder.
    void installerRefusals() {
        QCOMPARE(runSetup(QStringLiteral(" /D=C:\\Program Files\\TALIRO")), 2);
        QVERIFY(!QFileInfo::exists(onDriveC(QStringLiteral("C:\\Program Files\\TALIRO"))));

        const QDir dir(installDir());
        PackageRun run(installDir(), PackageRun::AsItIs);
        QVERIFY(run->start());
        const QString main = run->waitForWindow(kCaption, 60000);
        QVERIFY2(!main.isEmpty(), qPrintable(run->log()));
        // A changed file the installer would put back, the uninstaller remove.
        {
            QFile readme(dir.filePath("PROCITAJ.txt"));
            QVERIFY(readme.open(QIODevice::WriteOnly) && readme.write("oznaka\r\n") > 0);
        }
        const QStringList before = filesUnder(installDir());
        QCOMPARE(runSetup(QString()), 2);
        // The uninstaller in its folder (_?=, to the end of the line, keeps
        // it from starting a copy of itself elsewhere and ending at once).
        QCOMPARE(runWindows({"cmd", "/c", "uninstall.exe /S _?=" + kInstallFolder}, nullptr, 180000,
                            installDir()),
                 2);
        QCOMPARE(filesUnder(installDir()), before);
        QCOMPARE(readAll(dir.filePath("PROCITAJ.txt")), QByteArray("oznaka\r\n"));
        QCOMPARE(uninstallEntry().value("DisplayVersion"), QStringLiteral(TALIRO_FILE_VERSION));
        QVERIFY2(run.close(main), qPrintable(run->log()));
    }

    // Removal as the list of installed programs starts it (its
    // UninstallString, silent): the program's files, both shortcuts and the
    // entry go; baza.db, Opcije.ini and backup\ stay as they were.
    void uninstallKeepsRegister() {
        const QString command = uninstallEntry().value("UninstallString");
        static const QRegularExpression quoted(QStringLiteral("^\"([^\"]+)\"$"));
        const auto m = quoted.match(command);
        QVERIFY2(m.hasMatch(), qPrintable(command));
        const QMap<QString, QByteArray> kept = usersFiles();
        QVERIFY(kept.contains("baza.db") && kept.contains("Opcije.ini"));

        // It copies itself out of the folder, starts the copy and ends; the
        // copy removes the files. Wine's server ends after its last program.
        QCOMPARE(runWindows({m.captured(1), "/S"}), 0);
        QProcess wait;
        wait.start(env("TALIRO_WINESERVER"), {"-w"});
        QVERIFY(wait.waitForFinished(120000));

        QCOMPARE(filesUnder(installDir()), QStringList(kept.keys()));
        QCOMPARE(changedFiles(kept, usersFiles()), QStringList());
        QVERIFY(!QFileInfo::exists(startMenuShortcut()));
        QVERIFY(!QFileInfo::exists(desktopShortcut()));
        QVERIFY(uninstallEntry().isEmpty());
        // The empty folders of the package went too.
        for (const char* folder : {"baze", "platforms", "styles"})
            QVERIFY2(!QDir(installDir()).exists(folder), folder);
    }

    // With no earlier installation and nothing asked: the user's own
    // programs folder, and the empty register.
    void installerDefaults() {
        QVERIFY(uninstallEntry().isEmpty());
        QCOMPARE(runSetup(QString()), 0);
        const QString folder = userFolder() + QStringLiteral("/AppData/Local/Programs/TALIRO");
        QVERIFY(QFileInfo::exists(folder + QStringLiteral("/taliro.exe")));
        QVERIFY(readAll(folder + QStringLiteral("/baza.db")) ==
                readAll(QDir(env("TALIRO_PACKAGE_DIR")).filePath("baze/prazna/baza.db")));
        QCOMPARE(uninstallEntry().value("InstallLocation"),
                 QStringLiteral("C:\\users\\%1\\AppData\\Local\\Programs\\TALIRO")
                     .arg(QFileInfo(userFolder()).fileName()));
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
        const bool ok =
            run.type("Taliro") && run.keys({"Return"}) && run.waitForFocus("unitBox") &&
            run.type("Prodavnica Lim") && run.keys({"Return"}) && run.waitForFocus("bankBox") &&
            run.type("Komercijalna") && run.keys({"Return"}) && run.waitForFocus("iznos") &&
            run.keys({"ctrl+a"}) && run.type("1234,50") && run.keys({"Return"}) &&
            run.waitForFocus("receivedEdit") && run.keys({"Return"}) &&
            run.waitForFocus("dueEdit") && run.keys({"Return"}) && run.waitForFocus("ser_br") &&
            run.type(serial) && run.keys({"Return"}) && run.waitForFocus("br_rn") &&
            run.type("205-9876543210-61") && run.keys({"Return"});
        // OK has the keyboard after the last field.
        return ok && run.waitForFocus("okButton") && run.keys({"Return"});
    }

    // What the zip's program sent for the payment orders.
    QByteArray zipOrders_;
};

TALIRO_TEST(TstPackage)
#include "tst_package.moc"
