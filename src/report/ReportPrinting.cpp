#include "ReportPrinting.h"

#include "PageRange.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#if defined(TALIRO_HAVE_CUPS) && !defined(_WIN32) // libcups is the print system on Linux only
#include "CupsLibrary.h"
#endif

namespace report {

namespace {

bool fail(QString* error, const QString& text) {
    if (error)
        *error = text;
    return false;
}

// The text of the system's last error (GetLastError on Windows, errno elsewhere).
QString systemErrorText() {
    return qt_error_string(-1);
}

// Gives the printer the page's paper and orientation; the painter then works
// on that paper from its top-left corner.
void setPaper(QPrinter& printer, const QPageLayout& layout) {
    printer.setPageSize(layout.pageSize());
    printer.setPageOrientation(layout.orientation());
}

bool paintPages(const PreparedReport& report, const QList<int>& pages, int rounds,
                QPrinter& printer, QString* error) {
    const QString name = printer.printerName();
    QPainter painter;
    bool first = true;
    for (int round = 0; round < rounds; ++round) {
        for (int page : pages) {
            const QPageLayout layout = report.pageLayout(page);
            if (first) {
                setPaper(printer, layout);
                if (!painter.begin(&printer))
                    return fail(error, QStringLiteral("Štampanje na štampaču \"%1\" nije moguće "
                                                      "započeti: %2")
                                           .arg(name, systemErrorText()));
                first = false;
            } else {
                setPaper(printer, layout);
                if (!printer.newPage()) {
                    painter.end();
                    return fail(error, QStringLiteral("Štampanje na štampaču \"%1\" je prekinuto: "
                                                      "%2")
                                           .arg(name, systemErrorText()));
                }
            }
            // Millimetres of the page onto the device pixels of the whole paper.
            const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
            const QSizeF mm = layout.fullRect(QPageLayout::Millimeter).size();
            painter.save();
            painter.translate(paper.topLeft());
            painter.scale(paper.width() / mm.width(), paper.height() / mm.height());
            report.paintPage(page, painter);
            painter.restore();
        }
    }
    if (!painter.end())
        return fail(error, QStringLiteral("Štampač \"%1\" nije prihvatio posao štampe: %2")
                               .arg(name, systemErrorText()));
#if defined(TALIRO_HAVE_CUPS) && !defined(_WIN32) // libcups is the print system on Linux only
    // Qt hands the finished job to CUPS last thing in end() and does not look
    // at the answer; the answer stays with libcups as this thread's last error.
    // Qt's print plugin has loaded libcups by now.
    if (const CupsLibrary* cups = CupsLibrary::get();
        cups != nullptr && cups->lastError() > IPP_STATUS_OK_EVENTS_COMPLETE)
        return fail(error, QStringLiteral("Štampač \"%1\" nije prihvatio posao štampe: %2")
                               .arg(name, QString::fromUtf8(cups->lastErrorString())));
#endif
    if (printer.printerState() == QPrinter::Error || printer.printerState() == QPrinter::Aborted)
        return fail(error, QStringLiteral("Štampač \"%1\" nije prihvatio posao štampe: %2")
                               .arg(name, systemErrorText()));
    return true;
}

} // namespace

bool printReport(const PreparedReport& report, const PrintRequest& request, QString* error) {
    if (request.printerName.isEmpty())
        return fail(error, QStringLiteral("Nije izabran štampač. Štampač se bira na kartici "
                                          "\"Opcije\"."));
    if (report.pageCount() == 0)
        return fail(error, QStringLiteral("Izveštaj nema nijednu stranu za štampu."));

    QString rangeError;
    const std::optional<QList<int>> pages =
        parsePageRange(request.pageRange, report.pageCount(), &rangeError);
    if (!pages)
        return fail(error, rangeError);
    if (pages->isEmpty())
        return fail(error, QStringLiteral("Zadate stranice ne sadrže nijednu stranu za štampu."));

    if (QPrinterInfo::printerInfo(request.printerName).isNull())
        return fail(error, QStringLiteral("Štampač \"%1\" nije pronađen među štampačima ovog "
                                          "računara.")
                               .arg(request.printerName));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(request.printerName);
    // An unknown name is ignored without a word: the job would go to another printer.
    if (printer.printerName() != request.printerName)
        return fail(error, QStringLiteral("Štampač \"%1\" nije pronađen među štampačima ovog "
                                          "računara.")
                               .arg(request.printerName));
    printer.setFullPage(true);
    printer.setDocName(request.jobName.isEmpty() ? report.title() : request.jobName);

    const int copies = std::max(1, request.copies);
    printer.setCopyCount(copies);
    // A printer that cannot make copies itself gets the pages that many times.
    const int rounds = printer.supportsMultipleCopies() ? 1 : copies;
    if (rounds > 1)
        printer.setCopyCount(1);
    return paintPages(report, *pages, rounds, printer, error);
}

} // namespace report
