#include "services/qt/Orientation.h"

#include <QTransform>
#include <algorithm>
#include <utility>

namespace qelvo {

namespace {

// The Exif tag that holds the orientation, and the kind of number it must be: one unsigned short.
constexpr qint64 kOrientationTag = 0x0112;
constexpr qint64 kShort = 3;

// The stored pixel that shows at `at` in the turned picture.
QPoint storedPoint(QPoint at, QSize stored, int orientation) {
    const int x = at.x(), y = at.y(), right = stored.width() - 1, bottom = stored.height() - 1;
    switch (orientation) {
        case 2:
            return {right - x, y};
        case 3:
            return {right - x, bottom - y};
        case 4:
            return {x, bottom - y};
        case 5:
            return {y, x};
        case 6:
            return {y, bottom - x};
        case 7:
            return {right - y, bottom - x};
        case 8:
            return {right - y, x};
        default:
            return at;
    }
}

}  // namespace

std::optional<int> exifOrientation(QByteArrayView app1) {
    if (!app1.startsWith(QByteArrayView("Exif\0\0", 6))) return std::nullopt;
    // A TIFF header, then its first directory of 12-byte entries, every offset counted from the header.
    const QByteArrayView tiff = app1.sliced(6);
    const bool little = tiff.startsWith("II");
    if (!little && !tiff.startsWith("MM")) return kAsStored;
    // A number of `bytes` bytes at `at` in the data's byte order; -1 where it would run past the end.
    const auto number = [&](qint64 at, int bytes) -> qint64 {
        if (at < 0 || at > tiff.size() - bytes) return -1;
        qint64 n = 0;
        for (int i = 0; i < bytes; ++i) n = n << 8 | quint8(tiff[at + (little ? bytes - 1 - i : i)]);
        return n;
    };
    if (number(2, 2) != 42) return kAsStored;
    const qint64 directory = number(4, 4);
    const qint64 entries = number(directory, 2);
    // Each entry is looked at once, and only while it lies within the data: the loop ends with it.
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        const qint64 tag = number(entry, 2);
        if (tag < 0 || number(entry + 8, 4) < 0) break;
        if (tag != kOrientationTag) continue;
        const qint64 value = number(entry + 8, 2);
        const bool sound = number(entry + 2, 2) == kShort && number(entry + 4, 4) == 1;
        return sound && value >= 1 && value <= 8 ? int(value) : kAsStored;
    }
    return kAsStored;
}

bool turnsAQuarter(int orientation) { return orientation >= 5 && orientation <= 8; }

QSize turnedSize(QSize size, int orientation) {
    return turnsAQuarter(orientation) ? size.transposed() : size;
}

QRect storedPart(QRect part, QSize stored, int orientation) {
    const QPoint a = storedPoint(part.topLeft(), stored, orientation);
    const QPoint b = storedPoint(part.bottomRight(), stored, orientation);
    return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                 QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

QImage turned(QImage image, int orientation) {
    // Qt turns a quarter exactly, pixel for pixel, when the transform is one.
    const auto quarter = [](const QImage& i, qreal degrees) {
        return i.transformed(QTransform().rotate(degrees));
    };
    switch (orientation) {
        case 2:
            return std::move(image).mirrored(true, false);
        case 3:
            return std::move(image).mirrored(true, true);
        case 4:
            return std::move(image).mirrored(false, true);
        case 5:
            return quarter(std::move(image).mirrored(false, true), 90);
        case 6:
            return quarter(image, 90);
        case 7:
            return quarter(std::move(image).mirrored(true, false), 90);
        case 8:
            return quarter(image, 270);
        default:
            return image;
    }
}

}  // namespace qelvo
