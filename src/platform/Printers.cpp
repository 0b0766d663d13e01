/*
 * Answers questions about printers and their papers, from QPrinterInfo for the system's printers
 * and from paper names alone for ListPrinters.
 */
#include "Printers.h"

#include <QPageSize>
#include <QPrinterInfo>

QStringList SystemPrinters::printerNames() const {
    return QPrinterInfo::availablePrinterNames();
}

QStringList SystemPrinters::paperNames(const QString& printer) const {
    QStringList out;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    // An unknown printer yields an empty list.
    if (info.isNull())
        return out;
    for (const QPageSize& size : info.supportedPageSizes())
        out << size.name();
    return out;
}

QList<QPageSize> SystemPrinters::pageSizes(const QString& printer) const {
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    return info.isNull() ? QList<QPageSize>() : info.supportedPageSizes();
}

QString SystemPrinters::defaultPrinter() const {
    return QPrinterInfo::defaultPrinterName();
}

QList<QPageSize> ListPrinters::pageSizes(const QString& printer) const {
    QList<QPageSize> out;
    for (const QString& name : paperNames(printer)) {
        QPageSize size;
        for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
            const auto pageId = QPageSize::PageSizeId(id);
            // Either the display name or the key may match, and the lowest matching id wins.
            if (QPageSize::name(pageId) == name || QPageSize::key(pageId) == name) {
                size = QPageSize(pageId);
                break;
            }
        }
        // An unmatched name adds an invalid size instead of being skipped, so index i still fits
        // paperNames().
        out << size;
    }
    return out;
}
