#pragma once

// The sums and counts that footers and the summary show ([SUM(...)],
// [COUNT(...)]), added up row by row while the report walks its data.
// Private to the engine.

#include "ReportTemplate.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

class DataSet;

// A sum that is exact for money. While every value has at most two decimals
// it is added up in whole hundredths (para): each value is rounded to para
// once and the integers are added, so the total of any number of amounts is
// the exact decimal sum. A value with more decimals (or too large for whole
// para) turns it into an ordinary floating-point sum of all its values.
class ExactSum {
public:
    void add(double value);
    void add(qint64 value);
    // Numbers, and numbers stored as text (SQLite); a null value is not added.
    void add(const QVariant& value);
    void clear() { *this = ExactSum(); }

    bool isExact() const { return exact_; }
    qint64 hundredths() const { return hundredths_; } // while isExact()
    double toDouble() const;
    // The sum as a memo shows it with `format` (ReportFormat.h).
    QString text(const QString& format, const QLocale& locale) const;

private:
    qint64 hundredths_ = 0;
    double floating_ = 0; // every value added, for when the sum is not exact
    bool exact_ = true;
};

// The running totals of a template's aggregates. Each aggregate belongs to
// the band that shows it (its scope) and starts again where that band's
// rows start: a detail footer for each master row, a master footer for each
// run of the master data, the summary once.
class Totals {
public:
    explicit Totals(const QList<Aggregate>& aggregates);

    void reset(BandType scope);
    // Adds the current row of `dataSet` to the given aggregates (indexes into
    // the template's list): a count counts the row (COUNT(dataset)) or its
    // non-null values (COUNT(dataset."column")), a sum adds the column.
    void add(const DataSet& dataSet, const QList<int>& aggregates);

    qint64 count(int aggregate) const { return counts_[aggregate]; }
    const ExactSum& sum(int aggregate) const { return sums_[aggregate]; }
    // A sum or a count as a memo shows it.
    QString text(int aggregate, const QString& format, const QLocale& locale) const;

private:
    const QList<Aggregate>& aggregates_;
    QList<ExactSum> sums_;
    QList<qint64> counts_;
};

} // namespace report
