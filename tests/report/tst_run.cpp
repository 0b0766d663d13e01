#include "FixedClock.h"
#include "ListPrinters.h"
#include "FakeInteraction.h"
#include "GuiFixture.h"
#include "ReportRun.h"
#include "PrintPreviewDialog.h"
#include "TestMain.h"
#include "Clock.h"
#include "Printers.h"

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <stdexcept>

namespace {

// A dataset whose query fails when it is read.
class FailingDataSet : public report::DataSet {
public:
    // Reading starts with first(), so the error comes up in the middle of a run, as it would from
    // a query opened at that moment.
    void first() override { throw std::runtime_error("disk I/O error"); }
    bool eof() const override { return true; }
    void next() override {}
    // Claims every column, so that no complaint about an unknown column can come before the thrown
    // error.
    bool hasColumn(const QString&) const override { return true; }
    QVariant value(const QString&) const override { return {}; }
};

} // namespace

// The report run of every document, without a print server: the steps and
// their order, the preview's presets, the paper, the printer's choice, and
// every failure that ends the run.
class TstReportRun : public QObject {
    Q_OBJECT

    QTemporaryDir programDir_;
    FakeInteraction ui_;
    FixedClock clock_{QDate(2026, 12, 15)};
    ListPrinters printers_;
    report::ListDataSet rows_;

    // The starting values are ones no test expects, so if the dialog never opened, the comparisons
    // fail instead of passing on defaults.
    struct Preview {
        QString pageNumber;
        int copies = 0;
        bool busyCursor = true;
    };
    // Closes the preview without printing, noting what it showed.
    FakeInteraction::DialogAnswer look(Preview* seen) {
        // Keeps the pointer, so the Preview has to live until exec() returns. The fields are read
        // before reject() closes the dialog.
        return [seen](QDialog& d) {
            seen->pageNumber = d.findChild<QLineEdit*>("pageRangeEdit")->text();
            seen->copies = d.findChild<QSpinBox*>("copiesSpin")->value();
            seen->busyCursor = QApplication::overrideCursor() != nullptr;
            d.reject();
        };
    }

    // The report gets the address of the shared rows_, so binding a second report changes the rows
    // the first one would read. The number of rows decides the number of pages.
    void bind(report::Report& report, int rows) {
        rows_.setRows(guifixture::pageRows(rows), {"id", "naslov"});
        report.setDataSet("pages", &rows_);
        report.setMainDataSet("pages");
    }

    report::RunRequest request(const QString& file = "strane.lrf") {
        report::RunRequest r;
        r.templateFile = file;
        r.title = "Lista unetih čekova";
        return r;
    }

private slots:
    void initTestCase() {
        guifixture::quietRunLog(true);
        const QDir dir(programDir_.path());
        QVERIFY(guifixture::writeFile(dir.filePath("strane.lrf"), guifixture::pagesTemplate()));
        // This template is found and loads, but preparing it fails, which the "preparation fails"
        // row below depends on.
        QVERIFY(guifixture::writeFile(dir.filePath("losa.lrf"), guifixture::brokenTemplate()));
        printers_.names = {"Alfa", "Beta"};
        // The lists pair with the names by position: Alfa has three papers and Beta one. With Alfa
        // current, paper index 1 is A5 and 2 is Letter.
        printers_.papers = {{"A4", "A5", "Letter"}, {"A4"}};
    }
    void cleanupTestCase() { guifixture::quietRunLog(false); }
    void init() {
        ui_.reset();
        printers_.setCurrentPrinter("Alfa");
    }
    void cleanup() {
        QVERIFY2(ui_.unexpected.isEmpty(), qPrintable(ui_.unexpected.join("; ")));
        QVERIFY(!QApplication::overrideCursor());
    }

    void stepsComeInTheirOrder() {
        // Created before the run so that it has the lines of every step.
        guifixture::RunLog log;
        report::Report report;
        bind(report, 2);
        auto r = request();
        r.paperIndex = 1; // A5
        QPageSize paperAtFill;
        // Starts as true, so a fill function that was never called would fail the check below.
        bool busyAtFill = true;
        Preview seen;
        ui_.answerDialog(look(&seen));
        report::ReportRun run(ui_, printers_, clock_, programDir_.path());
        // The constructor alone has set the cursor; exec() has not been called yet.
        QVERIFY(QApplication::overrideCursor()); // the queries open under the hourglass
        // Called inside exec(), once the template is loaded and its paper set, and before the
        // pages are prepared. Objects changed later would not be on the pages.
        const auto outcome = run.exec(report, r, [&](report::NamedObjects& objects) {
            paperAtFill = report.templatePageSize(0);
            busyAtFill = QApplication::overrideCursor() != nullptr;
            objects.setText("periodLine", "za primljene čekove od 01.12.2026 do 15.12.2026");
            objects.setVisible("poziv_o", false);
        });
        QCOMPARE(outcome, report::ReportRun::Outcome::Closed);
        QVERIFY(ui_.shown.isEmpty());

        // The paper is on the pages before the objects are filled, and the
        // hourglass is gone by then.
        QCOMPARE(paperAtFill.id(), QPageSize::A5);
        QVERIFY(!busyAtFill);
        QVERIFY(!seen.busyCursor);
        // Positions in the log, in the order the steps must come.
        const QList<int> steps{log.indexOf("template loaded:"), log.indexOf("paper:"),
                               log.indexOf("printer:"), log.indexOf("named objects set"),
                               log.indexOf("prepared pages:")};
        // Tested before the order, because an absent step gives -1, and a list such as -1, 3, 5
        // would still count as sorted.
        QVERIFY2(!steps.contains(-1), qPrintable(log.lines().join("\n")));
        QVERIFY2(std::is_sorted(steps.begin(), steps.end()), qPrintable(log.lines().join("\n")));

        // What the objects were given is on the prepared pages.
        QTemporaryDir out;
        const QString pdf = QDir(out.path()).filePath("run.pdf");
        QString error;
        // The prepared pages stay in the report after the run, so they can be written out here
        // although the preview was closed without printing.
        QVERIFY2(report::writePdf(report.prepared(), pdf, {}, &error), qPrintable(error));
        const QString text = guifixture::pdfText(pdf);
        QVERIFY2(text.contains("za primljene čekove od 01.12.2026 do 15.12.2026"),
                 qPrintable(text));
        // The object hidden in the fill function left no text on the page.
        QVERIFY(!text.contains(guifixture::pozivText()));
        QCOMPARE(report.prepared().pageLayout(0).pageSize().id(), QPageSize::A5);
        QCOMPARE(report.title(), QStringLiteral("Lista unetih čekova"));
    }

    void thePreviewIsPreset_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("copies");
        QTest::addColumn<QString>("pageNumber");
        QTest::addColumn<int>("copiesShown");
        // Columns are rows, copies asked for, page range shown and copies shown. Three rows make
        // three pages, so the range is preset to all of them, "1-3".
        QTest::newRow("three pages") << 3 << 1 << "1-3" << 1;
        QTest::newRow("orders' copies") << 1 << 2 << "1-1" << 2;
        // A report without rows still has one page, so the range is "1-1" and not empty.
        QTest::newRow("no rows") << 0 << 1 << "1-1" << 1;
        // Copies are brought into the range 1 to 1000: 0 becomes 1 here, and 5000 becomes 1000 in
        // the next row.
        QTest::newRow("no copies") << 2 << 0 << "1-2" << 1;
        QTest::newRow("too many copies") << 2 << 5000 << "1-2" << 1000;
    }
    void thePreviewIsPreset() {
        QFETCH(int, rows);
        QFETCH(int, copies);
        QFETCH(QString, pageNumber);
        QFETCH(int, copiesShown);
        report::Report report;
        bind(report, rows);
        auto r = request();
        r.copies = copies;
        Preview seen;
        ui_.answerDialog(look(&seen));
        report::ReportRun run(ui_, printers_, clock_, programDir_.path());
        QCOMPARE(run.exec(report, r), report::ReportRun::Outcome::Closed);
        QCOMPARE(seen.pageNumber, pageNumber);
        QCOMPARE(seen.copies, copiesShown);
    }

    void thePaper_data() {
        QTest::addColumn<int>("index"); // -2: the document skips the paper
        QTest::addColumn<int>("size");
        QTest::newRow("A5 by index") << 1 << int(QPageSize::A5);
        QTest::newRow("Letter by index") << 2 << int(QPageSize::Letter);
        // With no paper chosen the template's own A4 stays. The next row has index 7, past Alfa's
        // three papers, and ends the same way instead of failing.
        QTest::newRow("none chosen") << -1 << int(QPageSize::A4);
        QTest::newRow("past the list") << 7 << int(QPageSize::A4);
        QTest::newRow("skipped") << -2 << int(QPageSize::A4);
    }
    void thePaper() {
        QFETCH(int, index);
        QFETCH(int, size);
        // One report object for two documents, as the main window's is: the
        // paper of the first must not stay for the second.
        report::Report report;
        bind(report, 1);
        auto first = request();
        // The first document is put on A5, which is not the template's paper, so an A4 result in
        // the second one shows that the paper was really set back.
        first.paperIndex = 1;
        ui_.answerDialog([](QDialog& d) { d.reject(); });
        // The run is a temporary, destroyed at the end of this statement, so the second document
        // starts with a new one on the same report.
        QCOMPARE(report::ReportRun(ui_, printers_, clock_, programDir_.path()).exec(report, first),
                 report::ReportRun::Outcome::Closed);
        QCOMPARE(report.prepared().pageLayout(0).pageSize().id(), QPageSize::A5);

        auto second = request();
        if (index == -2)
            second.paperIndex.reset();
        else
            second.paperIndex = index;
        ui_.answerDialog([](QDialog& d) { d.reject(); });
        QCOMPARE(report::ReportRun(ui_, printers_, clock_, programDir_.path()).exec(report, second),
                 report::ReportRun::Outcome::Closed);
        QCOMPARE(int(report.prepared().pageLayout(0).pageSize().id()), size);
    }

    void thePrinterByIndex_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("printer");
        QTest::newRow("second") << QStringList{"Alfa", "Beta"} << 1 << "Beta";
        QTest::newRow("first") << QStringList{"Alfa", "Beta"} << 0 << "Alfa";
        // An index outside the list falls back to the default printer, here the first name, and is
        // not an error.
        QTest::newRow("past the list: the default") << QStringList{"Alfa", "Beta"} << 5 << "Alfa";
        QTest::newRow("none chosen: the default") << QStringList{"Alfa", "Beta"} << -1 << "Alfa";
        // With no printers the name is empty, yet the preview still opens and closes normally. The
        // refusal comes when printing is tried.
        QTest::newRow("no printers") << QStringList{} << 0 << "";
    }
    void thePrinterByIndex() {
        QFETCH(QStringList, names);
        QFETCH(int, index);
        QFETCH(QString, printer);
        // A separate list, so the names of one row do not reach the shared printers_ that other
        // tests use.
        ListPrinters printers;
        printers.names = names;
        report::Report report;
        bind(report, 1);
        auto r = request();
        r.printerIndex = index;
        ui_.answerDialog([](QDialog& d) { d.reject(); });
        // A named variable and not a temporary, since printerName() is asked after exec() has
        // returned.
        report::ReportRun run(ui_, printers, clock_, programDir_.path());
        QCOMPARE(run.exec(report, r), report::ReportRun::Outcome::Closed);
        QCOMPARE(run.printerName(), printer);
    }

    void withoutAPrinterThePrintIsRefusedWithAMessage() {
        ListPrinters none;
        report::Report report;
        bind(report, 1);
        // The cast is unchecked and holds as long as the dialog the run opens is a
        // PrintPreviewDialog.
        ui_.answerDialog([](QDialog& d) { static_cast<PrintPreviewDialog&>(d).confirmPrint(); });
        report::ReportRun run(ui_, none, clock_, programDir_.path());
        QCOMPARE(run.exec(report, request()), report::ReportRun::Outcome::Failed);
        QCOMPARE(ui_.texts("error").size(), 1);
        QVERIFY(ui_.texts("error").first().startsWith("Nije izabran štampač."));
    }

    void failuresEndTheRunWithAMessage_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("memo");        // a text set on this object
        QTest::addColumn<QString>("hidden");      // this object hidden
        QTest::addColumn<QStringList>("message"); // pieces of the one error shown
        // The messages show the template's full path with the platform's separators, so the
        // expected text is built the same way.
        const QString strane = QDir::toNativeSeparators(programDir_.path() + "/strane.lrf");
        QTest::newRow("no template file") << "nema.lrf"
                                          << ""
                                          << "" << QStringList{"nema.lrf"};
        QTest::newRow("memo the template lacks")
            << "strane.lrf"
            << "heading"
            << "" << QStringList{"Šablon izveštaja \"" + strane + "\" nema objekat \"heading\"."};
        QTest::newRow("object the template lacks")
            << "strane.lrf"
            << ""
            << "poziv_x"
            << QStringList{"Šablon izveštaja \"" + strane + "\" nema objekat \"poziv_x\"."};
        // Here the object exists but cannot hold text, so the message differs from the one for an
        // object the template lacks.
        QTest::newRow("text on a line")
            << "strane.lrf"
            << "Linija1"
            << "" << QStringList{"Linija1", strane, "nije tekstualno polje"};
        QTest::newRow("preparation fails") << "losa.lrf"
                                           << ""
                                           << "" << QStringList{"nepostojeca"};
    }
    void failuresEndTheRunWithAMessage() {
        QFETCH(QString, file);
        QFETCH(QString, memo);
        QFETCH(QString, hidden);
        QFETCH(QStringList, message);
        report::Report report;
        bind(report, 2);
        report::ReportRun run(ui_, printers_, clock_, programDir_.path());
        // An empty name in the row means that this call is not made, so each row causes one
        // failure.
        const auto outcome = run.exec(report, request(file), [&](report::NamedObjects& objects) {
            if (!memo.isEmpty())
                objects.setText(memo, "tekst");
            if (!hidden.isEmpty())
                objects.setVisible(hidden, false);
        });
        QCOMPARE(outcome, report::ReportRun::Outcome::Failed);
        // The run ended before the preview, which is why no dialog answer was queued.
        QCOMPARE(ui_.dialogsRun, 0);
        const QStringList errors = ui_.texts("error");
        QCOMPARE(errors.size(), 1);
        for (const QString& piece : message)
            QVERIFY2(errors.first().contains(piece), qPrintable(errors.first()));
        QCOMPARE(ui_.shown.first().title, QStringLiteral("Greška"));
        // The run object is still alive here, so the cursor was restored by exec() as it failed
        // and not by the destructor.
        QVERIFY(!QApplication::overrideCursor());
    }

    void aDatabaseErrorGoesOnWithoutTheHourglass() {
        // Declared before the report, which holds its address, so it is destroyed after it.
        FailingDataSet failing;
        report::Report report;
        report.setDataSet("pages", &failing);
        report.setMainDataSet("pages");
        {
            report::ReportRun run(ui_, printers_, clock_, programDir_.path());
            // A database error is not turned into an outcome or a message: it leaves exec() as an
            // exception for the caller. The block ends the run before the cursor is checked.
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, run.exec(report, request()));
        }
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(ui_.dialogsRun, 0);
    }

    void theHourglassIsTheCallersChoice() {
        {
            // With Unchanged the constructor leaves the pointer alone, for callers that manage it
            // themselves.
            report::ReportRun run(ui_, printers_, clock_, programDir_.path(),
                                  report::ReportRun::Cursor::Unchanged);
            QVERIFY(!QApplication::overrideCursor());
        }
        {
            // Without the last argument the wait cursor is set. The run is destroyed at the end of
            // the block without exec(), so the destructor has to restore the pointer.
            report::ReportRun run(ui_, printers_, clock_, programDir_.path());
            QVERIFY(QApplication::overrideCursor());
            QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // A run that never started leaves the normal pointer.
        QVERIFY(!QApplication::overrideCursor());
    }
};

TALIRO_TEST(TstReportRun)
#include "tst_run.moc"
