#include "NumberEdit.h"

#include <QLineEdit>
#include <QLocale>

namespace {

// The blanks written between digit groups ("1 500,00"): the space, the
// no-break space and the narrow no-break space.
const QString kBlanks = QStringLiteral(" \u00A0\u202F");
const QChar kNoBreakSpace(0x00A0);

bool allDigits(QStringView s) {
    for (QChar c : s)
        if (!c.isDigit())
            return false;
    return true;
}

// The digits of an integer part written with `group` between groups of three
// (the first group one to three digits, not starting with a zero), or without
// any separator at all. A zero in front groups nothing: "0.500" is no five
// hundred.
std::optional<QString> groupedDigits(QStringView s, const QString& group) {
    if (s.isEmpty())
        return std::nullopt;
    if (group.isEmpty() || !s.contains(group))
        return allDigits(s) ? std::optional<QString>(s.toString()) : std::nullopt;
    const QList<QStringView> parts = s.split(group);
    QString digits;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QStringView p = parts[i];
        const bool sizeOk =
            i == 0 ? (p.size() >= 1 && p.size() <= 3 && p.front() != u'0') : p.size() == 3;
        if (!sizeOk || !allDigits(p))
            return std::nullopt;
        digits += p;
    }
    return digits;
}

std::optional<double> reading(QStringView integer, QStringView fraction, const QString& group,
                              int decimals, bool fractionRequired) {
    const auto digits = groupedDigits(integer, group);
    if (!digits)
        return std::nullopt;
    if (fraction.size() > decimals || !allDigits(fraction) ||
        (fractionRequired && fraction.isEmpty()))
        return std::nullopt;
    bool ok = false;
    const double v = QString(*digits + QLatin1Char('.') + fraction.toString() + QLatin1Char('0'))
                         .toDouble(&ok); // always in the C form
    return ok ? std::optional<double>(v) : std::nullopt;
}

} // namespace

std::optional<double> NumberEdit::parseTyped(const QString& text, const QLocale& locale,
                                             int decimals) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith(locale.negativeSign()) || t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, t.startsWith(locale.negativeSign()) ? locale.negativeSign().size() : 1);
    } else if (t.startsWith(locale.positiveSign()) || t.startsWith(QLatin1Char('+'))) {
        t.remove(0, t.startsWith(locale.positiveSign()) ? locale.positiveSign().size() : 1);
    }
    if (t.isEmpty())
        return std::nullopt;

    const QString point = locale.decimalPoint();
    QString group = locale.groupSeparator();
    if (group.size() == 1 && kBlanks.contains(group.front()))
        group = kNoBreakSpace;
    bool blankGroups = false;
    for (QChar& c : t) {
        if (kBlanks.contains(c)) {
            c = kNoBreakSpace;
            blankGroups = true;
        }
    }
    // Groups apart by blanks: the blank is the group separator of this text,
    // with the same rule as the locale's own.
    if (blankGroups)
        group = kNoBreakSpace;
    const QString other = point == QLatin1String(",") ? QStringLiteral(".") : QStringLiteral(",");

    std::optional<double> value;
    const qsizetype at = t.indexOf(point);
    if (at >= 0) {
        // The locale's own decimal separator: the only reading.
        if (t.indexOf(point, at + 1) >= 0)
            return std::nullopt;
        value = reading(QStringView(t).left(at), QStringView(t).mid(at + point.size()), group,
                        decimals, false);
    } else {
        const auto grouped = reading(t, {}, group, decimals, false);
        std::optional<double> otherAsPoint;
        const qsizetype o = t.indexOf(other);
        if (o >= 0 && t.indexOf(other, o + 1) < 0) {
            const QString innerGroup = group == other ? QString() : group;
            otherAsPoint = reading(QStringView(t).left(o), QStringView(t).mid(o + 1), innerGroup,
                                   decimals, true);
        }
        if (grouped && otherAsPoint && *grouped != *otherAsPoint)
            return std::nullopt; // two readings: the text says nothing for sure
        value = grouped ? grouped : otherAsPoint;
    }
    if (value && negative)
        *value = -*value;
    return value;
}

NumberEdit::NumberEdit(const QString& name, int shownDecimals, bool grouped, QWidget* parent)
    : QDoubleSpinBox(parent), shown_(shownDecimals), grouped_(grouped) {
    setObjectName(name);
    setDecimals(2);
    setRange(-1e12, 1e12);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKeyboardTracking(false);
    // Text that does not read as a number is put back to the last value
    // when the field is left.
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
    connect(lineEdit(), &QLineEdit::textChanged, this, [this] {
        QPalette p = lineEdit()->palette();
        p.setColor(QPalette::Text, textIsNumber() ? palette().color(QPalette::Text) : Qt::red);
        lineEdit()->setPalette(p);
    });
}

bool NumberEdit::textIsNumber() const {
    return parseTyped(lineEdit()->text(), locale(), decimals()).has_value();
}

QString NumberEdit::textFromValue(double value) const {
    QLocale loc = locale();
    loc.setNumberOptions(grouped_ ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return loc.toString(value, 'f', shown_);
}

double NumberEdit::valueFromText(const QString& text) const {
    return parseTyped(text, locale(), decimals()).value_or(value());
}

QValidator::State NumberEdit::validate(QString& text, int&) const {
    const QLocale loc = locale();
    const QString t = text.trimmed();
    if (parseTyped(t, loc, decimals()))
        return QValidator::Acceptable;
    // Digits, signs and separators are let through as typed, even when they
    // do not make a number yet: a refused keystroke would go unnoticed and
    // change the meaning of what follows ("12.34,5" must not become 12345).
    // Such text shows red and is never read as a value.
    const QString allowed = loc.decimalPoint() + loc.groupSeparator() + loc.negativeSign() +
                            loc.positiveSign() + QStringLiteral(".,-+") + kBlanks;
    for (QChar c : t)
        if (!c.isDigit() && !allowed.contains(c))
            return QValidator::Invalid;
    return QValidator::Intermediate;
}

void NumberEdit::fixup(QString&) const {}
