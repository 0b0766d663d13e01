/*
 * Checks printer names, paper sizes and the options tab's combo boxes against a live CUPS server
 * that exists only for this run. The server starts once, and its socket goes into CUPS_SERVER
 * before anything here queries printers, so the lookups reach the private server. Two queues are
 * created before each test and whatever is left is deleted afterwards, so a test may remove queues
 * itself. One test works on the in-memory lists of ListPrinters instead and does not depend on
 * those queues.
 */
#include "ListPrinters.h"
#include "TestMain.h"
#include "OptionsTab.h"
#include "Settings.h"
#include "SystemPrinters.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The printer lists against a real print system: a private cupsd started by
// the test, reached through CUPS_SERVER.
class TstPrinters : public QObject {
    Q_OBJECT

    QTemporaryDir dir_{QDir::tempPath() + "/taliro-cups-XXXXXX"};
    QString sock_;

    bool run(const QString& program, const QStringList& args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        // A timeout of 30 seconds counts as failure just like a non-zero exit code. The channels
        // are merged so that the warning also carries what the tool wrote to standard error.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            qWarning().noquote() << program << args.join(' ') << p.readAll();
            return false;
        }
        return true;
    }

    // Paper sizes a queue's PPD offers, in the PPD's order.
    QStringList ppdPageSizes(const QString& queue) {
        QFile f(QDir(dir_.path()).filePath("ppd/" + queue + ".ppd"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList out;
        // The name ends at the first slash or colon: "*PageSize A5/A5 Paper: ..." gives "A5". The
        // anchor keeps out lines such as "*DefaultPageSize: A4".
        static const QRegularExpression re(QStringLiteral("^\\*PageSize ([^/:]+)"));
        for (const QByteArray& line : f.readAll().split('\n')) {
            const auto m = re.match(QString::fromLatin1(line));
            if (m.hasMatch())
                out << m.captured(1);
        }
        return out;
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        QVERIFY(run(CUPS_SANDBOX, {"start", dir_.path()}));
        sock_ = QDir(dir_.path()).filePath("sock");
        qputenv("CUPS_SERVER", sock_.toLocal8Bit());
    }

    // Every test starts with the same two printers, whatever ran before it.
    void init() {
        // Made in reverse order: the system lists them by name.
        QVERIFY(run(CUPS_SANDBOX, {"queue", dir_.path(), "Zeta_Matrix", "raw"}));
        QVERIFY(run(CUPS_SANDBOX, {"queue", dir_.path(), "Alfa_Laser", "laser"}));
    }

    void cleanup() {
        // Asks the system what is left instead of naming the two queues, so it also works after a
        // test that has already deleted them.
        for (const QString& name : SystemPrinters().printerNames())
            run("lpadmin", {"-h", sock_, "-x", name});
    }

    // Runs while dir_ still exists; the directory goes only with the test object.
    void cleanupTestCase() { run(CUPS_SANDBOX, {"stop", dir_.path()}); }

    void listsThePrintersAndThePaperOfTheFirst() {
        SystemPrinters printers;
        QCOMPARE(printers.printerNames(), (QStringList{"Alfa_Laser", "Zeta_Matrix"}));

        SettingsValues settings;
        OptionsTab tab(printers, settings);
        tab.loadPrinters();
        auto* stampac = tab.findChild<QComboBox*>("Stampac");
        auto* stampacVir = tab.findChild<QComboBox*>("StampacVir");
        auto* papir = tab.findChild<QComboBox*>("Papir");
        for (QComboBox* box : {stampac, stampacVir}) {
            QCOMPARE(box->count(), 2);
            QCOMPARE(box->itemText(0), QStringLiteral("Alfa_Laser"));
            QCOMPARE(box->itemText(1), QStringLiteral("Zeta_Matrix"));
        }
        QCOMPARE(printers.currentPrinter(), QStringLiteral("Alfa_Laser"));

        const QStringList offered = ppdPageSizes("Alfa_Laser");
        QVERIFY(!offered.isEmpty());
        // The PPD is read independently of the code under test, so a paper dropped or added on the
        // way to the combo box shows up here.
        QCOMPARE(papir->count(), offered.size());
        QStringList shown;
        for (int i = 0; i < papir->count(); ++i)
            shown << papir->itemText(i);
        QVERIFY2(shown.contains("A4"), qPrintable(shown.join(", ")));
        // The sizes come in the order of the names, so a paper index means
        // the same paper in both.
        const QList<QPageSize> sizes = printers.pageSizes("Alfa_Laser");
        QCOMPARE(sizes.size(), shown.size());
        for (int i = 0; i < sizes.size(); ++i)
            QCOMPARE(sizes.at(i).name(), shown.at(i));
        const int a5 = shown.indexOf("A5");
        // indexOf gives -1 for a missing name, which must not reach sizes.at() below.
        QVERIFY(a5 >= 0);
        QCOMPARE(sizes.at(a5).size(QPageSize::Millimeter), QSizeF(148, 210));
        QVERIFY(printers.pageSizes("Zeta_Matrix").isEmpty());
        QVERIFY(printers.pageSizes("Nema_Ga").isEmpty());

        // The saved paper index 0 selects the first paper of that printer.
        QCOMPARE(papir->currentIndex(), 0);
        QCOMPARE(printers.currentPaper(), shown.first());
    }

    void listPrintersGiveTheStandardSizesOfTheirNames() {
        ListPrinters printers;
        printers.names = {"P"};
        // The outer list runs parallel to names, so this entry belongs to "P". The unknown third
        // name must keep its place as an invalid size; dropping it would shift the index of every
        // paper after it.
        printers.papers = {{"A4", "Letter", "Nepoznat"}};
        const QList<QPageSize> sizes = printers.pageSizes("P");
        QCOMPARE(sizes.size(), 3);
        QCOMPARE(sizes.at(0).id(), QPageSize::A4);
        QCOMPARE(sizes.at(1).id(), QPageSize::Letter);
        QVERIFY(!sizes.at(2).isValid());
        QVERIFY(printers.pageSizes("Q").isEmpty());
    }

    void noPrinterLeavesBothListsEmpty() {
        QVERIFY(run("lpadmin", {"-h", sock_, "-x", "Alfa_Laser"}));
        QVERIFY(run("lpadmin", {"-h", sock_, "-x", "Zeta_Matrix"}));
        SystemPrinters printers;
        QVERIFY(printers.printerNames().isEmpty());
        SettingsValues settings;
        OptionsTab tab(printers, settings);
        tab.loadPrinters();
        QCOMPARE(tab.findChild<QComboBox*>("Stampac")->count(), 0);
        QCOMPARE(tab.findChild<QComboBox*>("StampacVir")->count(), 0);
        // QComboBox reports -1 when nothing is selected, as in an empty box.
        QCOMPARE(tab.findChild<QComboBox*>("Stampac")->currentIndex(), -1);
        QCOMPARE(tab.findChild<QComboBox*>("Papir")->currentIndex(), -1);
    }
};

TALIRO_TEST(TstPrinters)
#include "tst_printers.moc"
