#include "JulianDate.h"

#include <QRegularExpression>
#include <cmath>

namespace julian {

namespace {
constexpr double kOffset = 2415018.5;    // Julian number of 30 Dec 1899, 00:00
constexpr double kJulianFloor = 1721059.5; // smaller numbers are day counts
} // namespace

QDate zeroDay() { return QDate(1899, 12, 30); }

double fromDate(const QDate& date) {
    if (!date.isValid())
        return kOffset;
    return double(zeroDay().daysTo(date)) + kOffset;
}

QDate fromNumber(double value) {
    if (!std::isfinite(value))
        return zeroDay();
    double days = value > kJulianFloor ? value - kOffset : value;
    // A whole day; a stored time of day (the fraction) is dropped. The small
    // allowance keeps 43100.9999999 from falling a day short.
    const double whole = std::floor(days + 1e-7);
    if (whole > 3e6 || whole < -3e6)
        return zeroDay();
    return zeroDay().addDays(qint64(whole));
}

QDate fromText(const QString& text) {
    static const QRegularExpression iso(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{1,2})(?::(\\d{1,2})(?:\\.\\d+)?)?)?\\s*$"));
    const auto m = iso.match(text);
    if (!m.hasMatch())
        return zeroDay();
    QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    return d.isValid() ? d : zeroDay();
}

} // namespace julian
