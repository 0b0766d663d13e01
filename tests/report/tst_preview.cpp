/*
 * Drives the print preview dialog through its own widgets, found by object name, and checks what
 * the user would see, the state of the page view and the PDF files written. Most tests open a
 * fresh dialog with shown() over the three pages prepared once in initTestCase. Messages and file
 * questions go to ui_, which records them and gives the answers a test has set beforehand. It is
 * reset before each test, and cleanup() fails a test that left anything in its unexpected list.
 * The clock stands still, so the proposed file names can be compared as constants.
 */
#include "FixedClock.h"
#include "FakeInteraction.h"
#include "GuiFixture.h"
#include "ReportPreview.h"
#include "PrintPreviewDialog.h"
#include "TestMain.h"
#include "Clock.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <memory>

using guifixture::PreparedPages;

// "Pregled štampe": its controls, the zoom, lazy painting of long documents,
// how it closes, and saving the pages as a PDF.
class TstPreview : public QObject {
    Q_OBJECT

    FakeInteraction ui_;
    // The day the expected PDF names end with, 2026-12-15.
    FixedClock clock_{QDate(2026, 12, 15)};
    // Shared by the tests and only read; it lives longer than any dialog that shows its pages.
    std::unique_ptr<PreparedPages> three_;

    // Opens a dialog with the range set to all pages, "1-3" for three. Returns null if the window
    // does not appear in time, so callers check the pointer before they use it.
    std::unique_ptr<PrintPreviewDialog> shown(const report::PreparedReport& pages,
                                         const QString& title = "Specifikacija čekova") {
        auto w = std::make_unique<PrintPreviewDialog>(ui_, clock_);
        w->setReport(pages, title);
        w->setPageRangeText(QStringLiteral("1-%1").arg(pages.pageCount()));
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get()))
            return nullptr;
        return w;
    }
    // Null if the dialog has no such child; the object names are part of what these tests rely on.
    static report::ReportPreview* view(QWidget* w) {
        return w->findChild<report::ReportPreview*>("preview");
    }
    static QSlider* slider(QWidget* w) { return w->findChild<QSlider*>("zoomSlider"); }

private slots:
    void initTestCase() { three_ = std::make_unique<PreparedPages>(3); }
    void init() { ui_.reset(); }
    // Runs after each test, so a message nobody expected is charged to the test that caused it.
    void cleanup() { QVERIFY2(ui_.unexpected.isEmpty(), qPrintable(ui_.unexpected.join("; "))); }

    void controlsAsLaidOut() {
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Pregled štampe"));
        QCOMPARE(w->minimumSize(), QSize(896, 662));
        QCOMPARE(w->size(), QSize(896, 662));

        auto* panel = w->findChild<QFrame*>("toolbar");
        QVERIFY(panel);
        // The toolbar takes the top 40 pixels over the full width; the view, checked below, gets
        // the remaining 622.
        QCOMPARE(panel->geometry(), QRect(0, 0, 896, 40));
        const struct {
            const char* name;
            const char* text;
        } labels[] = {{"pageRangeLabel", "Zadate stranice:"},
                      {"copiesLabel", "Broj kopija:"},
                      {"zoomLabel", "Zumiranje:"},
                      {"zoomValueLabel", "100%"}};
        for (const auto& l : labels) {
            auto* label = panel->findChild<QLabel*>(l.name);
            QVERIFY2(label, l.name);
            QCOMPARE(label->text(), QString::fromUtf8(l.text));
        }
        QCOMPARE(panel->findChild<QLabel*>("zoomValueLabel")->palette().color(QPalette::WindowText),
                 QColor(0x80, 0x00, 0x80));
        // The zoom value stands under the slider's caption.
        QVERIFY(panel->findChild<QLabel*>("zoomValueLabel")->y() >
                panel->findChild<QLabel*>("zoomLabel")->y());

        QCOMPARE(panel->findChild<QLineEdit*>("pageRangeEdit")->text(), QStringLiteral("1-3"));
        auto* copies = panel->findChild<QSpinBox*>("copiesSpin");
        QCOMPARE(copies->minimum(), 1);
        QCOMPARE(copies->maximum(), 1000);
        QCOMPARE(copies->value(), 1);
        auto* zoom = slider(w.get());
        QCOMPARE(zoom->minimum(), 25);
        QCOMPARE(zoom->maximum(), 500);
        QCOMPARE(zoom->singleStep(), 25);
        QCOMPARE(zoom->value(), 100);

        auto* print = panel->findChild<QPushButton*>("printButton");
        auto* pdf = panel->findChild<QPushButton*>("savePdfButton");
        QCOMPARE(print->text(), QStringLiteral("Štampaj"));
        QCOMPARE(pdf->text(), QStringLiteral("Sačuvaj PDF"));
        QVERIFY(!print->icon().isNull());
        // Štampaj keeps to the right edge, Sačuvaj PDF beside it.
        QVERIFY(w->width() - print->geometry().right() < 16);
        QVERIFY(pdf->geometry().right() < print->x());

        auto* preview = view(w.get());
        QVERIFY(preview);
        QCOMPARE(preview->geometry(), QRect(0, 40, 896, 662 - 40));
        QCOMPARE(preview->frameShadow(), QFrame::Sunken);
        // Both bars have to show even where there is nothing to scroll: at 96 dpi an A4 page is
        // about 794 pixels wide and the view 896.
        QVERIFY(preview->horizontalScrollBar()->isVisible());
        QVERIFY(preview->verticalScrollBar()->isVisible());
    }

    void zoomScalesThePages_data() {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("expected"); // the slider goes in steps of 25
        QTest::newRow("25") << 25 << 25;
        QTest::newRow("250") << 250 << 250;
        QTest::newRow("500") << 500 << 500;
        // 260 is no multiple of 25; it lies between 250 and 275 and has to land on 250.
        QTest::newRow("between marks") << 260 << 250;
    }
    void zoomScalesThePages() {
        QFETCH(int, value);
        QFETCH(int, expected);
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        auto* preview = view(w.get());
        // An A4 page at its real size on the screen's resolution, times the zoom.
        auto near = [preview](const QRect& r, double zoom) {
            // The resolution is asked of the widget, so the test holds on any screen. At 96 dpi
            // and 250% the width is 210 * 96 / 25.4 * 2.5, about 1984 pixels; one pixel either way
            // is left for rounding.
            const double w = 210.0 * preview->logicalDpiX() / 25.4 * zoom;
            const double h = 297.0 * preview->logicalDpiY() / 25.4 * zoom;
            return std::abs(r.width() - w) <= 1 && std::abs(r.height() - h) <= 1;
        };
        QVERIFY(near(preview->pageRect(0), 1.0));

        slider(w.get())->setValue(value);
        // The slider itself has to move to the step, not just the label and the view.
        QCOMPARE(slider(w.get())->value(), expected);
        QCOMPARE(w->findChild<QLabel*>("zoomValueLabel")->text(), QString::number(expected) + "%");
        // The slider counts in per cent, the view in a factor: 250 becomes 2.5.
        QCOMPARE(preview->zoom(), expected / 100.0);
        const QRect zoomed = preview->pageRect(0);
        QVERIFY2(near(zoomed, expected / 100.0),
                 qPrintable(QStringLiteral("%1 x %2").arg(zoomed.width()).arg(zoomed.height())));
        // The next page follows under it at the same scale.
        QVERIFY(preview->pageRect(1).top() > zoomed.bottom());
        QCOMPARE(preview->pageRect(1).width(), zoomed.width());
    }

    void resizingKeepsTheZoom() {
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        slider(w.get())->setValue(250);
        auto* preview = view(w.get());
        // Taken before the window grows, to show afterwards that the page was not fitted to the
        // new width.
        const int width = preview->pageRect(0).width();
        w->resize(1200, 900);
        // The new size may reach the view only through the event loop, so the test waits for it
        // before comparing the zoom.
        QTRY_COMPARE(preview->height(), 900 - 40);
        QCOMPARE(preview->zoom(), 2.5);
        QCOMPARE(preview->pageRect(0).width(), width);
        QCOMPARE(w->findChild<QLabel*>("zoomValueLabel")->text(), QStringLiteral("250%"));
    }

    void showingStartsAt100() {
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        // Moves away from 100 first, or the reset on the second show could not be told from a zoom
        // that never changed.
        slider(w.get())->setValue(300);
        w->hide();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(slider(w.get())->value(), 100);
        QCOMPARE(view(w.get())->zoom(), 1.0);
        QCOMPARE(w->findChild<QLabel*>("zoomValueLabel")->text(), QStringLiteral("100%"));
    }

    void paintsOnlyThePagesInView() {
        PreparedPages many(1000);
        QCOMPARE(many.report.pageCount(), 1000);
        // Built by hand and not with shown(), because the signal has to be connected before the
        // first show; otherwise the first paints would be missed.
        PrintPreviewDialog w(ui_, clock_);
        // A set, so a page painted several times counts once.
        QSet<int> painted;
        connect(view(&w), &report::ReportPreview::pagePainted, this,
                [&painted](int page) { painted.insert(page); });
        w.setReport(many.report.prepared(), "Mnogo strana");
        w.show();
        // Painting comes from the event loop, hence the wait.
        QTRY_VERIFY(painted.contains(0));
        // At 100% a little more than one A4 page fits the view.
        QVERIFY2(painted.size() <= 2, qPrintable(QString::number(painted.size())));

        painted.clear();
        // Pages are counted from 0 here, so this is the 701st; the jump has to bring it to the top
        // of the view without painting the pages passed over.
        view(&w)->showPage(700);
        QTRY_VERIFY(painted.contains(700));
        QCOMPARE(view(&w)->firstVisiblePage(), 700);
        QVERIFY(painted.size() <= 2);
        // Scrolling to the end paints the last page, nothing in between.
        painted.clear();
        QTest::keyClick(view(&w), Qt::Key_End);
        QTRY_VERIFY(painted.contains(999));
        // Page 800 stands for those between 700 and the last, 999.
        QVERIFY(!painted.contains(800));
    }

    void closesWithOkOnlyThroughStampaj_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("result");
        QTest::newRow("Štampaj") << "printButton" << int(QDialog::Accepted);
        QTest::newRow("title bar") << "close" << int(QDialog::Rejected);
        QTest::newRow("Esc") << "esc" << int(QDialog::Rejected);
    }
    void closesWithOkOnlyThroughStampaj() {
        QFETCH(QString, how);
        QFETCH(int, result);
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        // A new QDialog already has the result Rejected, which is 0. With -1 set first, the
        // comparison proves that closing set the result.
        w->setResult(-1);
        if (how == "printButton")
            QTest::mouseClick(w->findChild<QPushButton*>("printButton"), Qt::LeftButton);
        else if (how == "close")
            w->close();
        else
            QTest::keyClick(w.get(), Qt::Key_Escape);
        // The dialog is shown without exec(), so the result is there as soon as the click, close
        // or key has been handled.
        QCOMPARE(w->result(), result);
        QVERIFY(!w->isVisible());
    }

    void stampajWantsPagesThatExist_data() {
        QTest::addColumn<QString>("range");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("all") << "1-3" << true;
        QTest::newRow("one") << "2" << true;
        QTest::newRow("list") << "1, 3" << true;
        QTest::newRow("past the end") << "5" << false;
        // The range counts pages from 1, unlike the indexes of the view, so 0 is no page.
        QTest::newRow("zero") << "0" << false;
        QTest::newRow("words") << "sve" << false;
    }
    void stampajWantsPagesThatExist() {
        QFETCH(QString, range);
        QFETCH(bool, accepted);
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        // As above, a value that neither way of closing gives, so Accepted can only come from the
        // click.
        w->setResult(-1);
        auto* pageNumber = w->findChild<QLineEdit*>("pageRangeEdit");
        pageNumber->setText(range);
        // Enter in the box does not print by itself.
        QTest::keyClick(pageNumber, Qt::Key_Return);
        QVERIFY(w->isVisible());
        QTest::mouseClick(w->findChild<QPushButton*>("printButton"), Qt::LeftButton);
        if (accepted) {
            QCOMPARE(w->result(), int(QDialog::Accepted));
            QVERIFY(ui_.shown.isEmpty());
        } else {
            // A refused range leaves the window open with one warning and the typed text as it
            // was, so the user can correct it.
            QVERIFY(w->isVisible());
            QCOMPARE(ui_.texts("warning").size(), 1);
            QVERIFY(!ui_.texts("warning").first().isEmpty());
            QCOMPARE(pageNumber->text(), range);
        }
    }

    void savesThePagesAsPdf_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("written");
        QTest::newRow("named") << "izvod.pdf"
                               << "izvod.pdf";
        QTest::newRow("without suffix") << "izvod"
                                        << "izvod.pdf";
    }
    void savesThePagesAsPdf() {
        QFETCH(QString, answer);
        QFETCH(QString, written);
        QTemporaryDir dir;
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        // Set before the click, because the question is asked while the click is being handled.
        ui_.answerSaveFile(QDir(dir.path()).filePath(answer));
        QTest::mouseClick(w->findChild<QPushButton*>("savePdfButton"), Qt::LeftButton);

        // Just the file question: a successful save brings no further message.
        QCOMPARE(ui_.shown.size(), 1);
        QCOMPARE(ui_.shown.first().kind, QStringLiteral("save"));
        QCOMPARE(ui_.shown.first().title, QStringLiteral("Sačuvaj PDF"));
        // Only the file name is compared; the proposed folder is left open.
        QCOMPARE(QFileInfo(ui_.shown.first().text).fileName(),
                 QStringLiteral("Specifikacija čekova 2026-12-15.pdf"));
        const QString path = QDir(dir.path()).filePath(written);
        // For the answer "izvod" the file must be found as "izvod.pdf", so the suffix is added
        // before writing.
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(guifixture::pdfInfo(path).pages, 3);
        const QString text = guifixture::pdfText(path);
        for (int i = 0; i < 3; ++i)
            QVERIFY2(text.contains(guifixture::rowTitle(i)), qPrintable(text));
        // The window stays open for printing.
        QVERIFY(w->isVisible());
    }

    void pdfNameFromTitleAndDay_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Specifikacija čekova"
                               << "Specifikacija čekova 2026-12-15.pdf";
        QTest::newRow("letters") << "Zbirna specifikacija čekova"
                                 << "Zbirna specifikacija čekova 2026-12-15.pdf";
        // Each sign that file names may not hold turns into one dash, while spaces stay: the
        // slash, the colon, both quotes and the question mark give five dashes.
        QTest::newRow("signs") << "Lista 1/2: \"A\"?"
                               << "Lista 1-2- -A-- 2026-12-15.pdf";
        QTest::newRow("none") << ""
                              << "Izveštaj 2026-12-15.pdf";
    }
    void pdfNameFromTitleAndDay() {
        QFETCH(QString, title);
        QFETCH(QString, name);
        // The name is made by a static function that is handed the day, so neither a dialog nor
        // the clock is needed here.
        QCOMPARE(PrintPreviewDialog::pdfFileName(title, QDate(2026, 12, 15)), name);
    }

    void aPdfThatCannotBeWrittenIsTold() {
        QTemporaryDir dir;
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        // The folders in this path are never created, so writing fails for every user, whatever
        // their rights.
        const QString path = QDir(dir.path()).filePath("nema/takve/fascikle.pdf");
        ui_.answerSaveFile(path);
        QTest::mouseClick(w->findChild<QPushButton*>("savePdfButton"), Qt::LeftButton);
        const QStringList errors = ui_.texts("error");
        QCOMPARE(errors.size(), 1);
        // Only the beginning of the message is fixed, with the path in the platform's own
        // separators; what follows it may vary.
        QVERIFY2(errors.first().startsWith("PDF datoteka \"" + QDir::toNativeSeparators(path) +
                                           "\" nije sačuvana."),
                 qPrintable(errors.first()));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(w->isVisible());
    }

    void cancellingTheSaveWritesNothing() {
        auto w = shown(three_->report.prepared());
        QVERIFY(w);
        // A cancelled question is no error: the test expects no message after it and the preview
        // still open.
        ui_.cancelSaveFile();
        QTest::mouseClick(w->findChild<QPushButton*>("savePdfButton"), Qt::LeftButton);
        QCOMPARE(ui_.shown.size(), 1); // the question, nothing after it
        QVERIFY(w->isVisible());
    }
};

TALIRO_TEST(TstPreview)
#include "tst_preview.moc"
