#include "FixedClock.h"
#include "FakeInteraction.h"
#include "GuiFixture.h"
#include "ReportPrinting.h"
#include "ReportRun.h"
#include "PrintPreviewDialog.h"
#include "TestMain.h"
#include "Clock.h"
#include "SystemPrinters.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

using guifixture::CupsSandbox;

// Printing through a private print server: the printer and paper chosen by
// index, page range and copies, and printers that refuse or do not exist.
// The laser queues keep the PDF they are sent and the job's copies.
class TstPrint : public QObject {
    Q_OBJECT

    std::unique_ptr<CupsSandbox> cups_;
    // Holds the template written in initTestCase(). The run is given this directory, and a request
    // names the template by file name alone.
    QTemporaryDir programDir_;
    FakeInteraction ui_;
    FixedClock clock_{QDate(2026, 12, 15)};
    SystemPrinters printers_;
    // Kept as a member because the report is given its address. Each run replaces the rows.
    report::ListDataSet rows_;
    // The order matters: printerIndex 0, 1 and 2 in the tests mean these positions, and
    // initTestCase() checks that the printer list has the same order.
    const QStringList queues_{"Alfa_Laser", "Beta_Laser", "Odbija"};

    // The dialog's answer: the page range and copies typed, then "Štampaj".
    static FakeInteraction::DialogAnswer print(const QString& range = {}, int copies = 0) {
        // The range and copies are captured by value, since the answer runs later, when the dialog
        // opens, and print()'s arguments are gone by then.
        return [range, copies](QDialog& d) {
            if (!range.isEmpty())
                d.findChild<QLineEdit*>("pageRangeEdit")->setText(range);
            // Zero copies, like an empty range, leaves what the dialog preset in the field.
            if (copies > 0)
                d.findChild<QSpinBox*>("copiesSpin")->setValue(copies);
            // The click comes last, so that the fields already hold the typed values when printing
            // starts.
            d.findChild<QPushButton*>("printButton")->click();
        };
    }

    // Runs the three-page document as a document of the program would.
    report::ReportRun::Outcome runDocument(report::RunRequest request, int pages = 3) {
        // One row gives one page, so three rows make pages 1 to 3, titled by rowTitle(0) to
        // rowTitle(2).
        rows_.setRows(guifixture::pageRows(pages), {"id", "naslov"});
        report::Report report;
        report.setDataSet("pages", &rows_);
        report.setMainDataSet("pages");
        request.templateFile = "strane.lrf";
        request.title = "Specifikacija čekova";
        report::ReportRun run(ui_, printers_, clock_, programDir_.path());
        return run.exec(report, request);
    }

    // The position of a paper in the report printer's list, as the options'
    // paper box shows it.
    int paperIndex(QPageSize::PageSizeId id) {
        // The list belongs to the current printer, which init() sets to Alfa_Laser. The same paper
        // may have another index on another printer.
        const QList<QPageSize> sizes = printers_.pageSizes(printers_.currentPrinter());
        for (int i = 0; i < sizes.size(); ++i)
            if (sizes.at(i).id() == id)
                return i;
        // In a request -1 means that no paper is chosen, so a caller that wants a real paper has
        // to check for it before running.
        return -1;
    }

private slots:
    void initTestCase() {
        guifixture::quietRunLog(true);
        // The server must be up before the printer names are asked for below, since they are
        // expected to be its queues.
        cups_ = std::make_unique<CupsSandbox>(queues_);
        QVERIFY(cups_->ok());
        // The queue refuses jobs but stays among the printers, as the comparison of all three
        // names after this shows. It can therefore still be chosen by index.
        QVERIFY(cups_->reject("Odbija"));
        QCOMPARE(printers_.printerNames(), queues_);
        QVERIFY(guifixture::writeFile(QDir(programDir_.path()).filePath("strane.lrf"),
                                      guifixture::pagesTemplate()));
    }
    void cleanupTestCase() {
        cups_.reset();
        guifixture::quietRunLog(false);
    }
    void init() {
        ui_.reset();
        // Emptied queues let a test expect exactly one job of its own. The jobsCreated() figures
        // are instead compared with a count taken before the run.
        for (const QString& q : queues_)
            cups_->clear(q);
        // A test may have chosen another printer, and both paperIndex() and the runs without a
        // printer index rely on Alfa_Laser.
        printers_.setCurrentPrinter("Alfa_Laser");
    }
    void cleanup() {
        // Qt Test calls this after each data row too, so a dialog or message that no test expected
        // is reported beside the row that caused it.
        QVERIFY2(ui_.unexpected.isEmpty(), qPrintable(ui_.unexpected.join("; ")));
        QVERIFY(!QApplication::overrideCursor());
    }

    void thePrinterChosenByIndexGetsTheJob_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("other");
        QTest::newRow("first") << 0 << "Alfa_Laser"
                               << "Beta_Laser";
        QTest::newRow("second") << 1 << "Beta_Laser"
                                << "Alfa_Laser";
    }
    void thePrinterChosenByIndexGetsTheJob() {
        QFETCH(int, index);
        QFETCH(QString, chosen);
        QFETCH(QString, other);
        const int otherBefore = cups_->jobsCreated(other);
        const int chosenBefore = cups_->jobsCreated(chosen);
        // A negative count is no count, and two equal negative ones would let the later comparison
        // pass.
        QVERIFY(otherBefore >= 0 && chosenBefore >= 0);
        ui_.answerDialog(print());
        report::RunRequest request;
        request.printerIndex = index;
        QCOMPARE(runDocument(request), report::ReportRun::Outcome::Printed);
        QVERIFY2(ui_.shown.isEmpty(), qPrintable(ui_.texts().join("; ")));

        // The queue handles the job after the run has returned, so the test polls for up to 30
        // seconds. The PDF is read after this wait.
        QTRY_COMPARE_WITH_TIMEOUT(cups_->jobs(chosen).size(), 1, 30000);
        QVERIFY(cups_->jobs(chosen).first().contains("Specifikacija čekova"));
        QCOMPARE(cups_->jobsCreated(chosen), chosenBefore + 1);
        // The job went to the chosen queue alone: its count grew by one and the other's stayed.
        QCOMPARE(cups_->jobsCreated(other), otherBefore);
        const QString pdf = QDir(cups_->dir()).filePath(chosen + ".out");
        QCOMPARE(guifixture::pdfInfo(pdf).pages, 3);
        const QString text = guifixture::pdfText(pdf);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(text.contains(guifixture::rowTitle(i)), qPrintable(text));
    }

    void thePaperChosenByIndexReachesThePrinter_data() {
        QTest::addColumn<int>("paper"); // -1: no paper chosen
        QTest::addColumn<QSizeF>("points");
        // Sizes are in points, 72 to the inch. A4 is 210 x 297 mm: 210 / 25.4 x 72 = 595.3 and 297
        // / 25.4 x 72 = 841.9.
        QTest::newRow("A4") << int(QPageSize::A4) << QSizeF(595, 842);
        QTest::newRow("A5") << int(QPageSize::A5) << QSizeF(420, 595);
        QTest::newRow("Letter") << int(QPageSize::Letter) << QSizeF(612, 792);
        QTest::newRow("template's") << -1 << QSizeF(595, 842);
    }
    void thePaperChosenByIndexReachesThePrinter() {
        QFETCH(int, paper);
        QFETCH(QSizeF, points);
        report::RunRequest request;
        request.paperIndex = paper < 0 ? -1 : paperIndex(QPageSize::PageSizeId(paper));
        // If the printer lacked the paper, the index would be -1 and the row would quietly test
        // the template's own paper, so it stops here.
        QVERIFY(paper < 0 || *request.paperIndex >= 0);
        ui_.answerDialog(print());
        QCOMPARE(runDocument(request, 2), report::ReportRun::Outcome::Printed);
        QTRY_COMPARE_WITH_TIMEOUT(cups_->jobs("Alfa_Laser").size(), 1, 30000);
        const auto info = guifixture::pdfInfo(QDir(cups_->dir()).filePath("Alfa_Laser.out"));
        QCOMPARE(info.pages, 2);
        for (const QSizeF& size : info.sizes) {
            // The expected sizes are whole points, and the margin of 1.5 absorbs the rounding:
            // A5's true width is 419.5, compared with 420.
            QVERIFY2(std::abs(size.width() - points.width()) < 1.5 &&
                         std::abs(size.height() - points.height()) < 1.5,
                     qPrintable(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height())));
        }
    }

    void onePageInThreeCopies() {
        ui_.answerDialog(print("2", 3));
        QCOMPARE(runDocument({}), report::ReportRun::Outcome::Printed);
        QTRY_COMPARE_WITH_TIMEOUT(cups_->jobs("Alfa_Laser").size(), 1, 30000);
        // Job id, title, copies, options.
        const QStringList job = cups_->jobs("Alfa_Laser").first().split('\t');
        // Checked before at(2), which must not be called past the end of the list.
        QVERIFY(job.size() >= 3);
        QCOMPARE(job.at(2), QStringLiteral("3"));
        const QString pdf = QDir(cups_->dir()).filePath("Alfa_Laser.out");
        // The copies travel as a number in the job, not as repeated pages: the file has one page
        // although three copies were asked for.
        QCOMPARE(guifixture::pdfInfo(pdf).pages, 1);
        const QString text = guifixture::pdfText(pdf);
        // Range "2" counts pages from 1 while rowTitle() counts from 0, so the printed page is the
        // one with title 1.
        QVERIFY2(text.contains(guifixture::rowTitle(1)), qPrintable(text));
        QVERIFY(!text.contains(guifixture::rowTitle(0)));
        QVERIFY(!text.contains(guifixture::rowTitle(2)));
    }

    void closingThePreviewPrintsNothing() {
        const int before = cups_->jobsCreated("Alfa_Laser");
        QVERIFY(before >= 0);
        ui_.answerDialog([](QDialog& d) { d.close(); });
        QCOMPARE(runDocument({}), report::ReportRun::Outcome::Closed);
        QCOMPARE(ui_.dialogsRun, 1);
        QVERIFY(ui_.shown.isEmpty());
        QCOMPARE(cups_->jobsCreated("Alfa_Laser"), before);
    }

    void aRefusedJobGivesTheSystemsMessage() {
        report::RunRequest request;
        request.printerIndex = 2; // Odbija
        ui_.answerDialog(print());
        QCOMPARE(runDocument(request), report::ReportRun::Outcome::Failed);
        const QStringList errors = ui_.texts("error");
        // Exactly one message, so the refusal is not reported twice.
        QCOMPARE(errors.size(), 1);
        const QString lead = QStringLiteral("Štampač \"Odbija\" nije prihvatio posao štampe: ");
        QVERIFY2(errors.first().startsWith(lead), qPrintable(errors.first()));
        // CUPS's own words follow.
        QVERIFY2(errors.first().contains("not accepting jobs"), qPrintable(errors.first()));
        QVERIFY(cups_->jobs("Odbija").isEmpty());
    }

    void anUnknownPrinterIsNotReplacedByAnother() {
        // There is no dialog or run here: the pages are prepared by the fixture and handed
        // straight to printReport(), which returns false and fills in the error.
        guifixture::PreparedPages pages(2);
        const int before = cups_->jobsCreated("Alfa_Laser");
        report::PrintRequest request;
        request.printerName = "Nema_Ga";
        QString error;
        QVERIFY(!report::printReport(pages.report.prepared(), request, &error));
        QCOMPARE(error, QStringLiteral(
                            "Štampač \"Nema_Ga\" nije pronađen među štampačima ovog računara."));
        QCOMPARE(cups_->jobsCreated("Alfa_Laser"), before);

        // An empty name is a different case from an unknown one and has its own message.
        request.printerName.clear();
        QVERIFY(!report::printReport(pages.report.prepared(), request, &error));
        QVERIFY(error.startsWith("Nije izabran štampač."));
    }

    void aRangeThatNamesNoPageIsNotPrinted() {
        guifixture::PreparedPages pages(2);
        const int before = cups_->jobsCreated("Alfa_Laser");
        report::PrintRequest request;
        request.printerName = "Alfa_Laser";
        // The report has two pages, so page 7 selects nothing. That must be an error with a
        // message, not an empty job or the whole document.
        request.pageRange = "7";
        QString error;
        QVERIFY(!report::printReport(pages.report.prepared(), request, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(cups_->jobsCreated("Alfa_Laser"), before);
    }
};

TALIRO_TEST(TstPrint)
#include "tst_print.moc"
