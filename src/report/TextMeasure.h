#pragma once

// One way of measuring text for every device: fonts are made at a fixed
// reference size (100 pixels per point, i.e. 7200 dpi) without hinting or
// kerning, so advances scale linearly and a line measures the same whether it
// is shown on a screen, printed or written to a PDF. The renderer draws the
// same QFont with the painter scaled by kMmPerPx.

#include "ReportTemplate.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QStringView>
#include <array>
#include <memory>

namespace report {

constexpr qreal kPxPerPoint = 100.0;
constexpr qreal kMmPerPx = 25.4 / (72.0 * kPxPerPoint);

QFont referenceFont(const FontSpec& spec);

struct BrokenLine {
    QString text;
    qreal width = 0; // mm
};

class FontMeasure {
public:
    explicit FontMeasure(const QFont& font);
    qreal width(QStringView text) const; // mm
    qreal ascent() const { return ascent_; }
    qreal descent() const { return descent_; }
    qreal lineHeight() const { return line_; }
    // Breaks text into lines no wider than maxWidth (mm) at blanks, a word
    // wider than the line at any letter; "\n" always breaks. Without wrap
    // only "\n" breaks.
    QList<BrokenLine> breakLines(const QString& text, qreal maxWidth, bool wrap) const;

private:
    qreal charWidth(char16_t c) const;

    QFont font_;
    QFontMetricsF metrics_;
    qreal ascent_ = 0, descent_ = 0, line_ = 0;
    mutable std::array<float, 0x250> latin_; // advances of the Latin letters, mm; <0 unknown
    mutable QHash<char16_t, float> beyondLatin_; // advances of every other character met, mm
};

} // namespace report
