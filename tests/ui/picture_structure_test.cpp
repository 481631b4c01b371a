// What a picture file's structure promises, before it is decoded: hostile files are refused on what
// they hold, sound ones pass with the memory their decode takes.
#include <gtest/gtest.h>
#include <time.h>

#include <QDataStream>
#include <QImage>
#include <atomic>
#include <chrono>

#include "services/qt/PictureStructure.h"
#include "services/qt/QtPictureLoader.h"
#include "support/EncodedPictures.h"
#include "support/PictureFiles.h"

namespace qelvo {
namespace {

using namespace qelvo::testing;
constexpr qint64 MB = 1 << 20;

// An icon file whose one picture is a bitmap claiming `size` (its height counts the mask too).
QByteArray iconHoldingBitmap(QSize size) {
    QByteArray dib;
    QDataStream out(&dib, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(40) << qint32(size.width()) << qint32(2 * size.height()) << quint16(1) << quint16(32)
        << quint32(0) << quint32(0) << qint32(0) << qint32(0) << quint32(0) << quint32(0);
    return iconHoldingPng(dib + QByteArray(size.width() * size.height() * 4, '\0'));
}

// A bitmap file with the oldest header, whose sizes are of two bytes, and rows of 24-bit pixels.
QByteArray oldBitmap(QSize size) {
    const int rowBytes = (size.width() * 3 + 3) / 4 * 4;
    QByteArray bytes("BM");
    QDataStream out(&bytes, QIODevice::Append);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint32(26 + rowBytes * size.height()) << quint32(0) << quint32(26) << quint32(12)
        << quint16(size.width()) << quint16(size.height()) << quint16(1) << quint16(24);
    return bytes + QByteArray(rowBytes * size.height(), '\x40');
}

// A PNG of `size` whose pixel data is `bytes` bytes of filler: the structure of a photo of that size
// whose file is that large.
QByteArray pngOfLength(QSize size, qint64 bytes) {
    const qint64 frame = pngHolding(size, {}).size();
    return pngHolding(size, QByteArray(qsizetype(bytes - frame), 'x'));
}

// A small photo-like picture: a gradient with a pattern, so the encoders have something to code.
QImage photo(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y,
                           qRgb(x * 255 / size.width(), y * 255 / size.height(), (x * 7 + y * 13) % 256));
    return image;
}

// The same with an alpha of grain, as a scan's mask may have: its rows pack to nearly their own size.
QImage withGrainyAlpha(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    quint32 noise = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const QRgb p = image.pixel(x, y);
            image.setPixel(x, y, qRgba(qRed(p), qGreen(p), qBlue(p), int(noise >> 24)));
        }
    return image;
}

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    return QImageWriter(&buffer, format).write(image) ? bytes : QByteArray();
}

// A camera's APP1 segment: a TIFF directory and a JPEG thumbnail of its own inside, markers and all.
QByteArray withExif(const QByteArray& jpeg) {
    const QByteArray body = QByteArray("Exif\0\0II*\0\x08\0\0\0", 14) + encoded(photo({40, 30}), "jpeg");
    QByteArray segment("\xff\xe1", 2);
    QDataStream(&segment, QIODevice::Append) << quint16(body.size() + 2);
    return jpeg.left(2) + segment + body + jpeg.mid(2);
}

// A one-pixel GIF in two colours, as small as the format allows.
const QByteArray kGif("GIF89a\1\0\1\0\x80\0\0\0\0\0\xff\xff\xff,\0\0\0\0\1\0\1\0\0\2\2D\1\0;", 35);

// What an animation's first picture comes with: a loop count, the picture's delay and transparent
// colour, a comment.
const QByteArray kGifExtensions = QByteArray("!\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19) +
                                  QByteArray("!\xf9\x04\x05\x0a\x00\x00\x00", 8) +
                                  QByteArray("!\xfe\x05qelvo\x00", 9);

// `bytes` with the byte at `at` made `value`.
QByteArray patched(QByteArray bytes, qsizetype at, char value) {
    bytes[at] = value;
    return bytes;
}

void putLe16(QByteArray& bytes, qsizetype at, int n) {
    bytes[at] = char(n & 255);
    bytes[at + 1] = char(n >> 8 & 255);
}

// `picture` as a GIF file whose logical screen is `screen`, the picture standing at `at` on it; with
// its colours in a table of its own rather than the screen's, and `extensions` before it, when asked.
QByteArray gifPlaced(const QImage& picture, QSize screen, QPoint at, bool ownColours = false,
                     const QByteArray& extensions = {}) {
    const QByteArray gif = gifOf(picture);
    // The header, the screen's 256 colours, then the picture's descriptor and its coded data.
    QByteArray header = gif.left(13), descriptor = gif.mid(13 + 768, 10);
    const QByteArray colours = gif.mid(13, 768), data = gif.mid(13 + 768 + 10);
    putLe16(header, 6, screen.width());
    putLe16(header, 8, screen.height());
    putLe16(descriptor, 1, at.x());
    putLe16(descriptor, 3, at.y());
    if (!ownColours) return header + colours + extensions + descriptor + data;
    header[10] = '\0';
    descriptor[9] = '\x87';
    return header + extensions + descriptor + colours + data;
}

const PictureUse kIcon{{256, 256}, {64, 64}, true};
const PictureUse kPreview{kLargestShownPicture, {180, 226}};
// A background stretched to the table, the same at its own size on a half-size table, a card back.
const PictureUse kStretched{kLargestFilePicture, {1346, 1132}};
const PictureUse kClipped{kLargestFilePicture, {673, 566}, false, true};
const PictureUse kCardBack{kLargestFilePicture, {142, 192}};

struct Case {
    const char* name;
    QByteArray bytes;
    PictureUse use;
    bool refused;
    qint64 leastMemory = 0;  // a sound file's decode takes at least this, its own bytes besides
    bool decodes = false;    // a sound file Qt's readers make a picture of
    qint64 mostMemory = 0;   // when not 0: the decode takes at most this, its own bytes besides
};

// A sound file whose decode takes exactly `memory`, its own bytes besides: any field of its structure
// read from the wrong bytes tells another figure.
Case exactly(const char* name, const QByteArray& bytes, const PictureUse& use, qint64 memory,
             bool decodes = false) {
    return {name, bytes, use, false, memory, decodes, memory};
}

void check(const Case& c) {
    SCOPED_TRACE(c.name);
    const DecodeCost cost = decodeCost(c.bytes, c.use);
    EXPECT_EQ(cost.refused, c.refused);
    if (c.decodes) {
        EXPECT_FALSE(QImage::fromData(c.bytes).isNull());
    }
    if (c.refused) return;
    EXPECT_GE(cost.memory, c.leastMemory + c.bytes.size());
    EXPECT_LE(cost.memory, kPictureMemory);
    if (c.mostMemory) {
        EXPECT_LE(cost.memory, c.mostMemory + c.bytes.size());
    }
}

// Photos as cameras and phones make them, at their real sizes: a noisy 50 MP photo at quality 95 is
// some 25 MB, a 24 MP progressive one some 11 MB, a 6000 x 4000 PNG of a noisy photo 36 to 75 MB.
TEST(PictureStructureTest, SoundPhotosFitEveryUse) {
    const QList<quint8> colour{0x22, 0x11, 0x11};
    const QByteArray baseline = jpegSkeleton({8688, 5792}, false, colour, 1, 25 * 1000 * 1000);
    const QByteArray progressive = jpegSkeleton({6000, 4000}, true, colour, 10, 11 * 1000 * 1000);
    // As encoders write it at their highest qualities: no colour sampled at less than every pixel.
    const QByteArray progressiveFull = jpegSkeleton({6000, 4000}, true, {0x11, 0x11, 0x11}, 10, 6500 * 1000);
    const QByteArray png = pngOfLength({6000, 4000}, 45 * 1000 * 1000);
    const QByteArray largePng = pngOfLength({6000, 4000}, 75 * 1000 * 1000);
    // The same with its rows interlaced: decoded whole before it is brought down.
    QByteArray interlaced = png;
    interlaced[28] = 1;
    const Case cases[] = {
        // The decoder's scale: a quarter, then the size shown.
        {"a 50 MP JPEG stretched", baseline, kStretched, false, 2172 * 1448 * 4 + 1346 * 1132 * 4},
        {"a 50 MP JPEG clipped", baseline, kClipped, false, 673 * 566 * 4},
        {"a 50 MP JPEG as a card back", baseline, kCardBack, false, 1086 * 724 * 4},
        // A 4K photo decoded whole, then brought in a fast step to 2692 x 2160, both held at once.
        exactly("a 4K JPEG stretched", jpegSkeleton({3840, 2160}, false, colour, 1, 2 * 1000 * 1000),
                kStretched, 3840 * 2160 * 4 + 2692 * 2160 * 4),
        // Three eighths, and every coefficient of some 562,500 blocks kept.
        {"a 24 MP progressive JPEG stretched", progressive, kStretched, false,
         562500 * 128 + 2250 * 1500 * 4},
        {"a 24 MP progressive JPEG clipped", progressive, kClipped, false, 562500 * 128 + 673 * 566 * 4},
        {"a 24 MP progressive JPEG as a card back", progressive, kCardBack, false, 562500 * 128},
        // 1,125,000 blocks: the coefficients are let go before the picture is brought to the size shown.
        {"a 24 MP progressive 4:4:4 JPEG stretched", progressiveFull, kStretched, false,
         1125000 * 128 + 2250 * 1500 * 4},
        // Brought down as its rows come: the picture shown and a few rows of the whole width.
        {"a 6000 x 4000 PNG stretched", png, kStretched, false, 1346 * 1132 * 4, false, 1346 * 1132 * 4 + MB},
        {"a 6000 x 4000 PNG as a card back", png, kCardBack, false, 142 * 192 * 4, false, 142 * 192 * 4 + MB},
        {"a 75 MB PNG stretched", largePng, kStretched, false, 1346 * 1132 * 4, false, 1346 * 1132 * 4 + MB},
        {"a 75 MB PNG as a card back", largePng, kCardBack, false, 142 * 192 * 4, false, 142 * 192 * 4 + MB},
        // The rows down to the clip's bottom, then the clip.
        {"a 6000 x 4000 PNG clipped", png, kClipped, false, 6000 * 566 * 4 + 673 * 566 * 4, false,
         6000 * 566 * 4 + 673 * 566 * 4 + MB},
        {"a 75 MB PNG clipped", largePng, kClipped, false, 6000 * 566 * 4 + 673 * 566 * 4, false,
         6000 * 566 * 4 + 673 * 566 * 4 + MB},
        // Decoded whole, then brought down.
        {"an interlaced 6000 x 4000 PNG stretched", interlaced, kStretched, false,
         96000000 + 2692 * 2264 * 4},
        {"an interlaced 6000 x 4000 PNG clipped", interlaced, kClipped, false, 96000000 + 673 * 566 * 4},
        {"an interlaced 6000 x 4000 PNG as a card back", interlaced, kCardBack, false, 96000000},
    };
    for (const Case& c : cases) check(c);
}

TEST(PictureStructureTest, HostileFilesAreRefusedAndSoundOnesPassWithTheirMemory) {
    const QByteArray jpeg = encoded(photo({64, 48}), "jpeg");
    const QByteArray stray4x4 = jpegWithStray(jpegSkeleton({5790, 5790}, true, {0x11, 0x11, 0x11}, 10));
    const QByteArray png = pngOfZeros({40, 30});
    // Its height of four bytes, -48.
    QByteArray bitmapTopDown = encoded(photo({64, 48}), "bmp");
    putLe16(bitmapTopDown, 22, -48 & 0xffff);
    putLe16(bitmapTopDown, 24, 0xffff);
    const Case cases[] = {
        {"a PNG whose data is what its header needs", pngOfZeros({100, 100}), kWholePicture, false, 40000,
         true},
        {"an interlaced PNG", pngOfZeros({37, 21}, 8, -1, true), kWholePicture, false, 37 * 21 * 4, true},
        {"a PNG written by Qt", encoded(photo({64, 48}), "png"), kWholePicture, false, 64 * 48 * 4, true},
        {"a grey PNG with alpha", pngOf(withGrainyAlpha(photo({640, 480})), PngKind::GreyAlpha),
         kWholePicture, false, 640 * 480 * 4, true},
        {"a grey PNG with alpha previewed", pngOf(withGrainyAlpha(photo({640, 480})), PngKind::GreyAlpha),
         kPreview, false, 640 * 480 * 4, true},
        {"a grey PNG with alpha, 16 bits", pngOf(withGrainyAlpha(photo({640, 480})), PngKind::GreyAlpha, 16),
         kPreview, false, 640 * 480 * 8, true},
        // The rows' bytes at most, which unpack to more: the decoder unpacks the rest quickly, in no memory.
        {"an interlaced PNG holding more data", pngOfZeros({37, 21}, 8, 100000, true), kWholePicture, false,
         37 * 21 * 4},
        // A few megabytes that unpack to a gigabyte: the decoder would go through all of it.
        {"a small PNG holding far more data", pngOfZeros({100, 100}, 8, qint64(1) << 30), kWholePicture,
         true},
        {"a small PNG holding far more data, as an icon", pngOfZeros({100, 100}, 8, qint64(1) << 30), kIcon,
         true},
        {"a small PNG holding more data than even unpacked rows take",
         pngHolding({10, 10}, QByteArray(100000, 'x')), kWholePicture, true},
        // Few enough bytes for the rows: the decoder unpacks the rest in some 40 ms, in no memory.
        {"a small PNG whose data unpacks to far more", pngOfZeros({100, 100}, 8, 40 << 20), kWholePicture,
         false, 40000},
        // Eight bytes a pixel while decoded.
        {"a 16-bit PNG", pngOfZeros({2000, 2000}, 16), kPreview, false, 2000 * 2000 * 8},
        {"a large 16-bit PNG", pngOfZeros({4000, 4000}, 16), kPreview, false, 4000 * 4000 * 8},
        {"a huge 16-bit PNG", pngOfZeros({5000, 5000}, 16), kPreview, true},
        {"a PNG larger than its use", pngOfZeros({257, 10}), kIcon, true},
        // Brought down to the preview as its rows come; as 16 bits a channel, decoded whole first.
        {"a large PNG", pngOfZeros({5000, 5000}), kPreview, false, 180 * 226 * 4, false, 180 * 226 * 4 + MB},
        {"a huge PNG", pngOfZeros({8000, 8000}), kWholePicture, true},
        {"a PNG signature alone", QByteArray("\x89PNG\r\n\x1a\n", 8), kWholePicture, true},
        {"a PNG with its data before its header",
         png.left(8) + png.mid(33, png.size() - 45) + png.mid(8, 25) + png.right(12), kWholePicture, true},
        {"a PNG with no end", png.left(png.size() - 12), kWholePicture, true},
        {"a PNG with its end chunk reaching past the file", png.left(png.size() - 1), kWholePicture, true},
        // Four bits of red, green, blue and alpha.
        {"a PNG of a depth its colours cannot have", patched(png, 24, 4), kWholePicture, true},
        // Three bytes a pixel in colour without alpha: 30,100 bytes of rows.
        {"a colour PNG holding more data than its rows can need",
         patched(pngHolding({100, 100}, QByteArray(40000, 'x')), 25, 2), kWholePicture, true},
        {"a palette PNG of 16 bits", patched(patched(pngClaiming({40, 30}), 24, 16), 25, 3), kWholePicture,
         true},
        exactly("a grey PNG of one bit", patched(patched(pngClaiming({40, 30}), 24, 1), 25, 0), kWholePicture,
                40 * 30 * 4),
        // The header's fields the decoder knows one value of, or two; its length, and its only place.
        {"a PNG of another compression", patched(png, 26, 1), kWholePicture, true},
        {"a PNG of another filter method", patched(png, 27, 1), kWholePicture, true},
        {"a PNG of another interlace", patched(png, 28, 2), kWholePicture, true},
        {"a PNG whose header is a byte longer",
         png.left(8) + QByteArray("\0\0\0\x0e", 4) + png.mid(12, 17) + '\0' + png.mid(29), kWholePicture,
         true},
        {"a PNG with a second header", png.left(33) + png.mid(8, 25) + png.mid(33), kWholePicture, true},
        // Sizes of four bytes, past what two can hold.
        {"a PNG as wide as a file's picture may be", pngClaiming({65535, 10}), kStretched, false},
        {"a PNG wider than a file's picture may be", pngClaiming({65537, 10}), kStretched, true},
        {"a PNG taller than a file's picture may be", pngClaiming({10, 65537}), kStretched, true},

        // Qt writes colour in 4:2:0: 8 x 6 blocks of brightness, 4 x 3 of each colour.
        exactly("a JPEG written by Qt", jpeg, kWholePicture, 64 * 128 + 64 * 48 * 4, true),
        exactly("a progressive JPEG", progressiveJpeg(photo({64, 48})), kWholePicture,
                (48 + 2 * 12) * 128 + 64 * 128 + 64 * 48 * 4, true),
        {"a camera's JPEG with a thumbnail inside", withExif(jpeg), kWholePicture, false, 64 * 48 * 4, true},
        {"a JPEG with restart markers", jpegWithRestarts(), kWholePicture, false, 16 * 8 * 4, true},
        // The decoder steps over a marker that has no segment wherever it finds one.
        {"a JPEG with standalone markers between its segments",
         jpegWithRestarts(QByteArray("\xff\x01\xff\xd3", 4)), kWholePicture, false, 16 * 8 * 4, true},
        // Comments and arithmetic coding's conditions are read or skipped, an empty segment too.
        {"a JPEG with comments", jpegWithRestarts(QByteArray("\xff\xfe\x00\x07qelvo", 9)), kWholePicture,
         false, 16 * 8 * 4, true},
        {"a JPEG with empty conditions", jpegWithRestarts(QByteArray("\xff\xcc\x00\x02", 4)), kWholePicture,
         false, 16 * 8 * 4},
        {"a JPEG with bytes after its end", jpeg + QByteArray("\xff\xd8\xff\xc0\x00\x11junk", 10),
         kWholePicture, false, 64 * 48 * 4, true},
        {"a JPEG with a stray byte after its start", jpegWithStray(jpeg), kWholePicture, false, 64 * 48 * 4,
         true},
        {"a progressive JPEG whose last scan repeats",
         jpegRepeatingLastScan(progressiveJpeg({64, 48}), kMostJpegScans), kWholePicture, true},
        // The skipped byte hides nothing.
        {"a stray byte before a repeated scan",
         jpegWithStray(jpegRepeatingLastScan(progressiveJpeg({64, 48}), kMostJpegScans)), kWholePicture,
         true},
        {"a stray byte before a progressive JPEG in 4:4:4", stray4x4, kPreview, true},
        {"stray bytes with 0xFF among them",
         jpegWithStray(stray4x4, QByteArray("\x01\xff\x00\xff\xff\x00", 6)), kPreview, true},
        // Every scan goes over every block: 3,000 x 3,000 in 4:2:0 is some 211,000 blocks.
        {"a large JPEG of 60 scans", jpegSkeleton({3000, 3000}, true, {0x22, 0x11, 0x11}, 60), kPreview,
         false, 211 * 128 * 1000},
        {"a large JPEG of 90 scans", jpegSkeleton({3000, 3000}, true, {0x22, 0x11, 0x11}, 90), kPreview,
         true},
        {"a baseline JPEG previewed", jpegSkeleton({5790, 5790}, false, {0x22, 0x11, 0x11}, 1), kPreview,
         false},
        // A progressive picture keeps two bytes for each of its coefficients until its last scan.
        {"a progressive JPEG in 4:2:0", jpegSkeleton({5790, 5790}, true, {0x22, 0x11, 0x11}, 10), kPreview,
         false, 95 * MB},
        {"a progressive JPEG in 4:4:4", jpegSkeleton({5790, 5790}, true, {0x11, 0x11, 0x11}, 10), kPreview,
         true},
        {"a JPEG larger than its use", jpegSkeleton({8193, 10}, false, {0x11}, 1), kWholePicture, true},
        // A height of nothing leaves it to a line count after the data.
        {"a JPEG whose height comes later", jpegSkeleton({64, 0}, false, {0x11}, 1), kWholePicture, true},
        {"a JPEG with a second frame after its scan",
         jpeg.left(jpeg.size() - 2) + jpegSkeleton({5790, 5790}, true, {0x11, 0x11, 0x11}, 10).mid(2),
         kPreview, true},
        {"a JPEG with no scan", jpegSkeleton({64, 48}, false, {0x11}, 0), kWholePicture, true},
        {"a JPEG whose segment runs past its end", jpeg.left(jpeg.indexOf("\xff\xc4") + 10), kWholePicture,
         true},
        {"a JPEG with a marker the decoder does not know",
         jpegWithRestarts(QByteArray("\xff\xf3\x00\x02", 4)), kWholePicture, true},

        {"an icon wrapping an icon-sized PNG", iconHoldingPng(pngOfZeros({256, 256})), kIcon, false,
         256 * 256 * 4, true},
        {"an icon wrapping a large PNG", iconHoldingPng(pngOfZeros({300, 300})), kIcon, true},
        {"an icon wrapping a PNG with far more data",
         iconHoldingPng(pngOfZeros({64, 64}, 8, qint64(1) << 30)), kIcon, true},
        {"an icon wrapping a huge PNG", iconHoldingPng(pngOfZeros({8000, 8000})), kPreview, true},
        {"an icon holding a bitmap", iconHoldingBitmap({48, 48}), kIcon, false, 48 * 48 * 4},
        {"an icon holding a large bitmap", iconHoldingBitmap({4000, 4000}), kIcon, true},
        // Its colours and its mask while decoded, then carried at four bytes a pixel; the bitmap's header
        // is the entry's first bytes (at 22).
        exactly("an icon holding a bitmap wider than tall", iconHoldingBitmap({40, 24}), kIcon, 12 * 40 * 24),
        {"an icon holding a bitmap with the oldest header", patched(iconHoldingBitmap({40, 24}), 22, 12),
         kIcon, true},
        {"an icon holding a bitmap of three bits a pixel", patched(iconHoldingBitmap({40, 24}), 22 + 14, 3),
         kIcon, true},
        exactly("a cursor holding a PNG", patched(iconHoldingPng(pngOfZeros({32, 32})), 2, 2), kIcon,
                32 * 32 * 4),
        {"an icon naming one PNG 3,000 times", iconNamingPng(pngOfZeros({256, 256}, 8, 4 << 20), 3000), kIcon,
         false, 256 * 256 * 4},
        {"an icon naming one PNG 65,535 times", iconNamingPng(png, 65535), kIcon, false, 40 * 30 * 4},
        {"an icon whose entry runs past its end", iconHoldingPng(png).chopped(1), kIcon, true},
        {"an icon of no entries", QByteArray("\0\0\1\0\0\0", 6), kIcon, true},
        {"a bitmap claiming a huge picture", bitmapClaiming({8000, 8000}), kWholePicture, true},
        {"a bitmap with its rows cut short", encoded(photo({64, 48}), "bmp").chopped(1), kWholePicture, true},
        {"a bitmap written by Qt", encoded(photo({64, 48}), "bmp"), kWholePicture, false, 64 * 48 * 4, true},
        // Rows padded to four bytes; a palette's bytes before them.
        exactly("a bitmap of odd width", encoded(photo({63, 48}), "bmp"), kWholePicture, 63 * 48 * 4, true),
        {"a bitmap of odd width cut short", encoded(photo({63, 48}), "bmp").chopped(1), kWholePicture, true},
        {"a bitmap of 256 colours cut short",
         encoded(photo({63, 48}).convertToFormat(QImage::Format_Indexed8), "bmp").chopped(1), kWholePicture,
         true},
        exactly("a bitmap whose rows come from the top down", bitmapTopDown, kWholePicture, 64 * 48 * 4,
                true),
        {"a bitmap compressed as a JPEG", patched(encoded(photo({64, 48}), "bmp"), 30, 4), kWholePicture,
         true},
        exactly("a bitmap with the oldest header", oldBitmap({300, 258}), kWholePicture, 300 * 258 * 4, true),
        {"a bitmap with the oldest header cut short", oldBitmap({300, 258}).chopped(1), kWholePicture, true},
        {"a GIF", kGif, kWholePicture, false, 4, true},
        {"a GIF of real size in 256 colours", gifOf(photo({1024, 768})), kWholePicture, false, 1024 * 768 * 4,
         true},
        {"a GIF of real size previewed", gifOf(photo({1024, 768})), kPreview, false, 1024 * 768 * 4, true},
        {"a GIF of no picture", kGif.left(13 + 6) + ';', kWholePicture, true},
        exactly("a GIF87a", QByteArray(kGif).replace("GIF89a", "GIF87a"), kWholePicture, 12, true),
        // The screen is decoded at eight bytes a pixel, then carried at four. Each size's two bytes
        // differ and neither is 0, so a size read from a wrong byte, or with its bytes swapped, tells
        // another size.
        exactly("a GIF 1500 wide", gifOf(photo({1500, 1000})), kWholePicture, 12 * 1500 * 1000, true),
        exactly("a GIF 2000 wide", gifOf(photo({2000, 1500})), kWholePicture, 12 * 2000 * 1500, true),
        exactly("a GIF 1500 tall", gifOf(photo({300, 1500})), kWholePicture, 12 * 300 * 1500, true),
        // The screen's own size, where the picture would hide a misread one.
        exactly("a GIF whose screen is larger than its picture", gifPlaced(photo({40, 30}), {2000, 1300}, {}),
                kWholePicture, 12 * 2000 * 1300, true),
        // The picture's place and size, where the screen would hide a misread one: on a screen of no
        // size, they make the screen.
        exactly("a GIF on a screen of no size", gifPlaced(photo({1201, 775}), {0, 0}, {291, 519}),
                kWholePicture, 12 * (291 + 1201) * (519 + 775), true),
        exactly("a GIF with a picture's own colours and an animation's extensions",
                gifPlaced(photo({40, 30}), {40, 30}, {}, true, kGifExtensions), kWholePicture, 12 * 40 * 30,
                true),
        // Nothing to tell: the decoder decides.
        {"no picture", QByteArray("this is no picture"), kWholePicture, false},
    };
    for (const Case& c : cases) check(c);
}

// A picture whose peak is the budget exactly is decoded; one byte more is not.
TEST(PictureStructureTest, APictureOfExactlyTheBudgetIsAccepted) {
    const QSize size{8000, 5000};
    const QByteArray exact = pngOfLength(size, kPictureMemory - qint64(size.width()) * size.height() * 4);
    const DecodeCost cost = decodeCost(exact, kWholePicture);
    EXPECT_FALSE(cost.refused);
    EXPECT_EQ(cost.memory, kPictureMemory);
    EXPECT_TRUE(decodeCost(exact + '\0', kWholePicture).refused);
}

// A JPEG's structure tells its decode's memory: the decoder's rows (a few of the whole width, 128 bytes a
// column) and the picture, four bytes a pixel; and, for a picture of several scans or one whose scan
// leaves components for later, two bytes for each coefficient of its 8 x 8 blocks, each component's
// blocks padded to its sampling. A 64 x 48 grey picture has 48 blocks, 8,192 bytes of rows and 12,288
// of pixels.
TEST(PictureStructureTest, AJpegsFrameAndScansTellItsMemory) {
    const QByteArray grey = jpegSkeleton({64, 48}, false, {0x11}, 1);
    const QByteArray greyProgressive = jpegSkeleton({64, 48}, true, {0x11}, 10);
    const QByteArray greyFirstScan = jpegSkeleton({64, 48}, true, {0x11}, 1);
    // The frame is the first segment.
    const auto ofKind = [](const QByteArray& jpeg, char marker) { return patched(jpeg, 3, marker); };
    // Colour scanned a component at a time, cut short after the first.
    const QByteArray firstComponentOnly = jpegSkeleton({64, 48}, false, {0x11, 0x11, 0x11}, 0).chopped(2) +
                                          QByteArray("\xff\xda\x00\x08\x01\x01\x00\x00\x3f\x00", 10) +
                                          QByteArray(16, '\x5a');
    const Case cases[] = {
        exactly("a baseline frame", grey, kWholePicture, 20480),
        exactly("an extended frame", ofKind(grey, '\xc1'), kWholePicture, 20480),
        exactly("an arithmetic-coded frame", ofKind(grey, '\xc9'), kWholePicture, 20480),
        exactly("a colour baseline frame", jpegSkeleton({64, 48}, false, {0x22, 0x11, 0x11}, 1),
                kWholePicture, 20480),
        exactly("a progressive frame", greyProgressive, kWholePicture, 48 * 128 + 20480),
        // Cut short after its first scan, which alone would not keep the blocks.
        exactly("a progressive JPEG's first scan", greyFirstScan, kWholePicture, 48 * 128 + 20480),
        exactly("an arithmetic-coded progressive JPEG's first scan", ofKind(greyFirstScan, '\xca'),
                kWholePicture, 48 * 128 + 20480),
        exactly("a JPEG cut short after a scan of its first component", firstComponentOnly, kWholePicture,
                3 * 48 * 128 + 20480),
        // 100 x 60 in 4:2:2: brightness 13 x 8 blocks padded to 14 x 8, each colour 7 x 8 (50 x 60
        // pixels); 12,800 bytes of rows, 24,000 of pixels.
        exactly("a progressive JPEG in 4:2:2", jpegSkeleton({100, 60}, true, {0x21, 0x11, 0x11}, 10),
                kWholePicture, (14 * 8 + 2 * 7 * 8) * 128 + 36800),
        // In 4:1:1: brightness padded to 16 x 8 blocks, each colour 4 x 8 (25 x 60 pixels).
        exactly("a progressive JPEG in 4:1:1", jpegSkeleton({100, 60}, true, {0x41, 0x11, 0x11}, 10),
                kWholePicture, (16 * 8 + 2 * 4 * 8) * 128 + 36800),
        exactly("a JPEG of the most scans", jpegSkeleton({64, 48}, true, {0x11}, kMostJpegScans),
                kWholePicture, 48 * 128 + 20480),
        {"a JPEG of one scan more", jpegSkeleton({64, 48}, true, {0x11}, kMostJpegScans + 1), kWholePicture,
         true},
        // 6,000 x 6,000 grey is 562,500 blocks, 30 scans of it the most; as a card back, decoded at an
        // eighth (750 x 750).
        exactly("scans over the most blocks", jpegSkeleton({6000, 6000}, true, {0x11}, 30), kCardBack,
                562500 * 128 + 6000 * 128 + 750 * 750 * 4),
        {"scans over more blocks", jpegSkeleton({6000, 6000}, true, {0x11}, 31), kCardBack, true},
        {"a lossless frame", ofKind(grey, '\xc3'), kWholePicture, true},
        {"a differential frame", ofKind(grey, '\xc5'), kWholePicture, true},
        {"an arithmetic-coded lossless frame", ofKind(grey, '\xcb'), kWholePicture, true},
        exactly("a four-colour frame", jpegSkeleton({64, 48}, false, {0x11, 0x11, 0x11, 0x11}, 1),
                kWholePicture, 20480),
        {"a frame of two components", jpegSkeleton({64, 48}, false, {0x11, 0x11}, 1), kWholePicture, true},
        // A segment's length is its fields' own: a byte more in the frame or the scan header is refused.
        {"a frame longer than its components", grey.left(5) + '\x0c' + grey.mid(6, 9) + '\0' + grey.mid(15),
         kWholePicture, true},
        {"a scan header longer than its components",
         grey.left(18) + '\x09' + grey.mid(19, 6) + '\0' + grey.mid(25), kWholePicture, true},
        {"a component sampled at nothing", jpegSkeleton({64, 48}, false, {0x01}, 1), kWholePicture, true},
        {"a component sampled five times", jpegSkeleton({64, 48}, false, {0x51, 0x11, 0x11}, 1),
         kWholePicture, true},
    };
    for (const Case& c : cases) check(c);
}

// A progressive JPEG keeps every coefficient of every component at the file's own size, however small
// it is shown: a cropped 54 MP photo in 4:2:0, as a card back, takes the whole budget.
TEST(PictureStructureTest, AProgressiveJpegsCoefficientsCountAtTheFilesSize) {
    const QSize size{9249, 5863};
    const QList<quint8> factors{0x22, 0x11, 0x11};
    // Brightness 1157 x 733 blocks, padded to 1158 x 734; each colour 579 x 367 (4625 x 2932 pixels).
    const qint64 coefficients = qint64(1158 * 734 + 2 * 579 * 367) * 128;
    // The decoder's rows, and the picture at an eighth of its size.
    const qint64 decoding = 9249 * 128 + 1157 * 733 * 4;
    const qint64 fileBytes = kPictureMemory - coefficients - decoding;
    const auto file = [&](bool progressive, qint64 bytes) {
        const int scans = progressive ? 10 : 1;
        const qint64 frame = jpegSkeleton(size, progressive, factors, scans, 0).size();
        return jpegSkeleton(size, progressive, factors, scans, bytes - frame);
    };
    const DecodeCost exact = decodeCost(file(true, fileBytes), kCardBack);
    EXPECT_FALSE(exact.refused);
    EXPECT_EQ(exact.memory, kPictureMemory);
    EXPECT_TRUE(decodeCost(file(true, fileBytes + 1), kCardBack).refused);
    // A baseline one is decoded a band of rows at a time: the same frame and file take all but the
    // coefficients.
    const DecodeCost baseline = decodeCost(file(false, fileBytes), kCardBack);
    EXPECT_FALSE(baseline.refused);
    EXPECT_EQ(baseline.memory, kPictureMemory - coefficients);
}

// A phone's portrait photo is checked as it stands turned: its sizes against the use's largest, the
// size it is shown at and what its decode holds. A 4000 x 3000 JPEG turned a quarter stands 3000 x
// 4000: a use allowing 3000 x 4000 takes it turned, or mirrored across a diagonal, never as stored.
// Stretched to 1000 x 2000, turned it is decoded at half its size (2000 x 1500 of 4 bytes) and brought
// to 2000 x 1000 before the turn (8 MB); as stored, no eighth of it is tall enough, so it decodes
// whole. A quarter turn holds the picture twice: at its own size, or a clip of 3000 x 3000.
TEST(PictureStructureTest, ATurnedPhotosSizesAreThoseOfTheTurnedPicture) {
    const QByteArray stored = jpegSkeleton({4000, 3000}, false, {0x22, 0x11, 0x11}, 1);
    const auto turned = [&](int orientation, bool bigEndian = false) {
        return jpegWithApp1(stored, exifData(orientation, bigEndian));
    };
    const PictureUse portrait{{3000, 4000}};
    const PictureUse tall{kLargestFilePicture, {1000, 2000}};
    const PictureUse square{kLargestFilePicture, {3000, 3000}, false, true};
    // The decoder's rows: 128 bytes a column.
    const qint64 rows = 4000 * 128;
    const Case cases[] = {
        {"as stored, in a portrait's bounds", turned(1), portrait, true},
        {"mirrored, in a portrait's bounds", turned(2), portrait, true},
        {"turned half round, in a portrait's bounds", turned(3, true), portrait, true},
        {"upside down, in a portrait's bounds", turned(4), portrait, true},
        exactly("mirrored across a diagonal, in a portrait's bounds", turned(5), portrait, 2 * 48000000),
        exactly("turned a quarter, in a portrait's bounds", turned(6), portrait, 2 * 48000000),
        exactly("mirrored across the other diagonal, in a portrait's bounds", turned(7, true), portrait,
                2 * 48000000),
        exactly("turned a quarter back, in a portrait's bounds", turned(8, true), portrait, 2 * 48000000),
        exactly("as stored, stretched tall", turned(1), tall, 48000000 + 8000000),
        exactly("turned a quarter, stretched tall", turned(6), tall, 12000000 + 8000000),
        exactly("turned a quarter back, stretched tall", turned(8, true), tall, 12000000 + 8000000),
        exactly("mirrored across a diagonal, stretched tall", turned(5, true), tall, 12000000 + 8000000),
        exactly("as stored, clipped", turned(1), square, rows + 36000000),
        exactly("turned half round, clipped", turned(3), square, rows + 36000000),
        exactly("turned a quarter, clipped", turned(6), square, 2 * 36000000),
        exactly("mirrored across the other diagonal, clipped", turned(7), square, 2 * 36000000),
    };
    for (const Case& c : cases) check(c);
}

// The header the decode is planned from: sizes of four bytes, the depth, the colours' kind, the
// interlace; nothing for a file that is no PNG or names no size an image can have.
TEST(PictureStructureTest, APngsHeaderIsReadFromItsOwnBytes) {
    const struct {
        const char* name;
        QByteArray bytes;
        std::optional<PngHeader> header;
    } cases[] = {
        {"interlaced, 16 bits", pngOfZeros({291, 519}, 16, -1, true), PngHeader{{291, 519}, 16, 6, true}},
        {"grey with alpha", pngOf(photo({258, 3}), PngKind::GreyAlpha), PngHeader{{258, 3}, 8, 4, false}},
        {"past what two bytes hold", pngClaiming({70000, 65537}), PngHeader{{70000, 65537}, 8, 6, false}},
        {"of no width", pngClaiming({0, 30}), std::nullopt},
        {"wider than an image can be", patched(pngClaiming({40, 30}), 16, '\x80'), std::nullopt},
        {"a JPEG", encoded(photo({64, 48}), "jpeg"), std::nullopt},
    };
    for (const auto& [name, bytes, expected] : cases) {
        SCOPED_TRACE(name);
        const std::optional<PngHeader> header = pngHeader(bytes);
        ASSERT_EQ(header.has_value(), expected.has_value());
        if (!header) continue;
        EXPECT_EQ(header->size, expected->size);
        EXPECT_EQ(header->depth, expected->depth);
        EXPECT_EQ(header->colourType, expected->colourType);
        EXPECT_EQ(header->interlaced, expected->interlaced);
    }
}

// Files cut short anywhere are read without a fault; cut inside their structure, they are refused.
TEST(PictureStructureTest, TruncatedFilesAreRefused) {
    const QByteArray jpeg = encoded(photo({64, 48}), "jpeg");
    const struct {
        QByteArray bytes;
        qsizetype signature;  // shorter, the file is of no format the check knows
        qsizetype followed;   // this long or longer, it holds a picture the decoder reads
    } files[] = {{pngOfZeros({300, 200}), 8, 0},
                 {iconHoldingPng(pngOfZeros({32, 32})), 6, 0},
                 {iconHoldingBitmap({32, 32}), 6, 0},
                 {encoded(photo({64, 48}), "bmp"), 2, 0},
                 // The first picture is all the decoder reads: the trailer after it is not needed.
                 {kGif, 4, kGif.size() - 1},
                 // Coded data cut short is decoded as far as it goes.
                 {jpeg, 2, jpeg.indexOf("\xff\xda") + 14}};
    for (const auto& [file, signature, followed] : files)
        for (qsizetype length = 0; length < file.size(); ++length) {
            SCOPED_TRACE(length);
            const bool refused = length >= signature && !(followed > 0 && length >= followed);
            EXPECT_EQ(decodeCost(file.first(length), kWholePicture).refused, refused);
        }
}

// The processor time this thread has used.
std::chrono::nanoseconds threadTime() {
    timespec t{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}

// However the file is made, the check goes over its bytes a few times at most, and ends at once when
// its caller stops waiting: each takes a few milliseconds of processor time (at most 3; 105 in the
// sanitizers' unoptimised build, on a busy machine), and stopped, some microseconds (at most 150; 6
// milliseconds seen in the sanitizers' build on a busy machine).
TEST(PictureStructureTest, TheCheckEndsQuicklyAndWhenStopped) {
    const QByteArray png = pngOfZeros({256, 256}, 8, 4 << 20);
    struct Timed {
        const char* name;
        QByteArray bytes;
        bool refused;
    };
    const Timed files[] = {
        {"an icon naming one PNG 3,000 times", iconNamingPng(png, 3000), false},
        {"an icon naming one PNG 65,535 times", iconNamingPng(pngOfZeros({40, 30}), 65535), false},
        // Each entry a different length of the same bytes: weighed apart, they run out the check's work.
        {"an icon of 65,535 overlapping PNGs", iconOfOverlappingPngs(png, 65535), true},
        {"a stray byte before a repeated scan",
         jpegWithStray(jpegRepeatingLastScan(progressiveJpeg({64, 48}), kMostJpegScans)), true},
        {"a 50 MP JPEG", jpegSkeleton({8688, 5792}, false, {0x22, 0x11, 0x11}, 1, 25 * 1000 * 1000), false},
    };
    for (const Timed& f : files) {
        SCOPED_TRACE(f.name);
        const auto start = threadTime();
        EXPECT_EQ(decodeCost(f.bytes, kCardBack).refused, f.refused);
        const auto checked = threadTime() - start;
        EXPECT_LT(checked, std::chrono::milliseconds(kAddressSanitized ? 1000 : 100));
        const std::atomic<bool> stop{true};
        const auto stopped = threadTime();
        EXPECT_TRUE(decodeCost(f.bytes, kWholePicture, &stop).refused);
        const auto stoppedAfter = threadTime() - stopped;
        EXPECT_LT(stoppedAfter, std::chrono::milliseconds(kAddressSanitized ? 60 : 5));
        std::printf("%-40s checked in %6lld us, stopped in %4lld us of processor time\n", f.name,
                    qint64(checked.count() / 1000), qint64(stoppedAfter.count() / 1000));
    }
}

}  // namespace
}  // namespace qelvo
