#pragma once

// The display lists of prepared pages. Private to the engine. Items are
// small: coordinates in millimetres as floats, texts as spans of one string
// per page, fonts, colours and pens as indexes into the report's tables.

#include <QFont>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QRgb>
#include <QString>

namespace report {

struct TextItem {
    float x, y; // left end of the baseline
    quint32 offset;
    quint16 length;
    quint16 style;
};

struct LineItem {
    float x1, y1, x2, y2;
    quint16 pen;
};

struct RectItem {
    float x, y, w, h;
    qint16 pen;   // -1: no outline
    qint16 brush; // -1: no fill
};

struct ImageItem {
    float x, y, w, h;
    quint32 image; // in PreparedData::images
};

struct TextStyle {
    quint16 font;
    QRgb color;
};

struct PenSpec {
    float width; // mm
    QRgb color;
    quint8 style; // Qt::PenStyle
    friend bool operator==(const PenSpec&, const PenSpec&) = default;
};

struct PreparedPage {
    QString text;
    QList<TextItem> texts;
    QList<LineItem> lines;
    QList<RectItem> rects;
    QList<ImageItem> images;
    quint16 layout = 0;
};

struct PreparedData {
    QString title;
    QList<QPageLayout> layouts;
    QList<QFont> fonts; // at the reference size (TextMeasure.h)
    QList<TextStyle> styles;
    QList<PenSpec> pens;
    QList<QRgb> brushes;
    QList<QImage> images; // the pictures of image objects, each once
    QList<PreparedPage> pages;
};

} // namespace report
