/*
 * Mixes a tint for each deposit state into the list's base colour and weakens it until the text
 * stands out enough or a lower limit is reached. fromPalette takes the active base and text
 * colours, blend makes the tries, and contrast measures each one through luminance and channel.
 * The result is a plain value that does not follow the palette, so a theme change needs a new call
 * of fromPalette.
 */
#include "DepositColours.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

QColor mix(const QColor& base, const QColor& tint, double amount) {
    auto one = [&](double b, double t) { return b + (t - b) * amount; };
    return QColor::fromRgbF(float(one(base.redF(), tint.redF())),
                            float(one(base.greenF(), tint.greenF())),
                            float(one(base.blueF(), tint.blueF())));
}

// The hue blended as strongly as the text allows: at most a third, and
// never so little that it vanishes into the base.
QColor blend(const QColor& base, const QColor& text, const QColor& tint) {
    // Seven tries, from 0.34 down to 0.16. On a white base the green's blue part at 0.34 becomes 1
    // + (0.275 - 1) * 0.34, about 0.75.
    for (double amount = 0.34; amount > 0.15; amount -= 0.03) {
        const QColor c = mix(base, tint, amount);
        if (DepositColours::contrast(c, text) >= DepositColours::kReadable)
            return c;
    }
    // Reached when no try met kReadable: the weakest tint is taken all the same.
    return mix(base, tint, 0.16);
}

} // namespace

double DepositColours::contrast(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

DepositColours DepositColours::fromPalette(const QPalette& palette) {
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // Green: ready for the bank; amber: hurry; red: too late.
    return {blend(base, text, QColor(30, 190, 70)), blend(base, text, QColor(255, 165, 0)),
            blend(base, text, QColor(230, 30, 30))};
}

QColor DepositColours::of(DepositState s) const {
    switch (s) {
    case DepositState::Due:
        return due;
    case DepositState::Ending:
        return ending;
    case DepositState::Over:
        return over;
    case DepositState::None:
        break;
    }
    // None gives an invalid QColor, which isValid() tells from a real one.
    return {};
}
