// A photo comes out as its camera meant it: each of Exif's eight orientations, written in either byte
// order, turns the picture at every use, and Exif data that is broken anywhere leaves it as stored.
#include <gtest/gtest.h>

#include <QImage>
#include <array>
#include <optional>
#include <vector>

#include "services/qt/Orientation.h"
#include "services/qt/PictureDecode.h"
#include "services/qt/PictureStructure.h"
#include "support/EncodedPictures.h"
#include "support/PictureFiles.h"
#include "support/QuarterCorners.h"

namespace qelvo {
namespace {

using testing::cornersTurned;
using testing::encodedAs;
using testing::exifData;
using testing::expectCorners;
using testing::jpegWithApp1;
using testing::quarters;

const QSize kStored(192, 128);

const QByteArray& storedJpeg() {
    static const QByteArray jpeg = encodedAs(quarters(kStored), "jpeg", 95);
    return jpeg;
}

// Each orientation in each byte order, on a photo of four coloured quarters, for each kind of use the
// game has: the whole picture (as a held one is), stretched to the table (larger than the photo: its
// own size), to a card back, to the preview and to the swatch; and at its own size on a table smaller
// than the picture, which keeps the top-left part of the turned picture (another corner of the stored
// one each time): three quarters of it each way show all four quarters at their corners, three eighths
// only the quarter at the top-left, which a part from anywhere else would not.
TEST(PictureOrientation, EachOrientationComesOutAsTheCameraMeantItAtEveryUse) {
    for (const bool bigEndian : {false, true})
        for (int orientation = 1; orientation <= 8; ++orientation) {
            const QByteArray jpeg = jpegWithApp1(storedJpeg(), exifData(orientation, bigEndian));
            const QSize upright = orientation >= 5 ? kStored.transposed() : kStored;
            const struct {
                const char* name;
                PictureUse use;
                QSize size;
            } uses[] = {
                {"at its own size", kWholePicture, upright},
                {"stretched beyond its size", {kLargestFilePicture, {1346, 1132}}, upright},
                {"a card back", {kLargestFilePicture, {71, 96}}, {71, 96}},
                {"the preview", {kLargestFilePicture, {90, 113}}, {90, 113}},
                {"the swatch", {kLargestFilePicture, {25, 25}}, {25, 25}},
                {"clipped to three quarters",
                 {kLargestFilePicture, upright * 3 / 4, false, true},
                 upright * 3 / 4},
                {"clipped to three eighths",
                 {kLargestFilePicture, upright * 3 / 8, false, true},
                 upright * 3 / 8},
            };
            for (const auto& u : uses) {
                SCOPED_TRACE(::testing::Message() << (bigEndian ? "MM" : "II") << ", orientation "
                                                  << orientation << ", " << u.name);
                EXPECT_EQ(decodeCost(jpeg, u.use).orientation, orientation);
                const DecodedPicture decoded = decodePicture(jpeg, u.use);
                ASSERT_FALSE(decoded.image.isNull());
                EXPECT_EQ(decoded.image.size(), u.size);
                EXPECT_EQ(decoded.whole, u.size == upright && !u.use.clipped);
                const auto corners = cornersTurned(orientation);
                if (u.use.clipped && u.use.shown.width() < upright.width() / 2)
                    expectCorners(decoded.image, {corners[0], corners[0], corners[0], corners[0]});
                else
                    expectCorners(decoded.image, corners);
            }
        }
}

// The turn alone, on a picture of one pixel a quarter: each pixel goes exactly where Exif says, in
// every format the JPEG reader gives (colour, grey, and from Qt 6.8 a four-colour picture's own).
TEST(PictureOrientation, TheTurnMovesEveryPixelExactly) {
    std::vector<QImage::Format> formats{QImage::Format_RGB32, QImage::Format_ARGB32,
                                        QImage::Format_Grayscale8};
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    formats.push_back(QImage::Format_CMYK8888);
#endif
    for (const QImage::Format format : formats) {
        const QImage stored = quarters({2, 2}).convertToFormat(format);
        for (int orientation = 1; orientation <= 8; ++orientation) {
            SCOPED_TRACE(::testing::Message() << "format " << format << ", orientation " << orientation);
            const QImage upright = turned(stored, orientation);
            ASSERT_EQ(upright.size(), QSize(2, 2));
            EXPECT_EQ(upright.format(), format);
            const QPoint at[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
            for (int i = 0; i < 4; ++i)
                EXPECT_EQ(upright.pixel(at[i]), stored.pixel(at[cornersTurned(orientation)[size_t(i)]]))
                    << "corner " << i;
        }
    }
    // A picture wider than tall stands taller than wide after a quarter turn, and each of its stored
    // pixels is found at the place storedPart names for it.
    QImage stored(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) stored.setPixel(x, y, qRgb(x * 40, y * 80, 7));
    for (int orientation = 1; orientation <= 8; ++orientation) {
        SCOPED_TRACE(orientation);
        const QImage upright = turned(stored, orientation);
        ASSERT_EQ(upright.size(), turnedSize(stored.size(), orientation));
        for (int y = 0; y < upright.height(); ++y)
            for (int x = 0; x < upright.width(); ++x) {
                const QRect from = storedPart(QRect(x, y, 1, 1), stored.size(), orientation);
                ASSERT_EQ(from.size(), QSize(1, 1));
                EXPECT_EQ(upright.pixel(x, y), stored.pixel(from.topLeft())) << x << "," << y;
            }
    }
}

// Where exifData puts the orientation's entry, the directory's second: 6 bytes of Exif's name, 8 of
// the header, 2 of the count and 12 of the first entry.
constexpr int kEntry = 28;

// Exif data broken anywhere tells nothing: the picture stays as stored. A segment that is no Exif
// data at all is passed over, so a later one may still tell.
TEST(PictureOrientation, BrokenExifDataLeavesThePictureAsStored) {
    const QByteArray sound = exifData(6, false);
    const QByteArray xmp("http://ns.adobe.com/xap/1.0/\0<x:xmpmeta/>", 41);
    const auto with = [&](int at, std::initializer_list<int> bytes) {
        QByteArray data = sound;
        for (const int b : bytes) data[at++] = char(b);
        return data;
    };
    const struct {
        const char* name;
        QByteArray data;
        std::optional<int> orientation;
    } cases[] = {
        {"sound, little-endian", sound, 6},
        {"sound, big-endian", exifData(6, true), 6},
        {"no Exif data (XMP)", xmp, std::nullopt},
        {"Exif's name cut short", sound.left(5), std::nullopt},
        {"Exif's name and nothing after", sound.left(6), kAsStored},
        {"a byte order there is none of", with(6, {'I', 'M'}), kAsStored},
        {"not TIFF's 42", with(8, {43}), kAsStored},
        {"the header cut short", sound.left(12), kAsStored},
        {"the directory past the end", with(10, {0x40}), kAsStored},
        {"the directory at the largest offset", with(10, {0xff, 0xff, 0xff, 0xff}), kAsStored},
        {"no entries", with(14, {0, 0}), kAsStored},
        {"the entry cut inside its value", sound.left(kEntry + 9), kAsStored},
        {"the entry cut just after it", sound.left(kEntry + 12), 6},
        {"more entries than the data holds", with(14, {0xff, 0xff}), 6},
        {"a long number", with(kEntry + 2, {4, 0}), kAsStored},
        {"two numbers", with(kEntry + 4, {2}), kAsStored},
        {"orientation 0", with(kEntry + 8, {0}), kAsStored},
        {"orientation 9", with(kEntry + 8, {9}), kAsStored},
        {"orientation 6 in the other byte order", with(kEntry + 8, {0, 6}), kAsStored},
        {"another tag", with(kEntry, {0x13}), kAsStored},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(exifOrientation(c.data), c.orientation);
        // As a JPEG's segment the file is sound: decoded as stored where the data tells nothing.
        const QByteArray jpeg = jpegWithApp1(storedJpeg(), c.data);
        const DecodeCost cost = decodeCost(jpeg, kWholePicture);
        EXPECT_FALSE(cost.refused);
        EXPECT_EQ(cost.orientation, c.orientation.value_or(kAsStored));
        const QImage image = decodePicture(jpeg, kWholePicture).image;
        EXPECT_EQ(image.size(), turnedSize(kStored, cost.orientation));
        // Segments that are no Exif data are passed over; the first Exif data decides, sound or not.
        EXPECT_EQ(
            decodeCost(jpegWithApp1(jpegWithApp1(storedJpeg(), exifData(3, true)), c.data), kWholePicture)
                .orientation,
            c.orientation.value_or(3));
    }
    // Exif data after the first scan is read by no decoder before it decodes.
    const QByteArray afterScan =
        storedJpeg().chopped(2) + jpegWithApp1("\xff\xd8", sound).mid(2) + "\xff\xd9";
    EXPECT_EQ(decodeCost(afterScan, kWholePicture).orientation, kAsStored);
    EXPECT_EQ(decodeCost(jpegWithApp1(storedJpeg(), xmp), kWholePicture).orientation, kAsStored);
}

// Any byte of the Exif data garbage, or the data cut anywhere: no read past it, an orientation Exif has
// or none, and the file still decodes.
TEST(PictureOrientation, ExifDataOfAnyBytesIsReadSafely) {
    for (const bool bigEndian : {false, true}) {
        const QByteArray sound = exifData(8, bigEndian);
        for (qsizetype at = 0; at < sound.size(); ++at) {
            for (const int value : {0x00, 0x01, 0x12, 0x7f, 0x80, 0xff}) {
                QByteArray data = sound;
                data[at] = char(value);
                const std::optional<int> o = exifOrientation(data);
                ASSERT_TRUE(!o || (*o >= 1 && *o <= 8)) << at << ": " << value;
            }
            // Cut there: the orientation is told only once its whole entry is in.
            const QByteArray cut = sound.left(at);
            const std::optional<int> o = exifOrientation(cut);
            ASSERT_TRUE(!o || *o == (at >= kEntry + 12 ? 8 : kAsStored)) << "cut at " << at;
            const DecodeCost cost = decodeCost(jpegWithApp1(storedJpeg(), cut), kWholePicture);
            EXPECT_FALSE(cost.refused) << "cut at " << at;
        }
    }
}

}  // namespace
}  // namespace qelvo
