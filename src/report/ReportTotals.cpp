/*
 * Adds up the SUM and COUNT expressions of a report. Totals keeps one sum and one count per
 * template aggregate, under the same index; add() feeds them from a dataset's current row, text()
 * prints them and reset() restarts those of one band. ExactSum adds in whole hundredths for as
 * long as it can, beside a plain double sum that takes over once a value does not fit.
 */
#include "ReportTotals.h"

#include "ReportDataSet.h"
#include "ReportFormat.h"

#include <QtNumeric>
#include <cmath>

namespace report {

namespace {

// Hundredths beyond 2^50 (about 11 trillion dinars) are not kept whole.
constexpr double kMaxHundredths = 1125899906842624.0;

} // namespace

// The double sum runs from the start, so it is complete when exactness is lost; no add() turns
// exact_ back on. 19.99 * 100 falls just short of 1999 but within the tolerance, and counts as
// 1999. 0.125 gives 12.5, half away from a whole number, and ends exact mode.
void ExactSum::add(double value) {
    floating_ += value;
    if (!exact_)
        return;
    // A value read from an amount with two decimals lies within a few units
    // in the last place of a whole number of hundredths.
    const double scaled = value * 100;
    const double whole = std::nearbyint(scaled);
    // The negated comparison also catches NaN. The range test must come first, since converting an
    // oversized double to qint64 is undefined.
    if (!(std::fabs(whole) <= kMaxHundredths) ||
        std::fabs(scaled - whole) > std::fabs(scaled) * 0x1p-50 ||
        qAddOverflow(hundredths_, qint64(whole), &hundredths_))
        exact_ = false;
}

void ExactSum::add(qint64 value) {
    floating_ += double(value);
    qint64 scaled = 0;
    if (exact_ && (qMulOverflow(value, qint64(100), &scaled) ||
                   qAddOverflow(hundredths_, scaled, &hundredths_)))
        exact_ = false;
}

// Null adds nothing. Whole numbers avoid the detour through double; text that does not parse as a
// number adds 0.
void ExactSum::add(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::UInt:
    case QMetaType::UShort:
        add(value.toLongLong());
        return;
    case QMetaType::QString:
        add(value.toString().trimmed().toDouble());
        return;
    default:
        add(value.toDouble());
        return;
    }
}

double ExactSum::toDouble() const {
    return exact_ ? double(hundredths_) / 100 : floating_;
}

QString ExactSum::text(const QString& format, const QLocale& locale) const {
    if (exact_)
        return formatHundredths(hundredths_, format, locale);
    return formatValue(QVariant(floating_), format, locale);
}

Totals::Totals(const QList<Aggregate>& aggregates)
    : aggregates_(aggregates), sums_(aggregates.size()), counts_(aggregates.size(), 0) {}

void Totals::reset(BandType scope) {
    for (qsizetype i = 0; i < aggregates_.size(); ++i)
        if (aggregates_[i].scope == scope) {
            sums_[i].clear();
            counts_[i] = 0;
        }
}

// The caller picks the indexes that belong to this dataset; they are not checked here. Rows with
// 10.50, null and 2.25 give a sum of 12.75, a column count of 2 and a dataset count of 3.
void Totals::add(const DataSet& dataSet, const QList<int>& aggregates) {
    for (int i : aggregates) {
        const Aggregate& a = aggregates_[i];
        if (a.column.isEmpty()) {
            ++counts_[i];
            continue;
        }
        const QVariant v = dataSet.value(a.column);
        if (v.isNull() || !v.isValid())
            continue;
        ++counts_[i];
        if (a.kind == Segment::Sum)
            sums_[i].add(v);
    }
}

QString Totals::text(int aggregate, const QString& format, const QLocale& locale) const {
    if (aggregates_[aggregate].kind == Segment::Sum)
        return sums_[aggregate].text(format, locale);
    return formatValue(QVariant(counts_[aggregate]), format, locale);
}

} // namespace report
