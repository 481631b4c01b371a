// A PNG read a row at a time with libpng: every colour kind and depth comes as Qt's whole decode of the
// same file gives it, brought down by the area mean or cut; a file libpng cannot follow gives no
// picture, and rows cut short below a clip's bottom are never read.
#include <gtest/gtest.h>

#include <QImage>

#include "services/qt/AreaMean.h"
#include "services/qt/PngRows.h"
#include "support/EncodedPictures.h"
#include "support/PictureFiles.h"

namespace qelvo {
namespace {

using testing::PngKind;

// The photo with an alpha that varies from pixel to pixel, clear and opaque among them.
QImage withAlpha(QImage image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = (line[x] & 0xffffff) | quint32((x * 7 + y * 3) % 256) << 24;
    }
    return image;
}

// The largest difference of any channel between two pictures of the same size.
int mostApart(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int off :
                 {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q), qAlpha(p) - qAlpha(q)})
                most = std::max(most, std::abs(off));
        }
    return most;
}

TEST(PngRows, EveryKindComesAsItsWholeDecodeBroughtDownOrCut) {
    const QImage source = withAlpha(testing::photo({301, 207}));
    const struct {
        const char* name;
        QByteArray bytes;
    } kinds[] = {
        {"colour", testing::pngOf(source, PngKind::Colour)},
        {"colour and alpha", testing::pngOf(source, PngKind::ColourAlpha)},
        {"colour, 16 bits", testing::pngOf(source, PngKind::Colour, 16)},
        {"colour and alpha, 16 bits", testing::pngOf(source, PngKind::ColourAlpha, 16)},
        {"grey", testing::pngOf(source, PngKind::Grey)},
        {"grey, 16 bits", testing::pngOf(source, PngKind::Grey, 16)},
        {"grey and alpha", testing::pngOf(source, PngKind::GreyAlpha)},
        {"grey and alpha, 16 bits", testing::pngOf(source, PngKind::GreyAlpha, 16)},
        {"palette", testing::pngOf(source, PngKind::Palette)},
        {"written by Qt", testing::encodedAs(source, "png")},
    };
    // Down on both sides, down on one only, many rows to a new one, the whole width.
    const QSize sizes[] = {{71, 53}, {301, 40}, {120, 3}, {1, 1}};
    for (const auto& k : kinds) {
        const QImage whole = QImage::fromData(k.bytes);
        ASSERT_EQ(whole.size(), source.size()) << k.name;
        for (const QSize size : sizes) {
            SCOPED_TRACE(::testing::Message() << k.name << " at " << size.width() << "x" << size.height());
            // Each new pixel the mean of what it covers, in premultiplied colour, as the area mean
            // makes it of the whole picture (in either of its orders, within a level).
            const QImage scaled = pngRowsDecoded(k.bytes, size, true);
            ASSERT_EQ(scaled.size(), size);
            const QImage mean = areaMean(whole, size);
            EXPECT_EQ(scaled.format(), mean.format());
            EXPECT_LE(mostApart(scaled, mean), 1);
            // Cut, the very pixels of the whole decode's part, in the format the answer carries.
            const QImage part = pngRowsDecoded(k.bytes, size, false);
            const QImage expected =
                whole.copy(QRect(QPoint(0, 0), size))
                    .convertToFormat(whole.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
            EXPECT_EQ(part, expected);
        }
    }
}

// Raw rows of a 40 x 30 picture in 8-bit colour and alpha, each with the filter byte `filter`.
QByteArray rawRows(int rows, char filter = '\0') {
    QByteArray raw;
    for (int y = 0; y < rows; ++y) raw += filter + QByteArray(40 * 4, char(y * 8));
    return raw;
}

QByteArray zlibOf(const QByteArray& raw) { return qCompress(raw).mid(4); }

TEST(PngRows, AFileLibpngCannotFollowGivesNoPicture) {
    const QSize size{40, 30};
    const QByteArray sound = testing::pngHolding(size, zlibOf(rawRows(30)));
    const struct {
        const char* name;
        QByteArray bytes;
        int rowsRead;  // a clip down to this row is still given; 0: none is
    } cases[] = {
        {"the rows cut short", testing::pngHolding(size, zlibOf(rawRows(15))), 15},
        {"no rows at all", testing::pngHolding(size, zlibOf({})), 0},
        {"a filter there is none of", testing::pngHolding(size, zlibOf(rawRows(30, '\x07'))), 0},
        {"a filter there is none of from the twentieth row",
         testing::pngHolding(size, zlibOf(rawRows(19) + rawRows(11, '\x07'))), 19},
        // A block of a kind deflate does not have.
        {"data that is no deflate stream", testing::pngHolding(size, QByteArray("\x78\x9c\x07\x00\x00", 5)),
         0},
        {"a header alone", sound.left(33), 0},
        {"an interlaced picture", testing::pngOfZeros(size, 8, -1, true), 0},
        {"no PNG", QByteArray("GIF89a"), 0},
        {"nothing", QByteArray(), 0},
    };
    ASSERT_FALSE(pngRowsDecoded(sound, size, true).isNull());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(pngRowsDecoded(c.bytes, {20, 15}, true).isNull());
        EXPECT_TRUE(pngRowsDecoded(c.bytes, size, false).isNull());
        const QImage clip = pngRowsDecoded(c.bytes, {40, c.rowsRead ? c.rowsRead : 1}, false);
        EXPECT_EQ(clip.isNull(), c.rowsRead == 0);
        if (!clip.isNull()) {
            EXPECT_EQ(clip.pixelColor(0, c.rowsRead - 1), QColor(8 * (c.rowsRead - 1), 8 * (c.rowsRead - 1),
                                                                 8 * (c.rowsRead - 1), 8 * (c.rowsRead - 1)));
        }
    }
    // Larger than the picture on either side is no part of it.
    EXPECT_TRUE(pngRowsDecoded(sound, {41, 30}, false).isNull());
    EXPECT_TRUE(pngRowsDecoded(sound, {40, 31}, true).isNull());
}

}  // namespace
}  // namespace qelvo
