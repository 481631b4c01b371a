#pragma once
// Pictures encoded by Qt, for the tests and benchmarks that link Qt Gui.
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

namespace qelvo::testing {

// `image` as a progressive JPEG file: several scans, each going over every block once more.
inline QByteArray progressiveJpeg(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    return writer.write(image) ? bytes : QByteArray();
}

// A progressive JPEG of `size` in one colour.
inline QByteArray progressiveJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 60));
    return progressiveJpeg(image);
}

}  // namespace qelvo::testing
