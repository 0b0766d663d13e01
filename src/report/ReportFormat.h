#pragma once

// Values as a memo shows them, under the locale's separators.

#include <QDate>
#include <QLocale>
#include <QString>
#include <QVariant>

namespace report {

// A number pattern: "#,##0.00" (grouping, two decimals), "0", "0.###",
// literal text before and after ("#,##0.00 din").
bool isNumberFormat(const QString& format);
QString formatNumber(double value, const QString& format, const QLocale& locale);
// A number given in hundredths (an amount in para), shown exactly as
// formatValue shows the number hundredths / 100 with the same format,
// rounded in whole numbers (half away from zero) where the format has fewer
// than two decimals.
QString formatHundredths(qint64 hundredths, const QString& format, const QLocale& locale);
// A date pattern: d, dd, m, mm (month), mmm, mmmm, yy, yyyy, h, hh, n, nn
// (minutes), s, ss; anything else is written as it is.
QString formatDate(const QDateTime& value, const QString& format, const QLocale& locale);
// A value with the memo's format: dates with a date pattern (dd.mm.yyyy when
// none), numbers with a number pattern (no grouping when none), text as it is.
QString formatValue(const QVariant& value, const QString& format, const QLocale& locale);

} // namespace report
