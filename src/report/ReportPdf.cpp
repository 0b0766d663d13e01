/*
 * Paints the chosen pages into a PDF, one PDF page per list entry, in list order and with repeats
 * kept. The page numbers are checked before the file is opened, so a wrong one leaves an existing
 * file untouched. After that a probe tests the path, and a single painter runs over all the pages.
 */
#include "ReportPdf.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {
bool failWith(QString* error, const QString& message) {
    if (error)
        *error = message;
    return false;
}
} // namespace

bool writePdf(const PreparedReport& report, const QString& path, const QList<int>& pages,
              QString* error) {
    QList<int> order = pages;
    if (order.isEmpty())
        for (int i = 0; i < report.pageCount(); ++i)
            order.append(i);
    if (order.isEmpty())
        return failWith(error, QStringLiteral("Izveštaj nema nijednu stranu."));
    for (int p : std::as_const(order))
        if (p < 0 || p >= report.pageCount())
            return failWith(error, QStringLiteral("Strana %1 ne postoji (izveštaj ima %2).")
                                       .arg(p + 1)
                                       .arg(report.pageCount()));
    const QString nativePath = QDir::toNativeSeparators(path);
    {
        // QPdfWriter does not say why it cannot write; QFile does.
        QFile probe(path);
        // Opening for writing already empties an existing file. The block closes the probe before
        // the writer opens the same path.
        if (!probe.open(QIODevice::WriteOnly))
            return failWith(error, QStringLiteral("PDF datoteku \"%1\" nije moguće upisati: %2.")
                                       .arg(nativePath, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("TALIRO APP"));
    writer.setTitle(report.title());
    const auto layoutOf = [&](int page) {
        QPageLayout l = report.pageLayout(page);
        // The minimum goes first, since setMargins refuses values below it. Zero margins put the
        // painter's origin at the paper's corner.
        l.setMinimumMargins(QMarginsF());
        l.setMargins(QMarginsF());
        return l;
    };
    // A layout applies to the page that starts next, so it is set before begin() here and before
    // newPage() in the loop.
    writer.setPageLayout(layoutOf(order.first()));
    QPainter painter;
    if (!painter.begin(&writer))
        return failWith(error,
                        QStringLiteral("PDF datoteku \"%1\" nije moguće upisati.").arg(nativePath));
    // Dots per millimetre, as pages are painted in millimetres: 1200 dpi gives about 47.2.
    const qreal scale = writer.resolution() / 25.4;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutOf(order[i]));
            writer.newPage();
        }
        // Without save and restore the scale would multiply from page to page.
        painter.save();
        painter.scale(scale, scale);
        report.paintPage(order[i], painter);
        painter.restore();
    }
    if (!painter.end())
        return failWith(error,
                        QStringLiteral("PDF datoteku \"%1\" nije moguće upisati.").arg(nativePath));
    return true;
}

} // namespace report
