/*
 * Draws prepared pages from their display lists and answers questions about them. The pages sit
 * behind one shared pointer to const data, so copying a report copies no page. Without data the
 * page count is 0, and the range checks in pageLayout() and paintPage() rely on that to return
 * before they reach the pointer. paintPage() works in millimetres for shapes, then scales the
 * painter for the texts.
 */
#include "PreparedReport.h"

#include "PreparedData.h"
#include "TextMeasure.h"

#include <QPainter>

namespace report {

PreparedReport::PreparedReport() = default;
PreparedReport::~PreparedReport() = default;
PreparedReport::PreparedReport(const PreparedReport&) = default;
PreparedReport& PreparedReport::operator=(const PreparedReport&) = default;
PreparedReport::PreparedReport(std::shared_ptr<const PreparedData> data) : d(std::move(data)) {}

int PreparedReport::pageCount() const {
    return d ? int(d->pages.size()) : 0;
}

QPageLayout PreparedReport::pageLayout(int page) const {
    if (page < 0 || page >= pageCount())
        return {};
    return d->layouts.value(d->pages[page].layout);
}

QString PreparedReport::title() const {
    return d ? d->title : QString();
}

namespace {
// The width is in millimetres like the painter's units. Flat caps end a line exactly at its end
// points.
QPen makePen(const PenSpec& p) {
    QPen pen(QColor::fromRgba(p.color), p.width, Qt::PenStyle(p.style), Qt::FlatCap, Qt::MiterJoin);
    return pen;
}
} // namespace

void PreparedReport::paintPage(int page, QPainter& painter) const {
    if (page < 0 || page >= pageCount())
        return;
    const PreparedPage& p = d->pages[page];
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // The lists are painted in a fixed order, rectangles, images, lines, texts, so later kinds
    // cover earlier ones.
    for (const RectItem& r : p.rects) {
        painter.setPen(r.pen >= 0 ? makePen(d->pens[r.pen]) : QPen(Qt::NoPen));
        painter.setBrush(r.brush >= 0 ? QBrush(QColor::fromRgba(d->brushes[r.brush]))
                                      : QBrush(Qt::NoBrush));
        painter.drawRect(QRectF(r.x, r.y, r.w, r.h));
    }
    if (!p.images.isEmpty()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const ImageItem& i : p.images)
            painter.drawImage(QRectF(i.x, i.y, i.w, i.h), d->images[int(i.image)]);
    }
    // No 16-bit pen index equals -1, so the first line sets its own pen and does not inherit the
    // last rectangle's; after that only a change does.
    int lastPen = -1;
    for (const LineItem& l : p.lines) {
        if (l.pen != lastPen) {
            painter.setPen(makePen(d->pens[l.pen]));
            lastPen = l.pen;
        }
        painter.drawLine(QPointF(l.x1, l.y1), QPointF(l.x2, l.y2));
    }
    // Texts at the reference size: the font measured at preparation, drawn
    // through a scaled painter so no device re-measures or re-breaks them.
    painter.scale(kMmPerPx, kMmPerPx);
    // Item positions are millimetres, so they are divided by the scale just applied and land where
    // they were prepared.
    constexpr qreal toPx = 1.0 / kMmPerPx;
    int lastFont = -1;
    QRgb lastColor = 0;
    // Every QRgb value is a possible colour, 0 too, so a flag tells whether one has been set.
    bool colorSet = false;
    for (const TextItem& t : p.texts) {
        const TextStyle& s = d->styles[t.style];
        if (s.font != lastFont) {
            painter.setFont(d->fonts[s.font]);
            lastFont = s.font;
        }
        if (!colorSet || s.color != lastColor) {
            painter.setPen(QColor::fromRgba(s.color));
            lastColor = s.color;
            colorSet = true;
        }
        // Refers to the page's string without copying it; the string stays in place during the
        // call.
        painter.drawText(QPointF(t.x * toPx, t.y * toPx),
                         QString::fromRawData(p.text.constData() + t.offset, t.length));
    }
    painter.restore();
}

qsizetype PreparedReport::memoryBytes() const {
    if (!d)
        return 0;
    qsizetype bytes = 0;
    for (const PreparedPage& p : d->pages) {
        bytes += qsizetype(sizeof(PreparedPage));
        // Capacity is counted, not size, so memory reserved but not filled is included.
        bytes += p.text.capacity() * qsizetype(sizeof(QChar));
        bytes += p.texts.capacity() * qsizetype(sizeof(TextItem));
        bytes += p.lines.capacity() * qsizetype(sizeof(LineItem));
        bytes += p.rects.capacity() * qsizetype(sizeof(RectItem));
    }
    bytes += d->styles.capacity() * qsizetype(sizeof(TextStyle));
    bytes += d->pens.capacity() * qsizetype(sizeof(PenSpec));
    bytes += d->brushes.capacity() * qsizetype(sizeof(QRgb));
    for (const QImage& i : d->images)
        bytes += i.sizeInBytes();
    return bytes;
}

} // namespace report
