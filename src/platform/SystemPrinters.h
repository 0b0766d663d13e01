#pragma once

#include "Printers.h"

// The printers of the print system (CUPS here, the spooler on Windows).
class SystemPrinters : public Printers {
public:
    QStringList printerNames() const override;
    QStringList paperNames(const QString& printer) const override;
    QList<QPageSize> pageSizes(const QString& printer) const override;
    QString defaultPrinter() const override;
};
