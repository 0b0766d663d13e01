#include "Format.h"

#include <QLocale>
#include <cmath>

namespace fmt {

QString money(double value) {
    // Round half away from zero on the decimal value, as a bookkeeper expects
    // 0.125 to show as 0.13.
    const double rounded = std::round(value * 100.0) / 100.0;
    QLocale loc;
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString s = loc.toString(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
    return s;
}

QString listDate(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy.")); }

QString rowNumber(int number) { return QString::number(number) + QLatin1Char('.'); }

QString sheetDate(const QDate& date) { return date.toString(QStringLiteral("dd.MM.yyyy")); }

QString yesNo(bool value) { return value ? QStringLiteral("da") : QStringLiteral("ne"); }

} // namespace fmt
