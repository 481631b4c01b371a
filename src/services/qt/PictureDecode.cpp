#include "services/qt/PictureDecode.h"

#include <zlib.h>

#include <QIODevice>
#include <QImageReader>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "services/qt/AreaMean.h"
#include "services/qt/Orientation.h"
#include "services/qt/PictureStructure.h"

namespace qelvo {

namespace {

// The file's bytes as the reader reads them, where they lie: never a copy of them. Its first bytes may
// be told otherwise (`head`), for a header that says less than the file's.
class FileBytes final : public QIODevice {
  public:
    explicit FileBytes(const QByteArray& bytes, QByteArray head = {})
        : bytes_(bytes), head_(std::move(head)) {
        // Unbuffered: the reader's reads come here at the position asked for, with no copy between.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }

  protected:
    qint64 readData(char* data, qint64 most) override {
        const qint64 at = pos();
        const qint64 n = std::clamp<qint64>(bytes_.size() - at, 0, most);
        std::memcpy(data, bytes_.constData() + at, size_t(n));
        if (at < head_.size())
            std::memcpy(data, head_.constData() + at, size_t(std::min(n, head_.size() - at)));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    const QByteArray& bytes_;
    const QByteArray head_;
};

// A PNG's signature and header chunk with the height told as `height`: the reader then reads the rows
// down to it and no further (the rest of the pixel data it passes over as more than it needs).
QByteArray pngHeadOfHeight(const QByteArray& bytes, int height) {
    constexpr int kHeaderEnd = 8 + 8 + 13;  // signature, length and type, fields
    QByteArray head = bytes.first(kHeaderEnd + 4);
    qToBigEndian(quint32(height), head.data() + 20);
    const auto* typed = reinterpret_cast<const Bytef*>(head.constData() + 12);
    qToBigEndian(quint32(crc32(crc32(0, nullptr, 0), typed, 4 + 13)), head.data() + kHeaderEnd);
    return head;
}

bool carried(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

QImage broughtTo(QImage image, QSize wanted, bool clipped, int orientation) {
    // Brought down or cut as stored, where it is largest, then turned at its smallest.
    const QSize stored = turnedSize(wanted, orientation);
    if (image.size() != stored)
        image = clipped ? image.copy(storedPart(QRect(QPoint(0, 0), wanted), image.size(), orientation))
                        : areaMean(image, stored);
    return turned(std::move(image), orientation);
}

PictureUse onScreen(const PictureUse& use, double ratio) {
    if (!use.shown.isValid() || use.clipped || use.keepsProportion || !(ratio > 1)) return use;
    // Beyond any screen's density.
    constexpr double kMostRatio = 8;
    // Every device pixel the box touches (a box of 673 logical pixels covers 1009.5 at 1.5); the
    // small allowance keeps a product such as 100 x 1.1 from rounding up a pixel more.
    const auto covered = [r = std::min(ratio, kMostRatio)](int n) {
        return int(std::min(std::ceil(n * r - 1e-6), double(std::numeric_limits<int>::max())));
    };
    PictureUse device = use;
    device.shown = QSize(covered(use.shown.width()), covered(use.shown.height()));
    return device;
}

DecodedPicture decodePicture(const QByteArray& bytes, const PictureUse& use) {
    const DecodeCost cost = decodeCost(bytes, use);
    if (cost.refused) return {};
    // What the use asks of is the picture turned as its camera meant; the reader reads it as stored.
    const int orientation = cost.orientation;
    // A PNG's rows in order are read down to a clip's bottom and no further.
    const std::optional<PngHeader> png = pngHeader(bytes);
    const PngRead pngWay = png ? pngRead(*png, use, bytes.size()) : PngRead::Whole;
    FileBytes file(bytes, pngWay == PngRead::TopRows
                              ? pngHeadOfHeight(bytes, decodedSize(png->size, use).height())
                              : QByteArray());
    // The extension of a user's file says little; the bytes decide.
    QImageReader reader(&file);
    // The turn is ours (Orientation.h): each Qt's reader turns in its own way, or not at all.
    reader.setAutoTransform(false);
    // The size the header gives is checked before anything is decoded.
    const QSize declared = reader.size();
    bool byReader = pngWay == PngRead::TopRows;
    if (declared.isValid()) {
        const QSize upright = turnedSize(declared, orientation);
        const QSize wanted = decodedSize(upright, use);
        if (!wanted.isValid()) return {};
        // JPEG decodes straight to a part, or to a smaller size where decodedWhole says so (its decoder
        // scales by eighths, then Qt means the rest by area), a PNG of the kinds pngRead names straight
        // to a smaller size; other readers decode whole, then the picture is brought down or cropped.
        const bool jpeg = reader.format() == "jpeg";
        if (wanted != upright && jpeg && use.clipped) {
            reader.setClipRect(storedPart(QRect(QPoint(0, 0), wanted), declared, orientation));
            byReader = true;
        } else if (wanted != upright &&
                   ((jpeg && !decodedWhole(upright, use, bytes.size())) || pngWay == PngRead::Scaled)) {
            reader.setScaledSize(turnedSize(wanted, orientation));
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
    const QSize upright = turnedSize(image.size(), orientation);
    const QSize wanted = decodedSize(upright, use);
    if (!wanted.isValid()) return {};
    DecodedPicture decoded;
    // Turned, the whole picture is still the file's own at its own size: what any use of it shows.
    decoded.whole = !byReader && wanted == upright;
    image = broughtTo(std::move(image), wanted, use.clipped, orientation);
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
