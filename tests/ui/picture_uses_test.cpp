// The real picture service asked as the game's controls ask it: a photo larger than the table comes
// back at the size each control shows it, and drawn at its own size only the part the table shows.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "services/qt/QtPictureLoader.h"
#include "support/QtPrinters.h"
#include "support/TempDir.h"
#include "table/PictureUses.h"
#include "table/TableForm.h"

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

TEST(PictureUsesLoaded, APhotoComesBackAtTheSizeEachControlShowsIt) {
    const double card[] = {TableForm::kCardWidth, TableForm::kCardHeight};
    const double table[] = {TableForm::kClientWidth, TableForm::kClientHeight};
    const struct {
        const char* name;
        PictureUse use;
        QSize size;
    } cases[] = {
        {"the table, stretched", stretchedUse(table[0], table[1]), {1346, 1132}},
        {"the table, at its own size", clippedUse(table[0], table[1]), kTableShows},
        {"the custom swatch", stretchedUse(375, 375), {50, 50}},
        {"a card back", stretchedUse(card[0], card[1]), {142, 192}},
        {"the card back's preview", stretchedUse(1355, 1695), {180, 226}},
    };
    testing::TempDir dir;
    QtPictureLoader loader;
    for (const char* format : {"PNG", "JPG"}) {
        const QString path = photo(dir, format);
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << format << ": " << c.name);
            const Picture picture = loader.load(path, c.use);
            ASSERT_NE(picture, nullptr);
            EXPECT_EQ(picture->size, c.size);
            EXPECT_EQ(decoded(picture).size(), c.size);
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

}  // namespace
}  // namespace qelvo
