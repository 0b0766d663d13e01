// The start and the end of a run (SessionRun), without a window: what the
// program, the tests and the benchmarks all go through.

#include "CountingWait.h"
#include "FixedClock.h"
#include "IniFile.h"
#include "ListPrinters.h"
#include "Query.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "ScriptedInteraction.h"
#include "SessionRun.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sqlite3.h>

namespace {

// The seams of a run without a user at a screen.
struct Seams {
    ScriptedInteraction ui;
    FixedClock clock{QDate(2025, 3, 15)};
    ListPrinters printers;
    RecordingRawPrinter rawPrinter;
    RecordingShell shell;
    CountingWait wait;

    std::unique_ptr<SessionRun> start(const QString& dir,
                                      const SessionRun::ServerQuestion& askServer = {}) {
        return SessionRun::start({ui, clock, printers, rawPrinter, shell, wait, wait, dir},
                                 askServer);
    }
};

bool writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

// Whether another program could take baza.db for writing now.
bool othersCanWrite(const TestDb& db) {
    sqlite3* other = nullptr;
    const bool opened = sqlite3_open_v2(db.path().toUtf8().constData(), &other,
                                        SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    sqlite3_busy_timeout(other, 0);
    const bool ok = opened && sqlite3_exec(other, "BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                                           nullptr) == SQLITE_OK;
    sqlite3_close(other);
    return ok;
}

const QString kNoRegister =
    QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!");

} // namespace

class TstRun : public QObject {
    Q_OBJECT
private slots:
    // Without baza.db beside the program the start ends with its message
    // and creates nothing.
    void startWithoutTheRegisterEnds() {
        QTemporaryDir dir;
        Seams s;
        QVERIFY(!s.start(dir.path()));
        QCOMPARE(s.ui.texts("message"), QStringList{kNoRegister});
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // [Baza] names a server that does not answer: the start asks what to
    // do, with the reason and the settings to correct, as often as the
    // user corrects them; without anyone to ask, it ends saying so.
    void unreachableServerIsAsked_data() {
        QTest::addColumn<bool>("asked");
        QTest::addColumn<QStringList>("answers"); // "quit", "file", "port 5998"
        QTest::addColumn<bool>("fileBeside");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QStringList>("messages"); // how each message starts
        QTest::newRow("no one to ask")
            << false << QStringList() << true << false
            << QStringList{"Server baze 127.0.0.1:5999/cekovi nije dostupan."};
        QTest::newRow("quit") << true << QStringList{"quit"} << true << false << QStringList();
        QTest::newRow("baza.db this once")
            << true << QStringList{"file"} << true << true << QStringList();
        QTest::newRow("baza.db this once, none there")
            << true << QStringList{"file"} << false << false << QStringList{kNoRegister};
        QTest::newRow("corrected, then quit")
            << true << QStringList{"port 5998", "quit"} << true << false << QStringList();
    }
    void unreachableServerIsAsked() {
        QFETCH(bool, asked);
        QFETCH(QStringList, answers);
        QFETCH(bool, fileBeside);
        QFETCH(bool, starts);
        QFETCH(QStringList, messages);
        TestDb db;
        if (!fileBeside)
            QVERIFY(QFile::remove(db.path()));
        const QString ini = QDir(db.dir()).filePath("Opcije.ini");
        QVERIFY(writeFile(ini, "[Baza]\r\nServer=127.0.0.1\r\nPort=5999\r\nIme=cekovi\r\n"));

        struct Question {
            QString failure;
            int port;
            bool fileBeside;
        };
        QList<Question> questions;
        const auto askServer = [&](const QString& failure, SettingsValues& settings, bool beside) {
            questions.append({failure, settings.port, beside});
            const QString a = answers.value(questions.size() - 1, "quit");
            if (a == "port 5998") {
                settings.port = 5998;
                return SessionRun::ServerChoice::Retry;
            }
            return a == "file" ? SessionRun::ServerChoice::OpenFileOnce
                               : SessionRun::ServerChoice::Quit;
        };
        Seams s;
        const std::unique_ptr<SessionRun> run =
            asked ? s.start(db.dir(), askServer) : s.start(db.dir());
        QCOMPARE(bool(run), starts);
        QCOMPARE(questions.size(), answers.size());
        for (int i = 0; i < questions.size(); ++i) {
            const int port = i == 0 ? 5999 : 5998;
            QCOMPARE(questions[i].port, port);
            QVERIFY2(
                questions[i].failure.startsWith(
                    QStringLiteral("Server baze 127.0.0.1:%1/cekovi nije dostupan.").arg(port)),
                qPrintable(questions[i].failure));
            QVERIFY(!questions[i].failure.endsWith("Program će biti ugašen."));
            QCOMPARE(questions[i].fileBeside, fileBeside);
        }
        const QStringList shown = s.ui.texts();
        QCOMPARE(shown.size(), messages.size());
        for (int i = 0; i < shown.size(); ++i)
            QVERIFY2(shown[i].startsWith(messages[i]), qPrintable(shown[i]));
        if (!asked)
            QVERIFY2(shown.first().endsWith("\n\nProgram će biti ugašen."), qPrintable(shown[0]));
        if (run) {
            // This once: the settings still name the server.
            QCOMPARE(run->session().registerPlace(), QDir::toNativeSeparators(db.path()));
            QCOMPARE(run->session().settings().server, QStringLiteral("127.0.0.1"));
        }
    }

    // The end writes Opcije.ini with the window's tab and size, then copies
    // the register; what cannot be done is told, once each, in that order,
    // and the rest of the end goes on.
    void endWritesTheSettingsThenTheCopy_data() {
        QTest::addColumn<bool>("settingsBlocked");
        QTest::addColumn<bool>("copyBlocked");
        QTest::newRow("both") << false << false;
        QTest::newRow("Opcije.ini cannot be written") << true << false;
        QTest::newRow("no copy can be made") << false << true;
        QTest::newRow("neither") << true << true;
    }
    void endWritesTheSettingsThenTheCopy() {
        QFETCH(bool, settingsBlocked);
        QFETCH(bool, copyBlocked);
        TestDb db;
        db.addFirm("Alfa");
        const QDir dir(db.dir());
        // A folder in the file's place, a file in the folder's.
        if (settingsBlocked)
            QVERIFY(dir.mkdir("Opcije.ini"));
        if (copyBlocked)
            QVERIFY(writeFile(dir.filePath("backup"), "x"));
        Seams s;
        const std::unique_ptr<SessionRun> run = s.start(db.dir());
        QVERIFY(run);
        run->keepWindowPlace({3, 900, 700, true});
        run->end();
        run->end(); // a second end does nothing more

        QStringList expected;
        if (settingsBlocked)
            expected << "Podešavanja nisu sačuvana: datoteka Opcije.ini ne može da se upiše (";
        if (copyBlocked)
            expected << "Rezervna kopija baze nije napravljena (folder ";
        const QStringList warnings = s.ui.texts("warning");
        QCOMPARE(warnings.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(warnings[i].startsWith(expected[i]), qPrintable(warnings[i]));
        QCOMPARE(s.ui.texts().size(), expected.size());

        const QString copy = dir.filePath("backup/baza-2025-03-15.db");
        QCOMPARE(QFile::exists(copy), !copyBlocked);
        if (!copyBlocked)
            QCOMPARE(TestDb::rowsIn(copy, "select naziv from firme"),
                     (QList<QVariantList>{{QStringLiteral("Alfa")}}));
        if (!settingsBlocked) {
            const IniFile ini = IniFile::load(dir.filePath("Opcije.ini"));
            QCOMPARE(ini.value("Program", "ActivePage"), std::optional<QString>("3"));
            QCOMPARE(ini.value("Program", "Width"), std::optional<QString>("900"));
            QCOMPARE(ini.value("Program", "Height"), std::optional<QString>("700"));
            QCOMPARE(ini.value("Program", "WS"), std::optional<QString>("1"));
        }
    }

    // Before the user is waited for, the run lets go of the file (a
    // transaction that has only read is ended) and the wait gives way; once
    // the run is gone, a box touches neither.
    void waitingForTheUserLetsGoOfTheFile() {
        TestDb db;
        db.addFirm("Alfa");
        Seams s;
        std::unique_ptr<SessionRun> run = s.start(db.dir());
        QVERIFY(run);
        {
            Query q(run->session().database());
            q.add("select count(*) as n from firme");
            q.open();
            QCOMPARE(q.asInt("n"), 1);
            q.close();
            QVERIFY(!othersCanWrite(db));
            s.ui.answerYes();
            QVERIFY(s.ui.askYesNo("Provera", "Da li ste sigurni?"));
            QVERIFY(othersCanWrite(db));
            QCOMPARE(s.wait.timesHiddenForUser(), 1);
        }

        run.reset();
        s.ui.message("posle");
        QCOMPARE(s.wait.timesHiddenForUser(), 1);
    }
};

TALIRO_TEST(TstRun)
#include "tst_run.moc"
