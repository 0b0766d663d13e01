/*
 * Draws button icons as vector shapes and builds fonts. glyphIcon() wraps a GlyphEngine in a
 * QIcon; the engine stores nothing but which glyph it stands for and draws it anew on each
 * request. pixmap() supplies a transparent surface and hands over to paint(), so both ways of
 * rendering share one set of shapes, laid out on a 16 by 16 grid. namedFont() is independent of
 * the icons.
 */
#include "Glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

class GlyphEngine : public QIconEngine {
public:
    explicit GlyphEngine(Glyph g) : glyph_(g) {}
    // The glyph is the engine's whole state, so a new engine with the same value is a full copy;
    // the caller owns it.
    QIconEngine* clone() const override { return new GlyphEngine(glyph_); }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        QPixmap pm(size);
        // A new QPixmap has undefined contents, so it must be cleared before shapes that leave the
        // background open are drawn on it.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        return pm;
    }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The painter may belong to a caller; the matching restore() at the end undoes the
        // transform, pen, brush and render hint set here.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const qreal s = std::min(rect.width(), rect.height());
        p->translate(rect.center().x() - s / 2 + 0.5, rect.center().y() - s / 2 + 0.5);
        // From here on coordinates and pen widths are in grid units. In a 32 by 20 rectangle s is
        // 20 and the scale 1.25, so a pen of 2.6 comes out 3.25 wide and the picture keeps its
        // proportions.
        p->scale(s / 16.0, s / 16.0);
        const bool off = mode == QIcon::Disabled;
        // A disabled icon gets one grey for every colour passed through here. The Qt::white areas
        // of Printer and Save bypass it and stay white.
        auto color = [off](const QColor& c) { return off ? QColor(160, 160, 160) : c; };
        // Also clears the brush, so a filled shape must set its brush after calling pen(), not
        // before.
        auto pen = [&](const QColor& c, qreal w) {
            QPen pn(color(c), w);
            pn.setCapStyle(Qt::RoundCap);
            pn.setJoinStyle(Qt::RoundJoin);
            p->setPen(pn);
            p->setBrush(Qt::NoBrush);
        };
        const QColor green(0, 140, 60), red(200, 30, 30), blue(0, 82, 164), dark(60, 60, 60);
        switch (glyph_) {
        case Glyph::Add:
        case Glyph::Create:
            pen(green, 2.6);
            p->drawLine(QPointF(8, 2.5), QPointF(8, 13.5));
            p->drawLine(QPointF(2.5, 8), QPointF(13.5, 8));
            // Create is the Add cross with a thin frame around it; the frame stays hollow because
            // pen() has cleared the brush.
            if (glyph_ == Glyph::Create) {
                pen(blue, 1.2);
                p->drawRect(QRectF(1, 1, 14, 14));
            }
            break;
        case Glyph::Edit: {
            pen(blue, 1.2);
            p->setBrush(color(QColor(250, 210, 90)));
            QPainterPath pencil;
            pencil.moveTo(3, 13);
            pencil.lineTo(4, 10);
            pencil.lineTo(11.5, 2.5);
            pencil.lineTo(13.5, 4.5);
            pencil.lineTo(6, 12);
            pencil.closeSubpath();
            p->drawPath(pencil);
            break;
        }
        case Glyph::Delete:
        case Glyph::Cancel:
            pen(red, 2.6);
            p->drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
            p->drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
            break;
        case Glyph::Close:
            pen(red, 1.4);
            p->drawEllipse(QRectF(1.5, 1.5, 13, 13));
            pen(red, 2.0);
            p->drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p->drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
            break;
        case Glyph::Find:
            pen(dark, 1.8);
            p->drawEllipse(QRectF(2, 2, 8, 8));
            pen(dark, 2.6);
            p->drawLine(QPointF(9.5, 9.5), QPointF(13.5, 13.5));
            break;
        case Glyph::Filter: {
            pen(blue, 1.2);
            p->setBrush(color(QColor(120, 170, 230)));
            QPainterPath funnel;
            funnel.moveTo(1.5, 2.5);
            funnel.lineTo(14.5, 2.5);
            funnel.lineTo(9.5, 8.5);
            funnel.lineTo(9.5, 14);
            funnel.lineTo(6.5, 12.5);
            funnel.lineTo(6.5, 8.5);
            funnel.closeSubpath();
            p->drawPath(funnel);
            break;
        }
        case Glyph::Help: {
            // The disc has no outline; the pen is switched on again for the question mark.
            p->setPen(Qt::NoPen);
            p->setBrush(color(QColor(255, 255, 255)));
            p->drawEllipse(QRectF(1, 1, 14, 14));
            pen(blue, 2.0);
            QPainterPath q;
            q.moveTo(5.5, 6);
            q.cubicTo(5.5, 2.5, 10.5, 2.5, 10.5, 6);
            q.cubicTo(10.5, 8, 8, 8, 8, 10);
            p->drawPath(q);
            // With the round cap set by pen(), a single point becomes a round dot as wide as the
            // pen.
            p->drawPoint(QPointF(8, 12.6));
            break;
        }
        case Glyph::Ok:
            pen(green, 2.6);
            p->drawLine(QPointF(2.5, 8.5), QPointF(6.5, 12.5));
            p->drawLine(QPointF(6.5, 12.5), QPointF(13.5, 3.5));
            break;
        case Glyph::Printer:
            pen(dark, 1.0);
            // The order of the three shapes matters: the body covers the lower edge of the upper
            // sheet (the sheet ends at 6, the body starts at 5.5), and the lower sheet, from 9
            // down, is laid over the body.
            p->setBrush(Qt::white);
            p->drawRect(QRectF(4, 1, 8, 5));
            p->setBrush(color(QColor(120, 120, 130)));
            p->drawRoundedRect(QRectF(1.5, 5.5, 13, 6), 1.2, 1.2);
            p->setBrush(Qt::white);
            p->drawRect(QRectF(4, 9, 8, 5.5));
            p->setPen(QPen(color(blue), 0.8));
            p->drawLine(QPointF(5.5, 11), QPointF(10.5, 11));
            p->drawLine(QPointF(5.5, 12.8), QPointF(9, 12.8));
            p->setPen(Qt::NoPen);
            p->setBrush(color(green));
            p->drawEllipse(QPointF(12.6, 7.3), 0.8, 0.8);
            break;
        case Glyph::Save: {
            pen(dark, 1.0);
            p->setBrush(color(blue));
            QPainterPath disk;
            disk.moveTo(1.5, 1.5);
            disk.lineTo(12.5, 1.5);
            disk.lineTo(14.5, 3.5);
            disk.lineTo(14.5, 14.5);
            disk.lineTo(1.5, 14.5);
            disk.closeSubpath();
            p->drawPath(disk);
            // The two white areas lie on top of the disk shape, so they have to be drawn after it;
            // the red lines then go on the lower one.
            p->setBrush(Qt::white);
            p->drawRect(QRectF(4, 1.5, 7, 4.5));
            p->drawRect(QRectF(3.5, 8.5, 9, 6));
            p->setPen(QPen(color(red), 0.9));
            p->drawLine(QPointF(5, 10.5), QPointF(11, 10.5));
            p->drawLine(QPointF(5, 12.5), QPointF(11, 12.5));
            break;
        }
        }
        p->restore();
    }

private:
    Glyph glyph_;
};

} // namespace

QIcon glyphIcon(Glyph g) {
    // QIcon takes ownership of the engine and deletes it.
    return QIcon(new GlyphEngine(g));
}

#include <QApplication>
#include <QFontDatabase>

QFont namedFont(const QString& family, int pixelSize, bool bold) {
    // Works on a copy, so the application's font is untouched, while attributes not set below,
    // such as italic, carry over from it.
    QFont f = QApplication::font();
    if (QFontDatabase::hasFamily(family))
        f.setFamily(family);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
