// What a picture file's structure promises, before it is decoded: hostile files are refused on what
// they hold, sound ones pass with the memory their decode takes.
#include <gtest/gtest.h>

#include <QDataStream>

#include "services/qt/PictureStructure.h"
#include "support/EncodedPictures.h"
#include "support/PictureFiles.h"

namespace qelvo {
namespace {

using testing::iconHoldingPng;
using testing::jpegRepeatingLastScan;
using testing::pngHolding;
using testing::pngOfZeros;
using testing::progressiveJpeg;

// A JPEG's markers and no coded data: a frame of `size` whose components have these sampling factors
// (across and down in one byte), then `scans` scans.
QByteArray jpegMarkers(QSize size, bool progressive, const QList<quint8>& factors, int scans) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint16(0xffd8) << quint16(progressive ? 0xffc2 : 0xffc0) << quint16(8 + 3 * factors.size())
        << quint8(8) << quint16(size.height()) << quint16(size.width()) << quint8(factors.size());
    for (int c = 0; c < factors.size(); ++c) out << quint8(c + 1) << factors[c] << quint8(0);
    for (int s = 0; s < scans; ++s)
        out << quint16(0xffda) << quint16(8) << quint8(1) << quint8(1) << quint8(0) << quint8(0) << quint8(63)
            << quint8(0) << quint8(0x5a) << quint8(0xff) << quint8(0) << quint8(0x3c);
    out << quint16(0xffd9);
    return bytes;
}

// An icon file whose one picture is a bitmap claiming `size` (its height counts the mask too).
QByteArray iconHoldingBitmap(QSize size) {
    QByteArray dib;
    QDataStream out(&dib, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(40) << qint32(size.width()) << qint32(2 * size.height()) << quint16(1) << quint16(32)
        << quint32(0) << quint32(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    return iconHoldingPng(dib);
}

TEST(PictureStructureTest, HostileFilesAreRefusedAndSoundOnesPassWithTheirMemory) {
    const PictureUse icon{{256, 256}, {64, 64}, true};
    const PictureUse preview{kLargestShownPicture, {180, 226}};
    constexpr qint64 MB = 1 << 20;
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureUse use;
        bool refused;
        qint64 leastMemory;  // a sound file's decode takes at least this
    };
    const Case cases[] = {
        {"a PNG whose data is what its header needs", pngOfZeros({100, 100}), kWholePicture, false, 40000},
        {"an interlaced PNG", pngOfZeros({37, 21}, 8, -1, true), kWholePicture, false, 37 * 21 * 4},
        {"an interlaced PNG holding more data", pngOfZeros({37, 21}, 8, 100000, true), kWholePicture, true,
         0},
        // A few megabytes that unpack to a gigabyte: the decoder would go through all of it.
        {"a small PNG holding far more data", pngOfZeros({100, 100}, 8, qint64(1) << 30), kWholePicture, true,
         0},
        // Few enough bytes for the rows, which unpack to a thousand times more.
        {"a small PNG whose data unpacks to far more", pngOfZeros({100, 100}, 8, 40 << 20), kWholePicture,
         true, 0},
        {"a small PNG holding far more data, as an icon", pngOfZeros({100, 100}, 8, qint64(1) << 30), icon,
         true, 0},
        {"a small PNG holding more data than even unpacked rows take",
         pngHolding({10, 10}, QByteArray(100000, 'x')), kWholePicture, true, 0},
        // Eight bytes a pixel while decoded.
        {"a 16-bit PNG", pngOfZeros({2000, 2000}, 16), preview, false, 2000 * 2000 * 8},
        {"a large 16-bit PNG", pngOfZeros({4000, 4000}, 16), preview, true, 0},
        {"a PNG larger than its use", pngOfZeros({257, 10}), icon, true, 0},
        {"a large PNG", pngOfZeros({5000, 5000}), preview, false, 5000 * 5000 * 4},
        {"a huge PNG", pngOfZeros({8000, 8000}), kWholePicture, true, 0},
        {"a progressive JPEG", progressiveJpeg({64, 48}), kWholePicture, false, 64 * 48 * 4},
        {"a progressive JPEG whose last scan repeats",
         jpegRepeatingLastScan(progressiveJpeg({64, 48}), kMostJpegScans), kWholePicture, true, 0},
        // Every scan goes over every block: 3,000 x 3,000 in 4:2:0 is some 211,000 blocks.
        {"a large JPEG of 60 scans", jpegMarkers({3000, 3000}, true, {0x22, 0x11, 0x11}, 60), preview, false,
         211 * 128 * 1000},
        {"a large JPEG of 90 scans", jpegMarkers({3000, 3000}, true, {0x22, 0x11, 0x11}, 90), preview, true,
         0},
        {"a baseline JPEG previewed", jpegMarkers({5790, 5790}, false, {0x22, 0x11, 0x11}, 1), preview, false,
         0},
        // A progressive picture keeps two bytes for each of its coefficients until its last scan.
        {"a progressive JPEG in 4:2:0", jpegMarkers({5790, 5790}, true, {0x22, 0x11, 0x11}, 10), preview,
         false, 95 * MB},
        {"a progressive JPEG in 4:4:4", jpegMarkers({5790, 5790}, true, {0x11, 0x11, 0x11}, 10), preview,
         true, 0},
        {"a JPEG larger than its use", jpegMarkers({8193, 10}, false, {0x11}, 1), kWholePicture, true, 0},
        {"an icon wrapping an icon-sized PNG", iconHoldingPng(pngOfZeros({256, 256})), icon, false,
         256 * 256 * 4},
        {"an icon wrapping a large PNG", iconHoldingPng(pngOfZeros({300, 300})), icon, true, 0},
        {"an icon wrapping a PNG with far more data",
         iconHoldingPng(pngOfZeros({64, 64}, 8, qint64(1) << 30)), icon, true, 0},
        {"an icon wrapping a huge PNG", iconHoldingPng(pngOfZeros({8000, 8000})), preview, true, 0},
        {"an icon holding a bitmap", iconHoldingBitmap({48, 48}), icon, false, 48 * 48 * 4},
        {"an icon holding a large bitmap", iconHoldingBitmap({4000, 4000}), icon, true, 0},
        {"a bitmap claiming a huge picture", testing::bitmapClaiming({8000, 8000}), kWholePicture, true, 0},
        // Nothing to tell: the decoder decides.
        {"no picture", QByteArray("this is no picture"), kWholePicture, false, 0},
        {"a PNG signature alone", QByteArray("\x89PNG\r\n\x1a\n", 8), kWholePicture, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodeCost cost = decodeCost(c.bytes, c.use);
        EXPECT_EQ(cost.refused, c.refused);
        if (c.refused) continue;
        EXPECT_GE(cost.memory, c.leastMemory + c.bytes.size());
        EXPECT_LE(cost.memory, kPictureMemory);
    }
}

// Files cut short anywhere are read without a fault and never refused for what they do not hold.
TEST(PictureStructureTest, TruncatedFilesAreLeftToTheDecoder) {
    const QByteArray files[] = {pngOfZeros({300, 200}), progressiveJpeg({64, 48}),
                                iconHoldingPng(pngOfZeros({32, 32})), iconHoldingBitmap({32, 32})};
    for (const QByteArray& file : files)
        for (qsizetype length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(length);
            EXPECT_FALSE(decodeCost(file.first(length), kWholePicture).refused);
        }
}

}  // namespace
}  // namespace qelvo
