#pragma once

// Laying one band out for the current row: every memo's text broken into
// lines at the memo's width, a stretching band grown to its tallest text,
// frames, lines and rectangles placed, all in millimetres from the band's
// top-left corner. Private to the engine.

#include "ReportTemplate.h"
#include "TextMeasure.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

namespace report {

struct PreparedData;

constexpr qreal kEps = 0.01; // mm

struct LaidText {
    float x, y; // left end of the baseline
    float top, bottom;
    QString text;
    quint16 style;
};
struct LaidLine {
    float x1, y1, x2, y2;
    quint16 pen;
};
struct LaidRect {
    float x, y, w, h;
    qint16 pen, brush;
};
struct LaidImage {
    float x, y, w, h;
    quint32 image; // in the prepared report's pictures
};
// A memo whose text waits for the page numbers; its frame is already laid.
struct DeferredMemo {
    const Object* memo;
    float x, y, w, h;
    QString text; // with kPageMarker and kTotalMarker
};

// A band laid out for one row.
struct LaidBand {
    BandType type = BandType::MasterData;
    const Band* band = nullptr;
    qreal height = 0;
    QList<LaidText> texts;
    QList<LaidLine> lines;
    QList<LaidRect> rects;
    QList<LaidImage> images;
    QList<DeferredMemo> deferred;

    bool keepWithNext() const { return band && band->keepWithNext; }
    // Where the band can be cut at or above `cut` without cutting a text line
    // or a picture.
    qreal safeCut(qreal cut) const;
    // Keeps what lies above `cut`, returns the rest moved up to start at 0;
    // lines and rectangles that cross the cut are cut in two, a picture goes
    // with the part its top lies in.
    LaidBand splitAt(qreal cut);
};

// Gives the text of a memo for the current row (Expressions, in the engine),
// and the picture of an image: by default the one set by code.
class MemoTexts {
public:
    virtual QString text(const Object& memo) = 0;
    virtual QImage picture(const Object& image) { return image.image; }

protected:
    ~MemoTexts() = default;
};

class BandLayout {
public:
    // Fonts, text styles, pens and brushes go into the tables of `out`.
    explicit BandLayout(PreparedData& out);
    ~BandLayout();
    BandLayout(const BandLayout&) = delete;
    BandLayout& operator=(const BandLayout&) = delete;

    // Gives every visible object of `t` its font, style, pen and brush in
    // the tables; before the first layout().
    void addStyles(Template& t);

    // Lays `band` out with the memos' texts from `texts`. A memo without
    // expressions is broken into lines once and kept. A memo that shows page
    // numbers is measured with room for three-digit numbers and comes back
    // as deferred.
    LaidBand layout(const Band& band, MemoTexts& texts);
    // A deferred memo in its box with its final text.
    QList<LaidText> layoutDeferred(const DeferredMemo& memo, const QString& text) const;

    // A memo's text broken into lines at its width less its padding.
    QList<BrokenLine> breakMemo(const Object& memo, const QString& text) const;
    // Places a memo's lines in the box (x, y, w, h) by its alignment; with
    // `clip`, only the lines that start inside the box (at least one).
    void placeLines(const Object& memo, const QList<BrokenLine>& lines, qreal x, qreal y, qreal w,
                    qreal h, bool clip, QList<LaidText>* out) const;
    const FontMeasure& measure(int fontIndex) const { return *measures_[fontIndex]; }

private:
    int fontIndex(const FontSpec& f);
    int styleIndex(int font, QRgb color);
    int penIndex(qreal width, const QColor& color, Qt::PenStyle style);
    int brushIndex(const QColor& color);
    int imageIndex(const QImage& image);

    PreparedData& out_;
    QList<FontSpec> fontSpecs_;
    std::vector<std::unique_ptr<FontMeasure>> measures_;
    QHash<const Object*, QList<BrokenLine>> constantLines_;
};

} // namespace report
