/*
 * Draws Fusion's group-box frames as a filled, rounded outline in shades of the palette's window
 * colour, and passes every other element or base style on to QProxyStyle.
 */
#include "TaliroStyle.h"

#include <QPainter>
#include <QStyleOption>

void TaliroStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                QPainter* painter, const QWidget* widget) const {
    if (element == PE_FrameGroupBox &&
        baseStyle()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0) {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QColor window = option->palette.window().color();
        painter->setPen(window.darker(135));
        painter->setBrush(window.darker(103));
        // The half-pixel inset centres the one-pixel pen on pixels: edges 0 and 100 become 0.5 and
        // 99.5.
        painter->drawRoundedRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}
