#include "services/qt/PictureDecode.h"

#include <QBuffer>
#include <QImageReader>
#include <QStringList>
#include <algorithm>

#include "services/qt/PictureStructure.h"

namespace qelvo {

namespace {

// A large picture brought down to the size it is shown at: first quickly to twice that size, so the
// smooth step that follows never copies the whole picture.
QImage shrunk(QImage image, QSize wanted) {
    if (image.width() > 2 * wanted.width() || image.height() > 2 * wanted.height())
        image =
            image.scaled((2 * wanted).boundedTo(image.size()), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    return image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

bool carried(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

QImage broughtTo(QImage image, QSize wanted, bool clipped) {
    if (image.size() == wanted) return image;
    return clipped ? image.copy(QRect(QPoint(0, 0), wanted)) : shrunk(std::move(image), wanted);
}

DecodedPicture decodePicture(const QByteArray& bytes, const PictureUse& use) {
    if (decodeCost(bytes, use).refused) return {};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // The extension of a user's file says little; the bytes decide.
    QImageReader reader(&buffer);
    // The size the header gives is checked before anything is decoded.
    const QSize declared = reader.size();
    bool byReader = false;
    if (declared.isValid()) {
        const QSize wanted = decodedSize(declared, use);
        if (!wanted.isValid()) return {};
        // Only JPEG decodes straight to a smaller size or a part; other readers decode whole, then the
        // picture is scaled or cropped.
        if (wanted != declared && reader.format() == "jpeg") {
            if (use.clipped)
                reader.setClipRect(QRect(QPoint(0, 0), wanted));
            else
                reader.setScaledSize(wanted);
            byReader = true;
        }
    }
    // Qt's limit on the decode's memory: a reader that tells no size, or the size of something else,
    // is stopped by it before the memory is taken. Eight bytes a pixel, the widest format a reader
    // decodes to; never above Qt's own limit.
    const qint64 most = std::min(qint64(use.largest.width()) * use.largest.height() * 8, kPictureMemory);
    const int megabytes = int(std::max<qint64>((most + (1 << 20) - 1) >> 20, 1));
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(before > 0 ? std::min(before, megabytes) : megabytes);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(before);
    if (image.isNull()) return {};
    // What was decoded decides: a header may have told less than the truth, or nothing.
    const QSize wanted = decodedSize(image.size(), use);
    if (!wanted.isValid()) return {};
    DecodedPicture decoded;
    decoded.whole = !byReader && wanted == image.size();
    image = broughtTo(std::move(image), wanted, use.clipped);
    // Sixteen bits a channel are more than a screen shows, at twice the memory; a few formats are all
    // the answer carries.
    if (!carried(image.format()))
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    decoded.image = std::move(image);
    return decoded;
}

QStringList useArguments(const PictureUse& use) {
    QStringList arguments;
    for (const int n : {use.largest.width(), use.largest.height(), use.shown.width(), use.shown.height(),
                        int(use.keepsProportion), int(use.clipped)})
        arguments << QString::number(n);
    return arguments;
}

bool useFromArguments(const QStringList& arguments, PictureUse& use) {
    if (arguments.size() != 6) return false;
    int n[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = arguments[i].toInt(&ok);
        if (!ok) return false;
    }
    use = PictureUse{{n[0], n[1]}, {n[2], n[3]}, n[4] != 0, n[5] != 0};
    return use.largest.isValid();
}

}  // namespace qelvo
