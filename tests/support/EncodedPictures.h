#pragma once
// Pictures encoded by Qt, for the tests and benchmarks that link Qt Gui.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace qelvo::testing {

// `image` as a file of `format` at `quality` (-1: the writer's own), progressive where JPEG allows.
inline QByteArray encodedAs(const QImage& image, const char* format, int quality = -1,
                            bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

// `image` as a progressive JPEG file: several scans, each going over every block once more.
inline QByteArray progressiveJpeg(const QImage& image) { return encodedAs(image, "jpeg", -1, true); }

// A progressive JPEG of `size` in one colour.
inline QByteArray progressiveJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 60));
    return progressiveJpeg(image);
}

// A photo as a camera gives one: red growing across it and green down it (to 247), blue in a pattern,
// each with a grain of 0 to 7 in every pixel.
inline QImage photo(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 29);
            line[x] = qRgb(int(qint64(x) * 247 / size.width()) + grain,
                           int(qint64(y) * 247 / size.height()) + grain, ((x ^ y) & 127) + grain);
        }
    }
    return image;
}

}  // namespace qelvo::testing
