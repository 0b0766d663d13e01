/*
 * Turns a report band into positioned texts, lines, rectangles and images, and cuts a laid band in
 * two at a given height. addStyles() has to run first: it enters fonts, styles, pens and brushes
 * in the PreparedData tables and writes their indices into the template's objects, where layout()
 * reads them. layout() first breaks the memos into lines, which settles the band's height, then
 * places everything relative to the band's top. Memos with page markers only get their box there;
 * layoutDeferred() lays their text later. Laid bands point back into the template, so its objects
 * must stay in place meanwhile.
 */
#include "BandLayout.h"

#include "PreparedData.h"

#include <QVarLengthArray>
#include <cmath>

namespace report {

namespace {

constexpr int kAllSides = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

} // namespace

// Moves a cut up to the top of a text, deferred memo or image it would pass through: a cut at 50
// through a text from 45 to 57 becomes 45. The loops share one variable, so later elements are
// tested against the cut as already lowered. Touching an edge within kEps is not crossing. Lines
// and rectangles are left out because splitAt() can divide them.
qreal LaidBand::safeCut(qreal cut) const {
    for (const LaidText& t : texts)
        if (t.top < cut - kEps && t.bottom > cut + kEps)
            cut = std::min<qreal>(cut, t.top);
    for (const DeferredMemo& d : deferred)
        if (d.y < cut - kEps && d.y + d.h > cut + kEps)
            cut = std::min<qreal>(cut, d.y);
    for (const LaidImage& i : images)
        if (i.y < cut - kEps && i.y + i.h > cut + kEps)
            cut = std::min<qreal>(cut, i.y);
    return cut;
}

// Keeps what lies above the cut in this band and returns the remainder, shifted so that the cut
// becomes its 0. Lines and rectangles across the cut are divided; texts, deferred memos and images
// go whole to one side.
LaidBand LaidBand::splitAt(qreal cut) {
    LaidBand rest;
    rest.type = type;
    rest.band = band;
    // Needs the full height, so it comes before `height` is overwritten at the end: 100 cut at 40
    // gives 60 here and leaves 40 there.
    rest.height = height - cut;
    const float c = float(cut);
    QList<LaidText> keepTexts;
    for (LaidText& t : texts) {
        if (t.bottom <= c + kEps) {
            keepTexts.append(std::move(t));
        } else {
            // A text that straddles the cut also comes here whole and gets a negative top, which
            // is why safeCut() looks at texts. y is the baseline, so it has to shift together with
            // top and bottom.
            t.y -= c;
            t.top -= c;
            t.bottom -= c;
            rest.texts.append(std::move(t));
        }
    }
    texts = std::move(keepTexts);
    QList<LaidLine> keepLines;
    for (const LaidLine& l : lines) {
        const float lo = std::min(l.y1, l.y2), hi = std::max(l.y1, l.y2);
        if (hi <= c + kEps) {
            keepLines.append(l);
        } else if (lo >= c - kEps) {
            rest.lines.append(LaidLine{l.x1, l.y1 - c, l.x2, l.y2 - c, l.pen});
        } else {
            // The line crosses the cut, so y1 and y2 differ and the division is sound. From (0,0)
            // to (10,100) with the cut at 40, t is 0.4 and xc is 4: (0,0)-(4,40) stays and
            // (4,0)-(10,60) goes over. The ends are first put in order from top to bottom, as a
            // line may be drawn upwards.
            const float t = (c - l.y1) / (l.y2 - l.y1);
            const float xc = l.x1 + t * (l.x2 - l.x1);
            const bool firstAbove = l.y1 < l.y2;
            const float xa = firstAbove ? l.x1 : l.x2, ya = firstAbove ? l.y1 : l.y2;
            const float xb = firstAbove ? l.x2 : l.x1, yb = firstAbove ? l.y2 : l.y1;
            keepLines.append(LaidLine{xa, ya, xc, c, l.pen});
            rest.lines.append(LaidLine{xc, 0, xb, yb - c, l.pen});
        }
    }
    lines = std::move(keepLines);
    QList<LaidRect> keepRects;
    for (const LaidRect& r : rects) {
        if (r.y + r.h <= c + kEps) {
            keepRects.append(r);
        } else if (r.y >= c - kEps) {
            rest.rects.append(LaidRect{r.x, r.y - c, r.w, r.h, r.pen, r.brush});
        } else {
            // A rectangle from 10 to 60 cut at 40 leaves a height of 30 here and 20 at the top of
            // the rest. Both pieces keep the pen, so a framed box is closed at the cut on either
            // side.
            keepRects.append(LaidRect{r.x, r.y, r.w, c - r.y, r.pen, r.brush});
            rest.rects.append(LaidRect{r.x, 0, r.w, r.y + r.h - c, r.pen, r.brush});
        }
    }
    rects = std::move(keepRects);
    QList<DeferredMemo> keepDeferred;
    for (DeferredMemo& d : deferred) {
        // The top edge alone decides, unlike for texts: a memo or image that starts above the cut
        // stays here whole, even if it reaches below it.
        if (d.y < c - kEps) {
            keepDeferred.append(std::move(d));
        } else {
            d.y -= c;
            rest.deferred.append(std::move(d));
        }
    }
    deferred = std::move(keepDeferred);
    QList<LaidImage> keepImages;
    for (const LaidImage& i : images) {
        if (i.y < c - kEps)
            keepImages.append(i);
        else
            rest.images.append(LaidImage{i.x, i.y - c, i.w, i.h, i.image});
    }
    images = std::move(keepImages);
    height = cut;
    return rest;
}

BandLayout::BandLayout(PreparedData& out) : out_(out) {}
BandLayout::~BandLayout() = default;

// Finds or adds a font. fontSpecs_, measures_ and out_.fonts grow together, so one index serves
// all three; nothing else may append to one of them alone.
int BandLayout::fontIndex(const FontSpec& f) {
    const qsizetype i = fontSpecs_.indexOf(f);
    if (i >= 0)
        return int(i);
    fontSpecs_.append(f);
    const QFont font = referenceFont(f);
    measures_.push_back(std::make_unique<FontMeasure>(font));
    out_.fonts.append(font);
    return int(fontSpecs_.size() - 1);
}

int BandLayout::styleIndex(int font, QRgb color) {
    for (int i = 0; i < out_.styles.size(); ++i)
        if (out_.styles[i].font == font && out_.styles[i].color == color)
            return i;
    out_.styles.append(TextStyle{quint16(font), color});
    return int(out_.styles.size() - 1);
}

// Returns -1 for "no pen" when the colour is invalid or the width is not positive; layout() tests
// for that before it draws a line or a frame.
int BandLayout::penIndex(qreal width, const QColor& color, Qt::PenStyle style) {
    if (!color.isValid() || width <= 0)
        return -1;
    const PenSpec p{float(width), color.rgba(), quint8(style)};
    const qsizetype i = out_.pens.indexOf(p);
    if (i >= 0)
        return int(i);
    out_.pens.append(p);
    return int(out_.pens.size() - 1);
}

int BandLayout::brushIndex(const QColor& color) {
    if (!color.isValid())
        return -1;
    const qsizetype i = out_.brushes.indexOf(color.rgba());
    if (i >= 0)
        return int(i);
    out_.brushes.append(color.rgba());
    return int(out_.brushes.size() - 1);
}

// Copies of a QImage share their cacheKey, but the same picture loaded twice has two keys and is
// stored twice.
int BandLayout::imageIndex(const QImage& image) {
    // The same picture on many pages (a logo in a header) is kept once.
    for (int i = 0; i < out_.images.size(); ++i)
        if (out_.images[i].cacheKey() == image.cacheKey())
            return i;
    out_.images.append(image);
    return int(out_.images.size() - 1);
}

void BandLayout::addStyles(Template& t) {
    for (TemplatePage& page : t.pages) {
        for (auto& slot : page.bands) {
            if (!slot)
                continue;
            for (Object& o : slot->objects) {
                // layout() skips invisible objects too, so their indices are not needed. An object
                // made visible afterwards would need another call.
                if (!o.visible)
                    continue;
                if (o.kind == Object::Memo) {
                    o.fontIndex = fontIndex(o.font);
                    o.styleIndex = styleIndex(o.fontIndex, o.color.rgba());
                    o.penIndex = penIndex(o.frameWidth, o.frameColor, Qt::SolidLine);
                    o.brushIndex = brushIndex(o.fill);
                } else if (o.kind == Object::Image) {
                    o.penIndex = -1;
                    o.brushIndex = -1;
                } else {
                    o.penIndex = penIndex(o.lineWidth, o.lineColor, o.penStyle);
                    o.brushIndex = o.kind == Object::Rect ? brushIndex(o.fill) : -1;
                }
            }
        }
    }
}

// Lines of a memo's text, the same for every device.
QList<BrokenLine> BandLayout::breakMemo(const Object& memo, const QString& text) const {
    // No lines means that the memo neither stretches its band nor places any text.
    if (text.isEmpty())
        return {};
    return measure(memo.fontIndex)
        .breakLines(text, std::max<qreal>(0, memo.w - 2 * memo.padX), memo.wrap);
}

void BandLayout::placeLines(const Object& o, const QList<BrokenLine>& lines, qreal x, qreal y,
                            qreal w, qreal h, bool clip, QList<LaidText>* out) const {
    if (lines.isEmpty())
        return;
    const FontMeasure& fm = measure(o.fontIndex);
    const qreal lineH = fm.lineHeight();
    qsizetype n = lines.size();
    if (clip) {
        // Without room to grow, only the lines that start inside the box.
        const qreal room = h - 2 * o.padY;
        // Counts whole lines: with h 30, padY 2 and a line height of 12 the room is 26, so two
        // lines remain. A box too low for a single line still gets its first.
        n = std::max<qsizetype>(
            1, std::min<qsizetype>(n, qsizetype(std::floor((room + kEps) / lineH))));
    }
    const qreal textH = n * lineH;
    qreal top = y + o.padY;
    // Centring uses the full box and ignores padY. Unclipped text taller than the box sticks out
    // equally above and below, and bottom-aligned text sticks out at the top.
    if (o.vAlign & Qt::AlignVCenter)
        top = y + (h - textH) / 2;
    else if (o.vAlign & Qt::AlignBottom)
        top = y + h - o.padY - textH;
    for (qsizetype i = 0; i < n; ++i) {
        const BrokenLine& line = lines[i];
        // An empty line places nothing but still counts in `i`, so the lines after it keep their
        // distance.
        if (line.text.isEmpty())
            continue;
        qreal lx = x + o.padX;
        if (o.hAlign & Qt::AlignRight)
            lx = x + w - o.padX - line.width;
        else if (o.hAlign & Qt::AlignHCenter)
            lx = x + (w - line.width) / 2;
        const qreal lineTop = top + i * lineH;
        out->append(LaidText{float(lx), float(lineTop + fm.ascent()), float(lineTop),
                             float(lineTop + lineH), line.text, quint16(o.styleIndex)});
    }
}

LaidBand BandLayout::layout(const Band& b, MemoTexts& texts) {
    LaidBand laid;
    laid.type = b.type;
    laid.band = &b;
    struct Memo {
        const Object* o;
        QList<BrokenLine> lines;
        QString deferredText;
        qreal h;
    };
    QVarLengthArray<Memo, 16> memos;
    qreal bandH = b.height;
    // First pass: each memo is broken into lines and the band's final height found, since the
    // second pass needs that height for objects that follow the bottom edge.
    for (const Object& o : b.objects) {
        if (!o.visible || o.kind != Object::Memo)
            continue;
        Memo m{&o, {}, {}, o.h};
        if (o.constantText()) {
            // Constant texts are broken once and cached by the object's address, so the template's
            // objects must not move, nor their text, font or width change, between calls.
            auto it = constantLines_.constFind(&o);
            if (it == constantLines_.cend())
                it = constantLines_.insert(&o, breakMemo(o, o.literal ? o.text : texts.text(o)));
            m.lines = it.value();
        } else {
            const QString text = texts.text(o);
            if (o.hasPageMarkers) {
                // Measured with room for three-digit numbers; laid at the end.
                m.deferredText = text;
                // The estimate serves only to find the number of lines and so the height; the text
                // with its markers is what gets stored.
                QString estimate = text;
                estimate.replace(QChar(kPageMarker), QLatin1String("999"));
                estimate.replace(QChar(kTotalMarker), QLatin1String("999"));
                m.lines = breakMemo(o, estimate);
            } else {
                m.lines = breakMemo(o, text);
            }
        }
        // Both the band and the memo must allow stretching. Three lines of 12 with padY 2 need 40,
        // so a memo at y 5 pushes the band's height to at least 45. A memo never shrinks below its
        // own height.
        if (b.stretch && o.stretch && !m.lines.isEmpty()) {
            const qreal needed = m.lines.size() * measure(o.fontIndex).lineHeight() + 2 * o.padY;
            m.h = std::max(o.h, needed);
            bandH = std::max(bandH, o.y + m.h);
        }
        memos.append(std::move(m));
    }
    laid.height = bandH;
    const qreal grow = bandH - b.height;
    // Objects that reach the band's bottom follow it when it grows, so the
    // cells of a table row keep one height.
    const auto grown = [&](qreal y, qreal h) {
        return grow > kEps && std::abs(y + h - b.height) < kEps ? h + grow : h;
    };
    qsizetype memoIndex = 0;
    for (const Object& o : b.objects) {
        if (!o.visible)
            continue;
        if (o.kind == Object::Memo) {
            // memos holds one entry for each visible memo in object order, so both passes must
            // skip the same objects, or texts would land in the wrong boxes.
            const Memo& m = memos[memoIndex++];
            // The larger of what its own text needs and what following the band's bottom gives:
            // when a band grows from 20 to 32, a cell with y 0 and h 20 becomes 32 high even if
            // its text is one line.
            const qreal h = b.stretch ? std::max(m.h, grown(o.y, o.h)) : o.h;
            if (o.brushIndex >= 0)
                laid.rects.append(LaidRect{float(o.x), float(o.y), float(o.w), float(h), -1,
                                           qint16(o.brushIndex)});
            if (o.frameSides && o.penIndex >= 0) {
                const float x0 = o.x, y0 = o.y, x1 = o.x + o.w, y1 = o.y + h;
                const quint16 pen = quint16(o.penIndex);
                if (o.frameSides == kAllSides) {
                    laid.rects.append(LaidRect{x0, y0, x1 - x0, y1 - y0, qint16(pen), -1});
                } else {
                    if (o.frameSides & Qt::TopEdge)
                        laid.lines.append(LaidLine{x0, y0, x1, y0, pen});
                    if (o.frameSides & Qt::BottomEdge)
                        laid.lines.append(LaidLine{x0, y1, x1, y1, pen});
                    if (o.frameSides & Qt::LeftEdge)
                        laid.lines.append(LaidLine{x0, y0, x0, y1, pen});
                    if (o.frameSides & Qt::RightEdge)
                        laid.lines.append(LaidLine{x1, y0, x1, y1, pen});
                }
            }
            // Only memos with page markers have a deferredText. Their box is final now, while the
            // estimated lines are dropped.
            if (!m.deferredText.isNull())
                laid.deferred.append(
                    DeferredMemo{&o, float(o.x), float(o.y), float(o.w), float(h), m.deferredText});
            else
                placeLines(o, m.lines, o.x, o.y, o.w, h, !(b.stretch && o.stretch), &laid.texts);
        } else if (o.kind == Object::Image) {
            const QImage picture = texts.picture(o);
            if (picture.isNull() || o.w <= 0 || o.h <= 0)
                continue;
            // In its box, as large as the box holds it without distorting it
            // (unless told to fill the box), in the middle.
            qreal w = o.w, h = o.h;
            if (o.keepAspect) {
                // A picture of 200 by 100 in a box of 50 by 50 has ratio 2, so it keeps the width
                // of 50, gets a height of 25 and sits 12.5 below the box's top.
                const qreal ratio = qreal(picture.width()) / picture.height();
                if (w / h > ratio)
                    w = h * ratio;
                else
                    h = w / ratio;
            }
            laid.images.append(LaidImage{float(o.x + (o.w - w) / 2), float(o.y + (o.h - h) / 2),
                                         float(w), float(h), quint32(imageIndex(picture))});
        } else if (o.kind == Object::Line) {
            if (o.penIndex < 0)
                continue;
            qreal y1 = o.y, y2 = o.y + o.h;
            // Only vertical lines are lengthened, at whichever end touches the band's bottom, so
            // column rules reach the bottom of a grown row. y1 is that end when the line is drawn
            // upwards with a negative h.
            if (b.stretch && grow > kEps && std::abs(o.w) < kEps) {
                if (std::abs(y2 - b.height) < kEps)
                    y2 += grow;
                else if (std::abs(y1 - b.height) < kEps)
                    y1 += grow;
            }
            laid.lines.append(
                LaidLine{float(o.x), float(y1), float(o.x + o.w), float(y2), quint16(o.penIndex)});
        } else {
            const qreal h = b.stretch ? grown(o.y, o.h) : o.h;
            if (o.penIndex >= 0 || o.brushIndex >= 0)
                laid.rects.append(LaidRect{float(o.x), float(o.y), float(o.w), float(h),
                                           qint16(o.penIndex), qint16(o.brushIndex)});
        }
    }
    return laid;
}

QList<LaidText> BandLayout::layoutDeferred(const DeferredMemo& d, const QString& text) const {
    QList<LaidText> texts;
    // The text is broken anew because the real numbers may be wider or narrower than the estimate.
    // The box comes from `d`, which splitAt() may have shifted, so the lines are relative to the
    // piece of band that holds it now.
    placeLines(*d.memo, breakMemo(*d.memo, text), d.x, d.y, d.w, d.h, false, &texts);
    return texts;
}

} // namespace report
