/*
 * Reads printer names, papers and the default printer from QPrinterInfo anew on each call, with
 * nothing cached.
 */
#include "SystemPrinters.h"

#include <QPageSize>
#include <QPrinterInfo>

QStringList SystemPrinters::printerNames() const {
    return QPrinterInfo::availablePrinterNames();
}

QStringList SystemPrinters::paperNames(const QString& printer) const {
    QStringList out;
    const QPrinterInfo info = QPrinterInfo::printerInfo(printer);
    if (info.isNull())
        return out;
    // Same source and order as pageSizes(), so an index into one list fits the other.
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
