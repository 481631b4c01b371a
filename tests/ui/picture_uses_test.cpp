// The real picture service asked as the game's controls ask it: a photo larger than the table comes
// back at the pixels each control covers on a screen of each density, drawn it fills its control's
// box there, and drawn at its own size only the part the table shows is kept.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <limits>

#include "forms/Form.h"
#include "forms/Scheduler.h"
#include "services/qt/PictureDecode.h"
#include "services/qt/PictureStructure.h"
#include "services/qt/QtPictureLoader.h"
#include "support/EncodedPictures.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "table/PictureUses.h"
#include "table/TableForm.h"
#include "view/FormView.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

// Red where a table of the usual size shows a picture at its own size, blue beyond it.
const QSize kPhoto(1600, 1200);
const QSize kTableShows(673, 566);

QString photo(const testing::TempDir& dir, const char* format) {
    QImage image(kPhoto, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QPainter(&image).fillRect(QRect(QPoint(0, 0), kTableShows), Qt::red);
    const QString path = dir.filePath(QStringLiteral("photo.") + QString::fromLatin1(format).toLower());
    EXPECT_TRUE(image.save(path, format));
    return path;
}

QImage decoded(const Picture& picture) { return picture->payload.value<QImage>(); }

// Stretched, a photo comes back at the device pixels its box covers (every pixel a box of 673.0 x 1.5
// touches); at its own size, one picture pixel to a logical pixel on any screen. A ratio that is no
// screen's (below 1, no number) counts as 1.
TEST(PictureUsesLoaded, APhotoComesBackAtThePixelsEachControlCoversOnTheScreen) {
    const double card[] = {TableForm::kCardWidth, TableForm::kCardHeight};
    const double table[] = {TableForm::kClientWidth, TableForm::kClientHeight};
    const struct {
        const char* name;
        PictureUse use;
        QSize atRatio1, atRatio1_5, atRatio2;
    } cases[] = {
        {"the table, stretched", stretchedUse(table[0], table[1]), {673, 566}, {1010, 849}, {1346, 1132}},
        {"the table, at its own size", clippedUse(table[0], table[1]), kTableShows, kTableShows, kTableShows},
        {"the custom swatch", stretchedUse(375, 375), {25, 25}, {38, 38}, {50, 50}},
        {"a card back", stretchedUse(card[0], card[1]), {71, 96}, {107, 144}, {142, 192}},
        {"the card back's preview", stretchedUse(1355, 1695), {90, 113}, {135, 170}, {180, 226}},
    };
    testing::TempDir dir;
    for (const char* format : {"PNG", "JPG"}) {
        const QString path = photo(dir, format);
        for (const auto& c : cases)
            for (const auto& [ratio, size] :
                 {std::pair(1.0, c.atRatio1), std::pair(1.5, c.atRatio1_5), std::pair(2.0, c.atRatio2),
                  std::pair(0.5, c.atRatio1),
                  std::pair(std::numeric_limits<double>::quiet_NaN(), c.atRatio1)}) {
                SCOPED_TRACE(::testing::Message() << format << ": " << c.name << " at ratio " << ratio);
                QtPictureLoader loader;
                loader.setDeviceRatio([ratio = ratio] { return ratio; });
                const Picture picture = loader.load(path, c.use);
                ASSERT_NE(picture, nullptr);
                EXPECT_EQ(picture->size, size);
                EXPECT_EQ(decoded(picture).size(), size);
            }
    }
}

// A stretched picture, decoded for the screen, is drawn by the view over its control's whole box and
// no further, at each density: the device pixels just inside every edge are the photo's, those just
// outside the table's green.
TEST(PictureUsesLoaded, AStretchedPictureFillsItsBoxAtEveryRatio) {
    testing::TempDir dir;
    QImage red(kPhoto, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString path = dir.filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(path, "PNG"));
    // Logical pixels that fall on whole device pixels at each ratio, so no edge pixel is shared.
    const QRect box(20, 30, 200, 150);
    for (const double ratio : {1.0, 1.5, 2.0}) {
        SCOPED_TRACE(ratio);
        QtPictureLoader loader;
        loader.setDeviceRatio([ratio] { return ratio; });
        VirtualClock clock;
        Runtime rt{clock};
        Form form{rt, "frmTable"};
        form.BackColor = RGB(0, 128, 0);
        form.ScaleWidth = 300 * kTwipsPerPixel;
        form.ScaleHeight = 250 * kTwipsPerPixel;
        auto* image = form.add<Image>(QStringLiteral("imgTiao"));
        image->Move(box.x() * kTwipsPerPixel, box.y() * kTwipsPerPixel, box.width() * kTwipsPerPixel,
                    box.height() * kTwipsPerPixel);
        image->Stretch = true;
        image->Picture = loader.load(path, stretchedUse(image->Width, image->Height));
        ASSERT_NE(image->Picture.value(), nullptr);
        EXPECT_EQ(image->Picture.value()->size,
                  QSize(int(std::ceil(box.width() * ratio)), int(std::ceil(box.height() * ratio))));
        QtHost host{rt};
        form.Show();
        host.refresh(form);
        const QImage shot = host.view(form)->grab(ratio);
        // The box's device pixels, then one more pixel each way.
        const int left = int(std::ceil(box.left() * ratio)), top = int(std::ceil(box.top() * ratio));
        const int right = int(std::floor((box.right() + 1) * ratio)) - 1,
                  bottom = int(std::floor((box.bottom() + 1) * ratio)) - 1;
        for (const auto& [inside, outside] :
             {std::pair(QPoint(left, top + 10), QPoint(left - 1, top + 10)),
              std::pair(QPoint(right, top + 10), QPoint(right + 1, top + 10)),
              std::pair(QPoint(left + 10, top), QPoint(left + 10, top - 1)),
              std::pair(QPoint(left + 10, bottom), QPoint(left + 10, bottom + 1))}) {
            EXPECT_EQ(QColor(shot.pixel(inside)), QColor(Qt::red)) << inside.x() << "," << inside.y();
            EXPECT_EQ(QColor(shot.pixel(outside)), QColor(0, 128, 0)) << outside.x() << "," << outside.y();
        }
    }
}

// Drawn at its own size, the picture is cut to what the table shows, not brought down to it: every
// corner of the part kept (a few pixels in, clear of JPEG's blur at the edge) is the photo's red.
TEST(PictureUsesLoaded, AtItsOwnSizeOnlyThePartTheTableShowsIsKept) {
    testing::TempDir dir;
    QtPictureLoader loader;
    for (const char* format : {"PNG", "JPG"}) {
        SCOPED_TRACE(format);
        const Picture picture =
            loader.load(photo(dir, format), clippedUse(TableForm::kClientWidth, TableForm::kClientHeight));
        ASSERT_NE(picture, nullptr);
        const QImage image = decoded(picture);
        ASSERT_EQ(image.size(), kTableShows);
        const int in = 3, right = image.width() - 1 - in, bottom = image.height() - 1 - in;
        for (const QPoint corner :
             {QPoint(in, in), QPoint(right, in), QPoint(in, bottom), QPoint(right, bottom)}) {
            const QColor c = image.pixelColor(corner);
            EXPECT_GT(c.red(), 200) << corner.x() << "," << corner.y();
            EXPECT_LT(c.blue(), 60) << corner.x() << "," << corner.y();
        }
    }
}

// A photo of a screen's size, JPEG or PNG, is decoded whole for a stretched table and then brought
// down (the cheaper way for it), so its decode holds the whole picture at its peak (a 4K JPEG, which
// its decoder could also bring down to three eighths); a camera's PNG is brought down by the reader as
// its rows come, holding far less. The loaded picture is the size shown.
TEST(PictureUsesLoaded, AScreensPhotoIsDecodedWholeAndACamerasAsItIsRead) {
    const PictureUse table = stretchedUse(TableForm::kClientWidth, TableForm::kClientHeight);
    const struct {
        const char* name;
        QByteArray bytes;
        QSize size;
        bool whole;
    } cases[] = {
        {"a 3840 x 2160 JPEG",
         testing::encodedAs(testing::photo({3840, 2160}), "jpeg", 85),
         {3840, 2160},
         true},
        {"a 1920 x 1080 PNG",
         testing::encodedAs(testing::photo({1920, 1080}), "png", 50),
         {1920, 1080},
         true},
        {"a 6000 x 4000 PNG",
         testing::encodedAs(testing::photo({6000, 4000}), "png", 50),
         {6000, 4000},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const qint64 wholePicture = qint64(c.size.width()) * c.size.height() * 4;
        const DecodeCost cost = decodeCost(c.bytes, table);
        ASSERT_FALSE(cost.refused);
        if (c.whole)
            EXPECT_GE(cost.memory, wholePicture + c.bytes.size());
        else
            EXPECT_LT(cost.memory, wholePicture / 3 + c.bytes.size());
        EXPECT_EQ(decodePicture(c.bytes, table).image.size(), QSize(673, 566));
    }
}

// The last step down is smooth: from exactly twice the size, each pixel is the mean of the 2 x 2 it
// covers, so columns of black and white one pixel wide come down to an even grey, not to one of them.
// From farther, each pixel still comes from the part of the picture it covers: the four quarters of a
// picture five times as large keep their colours.
TEST(PictureUsesLoaded, ThePictureIsBroughtDownSmoothlyFromThePartEachPixelCovers) {
    QImage stripes(200, 100, QImage::Format_RGB32);
    for (int x = 0; x < stripes.width(); ++x)
        QPainter(&stripes).fillRect(x, 0, 1, stripes.height(), x % 2 ? Qt::white : Qt::black);
    const QImage down = broughtTo(stripes, {100, 50}, false);
    ASSERT_EQ(down.size(), QSize(100, 50));
    for (const QPoint at : {QPoint(1, 1), QPoint(50, 25), QPoint(98, 48)})
        EXPECT_NEAR(QColor(down.pixel(at)).red(), 128, 2) << at.x() << "," << at.y();

    QImage quarters(1000, 500, QImage::Format_RGB32);
    const QColor colours[2][2] = {{Qt::red, Qt::green}, {Qt::blue, Qt::yellow}};
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            QPainter(&quarters).fillRect(column * 500, row * 250, 500, 250, colours[row][column]);
    const QImage small = broughtTo(quarters, {100, 50}, false);
    ASSERT_EQ(small.size(), QSize(100, 50));
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            for (const QPoint at :
                 {QPoint(column * 50 + 1, row * 25 + 1), QPoint(column * 50 + 48, row * 25 + 23)})
                EXPECT_EQ(QColor(small.pixel(at)), colours[row][column]) << at.x() << "," << at.y();
}

}  // namespace
}  // namespace qelvo
