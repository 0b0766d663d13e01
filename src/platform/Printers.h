#pragma once

#include <QList>
#include <QPageSize>
#include <QString>
#include <QStringList>

// The system's printers as the options tab and the reports see them: names in
// the system's order, the paper sizes of a printer in the printer's order, and
// the application's current printer and paper.
class Printers {
public:
    virtual ~Printers() = default;
    virtual QStringList printerNames() const = 0;
    virtual QStringList paperNames(const QString& printer) const = 0;
    // The same papers as sizes, in the same order: the paper at index i of
    // paperNames() is pageSizes().at(i).
    virtual QList<QPageSize> pageSizes(const QString& printer) const = 0;
    virtual QString defaultPrinter() const = 0;

    // The current printer of the application; an empty name means the
    // system's default printer. Choosing a printer leaves no paper chosen.
    void setCurrentPrinter(const QString& name) {
        currentPrinter_ = name.isEmpty() ? defaultPrinter() : name;
        currentPaper_.clear();
    }
    void setCurrentPaper(const QString& name) { currentPaper_ = name; }
    const QString& currentPrinter() const { return currentPrinter_; }
    const QString& currentPaper() const { return currentPaper_; }

private:
    QString currentPrinter_;
    QString currentPaper_;
};
