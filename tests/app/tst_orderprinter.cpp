// The printer the main window sends the matrix payment orders to, against a
// private print server whose printers change after the options tab has read
// them: the printer StampacVir shows, by name, or the system's default one
// when it shows none. Opcije.ini keeps the index as before.

#include "DocumentDb.h"
#include "FakeInteraction.h"
#include "FilterBox.h"
#include "FixedClock.h"
#include "GuiFixture.h"
#include "IniFile.h"
#include "OptionsTab.h"
#include "SystemPrinters.h"
#include "RecordingShell.h"
#include "SpecsTab.h"
#include "MainWindow.h"
#include "TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>
#include <memory>

class TstOrderPrinter : public QObject {
    Q_OBJECT

    std::unique_ptr<guifixture::CupsSandbox> cups_;

    bool addQueue(const QString& name) {
        return guifixture::run(CUPS_SANDBOX, {"queue", cups_->dir(), name, "raw"});
    }
    bool lpadmin(const QStringList& args) {
        return guifixture::run("lpadmin", QStringList{"-h", cups_->dir() + "/sock"} + args);
    }
    static bool writeIni(const QString& dir, const QByteArray& text) {
        QFile f(QDir(dir).filePath("Opcije.ini"));
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    }

    // "Virmani" > "Štampaj sve" for Alfa's specifications of 2025 (four of
    // them), one copy each.
    static void printAlfasOrders(MainWindow& w, FakeInteraction& ui, const DocumentDb& data) {
        SpecsTab* tab = w.specsTab();
        tab->activate();
        tab->findChild<FilterBox*>("firmFilter")->selectById(data.alfa);
        tab->findChild<QToolButton*>("filterButton")->click();
        ui.answerInput(QStringLiteral("1"));
        tab->findChild<QAction*>("printAllPaymentOrdersAction")->trigger();
    }

private slots:
    void init() {
        cups_ = std::make_unique<guifixture::CupsSandbox>(QStringList{});
        QVERIFY(cups_->ok());
    }
    void cleanup() { cups_.reset(); }

    // The options tab read Alfa and Matrica and shows Matrica (index 1);
    // then Beta is added, which the system lists at index 1. The orders go
    // to Matrica.
    void shownPrinterIsUsedByName() {
        DocumentDb data;
        QVERIFY(writeIni(data.db.dir(), "[Opcije]\nPrinterVir=1\nPrinterVirTip=0\n"));
        QVERIFY(addQueue("Alfa"));
        QVERIFY(addQueue("Matrica"));
        FakeInteraction ui;
        FixedClock clock(QDate(2025, 3, 15));
        SystemPrinters printers;
        RecordingShell shell;
        {
            MainWindow w({ui, clock, printers, shell, data.db.dir()});
            w.optionsTab()->loadPrinters();
            QCOMPARE(w.findChild<QComboBox*>("StampacVir")->currentText(),
                     QStringLiteral("Matrica"));

            QVERIFY(addQueue("Beta"));
            QCOMPARE(printers.printerNames(), (QStringList{"Alfa", "Beta", "Matrica"}));
            printAlfasOrders(w, ui, data);
            QVERIFY2(ui.texts("error").isEmpty(), qPrintable(ui.texts().join("; ")));
            QCOMPARE(cups_->jobsCreated("Matrica"), 4);
            QCOMPARE(cups_->jobsCreated("Beta"), 0);
            QCOMPARE(cups_->jobsCreated("Alfa"), 0);
            QTRY_COMPARE_WITH_TIMEOUT(cups_->jobs("Matrica").size(), 4, 30000);
        }
        // The file keeps the index the list showed.
        const IniFile ini = IniFile::load(QDir(data.db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Opcije", "PrinterVir").value(), QStringLiteral("1"));
    }

    // No printer when the options tab read the list: StampacVir shows none.
    // Printers added later, one of them the default: the orders go to the
    // default one, and the file keeps -1.
    void noPrinterShownPrintsOnTheDefault() {
        DocumentDb data;
        QVERIFY(writeIni(data.db.dir(), "[Opcije]\nPrinterVir=0\nPrinterVirTip=0\n"));
        FakeInteraction ui;
        FixedClock clock(QDate(2025, 3, 15));
        SystemPrinters printers;
        RecordingShell shell;
        {
            MainWindow w({ui, clock, printers, shell, data.db.dir()});
            w.optionsTab()->loadPrinters();
            QCOMPARE(w.findChild<QComboBox*>("StampacVir")->currentIndex(), -1);

            QVERIFY(addQueue("Alfa"));
            QVERIFY(addQueue("Matrica"));
            QVERIFY(lpadmin({"-d", "Matrica"}));
            QCOMPARE(printers.defaultPrinter(), QStringLiteral("Matrica"));
            printAlfasOrders(w, ui, data);
            QVERIFY2(ui.texts("error").isEmpty(), qPrintable(ui.texts().join("; ")));
            QCOMPARE(cups_->jobsCreated("Matrica"), 4);
            QCOMPARE(cups_->jobsCreated("Alfa"), 0);
        }
        const IniFile ini = IniFile::load(QDir(data.db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Opcije", "PrinterVir").value(), QStringLiteral("-1"));
    }
};

TALIRO_TEST(TstOrderPrinter)
#include "tst_orderprinter.moc"
