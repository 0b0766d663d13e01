/*
 * Turns numbers, amounts in hundredths, dates and variants into text under a pattern and a locale.
 * formatValue chooses the path by the variant's type and hands on to formatNumber, formatDate or
 * plainNumber. formatNumber and formatHundredths each round to the pattern's decimals in their own
 * way, one through the double's decimal text and one in whole numbers, and then share
 * assembleNumber, which works on digit strings and never rounds.
 */
#include "ReportFormat.h"

#include <cmath>

namespace report {

namespace {

const QString& defaultDateFormat() {
    static const QString f = QStringLiteral("dd.mm.yyyy");
    return f;
}

// Whole values below 1e15 go through qint64, which leaves no exponent, no separators and no sign
// on a negative zero. Others get at most 15 significant digits, which hides binary noise: 0.1 +
// 0.2 shows as 0.3 with the locale's decimal point.
QString plainNumber(double v, const QLocale& locale) {
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(qint64(v));
    QLocale l = locale;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l.toString(v, 'g', 15);
}

} // namespace

// One 0 or # anywhere is enough; formatValue relies on this to tell a number pattern from a date
// pattern such as "dd.mm.yyyy".
bool isNumberFormat(const QString& format) {
    return format.contains(QLatin1Char('0')) || format.contains(QLatin1Char('#'));
}

namespace {

// A number pattern split into its parts: the run of # 0 , . and the literal
// text around it.
struct NumberPattern {
    QString prefix, suffix;
    bool grouping = false;
    // Whole digits are padded to minInt, decimals are rounded to maxFrac and then trimmed down to
    // minFrac at the least. "#,##0.0#" gives 1, 1 and 2.
    int minInt = 0, minFrac = 0, maxFrac = 0;
};

// Only the first run of pattern characters counts; what follows it is suffix, even if it holds
// digits. "#,##0.00 din" gives grouping, minInt 1, both decimal counts 2 and the suffix " din".
NumberPattern numberPattern(const QString& format) {
    const auto isNumeric = [](QChar c) {
        return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char(',') ||
               c == QLatin1Char('.');
    };
    qsizetype begin = 0;
    while (begin < format.size() && !isNumeric(format[begin]))
        ++begin;
    qsizetype end = begin;
    while (end < format.size() && isNumeric(format[end]))
        ++end;
    NumberPattern p;
    p.prefix = format.left(begin);
    p.suffix = format.mid(end);
    const QString pattern = format.mid(begin, end - begin);
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString fracPart = point < 0 ? QString() : pattern.mid(point + 1);
    p.grouping = intPart.contains(QLatin1Char(','));
    p.minInt = int(intPart.count(QLatin1Char('0')));
    p.minFrac = int(fracPart.count(QLatin1Char('0')));
    p.maxFrac = int(fracPart.count(QLatin1Char('0')) + fracPart.count(QLatin1Char('#')));
    return p;
}

// The text of a number whose digits are already rounded to the pattern's
// decimals: optional decimals dropped, grouping and the locale's signs.
QString assembleNumber(const NumberPattern& p, bool negativeValue, QString intDigits,
                       QString fracDigits, const QLocale& locale) {
    // Under "0.0##" the decimals "500" shrink to "5"; under "0.00" nothing is dropped.
    while (fracDigits.size() > p.minFrac && fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    // Without a 0 before the point the lone zero goes, so "#.##" shows 0.5 as ".5".
    if (intDigits == QLatin1String("0") && p.minInt == 0)
        intDigits.clear();
    while (intDigits.size() < p.minInt)
        intDigits.prepend(QLatin1Char('0'));
    // The sign depends on the rounded digits, so -0.004 under "0.00" gives "0.00" and not "-0.00".
    const bool negative =
        negativeValue && (intDigits.count(QLatin1Char('0')) != intDigits.size() ||
                          fracDigits.count(QLatin1Char('0')) != fracDigits.size());
    QString out;
    if (negative)
        out += locale.negativeSign();
    if (p.grouping) {
        const QString sep = locale.groupSeparator();
        for (qsizetype i = 0; i < intDigits.size(); ++i) {
            // A separator goes in where the digits still to come are a multiple of three: in
            // 1234567 before the 2 (six left) and before the 5 (three left).
            if (i > 0 && (intDigits.size() - i) % 3 == 0)
                out += sep;
            out += intDigits[i];
        }
    } else {
        out += intDigits;
    }
    if (!fracDigits.isEmpty())
        out += locale.decimalPoint() + fracDigits;
    // Zero under "#.##" has lost all its digits by now and still has to show something.
    if (out.isEmpty() || out == locale.negativeSign())
        out += QLatin1Char('0');
    return p.prefix + out + p.suffix;
}

// Whole and fractional digits of |hundredths| / 100 rounded to `decimals`
// places, half away from zero, in whole numbers only.
void hundredthsDigits(qint64 hundredths, int decimals, QString* intDigits, QString* fracDigits) {
    // Subtracting in unsigned arithmetic also gives the magnitude of the smallest qint64, whose
    // signed negation would overflow.
    quint64 magnitude = hundredths < 0 ? 0 - quint64(hundredths) : quint64(hundredths);
    // Nothing is rounded here, only padded: 1234567 with three decimals gives "12345" and "670".
    if (decimals >= 2) {
        *intDigits = QString::number(magnitude / 100);
        *fracDigits = QStringLiteral("%1").arg(magnitude % 100, 2, 10, QLatin1Char('0')) +
                      QString(decimals - 2, QLatin1Char('0'));
        return;
    }
    // Rounding the magnitude is what sends halves away from zero for both signs. With one decimal
    // 1245 becomes 124 + 1 = 125, split into "12" and "5"; with none 150 becomes 1 + 1 = 2.
    const quint64 step = decimals == 1 ? 10 : 100;
    magnitude = magnitude / step + (magnitude % step >= step / 2 ? 1 : 0);
    const quint64 unit = decimals == 1 ? 10 : 1;
    *intDigits = QString::number(magnitude / unit);
    *fracDigits = decimals == 1 ? QString::number(magnitude % unit) : QString();
}

// Past this a sum is shown as a floating-point number would be (plainNumber).
constexpr qint64 kPlainHundredthsLimit = 100'000'000'000'000'000;

} // namespace

QString formatNumber(double value, const QString& format, const QLocale& locale) {
    // Infinity and NaN have no digits to arrange, so they skip the pattern along with its prefix
    // and suffix.
    if (!std::isfinite(value))
        return QString::number(value);
    const NumberPattern p = numberPattern(format);
    // This conversion does the rounding, on the value as the double holds it: 1.005 is stored
    // slightly below that, so two decimals give "1.00".
    const QString digits = QString::number(std::fabs(value), 'f', p.maxFrac);
    QString intDigits = digits;
    QString fracDigits;
    if (const qsizetype point = digits.indexOf(QLatin1Char('.')); point >= 0) {
        intDigits = digits.left(point);
        fracDigits = digits.mid(point + 1);
    }
    return assembleNumber(p, value < 0, intDigits, fracDigits, locale);
}

QString formatHundredths(qint64 hundredths, const QString& format, const QLocale& locale) {
    // The limit is 1e15 whole units, the same bound at which plainNumber leaves its whole-number
    // path.
    if (hundredths >= kPlainHundredthsLimit || hundredths <= -kPlainHundredthsLimit)
        return formatValue(QVariant(double(hundredths) / 100), format, locale);
    QString intDigits, fracDigits;
    if (isNumberFormat(format)) {
        const NumberPattern p = numberPattern(format);
        hundredthsDigits(hundredths, p.maxFrac, &intDigits, &fracDigits);
        return assembleNumber(p, hundredths < 0, intDigits, fracDigits, locale);
    }
    // As plainNumber shows a number: no grouping, no trailing zeros.
    hundredthsDigits(hundredths, 2, &intDigits, &fracDigits);
    while (fracDigits.endsWith(QLatin1Char('0')))
        fracDigits.chop(1);
    // No decimals left means a multiple of 100, so the signed division is exact and brings its own
    // minus: -1200 gives "-12", while 1250 goes on to "12" and "5".
    if (fracDigits.isEmpty())
        return QString::number(hundredths / 100);
    return (hundredths < 0 ? locale.negativeSign() : QString()) + intDigits +
           locale.decimalPoint() + fracDigits;
}

QString formatDate(const QDateTime& value, const QString& format, const QLocale& locale) {
    // Translate the pattern to Qt's, quoting everything that is not a field.
    QString qt;
    QString literal;
    bool afterHour = false;
    // Literal text is collected until the next field and then quoted, or Qt would read its letters
    // as fields. A quote inside is doubled: "hh o'clock" becomes "HH' o''clock'".
    const auto flushLiteral = [&] {
        if (!literal.isEmpty()) {
            qt += QLatin1Char('\'') +
                  QString(literal).replace(QLatin1Char('\''), QLatin1String("''")) +
                  QLatin1Char('\'');
            literal.clear();
        }
    };
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        qsizetype n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        const int run = int(n);
        if (c == QLatin1Char('d')) {
            flushLiteral();
            qt += QString(std::min(run, 4), QLatin1Char('d'));
        } else if (c == QLatin1Char('m')) {
            flushLiteral();
            // One or two m right after an hour are minutes, otherwise the month: "hh:mm" becomes
            // "HH:mm" but "dd.mm" becomes "dd.MM". Three or more are a month name even after an
            // hour.
            qt += afterHour && run <= 2 ? QString(run, QLatin1Char('m'))
                                        : QString(std::min(run, 4), QLatin1Char('M'));
        } else if (c == QLatin1Char('y')) {
            flushLiteral();
            qt += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
        } else if (c == QLatin1Char('h')) {
            flushLiteral();
            // Qt's capital H is the 24-hour clock.
            qt += QString(std::min(run, 2), QLatin1Char('H'));
        } else if (c == QLatin1Char('n')) {
            flushLiteral();
            qt += QString(std::min(run, 2), QLatin1Char('m'));
        } else if (c == QLatin1Char('s')) {
            flushLiteral();
            qt += QString(std::min(run, 2), QLatin1Char('s'));
        } else {
            literal += format.mid(i, n);
        }
        // Only letters change the flag, so the colon in "hh:mm" keeps it, and the minutes then
        // clear it for a later m.
        if (c.isLetter())
            afterHour = c == QLatin1Char('h');
        i += n;
    }
    flushLiteral();
    return locale.toString(value, qt);
}

QString formatValue(const QVariant& value, const QString& format, const QLocale& locale) {
    if (value.isNull() || !value.isValid())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDateTime dt =
            value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!dt.isValid())
            return {};
        // A number pattern on a date value falls back to the default date format, as its
        // characters name no date fields.
        return formatDate(
            dt, format.isEmpty() || isNumberFormat(format) ? defaultDateFormat() : format, locale);
    }
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong: {
        const double v = value.toDouble();
        return isNumberFormat(format) ? formatNumber(v, format, locale) : plainNumber(v, locale);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Da") : QStringLiteral("Ne");
    default:
        break;
    }
    const QString text = value.toString();
    if (isNumberFormat(format)) {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok); // stored as text by SQLite
        if (ok)
            return formatNumber(v, format, locale);
    }
    return text;
}

} // namespace report
