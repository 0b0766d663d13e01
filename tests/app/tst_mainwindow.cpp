#include "BanksTab.h"
#include "ChequesTab.h"
#include "DatabaseBackup.h"
#include "DocumentDb.h"
#include "FakeInteraction.h"
#include "FilterBox.h"
#include "FixedClock.h"
#include "IniFile.h"
#include "ListPrinters.h"
#include "MainWindow.h"
#include "OptionsTab.h"
#include "PgServer.h"
#include "ProgramWindow.h"
#include "Query.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "RegisterView.h"
#include "SpecsTab.h"
#include "TabPage.h"
#include "TestDb.h"
#include "TestMain.h"
#include "WaitWindow.h"

#include "taliro_version.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>
#include <optional>

#include <unistd.h>

namespace {

// The program started over a temporary program directory: its run and its
// main window (none when the start ended).
struct Harness {
    explicit Harness(const QString& dir, const QDate& today = QDate(2025, 3, 15),
                     const std::function<void(FakeInteraction&)>& answers = {})
        : clock(today) {
        if (answers)
            answers(ui);
        printers.names = {"Laser A", "Matrix B"};
        printers.papers = {{"A4", "Letter"}, {"A4"}};
        program = std::make_unique<ProgramWindow>(ui, clock, printers, rawPrinter, shell, dir);
        window = program->window.get();
    }
    bool started() const { return program->started(); }
    // The window goes and the run ends, as when the user closes the program.
    void end() {
        window = nullptr;
        program->end();
    }
    FakeInteraction ui;
    FixedClock clock;
    ListPrinters printers;
    RecordingShell shell;
    RecordingRawPrinter rawPrinter;
    std::unique_ptr<ProgramWindow> program;
    MainWindow* window = nullptr;
};

// Writes Opcije.ini into the program directory; false when it could not.
bool writeIni(const QString& dir, const QByteArray& text) {
    QFile f(QDir(dir).filePath("Opcije.ini"));
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Protects a file or folder from writing while the object lives, also for
// the administrator, whom the permission bits do not stop: the immutable
// attribute then, as a read-only medium or share would do.
class WriteProtection {
public:
    explicit WriteProtection(const QString& path) : path_(path) {
        if (::geteuid() == 0) {
            ok_ = QProcess::execute("chattr", {"+i", path_}) == 0;
        } else {
            before_ = QFile::permissions(path_);
            ok_ = QFile::setPermissions(path_, before_ & ~(QFile::WriteOwner | QFile::WriteUser |
                                                           QFile::WriteGroup | QFile::WriteOther));
        }
    }
    ~WriteProtection() {
        if (!ok_)
            return;
        if (::geteuid() == 0)
            QProcess::execute("chattr", {"-i", path_});
        else
            QFile::setPermissions(path_, before_);
    }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;
    bool ok() const { return ok_; }

private:
    QString path_;
    QFile::Permissions before_;
    bool ok_ = false;
};

// Answers as FakeInteraction does, and lets the test look at the screen
// while an input box would be shown.
class WatchingInteraction : public FakeInteraction {
public:
    std::optional<QString> inputBox(const QString& title, const QString& prompt,
                                    const QString& initial) override {
        const auto answer = FakeInteraction::inputBox(title, prompt, initial);
        if (onInput)
            onInput();
        return answer;
    }
    std::function<void()> onInput;
};

QList<int> activations(MainWindow& w) {
    QList<int> out;
    for (int i = 0; i < w.pages()->count(); ++i)
        out << w.page(i)->activations();
    return out;
}

} // namespace

class TstMainWindow : public QObject {
    Q_OBJECT
private slots:
    void missingDatabaseEndsWithoutCreatingIt() {
        QTemporaryDir dir;
        Harness h(dir.path());
        QVERIFY(!h.started());
        QCOMPARE(
            h.ui.texts("message"),
            QStringList{"Dogodila se greška prilikom otvaranja baze, program će biti ugašen!"});
        h.end();
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath("baza.db")));
        QVERIFY(!QFile::exists(QDir(dir.path()).filePath("Opcije.ini")));
    }

    // baza.db that may only be read (the file, or its folder, protected
    // from writing, as an archive copy on a read-only medium): the start
    // says so, naming the file, and opens it for reading, since looking up
    // and printing still work. A save is then refused in Serbian, naming
    // the file, with the engine's text as the detail; the dialog keeps what
    // was typed.
    void readOnlyRegisterIsToldAtStart_data() {
        QTest::addColumn<bool>("folder");
        QTest::newRow("baza.db protected") << false;
        QTest::newRow("its folder protected") << true;
    }
    void readOnlyRegisterIsToldAtStart() {
        QFETCH(bool, folder);
        TestDb db;
        db.addBank("Postojeća", "160-0000000123456-54");
        const QString file = QDir::toNativeSeparators(db.path());
        WriteProtection protection(folder ? db.dir() : db.path());
        if (!protection.ok())
            QSKIP("nothing here can protect a file from writing (chattr +i)");
        Harness h(db.dir());
        QVERIFY(h.started());
        MainWindow& w = *h.window;
        w.show();
        QTRY_VERIFY(!h.ui.texts("warning").isEmpty());
        const QString notice = h.ui.texts("warning").first();
        QVERIFY2(notice.startsWith("Baza " + file + " može samo da se čita: "), qPrintable(notice));
        QVERIFY(w.session().registerPlace().endsWith("(samo za čitanje)"));

        w.pages()->setCurrentIndex(1);
        QCOMPARE(w.banksTab()->findChild<RegisterView*>("bankList")->model()->rowCount(), 1);
        bool refused = false;
        h.ui.answerDialog([&](QDialog& d) {
            d.findChild<QLineEdit*>("naziv")->setText("Nova banka");
            d.findChild<QLineEdit*>("br_racuna")->setText("160-0000000123456-54");
            d.findChild<QPushButton*>("okButton")->click();
            refused = d.result() != QDialog::Accepted &&
                      d.findChild<QLineEdit*>("naziv")->text() == "Nova banka";
        });
        w.banksTab()->findChild<QPushButton*>("addBankButton")->click();
        QVERIFY(refused);
        QVERIFY2(h.ui.unexpected.isEmpty(), qPrintable(h.ui.unexpected.join(" | ")));
        QVERIFY(h.ui.texts("failure").isEmpty());
        const QStringList warnings = h.ui.texts("warning");
        QCOMPARE(warnings.size(), 2);
        QVERIFY2(warnings[1].startsWith("Izmena nije sačuvana: baza " + file +
                                        " može samo da se čita") &&
                     warnings[1].contains("\n\nDetalji: "),
                 qPrintable(warnings[1]));
        QCOMPARE(db.scalar("select count(*) from banke").toInt(), 1);
    }

    // A register on a server that does not answer (a mistyped address on
    // the options tab) must not lock the user out: the start says why,
    // where the setting lives, and offers the keys of [Baza] to correct,
    // baza.db beside the program this once (when there is one), or the
    // end. Only a corrected setting reaches Opcije.ini.
    void unreachableServerOffersTheSettings_data() {
        QTest::addColumn<QStringList>("answers"); // one per dialog shown
        QTest::addColumn<bool>("fileBeside");
        QTest::addColumn<bool>("starts");
        QTest::newRow("the user ends") << QStringList{"quit"} << false << false;
        QTest::newRow("baza.db this once") << QStringList{"file"} << true << true;
        QTest::newRow("corrected wrongly, then ended")
            << QStringList{"port 5998", "quit"} << true << false;
        QTest::newRow("corrected") << QStringList{"the private server"} << false << true;
    }
    void unreachableServerOffersTheSettings() {
        QFETCH(QStringList, answers);
        QFETCH(bool, fileBeside);
        QFETCH(bool, starts);
        std::optional<ConnectionSettings> server;
        if (answers.contains("the private server")) {
            FETCH_SERVER();
            server = PgServer::instance()->newDatabase();
        }
        TestDb db;
        if (!fileBeside)
            QVERIFY(QFile::remove(db.path()));
        const QByteArray text = "[Baza]\r\nServer=127.0.0.1\r\nPort=5999\r\nIme=cekovi\r\n";
        QVERIFY(writeIni(db.dir(), text));

        struct Seen {
            QString failure, place, server, name;
            int port = 0;
            bool fileEnabled = false;
        };
        QList<Seen> seen;
        Harness h(db.dir(), QDate(2025, 3, 15), [&](FakeInteraction& ui) {
            for (const QString& a : answers)
                ui.answerDialog([&, a](QDialog& d) {
                    seen.append({d.findChild<QLabel*>("failureText")->text(),
                                 d.findChild<QLabel*>("settingsPlaceText")->text(),
                                 d.findChild<QLineEdit*>("Server")->text(),
                                 d.findChild<QLineEdit*>("Ime")->text(),
                                 d.findChild<QSpinBox*>("Port")->value(),
                                 d.findChild<QPushButton*>("openFileButton")->isEnabled()});
                    const char* button = "quitButton";
                    if (a == "file") {
                        button = "openFileButton";
                    } else if (a == "port 5998") {
                        d.findChild<QSpinBox*>("Port")->setValue(5998);
                        button = "connectButton";
                    } else if (a == "the private server") {
                        d.findChild<QLineEdit*>("Server")->setText(server->host);
                        d.findChild<QSpinBox*>("Port")->setValue(server->port);
                        d.findChild<QLineEdit*>("Ime")->setText(server->database);
                        d.findChild<QLineEdit*>("Korisnik")->setText(server->user);
                        button = "connectButton";
                    }
                    d.findChild<QPushButton*>(button)->click();
                });
        });
        QCOMPARE(h.started(), starts);
        QVERIFY2(h.ui.unexpected.isEmpty(), qPrintable(h.ui.unexpected.join(" | ")));
        QCOMPARE(seen.size(), answers.size());
        // No other box: the dialog says it all.
        QVERIFY2(h.ui.shown.isEmpty(), qPrintable(h.ui.texts().join(" | ")));
        for (int i = 0; i < seen.size(); ++i) {
            const QString port = i == 0 ? "5999" : "5998";
            QVERIFY2(seen[i].failure.startsWith("Server baze 127.0.0.1:" + port +
                                                "/cekovi nije dostupan.") &&
                         seen[i].failure.contains("\n\nDetalji: "),
                     qPrintable(seen[i].failure));
            QVERIFY2(seen[i].place.contains("Opcije.ini") && seen[i].place.contains("[Baza]"),
                     qPrintable(seen[i].place));
            QCOMPARE(seen[i].server, QStringLiteral("127.0.0.1"));
            QCOMPARE(seen[i].port, port.toInt());
            QCOMPARE(seen[i].name, QStringLiteral("cekovi"));
            QCOMPARE(seen[i].fileEnabled, fileBeside);
        }
        if (starts)
            QCOMPARE(h.window->session().registerPlace(),
                     server ? QStringLiteral("server %1:%2, baza %3")
                                  .arg(server->host)
                                  .arg(server->port)
                                  .arg(server->database)
                            : QDir::toNativeSeparators(db.path()));
        h.end();
        QCOMPARE(QFile::exists(db.path()), fileBeside);
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        if (!starts) {
            QFile f(QDir(db.dir()).filePath("Opcije.ini"));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), text);
        } else if (server) {
            QCOMPARE(ini.value("Baza", "Server").value_or(""), server->host);
            QCOMPARE(ini.value("Baza", "Port").value_or(""), QString::number(server->port));
            QCOMPARE(ini.value("Baza", "Ime").value_or(""), server->database);
        } else {
            // This once only: the next start asks the server again.
            QCOMPARE(ini.value("Baza", "Server").value_or(""), QStringLiteral("127.0.0.1"));
            QCOMPARE(ini.value("Baza", "Port").value_or(""), QStringLiteral("5999"));
        }
    }

    // The start's server settings take no blank database name: Connect
    // says what is missing and the dialog stays.
    void serverSettingsTakeNoBlankName() {
        TestDb db;
        QVERIFY(writeIni(db.dir(), "[Baza]\r\nServer=127.0.0.1\r\nPort=5999\r\nIme=cekovi\r\n"));
        QString said;
        bool stayed = false;
        Harness h(db.dir(), QDate(2025, 3, 15), [&](FakeInteraction& ui) {
            ui.answerDialog([&](QDialog& d) {
                d.findChild<QLineEdit*>("Ime")->setText("  ");
                d.findChild<QPushButton*>("connectButton")->click();
                if (auto* problem = d.findChild<QLabel*>("entryProblemText"))
                    said = problem->text();
                stayed = d.result() != QDialog::Accepted;
                d.findChild<QPushButton*>("quitButton")->click();
            });
        });
        QVERIFY(!h.started());
        QVERIFY2(h.ui.unexpected.isEmpty(), qPrintable(h.ui.unexpected.join(" | ")));
        QVERIFY(stayed);
        QCOMPARE(said, QStringLiteral("Upišite ime baze na serveru."));
    }

    // A server that wants a password its password file lacks: the program
    // asks for it hidden, asks again after a refused one, and ends as
    // without baza.db when the user cancels. The password is never written
    // to Opcije.ini.
    void passwordIsAskedNotStored_data() {
        QTest::addColumn<QStringList>("typed"); // a null entry cancels
        QTest::addColumn<bool>("starts");
        QTest::newRow("right") << QStringList{"tajna"} << true;
        QTest::newRow("refused, then right") << QStringList{"pogresna", "tajna"} << true;
        QTest::newRow("cancelled") << QStringList{QString()} << false;
        QTest::newRow("refused, then cancelled") << QStringList{"pogresna", QString()} << false;
    }
    void passwordIsAskedNotStored() {
        FETCH_SERVER();
        QFETCH(QStringList, typed);
        QFETCH(bool, starts);
        const ConnectionSettings server = PgServer::instance()->newDatabase();
        PgServer::query(server, "do $$ begin if not exists (select from pg_roles where rolname = "
                                "'taliro_lozinka') then create role taliro_lozinka login "
                                "password 'tajna'; end if; end $$; "
                                "grant all on all tables in schema public to taliro_lozinka");
        QTemporaryDir dir;
        QVERIFY(writeIni(dir.path(), "[Baza]\r\nServer=" + server.host.toUtf8() +
                                         "\r\nPort=" + QByteArray::number(server.port) +
                                         "\r\nIme=" + server.database.toUtf8() +
                                         "\r\nKorisnik=taliro_lozinka\r\n"));
        Harness h(dir.path(), QDate(2025, 3, 15), [&](FakeInteraction& ui) {
            for (const QString& t : typed)
                t.isNull() ? ui.cancelPassword() : ui.answerPassword(t);
        });
        QCOMPARE(h.started(), starts);
        QVERIFY2(h.ui.unexpected.isEmpty(), qPrintable(h.ui.unexpected.join(" | ")));
        const QStringList asked = h.ui.texts("password");
        QCOMPARE(asked.size(), typed.size());
        QVERIFY2(asked.first().startsWith("Lozinka korisnika taliro_lozinka za server baze "),
                 qPrintable(asked.first()));
        if (asked.size() > 1)
            QVERIFY(asked.last().startsWith("Lozinka nije prihvaćena.\n"));
        if (!starts) {
            const QStringList shown = h.ui.texts("message");
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown.first().contains(server.database) &&
                         shown.first().endsWith("Program će biti ugašen."),
                     qPrintable(shown.first()));
        }
        h.end();
        QFile f(QDir(dir.path()).filePath("Opcije.ini"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray ini = f.readAll();
        QVERIFY(ini.contains("Korisnik=taliro_lozinka"));
        QVERIFY(!ini.contains("tajna") && !ini.contains("pogresna"));
    }

    void firstStartDefaults() {
        TestDb db;
        Harness h(db.dir());
        QVERIFY(h.started());
        MainWindow& w = *h.window;
        QVERIFY(
            w.windowTitle().startsWith(QStringLiteral("TALIRO APP - v." TALIRO_FILE_VERSION "  ")));
        QVERIFY(w.windowTitle().endsWith(']'));
        QCOMPARE(w.size(), QSize(840, 600));
        QCOMPARE(w.pages()->currentIndex(), 0);
        QStringList captions;
        for (int i = 0; i < w.pages()->count(); ++i)
            captions << w.pages()->tabText(i);
        QCOMPARE(captions, (QStringList{"Firme/poslovne jedinice", "Banke", "Čekovi građana",
                                        "Specifikacije", "Opcije", "Info", "Vraćeni čekovi", "Priliv"}));

        // Until the options tab's controls exist, the settings as read are
        // the live values.
        QVERIFY(!w.optionsTab()->printersLoaded());
        QCOMPARE(w.settings().cekLimitMax, 5000.0);
        QCOMPARE(w.settings().cekLimitMin, 500.0);
        QVERIFY(w.settings().autoFil);

        // Only the shown tab's list loads at start; the options tab's
        // controls and the printer lists are made right after the first paint.
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        QCOMPARE(w.findChild<QComboBox*>("Stampac")->currentText(), QStringLiteral("Laser A"));
        QCOMPARE(w.findChild<QComboBox*>("StampacVir")->currentText(), QStringLiteral("Laser A"));
        QCOMPARE(activations(w), (QList<int>{1, 0, 0, 0, 0, 0, 0, 0}));

        // The options tab as a first start shows it.
        auto* max = w.findChild<QDoubleSpinBox*>("LimitCekaMax");
        auto* min = w.findChild<QDoubleSpinBox*>("LimitCekaMin");
        QCOMPARE(max->text(), QStringLiteral("5,000.00"));
        QCOMPARE(min->text(), QStringLiteral("500.00"));
        QCOMPARE(w.findChild<QComboBox*>("StampacVirTip")->currentText(),
                 QStringLiteral("Laserski štampač"));
        QCOMPARE(w.findChild<QSpinBox*>("BrKopijaVir")->value(), 2);
        QCOMPARE(w.findChild<QLineEdit*>("SvrhaPl")->text().toUtf8(),
                 QByteArray("NAPLAT\xD0\x90 \xC4\x8C"
                            "EKOVA GRA\xC4\x90"
                            "ANA"));
        for (const char* on :
             {"BrSpecUPozivu", "KorekcijaDRealizacije", "GrupisanjeSpec", "AutoFil"})
            QVERIFY2(w.findChild<QCheckBox*>(on)->isChecked(), on);
        for (const char* off : {"OznakaUPozivu", "ProveraBanke"})
            QVERIFY2(!w.findChild<QCheckBox*>(off)->isChecked(), off);
        // The purpose takes a text of any length.
        auto* purpose = w.findChild<QLineEdit*>("SvrhaPl");
        purpose->setText(QString(40000, QLatin1Char('P')));
        QCOMPARE(w.settings().svrhaPl.size(), 40000);
        purpose->setText(QString::fromUtf8("NAPLAT\xD0\x90 \xC4\x8C"
                                           "EKOVA GRA\xC4\x90"
                                           "ANA"));
        // A change on the tab takes effect at once.
        max->setValue(7000);
        QCOMPARE(w.settings().cekLimitMax, 7000.0);
        max->setValue(5000);

        QCOMPARE(activations(w), (QList<int>{1, 0, 0, 0, 0, 0, 0, 0}));
        w.pages()->setCurrentIndex(4);
        w.pages()->setCurrentIndex(1);
        QCOMPARE(activations(w), (QList<int>{1, 1, 0, 0, 1, 0, 0, 0}));
        w.pages()->setCurrentIndex(0);
        QCOMPARE(activations(w), (QList<int>{2, 1, 0, 0, 1, 0, 0, 0}));

        // The deposit period and the number of backups, on the same tab.
        auto* rok = w.findChild<QSpinBox*>("RokPrezentacije");
        auto* kopije = w.findChild<QSpinBox*>("BrojRezervnihKopija");
        QCOMPARE(rok->value(), 8);
        QCOMPARE(kopije->value(), 30);
        rok->setValue(10);
        QCOMPARE(w.settings().rokPrezentacije, 10);
        kopije->setValue(5);
        QCOMPARE(w.settings().brojRezervnihKopija, 5);
        rok->setValue(8);
        kopije->setValue(30);

        h.end();
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.toText().count('='), 25);
        QCOMPARE(ini.value("Dodatno", "RokPrezentacije").value(), QStringLiteral("8"));
        QCOMPARE(ini.value("Dodatno", "BrojRezervnihKopija").value(), QStringLiteral("30"));
        QCOMPARE(ini.value("Program", "ActivePage").value(), QStringLiteral("0"));
        QCOMPARE(ini.value("Program", "Width").value(), QStringLiteral("840"));
        QCOMPARE(ini.value("Program", "Height").value(), QStringLiteral("600"));
        QCOMPARE(ini.value("Program", "WS").value(), QStringLiteral("0"));
    }

    // Started on 15 March 2025: received from 1 January 2018 to the end of
    // the year, due from New Year to today, specifications of this year.
    void filterDatesFollowTheDay() {
        TestDb db;
        Harness h(db.dir(), QDate(2025, 3, 15));
        MainWindow& w = *h.window;
        w.chequesTab();
        w.specsTab();
        const QList<std::pair<const char*, QDate>> expected{
            {"receivedFromEdit", QDate(2018, 1, 1)}, {"receivedToEdit", QDate(2025, 12, 31)},
            {"dueFromEdit", QDate(2025, 1, 1)},      {"dueToEdit", QDate(2025, 3, 15)},
            {"dateFromEdit", QDate(2025, 1, 1)},     {"dateToEdit", QDate(2025, 12, 31)}};
        for (const auto& [name, date] : expected) {
            auto* edit = w.findChild<QDateEdit*>(name);
            QVERIFY2(edit, name);
            QCOMPARE(edit->date(), date);
        }
    }

    void rememberedTabIsTheOnlyOneLoaded() {
        TestDb db;
        QVERIFY(writeIni(db.dir(), "[Program]\r\nActivePage=3\r\nHeight=700\r\nWidth=900\r\n"));
        Harness h(db.dir());
        MainWindow& w = *h.window;
        w.show();
        QTRY_COMPARE(activations(w), (QList<int>{0, 0, 0, 1, 0, 0, 0, 0}));
        QCOMPARE(w.pages()->currentIndex(), 3);
        QCOMPARE(w.pages()->currentWidget()->objectName(), QStringLiteral("specsPage"));
        QCOMPARE(activations(w), (QList<int>{0, 0, 0, 1, 0, 0, 0, 0}));
        QCOMPARE(w.size(), QSize(900, 700));
    }

    // A new cheque starts with the firm and unit of the cheque saved before
    // it: in the same run, after the specifications were filtered for
    // another firm, and after a restart (Opcije.ini written and read again).
    // The specification filter keeps its own firm across the restart too.
    void newChequeStartsFromTheLastSaved() {
        TestDb db;
        const int alfa = db.addFirm("Alfa");
        const int beta = db.addFirm("Beta");
        db.addUnit(alfa, "Alfa jedan", "A1");
        db.addUnit(beta, "Beta jedan", "B1");
        const int b2 = db.addUnit(beta, "Beta dva", "B2");
        const int bank = db.addBank("Banka 160");
        QVERIFY(writeIni(db.dir(), "[Program]\r\nActivePage=2\r\n"));
        const auto newChequePreset = [](Harness& h) {
            QString shown = "(no dialog)";
            h.ui.answerDialog([&](QDialog& d) {
                shown = d.findChild<FilterBox*>("firmBox")->currentText() + " / " +
                        d.findChild<FilterBox*>("unitBox")->currentText();
                d.reject();
            });
            h.window->chequesTab()->findChild<QPushButton*>("addChequeButton")->click();
            return shown;
        };
        {
            Harness h(db.dir());
            MainWindow& w = *h.window;
            w.show();
            QTRY_VERIFY(w.optionsTab()->printersLoaded());
            // Beta typed into the firm box, its second unit chosen.
            h.ui.answerDialog([&](QDialog& d) {
                auto* firm = d.findChild<FilterBox*>("firmBox");
                firm->lineEdit()->selectAll();
                QTest::keyClicks(firm->lineEdit(), "Beta");
                d.findChild<FilterBox*>("unitBox")->selectById(b2);
                d.findChild<FilterBox*>("bankBox")->selectById(bank);
                d.findChild<QDoubleSpinBox*>("iznos")->setValue(1000);
                d.findChild<QLineEdit*>("ser_br")->setText("S1");
                d.findChild<QLineEdit*>("br_rn")->setText("160-0000000123456-54");
                d.findChild<QPushButton*>("okButton")->click();
            });
            w.chequesTab()->findChild<QPushButton*>("addChequeButton")->click();
            QCOMPARE(db.rows("select id_firme, id_radnje from cekovi"),
                     (QList<QVariantList>{{beta, b2}}));
            QCOMPARE(newChequePreset(h), QStringLiteral("Beta / Beta dva"));

            // The specifications filtered for Alfa, with the keys of its box.
            w.pages()->setCurrentIndex(3);
            auto* specFirm = w.specsTab()->findChild<FilterBox*>("firmFilter");
            specFirm->selectById(beta);
            QTest::keyClick(specFirm, Qt::Key_Up);
            QCOMPARE(specFirm->currentText(), QStringLiteral("Alfa"));
            w.pages()->setCurrentIndex(2);
            QCOMPARE(newChequePreset(h), QStringLiteral("Beta / Beta dva"));
            QVERIFY2(h.ui.unexpected.isEmpty(), qPrintable(h.ui.unexpected.join('\n')));
        }
        Harness h(db.dir());
        MainWindow& w = *h.window;
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        QCOMPARE(newChequePreset(h), QStringLiteral("Beta / Beta dva"));
        w.pages()->setCurrentIndex(3);
        QCOMPARE(w.specsTab()->findChild<FilterBox*>("firmFilter")->currentText(),
                 QStringLiteral("Alfa"));
        QVERIFY2(h.ui.unexpected.isEmpty(), qPrintable(h.ui.unexpected.join('\n')));
    }

    void printerIndexesOutsideTheListsKeepTheSelection() {
        TestDb db;
        QVERIFY(writeIni(db.dir(), "[Opcije]\nPrinter=5\nPrinterVir=1\nPapir=1\n"));
        Harness h(db.dir());
        MainWindow& w = *h.window;
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        QCOMPARE(w.findChild<QComboBox*>("Stampac")->currentIndex(), 0);
        QCOMPARE(w.findChild<QComboBox*>("StampacVir")->currentIndex(), 1);
        QCOMPARE(w.findChild<QComboBox*>("Papir")->currentText(), QStringLiteral("Letter"));
        QCOMPARE(h.printers.currentPrinter(), QStringLiteral("Laser A"));
        QCOMPARE(h.printers.currentPaper(), QStringLiteral("Letter"));
    }

    // Choosing the kind of order printer makes the report printer current
    // again and empties the paper; ending then saves Papir=-1, which the next
    // start reads without complaint.
    void printerKindChangeEmptiesThePaper() {
        TestDb db;
        QVERIFY(writeIni(db.dir(), "[Opcije]\nPapir=0\nPrinterVirTip=0\n"));
        {
            Harness h(db.dir());
            h.window->optionsTab()->loadPrinters();
            auto* papir = h.window->findChild<QComboBox*>("Papir");
            auto* kind = h.window->findChild<QComboBox*>("StampacVirTip");
            QCOMPARE(papir->currentIndex(), 0);
            QCOMPARE(kind->currentIndex(), 0);
            kind->setCurrentIndex(1);
            emit kind->activated(1);
            QCOMPARE(papir->currentIndex(), -1);
            QCOMPARE(papir->count(), 2);
        }
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Opcije", "Papir").value(), QStringLiteral("-1"));
        QCOMPARE(ini.value("Opcije", "PrinterVirTip").value(), QStringLiteral("1"));
        Harness again(db.dir());
        again.window->optionsTab()->loadPrinters();
        QCOMPARE(again.window->findChild<QComboBox*>("Papir")->currentIndex(), -1);
        QVERIFY(again.ui.shown.isEmpty());
    }

    void noPrinterLeavesTheListsEmpty() {
        TestDb db;
        FakeInteraction ui;
        FixedClock clock(QDate(2025, 3, 15));
        ListPrinters none;
        RecordingShell shell;
        RecordingRawPrinter rawPrinter;
        {
            ProgramWindow program(ui, clock, none, rawPrinter, shell, db.dir());
            MainWindow& w = *program.window;
            w.optionsTab()->loadPrinters();
            QCOMPARE(w.findChild<QComboBox*>("Stampac")->count(), 0);
            QCOMPARE(w.findChild<QComboBox*>("Stampac")->currentIndex(), -1);
            QCOMPARE(w.findChild<QComboBox*>("StampacVir")->currentIndex(), -1);
            QCOMPARE(w.findChild<QComboBox*>("Papir")->count(), 0);
        }
        QVERIFY(ui.shown.isEmpty());
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Opcije", "Printer").value(), QStringLiteral("-1"));
    }

    // Ended before the printer lists were filled: the saved printer and
    // paper stay as they were.
    void unloadedPrintersKeepTheirSavedIndexes() {
        TestDb db;
        QVERIFY(writeIni(db.dir(), "[Opcije]\nPrinter=1\nPrinterVir=1\nPapir=1\n"));
        {
            Harness h(db.dir());
            QVERIFY(!h.window->optionsTab()->printersLoaded());
        }
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Opcije", "Printer").value(), QStringLiteral("1"));
        QCOMPARE(ini.value("Opcije", "PrinterVir").value(), QStringLiteral("1"));
        QCOMPARE(ini.value("Opcije", "Papir").value(), QStringLiteral("1"));
    }

    void maximisedStateIsSaved() {
        TestDb db;
        int w0 = 0, h0 = 0;
        {
            Harness h(db.dir());
            h.window->showMaximized();
            QTRY_VERIFY(h.window->isMaximized());
            w0 = h.window->width();
            h0 = h.window->height();
        }
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Program", "WS").value(), QStringLiteral("1"));
        QCOMPARE(ini.value("Program", "Width").value(), QString::number(w0));
        QCOMPARE(ini.value("Program", "Height").value(), QString::number(h0));
    }

    void helpAndWebAddressGoToTheShell() {
        TestDb db;
        Harness h(db.dir());
        h.window->openHelp();
        h.window->openWebsite();
        QCOMPARE(h.shell.opened.size(), 2);
        QCOMPARE(h.shell.opened[0], QDir(db.dir()).filePath("help.pdf"));
        QVERIFY(h.shell.opened[1].startsWith("http"));
    }

    // F1 opens help.pdf through the shell, as the help button does,
    // wherever the keyboard is in the window.
    void f1OpensTheHelp_data() {
        QTest::addColumn<int>("tab");
        const char* names[] = {"firms", "banks", "cheques", "specifications", "options", "info"};
        for (int tab = 0; tab < 6; ++tab)
            QTest::newRow(names[tab]) << tab;
    }
    void f1OpensTheHelp() {
        QFETCH(int, tab);
        TestDb db;
        Harness h(db.dir());
        MainWindow& w = *h.window;
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        w.pages()->setCurrentIndex(tab);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus && focus->isVisible() ? focus : &w, Qt::Key_F1);
        QCOMPARE(h.shell.opened, QStringList{QDir(db.dir()).filePath("help.pdf")});
        QVERIFY(h.ui.shown.isEmpty());
    }

    // A register made before the table of kept due dates gains it at the
    // start, after the day's copy (on the file the copy still shows the
    // register as it was), without a word. The next start finds it there
    // and copies nothing.
    void olderRegisterGainsTheAddedTable_data() { addEngineRows(); }
    void olderRegisterGainsTheAddedTable() {
        FETCH_ENGINE(server);
        TestDb db(server);
        db.addFirm("Alfa");
        db.exec("drop table cekovi_izvorno_dospece");
        QTemporaryDir serverDir;
        const QString dir = server ? serverDir.path() : db.dir();
        if (server) {
            const ConnectionSettings& s = db.settings();
            QVERIFY(writeIni(dir, "[Baza]\r\nServer=" + s.host.toUtf8() +
                                      "\r\nPort=" + QByteArray::number(s.port) +
                                      "\r\nIme=" + s.database.toUtf8() +
                                      "\r\nKorisnik=" + s.user.toUtf8() + "\r\n"));
        }
        const QString has = server ? "select count(*) from pg_tables where tablename = "
                                     "'cekovi_izvorno_dospece'"
                                   : "select count(*) from sqlite_master where name = "
                                     "'cekovi_izvorno_dospece'";
        // The day's copy, under the register's own name on a server.
        const QString copy = [&] {
            Database named = server ? Database(db.settings()) : Database(db.path());
            return QDir(dir).filePath(
                "backup/" + DatabaseBackup(named, QString()).fileName(QDate(2025, 3, 15)));
        }();
        {
            Harness h(dir);
            QVERIFY(h.started());
            QCOMPARE(db.scalar(has).toInt(), 1);
            QCOMPARE(h.window->session().registerTables().created,
                     QStringList{"cekovi_izvorno_dospece"});
            QVERIFY(h.window->session().specs().keepsDueDates());
            QVERIFY(QFile::exists(copy));
            if (!server)
                QCOMPARE(TestDb::rowsIn(copy, has), (QList<QVariantList>{{qlonglong(0)}}));
            QCOMPARE(TestDb::rowsIn(copy, "select naziv from firme"),
                     (QList<QVariantList>{{QString("Alfa")}}));
            QVERIFY(h.ui.shown.isEmpty());
        }
        QVERIFY(QFile::remove(copy));
        Harness h(dir);
        QVERIFY(h.started());
        QVERIFY(h.window->session().registerTables().created.isEmpty());
        QVERIFY(h.window->session().registerTables().missing.empty());
        QVERIFY(!QFile::exists(copy));
    }

    // A foreign file as baza.db: the first statement fails, the engine's
    // message is shown, and the program goes on.
    void foreignDatabaseShowsTheEngineMessage() {
        TestDb db;
        {
            QFile f(db.path());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(2048, 'z'));
        }
        Harness h(db.dir());
        h.window->show();
        Query q(h.window->database());
        h.window->boundary().run([&] {
            q.clear();
            q.add("select * from firme");
            q.open();
        });
        const QStringList failures = h.ui.texts("failure");
        QVERIFY(!failures.isEmpty());
        QVERIFY2(failures.last().contains("not a database"), qPrintable(failures.last()));
        QVERIFY(h.window->isVisible());
    }

    // An operation whose second statement fails leaves nothing that a later
    // commit could write.
    void failedOperationIsRolledBack() {
        TestDb db;
        Harness h(db.dir());
        Database& database = h.window->database();
        Query q(database);
        h.window->boundary().run([&] {
            q.clear();
            q.add("INSERT INTO banke (naziv,mesto,br_rn) VALUES (:naziv,'','1')");
            q.bindText("naziv", "Polovina");
            q.exec();
            q.clear();
            q.add("INSERT INTO nema_tabele (x) VALUES (1)");
            q.exec();
            database.commitRetain();
        });
        QCOMPARE(h.ui.texts("failure").size(), 1);
        QVERIFY(h.ui.texts("failure").first().contains("nema_tabele"));
        h.window->boundary().run([&] {
            q.clear();
            q.add("INSERT INTO banke (naziv,mesto,br_rn) VALUES ('Cela','','2')");
            q.exec();
            database.commitRetain();
        });
        QCOMPARE(db.rows("select naziv from banke"), (QList<QVariantList>{{QString("Cela")}}));
    }

    void endingAfterAnErrorClosesTheWindow() {
        TestDb db;
        Harness h(db.dir());
        h.window->show();
        h.ui.continueOnError = false;
        h.window->boundary().run([] { throw std::runtime_error("boom"); });
        QTRY_VERIFY(!h.window->isVisible());
    }

    // Any whole number of copies is kept as it was read: none is cut to a
    // range of the control.
    void copiesKeptAsRead_data() {
        QTest::addColumn<QString>("copies");
        QTest::newRow("150") << "150";
        QTest::newRow("-1") << "-1";
        QTest::newRow("0") << "0";
        QTest::newRow("100000") << "100000";
    }
    void copiesKeptAsRead() {
        QFETCH(QString, copies);
        TestDb db;
        QVERIFY(writeIni(db.dir(), "[Program]\nBrKopija=" + copies.toUtf8() + "\n"));
        {
            Harness h(db.dir());
            h.window->show();
            QTRY_VERIFY(h.window->optionsTab()->printersLoaded());
            QCOMPARE(h.window->findChild<QSpinBox*>("BrKopijaVir")->value(), copies.toInt());
            QCOMPARE(h.window->settings().brKopija, copies.toInt());
        }
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Program", "BrKopija").value(), copies);
    }

    // On baza.db the start ignores [Baza], but the options tab says which
    // of its values cannot be used and writes back no guess for it; a blank
    // database name typed there is not taken. A port set on the tab
    // replaces the unusable one.
    void optionsTabTakesNoUnusablePlace() {
        TestDb db;
        QVERIFY(writeIni(db.dir(), "[Baza]\r\nPort=abc\r\nIme=cekovi\r\n"));
        const auto problem = [](MainWindow& w) {
            auto* label = w.findChild<QLabel*>("placeProblemText");
            return label && !label->isHidden() ? label->text() : QString();
        };
        {
            Harness h(db.dir());
            QVERIFY(h.started());
            h.window->show();
            QTRY_VERIFY(h.window->optionsTab()->printersLoaded());
            auto* name = h.window->findChild<QLineEdit*>("Ime");
            QVERIFY(name);
            name->clear();
            QTest::keyClicks(name, "  ");
            QCOMPARE(h.window->settings().databaseName, QStringLiteral("cekovi"));
            QCOMPARE(problem(*h.window), QStringLiteral("Vrednost Ime=   se ne upisuje: upišite ime "
                                                        "baze na serveru. U datoteci Opcije.ini "
                                                        "ostaje Ime=cekovi."));
            QTest::keyClicks(name, "x");
            QCOMPARE(h.window->settings().databaseName, QStringLiteral("  x"));
            QCOMPARE(problem(*h.window),
                     QStringLiteral("Vrednost Port=abc u odeljku [Baza] datoteke Opcije.ini nije "
                                    "ispravna: upišite broj porta od 1 do 65535."));
            name->setText("cekovi");
            QVERIFY2(h.ui.shown.isEmpty(), qPrintable(h.ui.texts().join(" | ")));
        }
        IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Baza", "Port"), std::optional<QString>("abc"));
        QCOMPARE(ini.value("Baza", "Ime"), std::optional<QString>("cekovi"));
        {
            Harness h(db.dir());
            h.window->show();
            QTRY_VERIFY(h.window->optionsTab()->printersLoaded());
            h.window->findChild<QSpinBox*>("Port")->setValue(5433);
            QCOMPARE(problem(*h.window), QString());
        }
        ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Baza", "Port"), std::optional<QString>("5433"));
    }

    // Settings that cannot be written are not lost silently: the user hears
    // of it once, at the end.
    void unwritableSettingsAreTold() {
        TestDb db;
        // A folder in the file's place cannot be replaced by a file, not even
        // by the administrator.
        QVERIFY(QDir(db.dir()).mkdir("Opcije.ini"));
        Harness h(db.dir());
        QVERIFY(h.started());
        h.end();
        const QStringList warnings = h.ui.texts("warning");
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].startsWith("Podešavanja nisu sačuvana: datoteka Opcije.ini ne može "
                                        "da se upiše ("),
                 qPrintable(warnings[0]));
    }

    // On Saturday 15 March 2025 with the 8-day period, the cheques due from
    // 7 to 10 March end their period within two working days (by Tuesday the
    // 18th); the one due on the 11th has three: the start says how many, once,
    // and Yes shows them on the cheque tab, whatever tab the start showed and
    // whenever they were received.
    void depositNoticeAtStart_data() {
        QTest::addColumn<bool>("ending");
        QTest::addColumn<int>("startPage");
        QTest::addColumn<bool>("yes");
        QTest::newRow("none ending: no notice") << false << 0 << false;
        QTest::newRow("Yes, from the firms tab") << true << 0 << true;
        QTest::newRow("Yes, started on the cheque tab") << true << 2 << true;
        QTest::newRow("No") << true << 0 << false;
    }
    void depositNoticeAtStart() {
        QFETCH(bool, ending);
        QFETCH(int, startPage);
        QFETCH(bool, yes);
        TestDb db;
        const int firm = db.addFirm("Alfa");
        const int bank = db.addBank("Banka");
        db.addCheque(firm, -1, bank, 10, "2025-01-10", "2025-03-11", "JOS3DANA");
        db.addCheque(firm, -1, bank, 20, "2025-01-10", "2025-03-06", "ISTEKAO");
        const int done = db.addCheque(firm, -1, bank, 30, "2025-01-10", "2025-03-08", "REAL");
        db.exec(QStringLiteral("update cekovi set realizovano=1,id_spec=1 where id=%1").arg(done));
        if (ending) {
            db.addCheque(firm, -1, bank, 40, "2025-01-10", "2025-03-07", "DANAS");
            db.addCheque(firm, -1, bank, 50, "2025-01-10", "2025-03-09", "ZA2DANA");
            db.addCheque(firm, -1, bank, 60, "2017-05-01", "2025-03-08", "STAR");
        }
        QVERIFY(
            writeIni(db.dir(), "[Program]\nActivePage=" + QByteArray::number(startPage) + "\n"));
        Harness h(db.dir());
        MainWindow& w = *h.window;
        if (ending) {
            if (yes)
                h.ui.answerYes();
            else
                h.ui.answerNo();
        }
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded()); // the start's own work is done
        QVERIFY(h.ui.unexpected.isEmpty());
        const QStringList questions = h.ui.texts("question");
        if (!ending) {
            QVERIFY(questions.isEmpty());
            QCOMPARE(w.pages()->currentIndex(), startPage);
            return;
        }
        QCOMPARE(questions,
                 QStringList{"Broj nerealizovanih čekova kojima rok za deponovanje ističe za "
                             "najviše 2 dana: 3.\n\nDa li želite da ih prikažete?"});
        QCOMPARE(h.ui.shown.last().title, QStringLiteral("Rok za deponovanje"));
        QCOMPARE(h.ui.shown.last().buttons, QStringLiteral("YesNo"));
        if (yes) {
            QCOMPARE(w.pages()->currentIndex(), 2);
            ChequesTab* cheques = w.chequesTab();
            QStringList serials;
            for (int r = 0; r < cheques->listModel().rowCount(); ++r)
                serials << cheques->listModel().text(r, 1);
            serials.sort();
            QCOMPARE(serials, (QStringList{"DANAS", "STAR", "ZA2DANA"}));
            QCOMPARE(w.findChild<QDateEdit*>("dueFromEdit")->date(), QDate(2025, 3, 7));
            QCOMPARE(w.findChild<QDateEdit*>("dueToEdit")->date(), QDate(2025, 3, 10));
            QVERIFY(w.findChild<QCheckBox*>("onlyUnrealisedCheck")->isChecked());
        } else {
            QCOMPARE(w.pages()->currentIndex(), startPage);
            QCOMPARE(w.page(2)->activations(), 0);
        }
        // Once a run: going from tab to tab asks nothing more.
        for (int page : {1, 2, 0, 2})
            w.pages()->setCurrentIndex(page);
        QCOMPARE(h.ui.texts("question").size(), 1);
        QVERIFY(h.ui.unexpected.isEmpty());
    }

    // Every end copies the database into the folder "backup" beside the
    // program; a copy that cannot be made is told, and the end goes on and
    // writes the settings.
    void backupAtTheEnd_data() {
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("made") << false << QByteArray();
        QTest::newRow("a file in the folder's place") << true << QByteArray();
        QTest::newRow("turned off") << false << QByteArray("[Dodatno]\nBrojRezervnihKopija=0\n");
    }
    void backupAtTheEnd() {
        QFETCH(bool, blocked);
        QFETCH(QByteArray, ini);
        TestDb db;
        db.addFirm("Alfa");
        const QString folder = QDir(db.dir()).filePath("backup");
        if (blocked) {
            QFile stray(folder);
            QVERIFY(stray.open(QIODevice::WriteOnly));
        }
        if (!ini.isEmpty())
            QVERIFY(writeIni(db.dir(), ini));
        const bool off = !ini.isEmpty();
        {
            Harness h(db.dir());
            h.window->show();
            QTRY_VERIFY(h.window->optionsTab()->printersLoaded());
            QCOMPARE(h.window->backup().folder(), folder);
            h.end();
            const QStringList warnings = h.ui.texts("warning");
            if (blocked) {
                QCOMPARE(warnings.size(), 1);
                QVERIFY2(warnings[0].startsWith("Rezervna kopija baze nije napravljena (folder "),
                         qPrintable(warnings[0]));
            } else {
                QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('|')));
            }
        }
        const QString copy = QDir(folder).filePath("baza-2025-03-15.db");
        QCOMPARE(QFileInfo::exists(copy), !blocked && !off);
        QCOMPARE(QFileInfo::exists(folder), blocked || !off);
        if (!blocked && !off)
            QCOMPARE(TestDb::rowsIn(copy, "select naziv from firme"),
                     (QList<QVariantList>{{QStringLiteral("Alfa")}}));
        const IniFile settings = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(settings.toText().count('='), 25);
    }

    // The copy taken before a creation run is still there after the end's
    // copy of the same day: it holds the cheques as they were before the
    // run, the day's copy as the run left them.
    void copyBeforeCreationSurvivesTheEnd() {
        TestDb db;
        const int firm = db.addFirm("Alfa");
        const int drawee = db.addBank("Trasat");
        const int receiving = db.addBank("Prijemna");
        // Three working days of its period left: no notice at the start.
        db.addCheque(firm, -1, drawee, 100, "2025-03-01", "2025-03-11", "A1");
        const QString folder = QDir(db.dir()).filePath("backup");
        {
            Harness h(db.dir());
            h.window->show();
            QTRY_VERIFY(h.window->optionsTab()->printersLoaded());
            h.window->pages()->setCurrentIndex(3);
            h.ui.answerDialog([&](QDialog& d) {
                d.findChild<FilterBox*>("firmBox")->selectById(firm);
                d.findChild<FilterBox*>("receivingBankBox")->selectById(receiving);
                d.findChild<QDateEdit*>("dueFromEdit")->setDate(QDate(2025, 3, 1));
                d.findChild<QDateEdit*>("dueToEdit")->setDate(QDate(2025, 3, 15));
                d.findChild<QPushButton*>("okButton")->click();
            });
            h.window->specsTab()->findChild<QPushButton*>("createSpecificationsButton")->click();
            QCOMPARE(h.ui.texts("information"),
                     QStringList{"Uspešno ste izvršili kreiranje specifikacija."});
            h.end();
            QVERIFY2(h.ui.unexpected.isEmpty(), qPrintable(h.ui.unexpected.join('|')));
        }
        const auto realised = [](const QString& file) {
            return TestDb::rowsIn(file, "select realizovano from cekovi").value(0).value(0).toInt();
        };
        QCOMPARE(QDir(folder).entryList(QDir::Files),
                 (QStringList{"baza-2025-03-15-120000-pre-kreiranja.db", "baza-2025-03-15.db"}));
        QCOMPARE(realised(QDir(folder).filePath("baza-2025-03-15-120000-pre-kreiranja.db")), 0);
        QCOMPARE(realised(QDir(folder).filePath("baza-2025-03-15.db")), 1);
    }

    // The start-up notice counts by working days: on the Tuesday after
    // Easter 2025 the periods that would have ended on Good Friday or Easter
    // Monday end today.
    void depositNoticeAfterEaster() {
        TestDb db;
        const int firm = db.addFirm("Alfa");
        const int bank = db.addBank("Banka");
        db.addCheque(firm, -1, bank, 10, "2025-04-01", "2025-04-09", "ISTEKAO");
        db.addCheque(firm, -1, bank, 20, "2025-04-01", "2025-04-10", "VELIKI-PETAK");
        db.addCheque(firm, -1, bank, 30, "2025-04-01", "2025-04-13", "USKRSNJI-PON");
        Harness h(db.dir(), QDate(2025, 4, 22));
        h.ui.answerYes();
        h.window->show();
        QTRY_VERIFY(h.window->optionsTab()->printersLoaded());
        QCOMPARE(h.ui.texts("question"),
                 QStringList{"Broj nerealizovanih čekova kojima rok za deponovanje ističe za "
                             "najviše 2 dana: 2.\n\nDa li želite da ih prikažete?"});
        ChequesTab* cheques = h.window->chequesTab();
        QStringList serials;
        for (int r = 0; r < cheques->listModel().rowCount(); ++r)
            serials << cheques->listModel().text(r, 1);
        serials.sort();
        QCOMPARE(serials, (QStringList{"USKRSNJI-PON", "VELIKI-PETAK"}));
        QVERIFY(h.ui.unexpected.isEmpty());
    }

    // A date typed into a filter field reloads the list once, when it is
    // complete, in both registers.
    void typedFilterDatesReloadOnce_data() {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("field");
        QTest::newRow("cheques, received to") << 2 << "receivedToEdit";
        QTest::newRow("cheques, due from") << 2 << "dueFromEdit";
        QTest::newRow("specifications, from") << 3 << "dateFromEdit";
        QTest::newRow("specifications, to") << 3 << "dateToEdit";
    }
    void typedFilterDatesReloadOnce() {
        QFETCH(int, tab);
        QFETCH(QString, field);
        TestDb db;
        Harness h(db.dir());
        MainWindow& w = *h.window;
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded()); // the start's own work is done
        w.pages()->setCurrentIndex(tab);
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        auto* date = w.findChild<QDateEdit*>(field);
        QVERIFY(date);
        date->setFocus();
        QTRY_VERIFY(date->hasFocus());
        date->setSelectedSection(QDateTimeEdit::DaySection);
        const int loadsBefore = w.waitWindow().timesShown();
        // Each section moves on to the next once it is full.
        QTest::keyClicks(date, "15062024");
        QCOMPARE(w.waitWindow().timesShown(), loadsBefore);
        QTest::keyClick(date, Qt::Key_Enter);
        QCOMPARE(date->date(), QDate(2024, 6, 15));
        QCOMPARE(w.waitWindow().timesShown(), loadsBefore + 1);
    }

    // The wait window stays on top of every window, so it goes (and the
    // hourglass with it) before the payment orders ask for the number of
    // copies and before their preview opens: it never covers what the user
    // has to read or answer.
    void waitWindowGivesWayToTheUser() {
        DocumentDb data;
        QVERIFY(QFile::copy(QStringLiteral(TALIRO_REPORTS_DIR "/nalog_prenos.lrf"),
                            QDir(data.db.dir()).filePath("nalog_prenos.lrf")));
        QVERIFY(writeIni(data.db.dir(), "[Opcije]\r\nPrinterVirTip=1\r\n"));
        WatchingInteraction ui;
        FixedClock clock(QDate(2025, 3, 15));
        ListPrinters printers;
        printers.names = {"Laser A"};
        printers.papers = {{"A4"}};
        RecordingShell shell;
        RecordingRawPrinter rawPrinter;
        ProgramWindow program(ui, clock, printers, rawPrinter, shell, data.db.dir());
        MainWindow& w = *program.window;
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        w.pages()->setCurrentIndex(3);
        SpecsTab* tab = w.specsTab();
        tab->findChild<FilterBox*>("firmFilter")->selectById(data.alfa);
        tab->findChild<QToolButton*>("filterButton")->click();
        QVERIFY(tab->specModel().rowCount() > 0);

        struct Screen {
            bool waitWindow;
            bool hourglass;
        };
        const auto screen = [&w] {
            return Screen{w.waitWindow().isVisible(), QApplication::overrideCursor() != nullptr};
        };
        std::optional<Screen> atQuestion, atPreview;
        ui.onInput = [&] { atQuestion = screen(); };
        ui.answerInput("1");
        ui.answerDialog([&](QDialog& d) {
            atPreview = screen();
            d.reject();
        });
        const int shownBefore = w.waitWindow().timesShown();
        tab->findChild<QAction*>("printAllPaymentOrdersAction")->trigger();
        QVERIFY2(ui.unexpected.isEmpty(), qPrintable(ui.unexpected.join(" | ")));
        QVERIFY(w.waitWindow().timesShown() > shownBefore); // the orders put it up
        QVERIFY(atQuestion && atPreview);
        QVERIFY(!atQuestion->waitWindow);
        QVERIFY(!atQuestion->hourglass);
        QVERIFY(!atPreview->waitWindow);
        QVERIFY(!atPreview->hourglass);
        QVERIFY(!w.waitWindow().isVisible());
        QCOMPARE(w.waitWindow().depth(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // At the default size every column of every list is on the screen
    // whole, the amounts with room for millions.
    void everyColumnVisibleAtDefaultSize() {
        TestDb db;
        Harness h(db.dir());
        MainWindow& w = *h.window;
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        QCOMPARE(w.size(), QSize(840, 600));
        for (int tab : {0, 1, 2, 3}) {
            w.pages()->setCurrentIndex(tab);
            QApplication::processEvents();
            for (RegisterView* list : w.pages()->widget(tab)->findChildren<RegisterView*>()) {
                if (!list->isVisible())
                    continue;
                const QHeaderView* header = list->horizontalHeader();
                const int room = list->viewport()->width();
                for (int c = 0; c < header->count(); ++c) {
                    if (header->isSectionHidden(c))
                        continue;
                    const int right = header->sectionViewportPosition(c) + header->sectionSize(c);
                    const QString name = list->objectName() + "/" +
                                         list->model()->headerData(c, Qt::Horizontal).toString();
                    QVERIFY2(
                        header->sectionViewportPosition(c) >= 0 && right <= room,
                        qPrintable(
                            QStringLiteral("%1 ends at %2 of %3").arg(name).arg(right).arg(room)));
                    if (list->model()->headerData(c, Qt::Horizontal).toString() == "IZNOS")
                        QVERIFY2(header->sectionSize(c) >=
                                     list->fontMetrics().horizontalAdvance("12,345,678.90"),
                                 qPrintable(name));
                }
            }
        }
    }
};

TALIRO_TEST(TstMainWindow)
#include "tst_mainwindow.moc"
