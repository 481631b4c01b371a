// Pictures from files: what decodes, and what must give a null picture without a block or a crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QStringList>

#include "services/qt/QtPictureLoader.h"
#include "support/EncodedPictures.h"
#include "support/PictureFiles.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::bitmapClaiming;
using testing::iconHoldingPng;
using testing::jpegRepeatingLastScan;
using testing::pngClaiming;
using testing::pngOfZeros;
using testing::progressiveJpeg;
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

    // The file at path made `size` bytes long (a sparse file: no disk is taken).
    static QString larger(const QString& path, qint64 size) {
        EXPECT_TRUE(QFile::resize(path, size));
        return path;
    }

    static QImage filled(QSize size) {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(10, 200, 30));
        return image;
    }

    TempDir dir;
    QtPictureLoader loader;
};

// Qt's warnings while it lives: a decode that Qt's allocation limit stopped says so.
class Warnings {
  public:
    Warnings() { previous_ = qInstallMessageHandler(&Warnings::record); }
    ~Warnings() {
        qInstallMessageHandler(previous_);
        seen().clear();
    }
    bool anyContains(const char* text) const { return seen().filter(QLatin1String(text)).size() > 0; }

  private:
    static QStringList& seen() {
        static QStringList list;
        return list;
    }
    static void record(QtMsgType, const QMessageLogContext&, const QString& message) { seen() << message; }
    QtMessageHandler previous_ = nullptr;
};

TEST_F(PictureLoaderTest, APictureFileLoadsWithItsSizeAndPixels) {
    const QImage image = sample();
    // The content decides the format, whatever the name says.
    const QString paths[] = {dir.write("背面 1.png", encoded(image, "PNG")),
                             dir.write("named-bmp.bmp", encoded(image, "PNG")),
                             dir.write("no-extension", encoded(image, "BMP"))};
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        const Picture picture = loader.load(path, kWholePicture);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->name, path);
        EXPECT_EQ(picture->size, QSize(7, 5));
        ASSERT_TRUE(picture->payload.canConvert<QImage>());
        const QImage loaded = picture->payload.value<QImage>();
        EXPECT_EQ(loaded.size(), QSize(7, 5));
        EXPECT_EQ(loaded.pixelColor(0, 0), QColor(10, 200, 30));
        EXPECT_EQ(loaded.pixelColor(6, 4), QColor(250, 0, 120));

        // Every load is a picture of its own.
        EXPECT_FALSE(samePicture(picture, loader.load(path, kWholePicture)));
    }
}

TEST_F(PictureLoaderTest, AnythingElseGivesANullPictureWithoutBlocking) {
    const QByteArray png = encoded(sample(), "PNG");
    const QString paths[] = {
        dir.write("text.png", "this is no picture\n"),
        dir.write("empty.png", {}),
        dir.write("truncated.png", png.first(png.size() / 2)),
        dir.write("header-only.png", png.first(16)),
        larger(dir.write("larger than any picture.png", png), qint64(200) << 20),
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
        EXPECT_TRUE(
            testing::returnsWithoutBlocking([&] { picture = loader.load(path, kWholePicture); }, path));
        EXPECT_FALSE(picture);
    }
}

TEST_F(PictureLoaderTest, APictureIsReadOnlyWithinItsUseAndNoLargerThanShown) {
    const PictureUse icon{{256, 256}, {64, 64}, true};
    const PictureUse preview{kLargestShownPicture, {180, 226}};
    const QColor green(10, 200, 30), clear(0, 0, 0, 0);
    struct Case {
        const char* name;
        QByteArray bytes;
        PictureUse use;
        QSize loaded;  // invalid: no picture
        QColor middle = QColor(10, 200, 30);
    };
    const Case cases[] = {
        {"a background at the largest size", encoded(filled({8192, 1}), "PNG"), kWholePicture, {8192, 1}},
        {"a background a pixel too wide", encoded(filled({8193, 1}), "PNG"), kWholePicture, {}},
        {"a background a pixel too tall", encoded(filled({1, 8193}), "BMP"), kWholePicture, {}},
        // Qt alone would try this one and give up only at its own allocation limit.
        {"a header claiming a huge picture", pngClaiming({8193, 8193}), kWholePicture, {}},
        {"a bitmap header claiming a wide picture", bitmapClaiming({9000, 4000}), kWholePicture, {}},
        {"an icon at the largest size, shown small", encoded(filled({256, 256}), "PNG"), icon, {64, 64}},
        {"a wide icon keeps its proportion", encoded(filled({200, 100}), "BMP"), icon, {64, 32}},
        {"an icon a pixel too large", encoded(filled({257, 257}), "PNG"), icon, {}},
        {"an icon file holding an icon", iconHoldingPng(encoded(filled({48, 48}), "PNG")), icon, {48, 48}},
        // The directory of these says 256 x 256: what the file holds decides.
        {"an icon file holding a large picture",
         iconHoldingPng(encoded(filled({300, 300}), "PNG")),
         icon,
         {}},
        {"an icon file holding a huge picture",
         iconHoldingPng(encoded(filled({3000, 3000}), "PNG")),
         icon,
         {}},
        {"an icon file holding a large picture, previewed",
         iconHoldingPng(pngOfZeros({3000, 3000})),
         preview,
         {180, 226},
         clear},
        {"a large picture previewed", encoded(filled({1000, 800}), "PNG"), preview, {180, 226}},
        {"a large JPEG previewed", encoded(filled({1000, 800}), "JPEG"), preview, {180, 226}},
        {"a large progressive JPEG previewed", progressiveJpeg(filled({1000, 800})), preview, {180, 226}},
        {"a small picture previewed", encoded(filled({100, 50}), "PNG"), preview, {100, 50}},
        {"an interlaced picture", pngOfZeros({37, 21}, 8, -1, true), kWholePicture, {37, 21}, clear},
        {"a 16-bit picture previewed", pngOfZeros({2000, 1500}, 16), preview, {180, 226}, clear},
        // Files that unpack or go over their data far beyond what their size needs.
        {"a small PNG holding far more data", pngOfZeros({100, 100}, 8, qint64(1) << 30), kWholePicture, {}},
        {"a small PNG holding far more data, as an icon",
         pngOfZeros({100, 100}, 8, qint64(1) << 30),
         icon,
         {}},
        {"a JPEG whose last scan repeats",
         jpegRepeatingLastScan(progressiveJpeg(filled({640, 480})), 20000),
         kWholePicture,
         {}},
        // Larger than a decode may take, though within the picture's largest size.
        {"a large 16-bit picture previewed", pngOfZeros({5000, 5000}, 16), preview, {}},
    };
    const int limitBefore = QImageReader::allocationLimit();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QString::fromUtf8(c.name), c.bytes);
        const Warnings warnings;
        const Picture picture = loader.load(path, c.use);
        // Refused by what the file tells before decoding: nothing came near Qt's own limit.
        EXPECT_FALSE(warnings.anyContains("allocation limit"));
        EXPECT_EQ(QImageReader::allocationLimit(), limitBefore);
        if (!c.loaded.isValid()) {
            EXPECT_FALSE(picture);
            continue;
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size, c.loaded);
        const QImage image = picture->payload.value<QImage>();
        EXPECT_EQ(image.size(), c.loaded);
        // Eight bits a channel are all a screen shows.
        EXPECT_LE(image.depth(), 32);
        const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
        EXPECT_NEAR(middle.green(), c.middle.green(), 3);
        EXPECT_NEAR(middle.red(), c.middle.red(), 3);
        EXPECT_NEAR(middle.alpha(), c.middle.alpha(), 3);
    }
}

// A decode that outlasts the deadline counts as a picture that cannot be read, and stops soon after:
// Qt's limit is put back and the same file loads when there is time for it.
TEST_F(PictureLoaderTest, ADecodePastTheDeadlineGivesNoPicture) {
    const QString path = dir.write("large.jpg", progressiveJpeg(filled({3000, 2000})));
    const PictureUse preview{kLargestShownPicture, {180, 226}};
    const int limitBefore = QImageReader::allocationLimit();
    {
        QtPictureLoader hurried(std::chrono::milliseconds(0));
        EXPECT_FALSE(hurried.load(path, preview));
        EXPECT_FALSE(hurried.load(path, kWholePicture));
    }
    // Too large a picture to unpack its data before decoding, with some 30 MB of it that unpack to
    // 30 GB: only the deadline tells, and the decode stops at its next read.
    {
        QtPictureLoader quick(std::chrono::milliseconds(200));
        const QString hostile = dir.write("rows.png", pngOfZeros({4000, 2200}, 8, qint64(30) << 30));
        EXPECT_FALSE(quick.load(hostile, kWholePicture));
    }
    EXPECT_EQ(QImageReader::allocationLimit(), limitBefore);
    const Picture picture = loader.load(path, preview);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size, QSize(180, 226));
}

// A picture still held at its own size is brought to another use without decoding the file again,
// as long as the file is the same: the same place, size and time of change.
TEST_F(PictureLoaderTest, APictureHeldWholeServesOtherUsesOfTheSameFile) {
    const PictureUse icon{{256, 256}, {64, 64}, true};
    const PictureUse preview{kLargestShownPicture, {180, 226}};
    const QString path = dir.write("back.png", encoded(filled({300, 400}), "PNG"));
    const Picture whole = loader.load(path, kWholePicture);
    ASSERT_TRUE(whole);
    // Other bytes in the same file, its size and time of change put back: only the held picture can
    // give a picture now.
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    const auto changeTimeTo = [&](timespec modified) {
        const timespec times[2] = {before.st_atim, modified};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    };
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(QByteArray(int(before.st_size), 'x')), before.st_size);
    }
    changeTimeTo(before.st_mtim);

    const Picture previewed = loader.load(path, preview);
    ASSERT_TRUE(previewed);
    EXPECT_FALSE(samePicture(previewed, whole));
    EXPECT_EQ(previewed->size, QSize(180, 226));
    EXPECT_EQ(previewed->payload.value<QImage>().pixelColor(90, 113), QColor(10, 200, 30));
    const Picture again = loader.load(path, kWholePicture);
    ASSERT_TRUE(again);
    EXPECT_FALSE(samePicture(again, whole));
    EXPECT_EQ(again->size, QSize(300, 400));
    // The use still bounds it.
    EXPECT_FALSE(loader.load(path, icon));

    // A file changed since is decoded again: here it is no picture any more.
    changeTimeTo({before.st_mtim.tv_sec + 1, before.st_mtim.tv_nsec});
    EXPECT_FALSE(loader.load(path, preview));
}

}  // namespace
}  // namespace qelvo
