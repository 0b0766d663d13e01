// The printer the main window sends the matrix payment orders to, when the
// system's printers change after the options tab has read them: the printer
// StampacVir shows, by name, or the system's default one when it shows none.
// Opcije.ini keeps the index as before. The jobs are recorded (the raw path
// to a real print server has tests of its own, in tests/orders).

#include "DocumentDb.h"
#include "FakeInteraction.h"
#include "FilterBox.h"
#include "FixedClock.h"
#include "IniFile.h"
#include "ListPrinters.h"
#include "MainWindow.h"
#include "OptionsTab.h"
#include "ProgramWindow.h"
#include "RecordingRawPrinter.h"
#include "RecordingShell.h"
#include "SpecsTab.h"
#include "TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QToolButton>

class TstOrderPrinter : public QObject {
    Q_OBJECT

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

    static QStringList jobPrinters(const RecordingRawPrinter& raw) {
        QStringList out;
        for (const RecordingRawPrinter::Job& job : raw.jobs)
            out << job.printer;
        return out;
    }

private slots:
    // The options tab read Alfa and Matrica and shows Matrica (index 1);
    // then Beta is added, which the system lists at index 1. The orders go
    // to Matrica.
    void shownPrinterIsUsedByName() {
        DocumentDb data;
        QVERIFY(writeIni(data.db.dir(), "[Opcije]\nPrinterVir=1\nPrinterVirTip=0\n"));
        FakeInteraction ui;
        FixedClock clock(QDate(2025, 3, 15));
        ListPrinters printers;
        printers.names = {"Alfa", "Matrica"};
        RecordingRawPrinter raw;
        RecordingShell shell;
        {
            ProgramWindow program(ui, clock, printers, raw, shell, data.db.dir());
            QVERIFY(program.started());
            MainWindow& w = *program.window;
            w.optionsTab()->loadPrinters();
            QCOMPARE(w.findChild<QComboBox*>("StampacVir")->currentText(),
                     QStringLiteral("Matrica"));

            printers.names = {"Alfa", "Beta", "Matrica"};
            printAlfasOrders(w, ui, data);
            QVERIFY2(ui.texts("error").isEmpty(), qPrintable(ui.texts().join("; ")));
            QCOMPARE(jobPrinters(raw), QStringList(4, QStringLiteral("Matrica")));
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
        ListPrinters printers;
        RecordingRawPrinter raw;
        RecordingShell shell;
        {
            ProgramWindow program(ui, clock, printers, raw, shell, data.db.dir());
            QVERIFY(program.started());
            MainWindow& w = *program.window;
            w.optionsTab()->loadPrinters();
            QCOMPARE(w.findChild<QComboBox*>("StampacVir")->currentIndex(), -1);

            printers.names = {"Alfa", "Matrica"};
            printers.defaultName = QStringLiteral("Matrica");
            printAlfasOrders(w, ui, data);
            QVERIFY2(ui.texts("error").isEmpty(), qPrintable(ui.texts().join("; ")));
            QCOMPARE(jobPrinters(raw), QStringList(4, QStringLiteral("Matrica")));
        }
        const IniFile ini = IniFile::load(QDir(data.db.dir()).filePath("Opcije.ini"));
        QCOMPARE(ini.value("Opcije", "PrinterVir").value(), QStringLiteral("-1"));
    }
};

TALIRO_TEST(TstOrderPrinter)
#include "tst_orderprinter.moc"
