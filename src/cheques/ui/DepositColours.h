#pragma once

#include "DepositDeadline.h"

#include <QColor>

class QPalette;

// The row colours of the deposit states in the cheque list. Each is a hue
// blended into the list's base colour, as much as the list's text colour
// still reads on it, so the marks follow a light, dark or high-contrast
// theme instead of fixing colours of their own.
struct DepositColours {
    QColor due;
    QColor ending;
    QColor over;

    static DepositColours fromPalette(const QPalette& palette);
    QColor of(DepositState s) const;

    // The contrast of two colours as the web's accessibility guidelines
    // measure it: 1 for equal luminance, 21 for black on white.
    static double contrast(const QColor& a, const QColor& b);
    // How much a text must stand out from its background to read well.
    static constexpr double kReadable = 4.5;
};
