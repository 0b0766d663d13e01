#pragma once

#include <QDoubleSpinBox>
#include <optional>

class QLocale;

// A number field that keeps two decimals and shows its value with a fixed
// number of decimals (`shownDecimals`), thousands grouped when asked.
//
// Typed text is read by parseTyped(): a group separator counts only where it
// groups, so a mistyped separator never changes the value by a factor of a
// hundred; text that cannot be read is not accepted.
class NumberEdit : public QDoubleSpinBox {
    Q_OBJECT
public:
    NumberEdit(const QString& name, int shownDecimals, bool grouped, QWidget* parent = nullptr);

    // The value of a typed text under `locale`, with at most `decimals`
    // decimals, or nothing when the text is not a number. The locale's group
    // separator is taken only between groups of three digits left of the
    // decimal separator, and never after a leading zero; so is a blank (also
    // a no-break space), as texts write amounts ("1 500,00"), in place of it. The other of '.'
    // and ',' is read as the decimal separator when that is the only reading,
    // as with the numeric keypad's key under a decimal comma ("1.5" is 1,5 in
    // Serbian, "7500,50" is 7500.50 in English); "1.500" stays one thousand
    // five hundred there, and "0.500", which neither groups nor has two
    // decimals, is no number.
    static std::optional<double> parseTyped(const QString& text, const QLocale& locale,
                                            int decimals = 2);

    // Whether the text now in the field reads as a number.
    bool textIsNumber() const;

protected:
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;
    // Leaves the text as typed; the spin box's own fixup would drop every
    // group separator and so make a number of what is none.
    void fixup(QString& text) const override;

private:
    int shown_;
    bool grouped_;
};
