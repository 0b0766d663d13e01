// Draws the program's icon (a cheque and a coin on the blue of the main
// window's header) and writes it as a Windows icon file: 16 to 64 pixels as
// 32-bit bitmaps, which every part of Windows reads, and 256 pixels as PNG.
// The Windows build puts it into taliro.exe, whose shortcuts and entry in
// the list of installed programs show it.
//
//   make_icon taliro.ico

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>
#include <vector>

namespace {

// The picture on a 256-unit square, scaled to `size` pixels.
QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);

    QLinearGradient sky(0, 0, 0, 256);
    sky.setColorAt(0, QColor(20, 104, 190));
    sky.setColorAt(1, QColor(0, 64, 128));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(6, 6, 244, 244), 44, 44);

    // The cheque: a white slip with its coloured head and two written lines.
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(26, 66, 204, 124), 12, 12);
    p.setBrush(QColor(120, 170, 230));
    QPainterPath head;
    head.addRoundedRect(QRectF(26, 66, 204, 34), 12, 12);
    head.addRect(QRectF(26, 84, 204, 16));
    p.drawPath(head.simplified());
    p.setBrush(QColor(110, 110, 120));
    p.drawRect(QRectF(46, 124, 104, 14));
    p.drawRect(QRectF(46, 152, 76, 14));

    // The coin over the slip's corner.
    p.setPen(QPen(QColor(170, 120, 10), 12));
    p.setBrush(QColor(250, 205, 70));
    p.drawEllipse(QPointF(184, 178), 50, 50);
    p.setPen(QPen(QColor(200, 150, 30), 8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(184, 178), 30, 30);
    return image;
}

void put16(QByteArray& out, quint16 v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
}

void put32(QByteArray& out, quint32 v) {
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xff));
}

// An icon image as a device-independent bitmap: the header with twice the
// height (colour and mask), the rows bottom up in B G R A, then the mask of
// the transparent pixels, one bit each, rows padded to four bytes.
QByteArray bitmapEntry(const QImage& image) {
    const int w = image.width(), h = image.height();
    const int maskRow = ((w + 31) / 32) * 4;
    QByteArray out;
    put32(out, 40);
    put32(out, quint32(w));
    put32(out, quint32(2 * h));
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, quint32(w * h * 4 + maskRow * h));
    for (int i = 0; i < 4; ++i)
        put32(out, 0);
    for (int y = h - 1; y >= 0; --y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            out.append(char(qBlue(line[x])));
            out.append(char(qGreen(line[x])));
            out.append(char(qRed(line[x])));
            out.append(char(qAlpha(line[x])));
        }
    }
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < w; ++x)
            if (qAlpha(line[x]) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }
    return out;
}

QByteArray pngEntry(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon taliro.ico\n");
        return 2;
    }
    const std::vector<int> sizes{16, 20, 24, 32, 40, 48, 64, 256};
    std::vector<QByteArray> images;
    for (int size : sizes) {
        const QImage image = drawIcon(size);
        images.push_back(size >= 256 ? pngEntry(image) : bitmapEntry(image));
    }

    QByteArray ico;
    put16(ico, 0);
    put16(ico, 1); // an icon, not a cursor
    put16(ico, quint16(sizes.size()));
    quint32 offset = quint32(6 + 16 * sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        ico.append(char(sizes[i] >= 256 ? 0 : sizes[i])); // 0 stands for 256
        ico.append(char(sizes[i] >= 256 ? 0 : sizes[i]));
        ico.append('\0'); // no palette
        ico.append('\0');
        put16(ico, 1);
        put16(ico, 32);
        put32(ico, quint32(images[i].size()));
        put32(ico, offset);
        offset += quint32(images[i].size());
    }
    for (const QByteArray& image : images)
        ico.append(image);

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size() || !out.flush()) {
        std::fprintf(stderr, "make_icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
