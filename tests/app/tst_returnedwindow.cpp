// The follow-up register among the main window's tabs, and the returned
// cheques in the start-up notice.

#include "FakeInteraction.h"
#include "FixedClock.h"
#include "IniFile.h"
#include "ListPrinters.h"
#include "MainWindow.h"
#include "OptionsTab.h"
#include "ProgramWindow.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "ReturnedChequesTab.h"
#include "TestDb.h"
#include "TestMain.h"

#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTest>

namespace {

// Starts the program over a test database with fake dialogs, printers and shell and a fixed day,
// then checks which tab opens and what the start asks. Each test takes its rows from its _data
// partner, and each row builds its own database and fakes, so rows share only the default locale.
// The ini file, the records and the queued answers have to be in place before ProgramWindow is
// constructed. After show() the tests let the event loop run until the printers are loaded, and
// only then judge activations and questions.
const QDate kToday(2025, 3, 15);

// Writes Opcije.ini into the program directory.
bool writeIni(const QString& dir, const QByteArray& text) {
    QFile f(QDir(dir).filePath("Opcije.ini"));
    // A file that cannot be opened ends the expression before the write, and a short write gives
    // false too. The QFile closes on return, so the program started next finds the text on disk.
    return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
}

} // namespace

class TstReturnedWindow : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before each data row and cleanup() after it, also when the row failed.
    // startUpNotice() compares an amount written as 1.250,00, which needs Serbian separators.
    void init() { QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::Serbia)); }
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // The follow-up register comes after the six tabs, so a remembered
    // ActivePage of an older Opcije.ini opens the tab it opened before; the
    // new tabs are remembered as 6 and 7 (the inflow view), and a number
    // beyond the tabs opens the first.
    void rememberedTabKeepsItsPlace_data() {
        QTest::addColumn<int>("remembered");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("caption");
        QTest::newRow("0") << 0 << 0 << "Firme/poslovne jedinice";
        QTest::newRow("2") << 2 << 2 << "Čekovi građana";
        QTest::newRow("3") << 3 << 3 << "Specifikacije";
        QTest::newRow("5") << 5 << 5 << "Info";
        QTest::newRow("6") << 6 << 6 << "Vraćeni čekovi";
        QTest::newRow("7") << 7 << 7 << "Priliv";
        QTest::newRow("8") << 8 << 0 << "Firme/poslovne jedinice";
    }
    void rememberedTabKeepsItsPlace() {
        QFETCH(int, remembered);
        QFETCH(int, shown);
        QFETCH(QString, caption);
        TestDb db;
        QVERIFY(writeIni(db.dir(),
                         "[Program]\r\nActivePage=" + QByteArray::number(remembered) + "\r\n"));
        FakeInteraction ui;
        FixedClock clock(kToday);
        ListPrinters printers;
        RecordingShell shell;
        RecordingRawPrinter raw;
        {
            ProgramWindow program(ui, clock, printers, raw, shell, db.dir());
            QVERIFY(program.started());
            MainWindow& w = *program.window;
            QCOMPARE(w.pages()->count(), 8);
            QCOMPARE(w.pages()->currentIndex(), shown);
            QCOMPARE(w.pages()->tabText(shown), caption);
            w.show();
            QTRY_VERIFY(w.optionsTab()->printersLoaded());
            // Exactly one: 0 would mean the opened tab was never activated, 2 that it was
            // activated twice on the way to being shown.
            QCOMPARE(w.page(shown)->activations(), 1);
        }
        const IniFile ini = IniFile::load(QDir(db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Program", "ActivePage").value(), QString::number(shown));
    }

    // The start names the returned cheques still to be collected with the
    // deposit deadlines, in one question; alone they ask nothing.
    void startUpNotice_data() {
        QTest::addColumn<bool>("deadline");
        QTest::newRow("returns alone") << false;
        QTest::newRow("with a deadline") << true;
    }
    void startUpNotice() {
        QFETCH(bool, deadline);
        TestDb db;
        const int firm = db.addFirm("Alfa");
        const int bank = db.addBank("Banka");
        const int cheque = db.addCheque(firm, -1, bank, 1500, "2025-01-10", "2025-01-31", "A1");
        const int spec = db.insert("INSERT INTO specifikacije (br,id_trasata,id_firme,id_prijemno,"
                                   "datum,vrednost,dospece) VALUES (1,1,1,1,2460708.5,1500,"
                                   "2460708.5)");
        // Marked as realised, this cheque stays out of the unrealised ones, so the deadline count
        // of 1 in the question is the ROK cheque alone.
        db.exec(QStringLiteral("UPDATE cekovi SET realizovano=true,id_spec=%1 WHERE id=%2")
                    .arg(spec)
                    .arg(cheque));
        // Of 1500, 250 is already collected, which leaves the 1.250,00 in the question; the state
        // 'utužen' still counts as not collected.
        db.exec(QStringLiteral("INSERT INTO cekovi_vraceni (id_ceka,id_spec,iznos,kljuc_rn,"
                               "d_vracanja,razlog,stanje,d_stanja,naplaceno,id_novog_ceka) VALUES "
                               "(%1,%2,1500,'x',2460720.5,'ostalo','utužen',2460720.5,250,0)")
                    .arg(cheque)
                    .arg(spec));
        if (deadline) // its period ends within two working days of 15 March
            db.addCheque(firm, -1, bank, 10, "2025-01-10", "2025-03-07", "ROK");
        FakeInteraction ui;
        FixedClock clock(kToday);
        ListPrinters printers;
        RecordingShell shell;
        RecordingRawPrinter raw;
        // Queued before the start, which may ask at once; the other row expects no question and
        // queues nothing.
        if (deadline)
            ui.answerYes();
        ProgramWindow program(ui, clock, printers, raw, shell, db.dir());
        QVERIFY(program.started());
        MainWindow& w = *program.window;
        w.show();
        QTRY_VERIFY(w.optionsTab()->printersLoaded());
        if (!deadline) {
            QVERIFY(ui.texts("question").isEmpty());
            QCOMPARE(w.pages()->currentIndex(), 0);
            return;
        }
        QTRY_COMPARE(ui.texts("question").size(), 1);
        QCOMPARE(ui.shown.last().title, "Rok za deponovanje");
        QCOMPARE(ui.texts("question").first(),
                 "Broj nerealizovanih čekova kojima rok za deponovanje ističe za najviše 2 "
                 "dana: 1.\n\nBroj vraćenih čekova koji nisu naplaćeni (otvoreni i utuženi): 1, "
                 "ukupno 1.250,00 rsd.\n\nDa li želite da prikažete čekove kojima rok ističe?");
        // The yes leads to the citizens' cheques, tab 2, instead of the first tab, where the row
        // without a question stays.
        QCOMPARE(w.pages()->currentIndex(), 2);
        QVERIFY(ui.unexpected.isEmpty());
    }
};

TALIRO_TEST(TstReturnedWindow)
#include "tst_returnedwindow.moc"
