// Pictures from files: what decodes, and what must give a null picture without a block or a crash.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>

#include "services/qt/QtPictureLoader.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::TempDir;

class PictureLoaderTest : public ::testing::Test {
  protected:
    static QByteArray encoded(const QImage& image, const char* format) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        EXPECT_TRUE(image.save(&buffer, format));
        return bytes;
    }
    static QImage sample() {
        QImage image(7, 5, QImage::Format_ARGB32);
        image.fill(QColor(10, 200, 30));
        image.setPixelColor(6, 4, QColor(250, 0, 120));
        return image;
    }

    TempDir dir;
    QtPictureLoader loader;
};

TEST_F(PictureLoaderTest, APictureFileLoadsWithItsSizeAndPixels) {
    const QImage image = sample();
    // The content decides the format, whatever the name says.
    const QString paths[] = {dir.write("背面 1.png", encoded(image, "PNG")),
                             dir.write("named-bmp.bmp", encoded(image, "PNG")),
                             dir.write("no-extension", encoded(image, "BMP"))};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const Picture picture = loader.load(path);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->name, path);
        EXPECT_EQ(picture->size, QSize(7, 5));
        ASSERT_TRUE(picture->payload.canConvert<QImage>());
        const QImage loaded = picture->payload.value<QImage>();
        EXPECT_EQ(loaded.size(), QSize(7, 5));
        EXPECT_EQ(loaded.pixelColor(0, 0), QColor(10, 200, 30));
        EXPECT_EQ(loaded.pixelColor(6, 4), QColor(250, 0, 120));

        // Every load is a picture of its own.
        EXPECT_FALSE(samePicture(picture, loader.load(path)));
    }
}

TEST_F(PictureLoaderTest, AnythingElseGivesANullPictureWithoutBlocking) {
    const QByteArray png = encoded(sample(), "PNG");
    const QString paths[] = {
        dir.write("text.png", "this is no picture\n"),
        dir.write("empty.png", {}),
        dir.write("truncated.png", png.first(png.size() / 2)),
        dir.write("header-only.png", png.first(16)),
        dir.makeDir("folder.png"),
        dir.makeFifo("fifo.png"),
        dir.makeSymlink("broken.png", "nowhere.png"),
        dir.filePath("missing.png"),
        "/dev/null",
        "",
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        Picture picture = std::make_shared<const PictureData>();
        EXPECT_TRUE(testing::returnsWithoutBlocking([&] { picture = loader.load(path); }, path));
        EXPECT_FALSE(picture);
    }
}

}  // namespace
}  // namespace qelvo
