#pragma once

#include "Printers.h"

// A fixed list of printers with their paper names, for tests that need no
// print system.
class ListPrinters : public Printers {
public:
    QStringList printerNames() const override { return names; }
    QStringList paperNames(const QString& printer) const override {
        const int i = int(names.indexOf(printer));
        return i >= 0 && i < papers.size() ? papers.at(i) : QStringList();
    }
    // Each paper name as the standard size of that name ("A4", "A5", "Letter");
    // a name that is no standard size gives an invalid size.
    QList<QPageSize> pageSizes(const QString& printer) const override;
    QString defaultPrinter() const override {
        return defaultName.isEmpty() ? names.value(0) : defaultName;
    }

    QStringList names;
    QList<QStringList> papers;
    // The system's default printer; empty: the first of the list.
    QString defaultName;
};
