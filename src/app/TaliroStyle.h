#pragma once

#include <QProxyStyle>

// The platform's own style, with one change: under Fusion the frame of a
// group box is drawn with lines instead of from an image. Loading that image
// makes the toolkit load every image-format plugin, which is a good part of
// the program's start.
class TaliroStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};
