#include "ProgramRun.h"
#include "TestDb.h"
#include "TestMain.h"
#include "app/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
const QString kMissing =
    QStringLiteral("Dogodila se greška prilikom otvaranja baze, program će biti ugašen!");
}

class TstEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QFAIL("run under an X server (ctest starts this test through xvfb-run)");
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
        QVERIFY(!run.waitForWindow("TALIRO APP - v.1.0.0.5").isEmpty());
        QVERIFY(run.terminate());
        QCOMPARE(run.exitCode(), 0);
    }

    void startAndCloseWritesTheSettings() {
        ProgramRun run;
        QVERIFY(run.installDatabase(QStringLiteral(TALIRO_DEMO_DB)));
        QVERIFY(run.start());
        const QString main = run.waitForWindow("TALIRO APP - v.1.0.0.5  [");
        QVERIFY2(!main.isEmpty(), qPrintable(run.log()));
        QVERIFY(run.windowName(main).endsWith(']'));
        QVERIFY(run.terminate());
        QCOMPARE(run.exitCode(), 0);
        QFile ini(run.file("Opcije.ini"));
        QVERIFY(ini.open(QIODevice::ReadOnly));
        const QByteArray text = ini.readAll();
        QCOMPARE(text.count('='), 23);
        const IniFile parsed = IniFile::fromText(text);
        QCOMPARE(parsed.value("Program", "ActivePage").value_or("?"), QStringLiteral("0"));
        QCOMPARE(parsed.value("Opcije", "SvrhaPl").value_or("?").toUtf8(),
                 QByteArray("NAPLAT\xD0\x90 \xC4\x8C" "EKOVA GRA\xC4\x90" "ANA"));
    }
};

TALIRO_TEST(TstEndToEnd)
#include "tst_e2e.moc"
