/*
 * Formats and parses a spin box's number by the rules of the default locale. The box takes its
 * text from textFromValue, while typed text goes through validate and valueFromText; both drop
 * group separators before parsing, so they agree on what counts as a number.
 */
#include "NumberEdit.h"

#include <QLocale>

NumberEdit::NumberEdit(const QString& name, int shownDecimals, bool grouped, QWidget* parent)
    : QDoubleSpinBox(parent), shown_(shownDecimals), grouped_(grouped) {
    setObjectName(name);
    setDecimals(2);
    setRange(-1e12, 1e12);
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setKeyboardTracking(false);
    setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString NumberEdit::textFromValue(double value) const {
    QLocale loc;
    loc.setNumberOptions(grouped_ ? QLocale::DefaultNumberOptions : QLocale::OmitGroupSeparator);
    return loc.toString(value, 'f', shown_);
}

double NumberEdit::valueFromText(const QString& text) const {
    QLocale loc;
    QString t = text.trimmed();
    t.remove(loc.groupSeparator());
    bool ok = false;
    const double v = loc.toDouble(t, &ok);
    return ok ? v : value();
}

QValidator::State NumberEdit::validate(QString& text, int&) const {
    QLocale loc;
    QString t = text.trimmed();
    t.remove(loc.groupSeparator());
    // A lone minus or decimal point is a number just begun; Invalid here would block the
    // keystroke.
    if (t.isEmpty() || t == loc.negativeSign() || t == QString(loc.decimalPoint()))
        return QValidator::Intermediate;
    bool ok = false;
    loc.toDouble(t, &ok);
    return ok ? QValidator::Acceptable : QValidator::Invalid;
}
