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

QString money(Money value) {
    QLocale loc;
    loc.setNumberOptions(loc.numberOptions() & ~QLocale::OmitGroupSeparator);
    // Whole dinars and the para apart: no floating point between the sum and
    // what is shown, however large it is.
    const qint64 para = value.para();
    const qint64 magnitude = para < 0 ? -para : para;
    QString s = loc.toString(magnitude / 100);
    s += loc.decimalPoint();
    s += QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0'));
    if (para < 0)
        s.prepend(loc.negativeSign());
    return s;
}

QString listDate(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy."));
}

QString rowNumber(int number) {
    return QString::number(number) + QLatin1Char('.');
}

QString sheetDate(const QDate& date) {
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

QString yesNo(bool value) {
    return value ? QStringLiteral("da") : QStringLiteral("ne");
}

} // namespace fmt
