#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

// A paint device that keeps what is drawn on it instead of pixels: texts with
// their baseline start, fonts and colours, lines and rectangles, all in the
// painter's coordinates mapped through its transform. One unit is whatever
// the painter was given (the report engine paints in millimetres).
class RecordingDevice : public QPaintDevice {
public:
    struct Text {
        QString text;
        QPointF pos;
        qreal pixelSize; // in device units, the transform applied
        QFont font;
        QColor color;
    };
    RecordingDevice();
    ~RecordingDevice() override;

    QList<Text> texts;
    QList<QLineF> lines;
    QList<QRectF> rects;

    QStringList textList() const;
    // The first text drawn exactly as `text`, or null.
    const Text* find(const QString& text) const;

    QPaintEngine* paintEngine() const override;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    std::unique_ptr<QPaintEngine> engine_;
};
