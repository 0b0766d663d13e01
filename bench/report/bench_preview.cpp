// The specification document of 1,000 specifications of 20 cheques each
// (one page per specification), run as the program runs it: from the start
// of the report run (template loaded from the program directory, paper and
// printer chosen, prepared) to the first page painted in "Pregled štampe",
// against painting that one page alone onto an image of the preview's size
// at the same zoom. Printed: both times, the ratio, and where the run's time
// goes (preparation, the window up to its first painted page).
//
// Runs alternate and each figure is the median of the runs, as the machine
// may be shared.
//
//   bench_report_preview [runs]

#include "ListPrinters.h"
#include "Report.h"
#include "ReportDataSet.h"
#include "ReportPreview.h"
#include "ReportRun.h"
#include "PrintPreviewDialog.h"
#include "Clock.h"
#include "WindowInteraction.h"
#include "Printers.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void die(const QString& what) {
    std::fprintf(stderr, "bench_report_preview: %s\n", qPrintable(what));
    std::exit(1);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double ms(qint64 ns) {
    return double(ns) / 1e6;
}

constexpr int kSpecs = 1000;
constexpr int kCheques = 20;

// The rows of the two queries of the specification document.
void makeRows(report::ListDataSet& specs, report::ListDataSet& cheques) {
    QList<QVariantMap> s, c;
    const QDate day(2026, 12, 15);
    for (int i = 1; i <= kSpecs; ++i) {
        s << QVariantMap{{"id", i},
                         {"br", i},
                         {"id_trasata", 2},
                         {"id_firme", 1},
                         {"id_prijemno", 3},
                         {"datum", day},
                         {"vrednost", kCheques * 1234.5},
                         {"dospece", day},
                         {"firma", "Trgovina Šumadija d.o.o."},
                         {"br_rn", "160-0000000012345-67"},
                         {"mesto", "Kragujevac"},
                         {"trasat", "Banca Intesa"},
                         {"bmesto", "Beograd"},
                         {"bbr_rn", "160-0000000000001-11"},
                         {"pm_mesto", "Niš"},
                         {"pm_br_rn", "205-0000000000002-22"},
                         {"pm_banka", "Komercijalna banka"}};
        for (int k = 0; k < kCheques; ++k)
            c << QVariantMap{{"id", i * 100 + k},
                             {"id_firme", 1},
                             {"id_radnje", 1},
                             {"id_banke", 2},
                             {"iznos", 1234.5},
                             {"d_prijema", day.addDays(-30)},
                             {"d_dospeca", day},
                             {"ser_br", QString::number(4400000 + i * 100 + k)},
                             {"br_rn", "160-0000000098765-43"},
                             {"realizovano", true},
                             {"d_realizacije", day},
                             {"id_spec", i},
                             {"OZNAKA", "P1"}};
    }
    specs.setRows(s);
    cheques.setRows(c);
    cheques.setMasterLink(&specs, "id", "id_spec");
}

// Shows the preview as the program does, stops the clock at its first
// painted page and closes it. Any box means the run failed.
class BenchInteraction : public WindowInteraction {
public:
    QElapsedTimer* clock = nullptr;
    qint64 firstPaintNs = -1;
    qint64 windowNs = -1; // when the dialog was handed over

    void message(const QString& t) override { die(t); }
    void warning(const QString& t) override { die(t); }
    void error(const QString&, const QString& t) override { die(t); }
    void information(const QString& t) override { die(t); }
    bool askYesNo(const QString&, const QString& t, Preselected) override { die(t); }
    bool askOkNo(const QString&, const QString& t) override { die(t); }
    std::optional<QString> askPassword(const QString&) override { return std::nullopt; }
    std::optional<QString> inputBox(const QString&, const QString& t, const QString&) override {
        die(t);
    }
    std::optional<QString> askSaveFile(const QString&, const QString& t, const QString&) override {
        die(t);
    }
    bool continueAfterError(const QString& t) override { die(t); }

    int runDialog(QDialog& dialog) override {
        windowNs = clock->nsecsElapsed();
        auto* preview = dialog.findChild<report::ReportPreview*>("preview");
        if (!preview)
            die("no preview");
        QEventLoop loop;
        QObject::connect(preview, &report::ReportPreview::pagePainted, &loop, [&](int) {
            if (firstPaintNs < 0)
                firstPaintNs = clock->nsecsElapsed();
            loop.quit();
        });
        QTimer::singleShot(60000, &loop, [] { die("the preview painted no page"); });
        dialog.show();
        loop.exec();
        dialog.reject();
        return dialog.result();
    }
};

// The floor: page 1 painted alone onto an image of the view's size, at 100%.
double paintOnePageMs(const report::PreparedReport& pages, const QSize& view, int dpiX, int dpiY) {
    QImage image(view, QImage::Format_ARGB32_Premultiplied);
    const QSizeF mm = pages.pageLayout(0).fullRect(QPageLayout::Millimeter).size();
    QElapsedTimer t;
    t.start();
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.translate(12, 12);
    const double sx = std::lround(mm.width() * dpiX / 25.4) / mm.width();
    const double sy = std::lround(mm.height() * dpiY / 25.4) / mm.height();
    p.scale(sx, sy);
    pages.paintPage(0, p);
    p.end();
    return ms(t.nsecsElapsed());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("taliro.report.info=false"));
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    const QString programDir = QStringLiteral(TALIRO_PROGRAM_DIR);
    if (!QFile::exists(QDir(programDir).filePath("spec.lrf")))
        die("spec.lrf is not in " + programDir + " (build the program first)");

    report::ListDataSet specs, cheques;
    makeRows(specs, cheques);
    ListPrinters printers;
    printers.names = {"Bench"};
    printers.papers = {{"A4"}};
    printers.setCurrentPrinter("Bench");
    SystemClock clock;

    std::vector<double> toFirstPaint, prepare, window, floor, ratio;
    int pageCount = 0;
    for (int i = 0; i < runs; ++i) {
        BenchInteraction ui;
        QElapsedTimer t;
        ui.clock = &t;
        report::Report report;
        report.setDataSet("specifications", &specs);
        report.setDataSet("cheques", &cheques);
        report.setMainDataSet("specifications");
        report::RunRequest request;
        request.templateFile = "spec.lrf";
        request.title = "Specifikacija cekova";
        QSize view;
        int dpiX = 96, dpiY = 96;
        t.start();
        {
            report::ReportRun run(ui, printers, clock, programDir);
            if (run.exec(report, request) != report::ReportRun::Outcome::Closed)
                die("the run did not end with the preview closed");
        }
        if (ui.firstPaintNs < 0)
            die("no page painted");
        pageCount = report.pageCount();
        {
            // The view's size and resolution as the preview had them.
            PrintPreviewDialog probe(ui, clock);
            probe.show();
            auto* preview = probe.findChild<report::ReportPreview*>("preview");
            view = preview->viewport()->size();
            dpiX = preview->logicalDpiX();
            dpiY = preview->logicalDpiY();
            probe.hide();
        }
        const double first = ms(ui.firstPaintNs);
        const double paint = paintOnePageMs(report.prepared(), view, dpiX, dpiY);
        toFirstPaint.push_back(first);
        window.push_back(ms(ui.firstPaintNs - ui.windowNs));
        prepare.push_back(ms(ui.windowNs));
        floor.push_back(paint);
        ratio.push_back(first / paint);
    }

    std::printf("report preview: %d pages (%d specifications of %d cheques), %d runs\n", pageCount,
                kSpecs, kCheques, runs);
    std::printf("  run to the first page painted: %10.1f ms\n", median(toFirstPaint));
    std::printf("    of it: load, paper, printer, prepare %8.1f ms\n", median(prepare));
    std::printf("    of it: window up to its first page   %8.1f ms\n", median(window));
    std::printf("  that page painted alone:       %10.2f ms\n", median(floor));
    std::printf("  ratio (run to first page / page alone): %.0f\n", median(ratio));
    return 0;
}
