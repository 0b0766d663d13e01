/*
 * Records what a QPainter draws instead of drawing it, so that tests can look at the texts, lines
 * and rectangles. The device returns its RecordingEngine as the paint engine; that engine maps
 * each of these through the painter's transformation and appends it to the device's lists in
 * drawing order. Pixmaps and polygons are dropped.
 */
#include "RecordingDevice.h"

#include <QPaintEngine>
#include <QTextItem>
#include <cmath>

namespace {

class RecordingEngine : public QPaintEngine {
public:
    explicit RecordingEngine(RecordingDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures), device_(device) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        const QTransform t = state->transform();
        // The root of the determinant is the scale in one direction: enlarging by 2 both ways
        // gives a determinant of 4, so 2; a quarter turn gives 1. abs() covers mirrored drawing,
        // where it is negative.
        const qreal scale = std::sqrt(std::abs(t.determinant()));
        device_->texts.append(RecordingDevice::Text{item.text(), t.map(p),
                                                    item.font().pixelSize() * scale, item.font(),
                                                    state->pen().color()});
    }
    void drawLines(const QLineF* lines, int count) override {
        for (int i = 0; i < count; ++i)
            device_->lines.append(state->transform().map(lines[i]));
    }
    // mapRect() gives the upright rectangle around the result: 10 by 4 after a quarter turn is 4
    // by 10.
    void drawRects(const QRectF* rects, int count) override {
        for (int i = 0; i < count; ++i)
            device_->rects.append(state->transform().mapRect(rects[i]));
    }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}

private:
    RecordingDevice* device_;
};

} // namespace

RecordingDevice::RecordingDevice() : engine_(std::make_unique<RecordingEngine>(this)) {}
RecordingDevice::~RecordingDevice() = default;

QPaintEngine* RecordingDevice::paintEngine() const {
    return engine_.get();
}

int RecordingDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
    case PdmHeight:
        return 1000;
    case PdmWidthMM:
    case PdmHeightMM:
        return 1000;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        // 25 dots an inch is about one dot a millimetre, in keeping with the 1000 dots over 1000
        // mm above.
        return 25;
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
}

QStringList RecordingDevice::textList() const {
    QStringList list;
    for (const Text& t : texts)
        list.append(t.text);
    return list;
}

// The first text equal to the whole of `text`, or null. The pointer is into `texts`, so drawing
// more can invalidate it.
const RecordingDevice::Text* RecordingDevice::find(const QString& text) const {
    for (const Text& t : texts)
        if (t.text == text)
            return &t;
    return nullptr;
}
