// Pictures from files: what decodes, and what must give a null picture without a block or a crash.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QStringList>
#include <QThread>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "services/qt/PictureDecode.h"
#include "services/qt/PictureStructure.h"
#include "services/qt/QtPictureLoader.h"
#include "support/EncodedPictures.h"
#include "support/PictureFiles.h"
#include "support/QuarterCorners.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::bitmapClaiming;
using testing::encodedAs;
using testing::gifOf;
using testing::iconHoldingPng;
using testing::iconNamingPng;
using testing::jpegRepeatingLastScan;
using testing::jpegWithStray;
using testing::photo;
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

        // Asked again, it is the same picture, decoded once.
        const int started = loader.decodesStarted();
        EXPECT_TRUE(samePicture(picture, loader.load(path, kWholePicture)));
        EXPECT_EQ(loader.decodesStarted(), started);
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
        // Green rounded to the GIF's 256 colours, red and blue to nothing.
        {"a GIF of 256 colours previewed",
         gifOf(filled({1024, 768})),
         preview,
         {180, 226},
         QColor(0, 218, 0)},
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write(QString::fromUtf8(c.name), c.bytes);
        const Picture picture = loader.load(path, c.use);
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

// The fields of a process's stat line after its name: state, parent, ... (the name may hold spaces, so
// they are read after its end); none once the process is reaped.
QList<QByteArray> statOf(const QString& pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return {};
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2).split(' ');
}

// Whether a process still runs: neither reaped nor ended and waiting to be.
bool running(int pid) {
    const QByteArray state = statOf(QString::number(pid)).value(0);
    return !state.isEmpty() && state != "Z" && state != "X";
}

// The processes that `parent` has started and not yet reaped, running or ended.
QList<int> unreapedChildren(int parent = ::getpid()) {
    QList<int> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (statOf(entry).value(1) == QByteArray::number(parent)) children << entry.toInt();
    return children;
}

// The processes that `parent` has started and that still run.
QList<int> runningChildren(int parent = ::getpid()) {
    QList<int> children = unreapedChildren(parent);
    children.removeIf([](int pid) { return !running(pid); });
    return children;
}

using Clock = std::chrono::steady_clock;

std::chrono::milliseconds since(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// Whether `done` comes true within ten seconds: far beyond what a kill takes to land, on any machine,
// and far less than the helpers these tests leave to be killed would run on by themselves.
bool eventually(const std::function<bool()>& done) {
    const auto start = Clock::now();
    while (!done()) {
        if (since(start) > std::chrono::seconds(10)) return false;
        QThread::msleep(5);
    }
    return true;
}

// No helper of this process still runs.
bool noHelperRuns() {
    return eventually([] { return runningChildren().isEmpty(); });
}

constexpr bool kSanitized = kAddressSanitized;

// What the helper holds before it decodes anything (the libraries' pages it has read): its peak when
// it decodes a picture of a few pixels.
qint64 idlePeak() {
    static const qint64 idle = [] {
        TempDir dir;
        QtPictureLoader loader;
        QImage tiny(2, 2, QImage::Format_RGB32);
        tiny.fill(Qt::green);
        EXPECT_TRUE(loader.load(dir.write("tiny.png", encodedAs(tiny, "png", -1)), kWholePicture));
        EXPECT_GT(loader.lastDecode().peakBytes, 0);
        return loader.lastDecode().peakBytes;
    }();
    return idle;
}

// The most a decode may take, above what the helper holds before it decodes anything.
qint64 mostPeak() { return kPictureMemory + idlePeak(); }

// A grainy 6000 x 4000 photo as a PNG file of some 72 MB, as large as a camera's PNG gets: made once
// for the whole run, since it takes a while.
const QString& grainyPngPath() {
    static const TempDir dir;
    static const QString path = dir.write("grainy.png", encodedAs(photo({6000, 4000}, true), "png", 90));
    return path;
}

// Every sound photo a camera or phone makes is shown, decoded at the size it is shown at within the
// deadline and the memory a decode may take: stretched to the table, the part of it the table shows
// at its own size, and as a card back.
TEST_F(PictureLoaderTest, APhotoIsDecodedAtTheSizeItIsShown) {
    struct Photo {
        const char* name;
        QSize size;
        QString path;
        bool grainy = false;
    };
    const Photo photos[] = {
        {"a 50 MP baseline JPEG",
         {8688, 5792},
         dir.write("50.jpg", encodedAs(photo({8688, 5792}), "jpeg", 85))},
        {"a 24 MP progressive JPEG",
         {6000, 4000},
         dir.write("24.jpg", encodedAs(photo({6000, 4000}), "jpeg", 85, true))},
        {"a 6000 x 4000 PNG", {6000, 4000}, dir.write("24.png", encodedAs(photo({6000, 4000}), "png", 50))},
        {"a grainy 6000 x 4000 PNG", {6000, 4000}, grainyPngPath(), true},
    };
    struct Use {
        const char* name;
        PictureUse use;
    };
    const Use uses[] = {
        {"background stretched", {kLargestFilePicture, {1346, 1132}}},
        {"background at its own size", {kLargestFilePicture, {673, 566}, false, true}},
        {"card back", {kLargestFilePicture, {142, 192}}},
    };
    for (const Photo& p : photos) {
        const qint64 fileSize = QFileInfo(p.path).size();
        for (const Use& u : uses) {
            SCOPED_TRACE(std::string(p.name) + ", " + u.name);
            const auto start = Clock::now();
            const Picture picture = loader.load(p.path, u.use);
            const auto took = since(start);
            ASSERT_TRUE(picture);
            std::printf("%-26s %-28s %5lld ms, processor %5lld ms, peak %6.1f MB\n", p.name, u.name,
                        qint64(took.count()), qint64(loader.lastDecode().work.count() / 1000),
                        double(loader.lastDecode().peakBytes) / (1 << 20));
            // Each sound photo takes a small part of the decode's budget of processor time (a third
            // on an idle machine; a core shared with other work does less in the same time).
            EXPECT_LT(loader.lastDecode().work, QtPictureLoader::defaultWork() / 2);
            // The sanitizer's own bookkeeping is no part of the decode's memory.
            const bool png = QByteArray(p.name).endsWith("PNG");
            if (!kSanitized) {
                EXPECT_LE(loader.lastDecode().peakBytes, mostPeak());
                // A PNG's rows are brought down or cut as they come: the helper never holds the whole
                // picture (96 MB), only the file's pages and a small part of that.
                if (png) {
                    EXPECT_LT(loader.lastDecode().peakBytes, idlePeak() + fileSize + 6000 * 4000 * 4 / 3);
                }
            }
            EXPECT_GT(loader.lastDecode().peakBytes, 0);
            const QImage image = picture->payload.value<QImage>();
            ASSERT_EQ(image.size(), u.use.shown);
            // Each pixel shows the photo's place it stands for: scaled over the whole photo when
            // stretched, the same place when drawn at its own size.
            for (const QPoint at : {QPoint(5, 5), QPoint(image.width() * 3 / 4, image.height() / 2),
                                    QPoint(image.width() - 5, image.height() - 5)}) {
                const QPoint from = u.use.clipped
                                        ? at
                                        : QPoint(int(qint64(at.x()) * p.size.width() / image.width()),
                                                 int(qint64(at.y()) * p.size.height() / image.height()));
                const QColor shown = image.pixelColor(at);
                EXPECT_NEAR(shown.red(), from.x() * 247 / p.size.width() + 3, 12) << at.x() << "," << at.y();
                EXPECT_NEAR(shown.green(), from.y() * 247 / p.size.height() + 3, 12)
                    << at.x() << "," << at.y();
            }
            if (u.use.clipped && png) {
                EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32),
                          photo(p.size, p.grainy).copy(QRect(QPoint(0, 0), u.use.shown)));
            }
        }
    }
}

// A phone's portrait photo (4000 x 3000 as stored, with Exif's orientation) comes back as the phone
// meant it, 3000 x 4000, at every use the game has on a screen of twice the usual density: the table
// stretched (decoded at the decoder's half size, brought down, then turned), the table at its own size
// (the decoder's clip, which for a quarter turn is from another corner of the stored pixels), a card
// back, its preview and the swatch (decoded whole, brought down, turned); within the memory the check
// counted. Held whole, the picture serves another use as it stands.
TEST_F(PictureLoaderTest, APortraitPhotoComesBackAsThePhoneMeantItAtEveryUse) {
    const QByteArray stored = encodedAs(testing::quarters({4000, 3000}), "jpeg", 90);
    const struct {
        const char* name;
        PictureUse use;
    } uses[] = {
        {"the table stretched", {kLargestFilePicture, {1346, 1132}}},
        {"the table at its own size", {kLargestFilePicture, {673, 566}, false, true}},
        {"a card back", {kLargestFilePicture, {142, 192}}},
        {"its preview", {kLargestFilePicture, {180, 226}}},
        {"the swatch", {kLargestFilePicture, {50, 50}}},
    };
    for (const int orientation : {6, 7, 3}) {
        const QByteArray bytes =
            testing::jpegWithApp1(stored, testing::exifData(orientation, orientation == 7));
        const QString path = dir.write(QStringLiteral("portrait%1.jpg").arg(orientation), bytes);
        const std::array<testing::Quarter, 4> corners = testing::cornersTurned(orientation);
        for (const auto& u : uses) {
            SCOPED_TRACE(::testing::Message() << "orientation " << orientation << ", " << u.name);
            QtPictureLoader fresh;
            const Picture picture = fresh.load(path, u.use);
            ASSERT_TRUE(picture);
            const QImage image = picture->payload.value<QImage>();
            ASSERT_EQ(image.size(), u.use.shown);
            std::printf("orientation %d, %-26s peak %6.1f MB, counted %6.1f MB\n", orientation, u.name,
                        double(fresh.lastDecode().peakBytes - idlePeak()) / (1 << 20),
                        double(decodeCost(bytes, u.use).memory) / (1 << 20));
            if (!kSanitized) {
                EXPECT_LE(fresh.lastDecode().peakBytes,
                          idlePeak() + decodeCost(bytes, u.use).memory + (qint64(2) << 20));
            }
            // The part kept at its own size lies in the turned picture's top-left quarter.
            if (u.use.clipped)
                testing::expectCorners(image, {corners[0], corners[0], corners[0], corners[0]}, 3);
            else
                testing::expectCorners(image, corners, 3);
        }
        // The whole picture held, turned, is what a use at its own size is cut from.
        const Picture whole = loader.load(path, kWholePicture);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->size, orientation == 3 ? QSize(4000, 3000) : QSize(3000, 4000));
        const Picture cut = loader.load(path, uses[1].use);
        ASSERT_TRUE(cut);
        testing::expectCorners(cut->payload.value<QImage>(),
                               {corners[0], corners[0], corners[0], corners[0]});
    }
    EXPECT_EQ(loader.decodesStarted(), 3);
}

// Every kind of PNG comes back as the picture it holds, at the size shown: those Qt's reader brings
// down as the rows come, and those it decodes whole first (16 bits a channel, grey, a palette, rows
// interlaced). Each is what decoding the file whole and bringing it down gives, near enough when
// scaled (the reader averages every pixel where the whole decode steps over some) and exactly when
// cut; and the helper's peak is within what the check counted for it.
TEST_F(PictureLoaderTest, APngOfEveryKindIsShownAsItsWholeDecodeBroughtDown) {
    using testing::PngKind;
    const QImage source = photo({2400, 1600});
    struct Kind {
        const char* name;
        QByteArray bytes;
    };
    const Kind kinds[] = {
        {"colour", testing::pngOf(source, PngKind::Colour)},
        {"colour and alpha", testing::pngOf(source, PngKind::ColourAlpha)},
        {"colour, 16 bits", testing::pngOf(source, PngKind::Colour, 16)},
        {"grey", testing::pngOf(source, PngKind::Grey)},
        {"grey, 16 bits", testing::pngOf(source, PngKind::Grey, 16)},
        {"grey and alpha", testing::pngOf(source, PngKind::GreyAlpha)},
        {"palette", testing::pngOf(source, PngKind::Palette)},
        {"colour, interlaced", testing::pngOf(source, PngKind::Colour, 8, true)},
        {"colour, 16 bits, interlaced", testing::pngOf(source, PngKind::Colour, 16, true)},
    };
    const PictureUse uses[] = {
        {kLargestFilePicture, {673, 566}},
        {kLargestFilePicture, {142, 192}},
        {kLargestFilePicture, {673, 566}, false, true},
    };
    for (const Kind& k : kinds) {
        const QString path = dir.write(QString::fromUtf8(k.name), k.bytes);
        const QImage whole = QImage::fromData(k.bytes);
        ASSERT_EQ(whole.size(), source.size()) << k.name;
        for (const PictureUse& use : uses) {
            SCOPED_TRACE(std::string(k.name) + (use.clipped ? ", clipped " : ", stretched ") +
                         std::to_string(use.shown.width()));
            const Picture picture = loader.load(path, use);
            ASSERT_TRUE(picture);
            const QImage image = picture->payload.value<QImage>().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), use.shown);
            const QImage expected =
                broughtTo(whole, use.shown, use.clipped).convertToFormat(QImage::Format_ARGB32);
            if (use.clipped) {
                EXPECT_EQ(image, expected);
            } else {
                qint64 difference = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb a = image.pixel(x, y), b = expected.pixel(x, y);
                        difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                                      std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
                    }
                EXPECT_LT(double(difference) / (4.0 * image.width() * image.height()), 3.0);
            }
            if (!kSanitized) {
                // A little for the allocator's own pages.
                EXPECT_LE(loader.lastDecode().peakBytes,
                          idlePeak() + decodeCost(k.bytes, use).memory + (qint64(2) << 20));
            }
        }
    }
}

// A decode that uses up its budget of processor time counts as a picture that cannot be read. It says
// nothing of the file: the next load decodes it again, and a loader with the budget for it loads it.
TEST_F(PictureLoaderTest, ADecodePastItsBudgetIsGivenUpOnAndTriedAgain) {
    const QString path = dir.write("large.jpg", encodedAs(photo({3000, 3000}), "jpeg", 90, true));
    const PictureUse use{kLargestShownPicture, QSize()};
    constexpr std::chrono::milliseconds budget{20};
    QtPictureLoader hurried(budget);
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        EXPECT_FALSE(hurried.load(path, use));
        EXPECT_EQ(hurried.decodesStarted(), attempt);
        EXPECT_TRUE(hurried.lastDecode().overBudget);
        EXPECT_FALSE(hurried.lastDecode().stalled);
        EXPECT_GE(hurried.lastDecode().work, budget);
        EXPECT_TRUE(hurried.lastLoadBlamesTheFile());
    }

    const Picture picture = loader.load(path, use);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size, QSize(3000, 3000));
    EXPECT_FALSE(loader.lastDecode().overBudget);
}

// A helper script of `body`, made executable.
QString helperScript(const TempDir& dir, const char* name, const QByteArray& body) {
    const QString path = dir.write(QString::fromUtf8(name), "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// An answer as a helper writes it, its head as given, then `pixelBytes` bytes of pink pixels.
QByteArray answerBytes(qint32 width, qint32 height, qint32 format, qint32 bytesPerLine, qint32 whole,
                       qint64 pixelBytes) {
    QByteArray bytes("Qpi1");
    for (const qint32 n : {width, height, format, bytesPerLine, whole})
        bytes += QByteArray(reinterpret_cast<const char*>(&n), sizeof n);
    QByteArray pixels(pixelBytes, '\0');
    for (qsizetype i = 0; i + 4 <= pixels.size(); i += 4) {
        const QRgb pixel = qRgb(250, 0, 120);
        std::memcpy(pixels.data() + i, &pixel, 4);
    }
    return bytes + pixels;
}

// A helper given up on, for its budget or for making no progress, is killed at once, though by itself
// it would run on for long; nothing of it holds the caller, and the next load starts one again.
TEST_F(PictureLoaderTest, AHelperGivenUpOnIsKilled) {
    struct Case {
        const char* name;
        QString helper;
        bool overBudget, stalled;
        // The busy one is given the program's stall cap, so a machine too loaded to run it for a
        // while never has it taken for stalled.
        std::chrono::milliseconds stall;
    };
    const Case cases[] = {
        {"works without end", helperScript(dir, "busy", "while :; do :; done"), true, false, kPictureStall},
        {"sleeps without end", helperScript(dir, "asleep", "exec sleep 30"), false, true,
         std::chrono::milliseconds(300)},
    };
    const QString path = dir.write("picture.png", encoded(sample(), "PNG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPictureLoader watched(std::chrono::milliseconds(50), c.helper, c.stall);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            EXPECT_FALSE(watched.load(path, kWholePicture));
            EXPECT_EQ(watched.decodesStarted(), attempt);
            EXPECT_EQ(watched.lastDecode().overBudget, c.overBudget);
            EXPECT_EQ(watched.lastDecode().stalled, c.stalled);
            const int pid = watched.lastDecode().pid;
            EXPECT_TRUE(eventually([pid] { return !running(pid); }));
        }
    }
    EXPECT_TRUE(noHelperRuns());
}

// The helper ends with the program that started it, even in the middle of a decode, whether the
// program waits for it or has only said that the load is coming: a program killed meanwhile leaves no
// helper decoding on.
TEST_F(PictureLoaderTest, TheHelperEndsWithTheProgram) {
    const PictureUse background{kLargestFilePicture, {1346, 1132}};
    // What the whole decode takes, when the program waits for it.
    ASSERT_TRUE(loader.load(grainyPngPath(), background));
    const auto whole = loader.lastDecode().work;
    // Orphans come to this process, so the helper's processor time can be read when it ends.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    for (const bool waits : {true, false}) {
        SCOPED_TRACE(waits ? "waiting for the load" : "the load said to be coming");
        const pid_t program = ::fork();
        if (program == 0) {
            QtPictureLoader inChild;
            if (waits) {
                inChild.load(grainyPngPath(), background);
            } else {
                inChild.expect(grainyPngPath(), background);
                for (;;) ::pause();
            }
            ::_exit(0);
        }
        ASSERT_GT(program, 0);
        // Killed once its helper has started on the decode.
        int helper = 0;
        EXPECT_TRUE(eventually([&] {
            const QList<int> children = runningChildren(program);
            if (children.isEmpty()) return false;
            clockid_t clock{};
            timespec used{};
            helper = children.first();
            return ::clock_getcpuclockid(helper, &clock) == 0 && ::clock_gettime(clock, &used) == 0 &&
                   (used.tv_sec > 0 || used.tv_nsec > 20'000'000);
        }));
        ::kill(program, SIGKILL);
        ASSERT_EQ(::waitpid(program, nullptr, 0), program);
        ASSERT_GT(helper, 0);
        rusage usage{};
        int status = 0;
        EXPECT_TRUE(eventually([&] { return ::wait4(helper, &status, WNOHANG, &usage) == helper; }));
        const auto used = std::chrono::seconds(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          std::chrono::microseconds(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
        std::printf("whole decode %lld ms, helper of a killed program %lld ms of processor time\n",
                    qint64(whole.count() / 1000),
                    qint64(std::chrono::duration_cast<std::chrono::milliseconds>(used).count()));
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_LT(used, whole / 2);
    }
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}

// A helper whose parent is not the one named (it was left alone before it could ask to end with it)
// ends at once, without a word; with its parent named rightly it answers.
TEST_F(PictureLoaderTest, AHelperLeftAloneEndsAtOnce) {
    const QString path = dir.write("picture.png", encoded(sample(), "PNG"));
    for (const bool rightParent : {false, true}) {
        SCOPED_TRACE(rightParent);
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kPictureParentVariable),
                           QString::number(rightParent ? ::getpid() : 1));
        helper.setProcessEnvironment(environment);
        helper.setStandardInputFile(path);
        helper.start(pictureHelperPath(), useArguments(kWholePicture));
        ASSERT_TRUE(helper.waitForStarted(-1));
        if (rightParent) {
            EXPECT_TRUE(eventually([&] {
                helper.waitForReadyRead(100);
                return helper.bytesAvailable() >= qint64(sizeof(PictureAnswer));
            }));
            helper.closeReadChannel(QProcess::StandardOutput);
            helper.kill();
        }
        ASSERT_TRUE(helper.waitForFinished(-1));
        if (!rightParent) {
            EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(helper.exitCode(), 1);
            EXPECT_TRUE(helper.readAllStandardOutput().isEmpty());
        }
    }
}

// What `run` writes to standard error, taken from the test's own meanwhile.
QByteArray stderrOf(const std::function<void()>& run) {
    const TempDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("stderr"));
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    const int file = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_GE(file, 0);
    ::dup2(file, STDERR_FILENO);
    ::close(file);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    QFile written(QFile::decodeName(path));
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

// The lines of `text` that hold `part`.
int linesHolding(const QByteArray& text, const QByteArray& part) {
    int count = 0;
    for (const QByteArray& line : text.split('\n')) count += line.contains(part) ? 1 : 0;
    return count;
}

// A process short of descriptors, processes or memory cannot open the file or start the helper now,
// and a file the player may not read tells nothing of what it holds: neither is the fault of the
// helper or of the file's picture. The player is not asked to reinstall the game, no file is blamed, a
// line on standard error names the cause, and nothing is kept, so a later load tries again. Each in a
// child process of its own, its limits lowered.
TEST_F(PictureLoaderTest, AProcessShortOfSomethingBlamesNeitherTheHelperNorTheFile) {
    const QString path = dir.write("picture.png", encoded(sample(), "PNG"));
    enum Short { FileDescriptor, PipeDescriptor, Processes, Permission, Memory };
    struct Case {
        const char* name;
        Short lacking;
        const char* told;
    };
    const Case cases[] = {
        {"no descriptor for the file", FileDescriptor, "cannot open the file: Too many open files"},
        {"no descriptors for the pipe", PipeDescriptor,
         "cannot start the picture helper now: Too many open files"},
        {"no process left", Processes,
         "cannot start the picture helper now: Resource temporarily unavailable"},
        {"no permission to read the file", Permission, "cannot open the file: Permission denied"},
        {"no memory left", Memory, "cannot start the picture helper now: Cannot allocate memory"},
    };
    // Only its owner may write it, and no one read it: a sound picture all the same.
    const QString unreadable = dir.write("unreadable.png", encoded(sample(), "PNG"));
    QFile::setPermissions(unreadable, QFile::WriteOwner);
    // Readable by the account the child takes on, should it have to change to one.
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    constexpr int kCannotLimit = 99;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last case: the cases before it have been checked.
        if (c.lacking == Memory && kSanitized)
            GTEST_SKIP() << "the address sanitizer's runtime needs new mappings of its own, so a process "
                            "that has none left ends in the sanitizer before the helper is started";
        const QString told = dir.filePath(QStringLiteral("told"));
        QFile::remove(told);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int out = ::open(QFile::encodeName(told).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
            ::dup2(out, STDERR_FILENO);
            testing::ScriptedDialogs dialogs;
            QtPictureLoader loader;
            loader.setDialogs(&dialogs);
            if (c.lacking == FileDescriptor || c.lacking == PipeDescriptor) {
                // No descriptor left at all, or room for the file but none for the pipe to its helper.
                const int probe = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
                const rlim_t most = rlim_t(probe + (c.lacking == PipeDescriptor ? 1 : 0));
                ::close(probe);
                const rlimit limit{most, most};
                if (::setrlimit(RLIMIT_NOFILE, &limit) != 0) ::_exit(kCannotLimit);
            } else if (c.lacking == Processes || c.lacking == Permission) {
                // The process limit and a file's permissions bind no one with the power to pass them:
                // as root, the child first becomes nobody.
                if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(kCannotLimit);
                const rlimit none{0, 0};
                if (c.lacking == Processes && ::setrlimit(RLIMIT_NPROC, &none) != 0) ::_exit(kCannotLimit);
            } else {
                // What a load needs of the heap, taken once; then no new mapping fits, such as the
                // stack a new process is started on.
                if (!loader.load(path, kWholePicture)) ::_exit(kCannotLimit);
                QFile status(QStringLiteral("/proc/self/status"));
                qint64 size = 0;
                if (status.open(QIODevice::ReadOnly))
                    for (const QByteArray& line : status.readAll().split('\n'))
                        if (line.startsWith("VmSize:"))
                            size = line.mid(7).trimmed().split(' ').value(0).toLongLong();
                status.close();
                const rlim_t most = rlim_t(size) * 1024;
                const rlimit limit{most, RLIM_INFINITY};
                if (size == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(kCannotLimit);
            }
            const int before = loader.decodesStarted();
            const bool loaded = loader.load(c.lacking == Permission ? unreadable : path,
                                            {kLargestShownPicture, {3, 3}}) != nullptr;
            const int code = (loaded ? 1 : 0) | (loader.lastLoadBlamesTheFile() ? 2 : 0) |
                             (dialogs.messages().empty() ? 0 : 4) |
                             (loader.decodesStarted() == before ? 0 : 8);
            ::_exit(code);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        if (WEXITSTATUS(status) == kCannotLimit) {
            ADD_FAILURE() << "the child could not lower its limit";
            continue;
        }
        // 1 a picture, 2 the file blamed, 4 a box, 8 a helper started.
        EXPECT_EQ(WEXITSTATUS(status), 0);
        QFile said(told);
        ASSERT_TRUE(said.open(QIODevice::ReadOnly));
        const QByteArray text = said.readAll();
        EXPECT_EQ(linesHolding(text, c.told), 1) << text.toStdString();
        EXPECT_EQ(linesHolding(text, QFile::encodeName(c.lacking == Permission ? unreadable : path)), 1)
            << text.toStdString();
    }
}

// The helper is another program, and what it says is checked: a helper that is missing, answers
// garbage, claims more than the use allows, stops short or never answers gives no picture, with
// nothing left running. Only a sound answer is believed: a picture of exactly its pixels, or that the
// file holds none, which is kept for the next load; after anything else the next load asks again.
TEST_F(PictureLoaderTest, WhatTheHelperAnswersIsCheckedBeforeItIsBelieved) {
    const auto answer = answerBytes;
    const auto helper = [&](const char* name, const QByteArray& said, const char* then) {
        const QString answerPath = dir.write(QString::fromUtf8(name) + ".answer", said);
        return helperScript(dir, name, "cat '" + answerPath.toUtf8() + "'\n" + then);
    };
    constexpr qint32 kRgb32 = QImage::Format_RGB32;
    enum Outcome { Unknown, NoPicture, Loads };
    struct Case {
        const char* name;
        QString helper;
        Outcome outcome = Unknown;
    };
    const Case cases[] = {
        {"missing", dir.filePath("no-such-helper")},
        {"garbage", helper("garbage", QByteArray(4096, '\x5a'), "exec sleep 30")},
        {"ends without a word", helper("silent", {}, "exit 3")},
        {"never answers", helper("asleep", {}, "exec sleep 30")},
        {"claims a huge picture",
         helper("huge", answer(60000, 60000, kRgb32, 240000, 0, 1 << 20), "exec sleep 30")},
        {"claims a picture larger than shown",
         helper("large", answer(200, 20, kRgb32, 800, 0, 16000), "exec sleep 30")},
        {"stops short", helper("short", answer(10, 10, kRgb32, 40, 0, 100), "exec sleep 30")},
        {"rows of the wrong length", helper("rows", answer(10, 10, kRgb32, 80, 0, 800), "exec sleep 30")},
        {"a format it does not carry",
         helper("format", answer(10, 10, QImage::Format_Mono, 40, 0, 400), "exec sleep 30")},
        {"a whole neither yes nor no", helper("whole", answer(10, 10, kRgb32, 40, 7, 400), "exec sleep 30")},
        {"no picture", helper("none", answer(0, 0, 0, 0, 0, 0), "exec sleep 30"), NoPicture},
        {"a sound answer", helper("sound", answer(10, 10, kRgb32, 40, 0, 400), "exec sleep 30"), Loads},
    };
    const QString picture = dir.write("picture.png", encoded(sample(), "PNG"));
    const PictureUse preview{kLargestShownPicture, {180, 226}};
    // A helper that never answers is given up on soon; a sound one has all the time it needs.
    constexpr std::chrono::milliseconds soon{300};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPictureLoader faulty(QtPictureLoader::defaultWork(), c.helper,
                               c.outcome == Loads ? kPictureStall : soon);
        const auto start = Clock::now();
        const Picture loaded = faulty.load(picture, preview);
        EXPECT_LT(since(start), 10 * soon);
        EXPECT_TRUE(noHelperRuns());
        EXPECT_EQ(faulty.lastLoadBlamesTheFile(), c.outcome == NoPicture);
        ASSERT_EQ(bool(loaded), c.outcome == Loads);
        // The same file asked for again: a kept answer starts no helper, anything else starts one.
        const int started = faulty.decodesStarted();
        const Picture again = faulty.load(picture, preview);
        EXPECT_EQ(faulty.decodesStarted(), started + (c.outcome == Unknown && started > 0 ? 1 : 0));
        if (!loaded) continue;
        EXPECT_TRUE(samePicture(again, loaded));
        EXPECT_EQ(loaded->size, QSize(10, 10));
        EXPECT_EQ(loaded->payload.value<QImage>().pixelColor(9, 9), QColor(250, 0, 120));
    }
}

// Files made to hold a decoder or its check for long or to take its memory, each as the table's
// background: no picture (or a sound one), the answer a verdict the check or decoder gave within a
// little of the decode's work, never more memory than a decode may take, and nothing left running.
TEST_F(PictureLoaderTest, AHostileFileIsGivenUpOnInTime) {
    const QByteArray manyScans = jpegRepeatingLastScan(progressiveJpeg({1024, 768}), 20000);
    // Rows of zeros whose data ends before the last row: the check reads all of it, the decoder fails.
    const QByteArray cutShort = pngOfZeros({2896, 2896}).chopped(16);
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads = false;
    };
    const Case cases[] = {
        {"a progressive JPEG whose last scan repeats 20,000 times", manyScans},
        {"the same after a stray byte", jpegWithStray(manyScans)},
        {"a 5790 x 5790 progressive JPEG after a stray byte",
         jpegWithStray(testing::jpegSkeleton({5790, 5790}, true, {0x11, 0x11, 0x11}, 10))},
        {"a PNG of 100 x 100 holding 1 GB of rows", pngOfZeros({100, 100}, 8, qint64(1) << 30)},
        {"an icon naming one PNG 3,000 times", iconNamingPng(cutShort, 3000)},
        // Within what a decode may take: shown, in the same bounds.
        {"an icon holding a PNG of 5792 x 5792", iconHoldingPng(pngOfZeros({5792, 5792})), true},
    };
    const PictureUse background{kLargestFilePicture, {1346, 1132}};
    struct Result {
        bool loaded = true;
        std::chrono::milliseconds took{0};
        QtPictureLoader::Decode decode;
        int started = 0;
    };
    // Side by side, each with a loader of its own, as each would be alone.
    std::vector<std::future<Result>> running;
    for (const Case& c : cases) {
        const QString path = dir.write(QString::fromUtf8(c.name), c.bytes);
        running.push_back(std::async(std::launch::async, [path, background] {
            QtPictureLoader hostile;
            const auto start = Clock::now();
            Result r;
            r.loaded = bool(hostile.load(path, background));
            r.took = since(start);
            r.decode = hostile.lastDecode();
            // Asked again: the answer was a verdict, kept for the run.
            hostile.load(path, background);
            r.started = hostile.decodesStarted();
            return r;
        }));
    }
    for (size_t i = 0; i < running.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Result r = running[i].get();
        std::printf("%-56s %-10s %5lld ms, processor %5lld ms, peak %6.1f MB\n", cases[i].name,
                    r.loaded ? "picture" : "none", qint64(r.took.count()),
                    qint64(r.decode.work.count() / 1000), double(r.decode.peakBytes) / (1 << 20));
        EXPECT_EQ(r.loaded, cases[i].loads);
        EXPECT_FALSE(r.decode.overBudget);
        EXPECT_FALSE(r.decode.stalled);
        if (!cases[i].loads) {
            EXPECT_EQ(r.started, 1);
        }
        if (!kSanitized) {
            EXPECT_LE(r.decode.peakBytes, mostPeak());
        }
        EXPECT_GT(r.decode.peakBytes, 0);
    }
    EXPECT_TRUE(noHelperRuns());
}

// Other bytes written over the file at path, of its size, its modification time put back: only the
// change time, which no one can set, tells the new version from the old. Written again until the
// clock the change time is taken from has moved on.
void rewriteInPlace(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    ASSERT_EQ(::stat(name.constData(), &before), 0);
    ASSERT_EQ(bytes.size(), before.st_size);
    for (struct stat after = before;
         after.st_ctim.tv_sec == before.st_ctim.tv_sec && after.st_ctim.tv_nsec == before.st_ctim.tv_nsec;) {
        QThread::msleep(1);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_EQ(file.write(bytes), bytes.size());
        file.close();
        const timespec times[2] = {before.st_atim, before.st_mtim};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
        ASSERT_EQ(::stat(name.constData(), &after), 0);
        ASSERT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        ASSERT_EQ(after.st_size, before.st_size);
    }
}

// A picture still held at its own size is brought to another use without decoding the file again,
// as long as the file is the same: the same place, size, time of modification and time of change.
TEST_F(PictureLoaderTest, APictureHeldWholeServesOtherUsesOfTheSameFile) {
    const PictureUse icon{{256, 256}, {64, 64}, true};
    const PictureUse preview{kLargestShownPicture, {180, 226}};
    const QString path = dir.write("back.png", encoded(filled({300, 400}), "PNG"));
    const Picture whole = loader.load(path, kWholePicture);
    ASSERT_TRUE(whole);
    const Picture previewed = loader.load(path, preview);
    ASSERT_TRUE(previewed);
    EXPECT_FALSE(samePicture(previewed, whole));
    EXPECT_EQ(previewed->size, QSize(180, 226));
    EXPECT_EQ(previewed->payload.value<QImage>().pixelColor(90, 113), QColor(10, 200, 30));
    EXPECT_TRUE(samePicture(loader.load(path, preview), previewed));
    EXPECT_TRUE(samePicture(loader.load(path, kWholePicture), whole));
    const PictureUse corner{kLargestFilePicture, {100, 30}, false, true};
    const Picture cornered = loader.load(path, corner);
    ASSERT_TRUE(cornered);
    EXPECT_EQ(cornered->size, QSize(100, 30));
    EXPECT_EQ(loader.decodesStarted(), 1);
    // The use still bounds it.
    EXPECT_FALSE(loader.load(path, icon));
    EXPECT_TRUE(loader.lastLoadBlamesTheFile());

    // The file rewritten in place, its size and modification time as they were, is decoded again,
    // for each use: here it is no picture any more.
    rewriteInPlace(path, QByteArray(int(QFileInfo(path).size()), 'x'));
    for (const PictureUse& use : {preview, kWholePicture}) {
        EXPECT_FALSE(loader.load(path, use));
        EXPECT_TRUE(loader.lastLoadBlamesTheFile());
    }
    EXPECT_EQ(loader.decodesStarted(), 3);
}

// The whole file held stretched to a larger box serves a smaller box without a second decode (the
// table's background, then its swatch), and is what a decode for the smaller box gives; a larger
// box, a clipped use or one keeping proportions is decoded from the file.
TEST_F(PictureLoaderTest, APictureHeldStretchedServesASmallerBoxOfTheSameFile) {
    const QString path = dir.write("back.jpg", encodedAs(photo({2400, 1600}), "jpeg", 90));
    const PictureUse table{kLargestFilePicture, {1346, 1132}}, swatch{kLargestFilePicture, {50, 50}};
    const Picture stretched = loader.load(path, table);
    ASSERT_TRUE(stretched);
    const Picture small = loader.load(path, swatch);
    ASSERT_TRUE(small);
    EXPECT_EQ(loader.decodesStarted(), 1);
    EXPECT_EQ(small->size, QSize(50, 50));
    QtPictureLoader fresh;
    const Picture direct = fresh.load(path, swatch);
    ASSERT_TRUE(direct);
    const QImage a = small->payload.value<QImage>(), b = direct->payload.value<QImage>();
    qint64 difference = 0;
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 50; ++x) {
            const QColor p = a.pixelColor(x, y), q = b.pixelColor(x, y);
            difference +=
                std::abs(p.red() - q.red()) + std::abs(p.green() - q.green()) + std::abs(p.blue() - q.blue());
        }
    EXPECT_LT(difference / (50 * 50 * 3), 4);
    for (const PictureUse& other : {PictureUse{kLargestFilePicture, {1400, 1000}},
                                    PictureUse{kLargestFilePicture, {50, 50}, false, true},
                                    PictureUse{kLargestFilePicture, {50, 50}, true}}) {
        const int started = loader.decodesStarted();
        EXPECT_TRUE(loader.load(path, other));
        EXPECT_EQ(loader.decodesStarted(), started + 1);
    }
}

// A load said to be coming has its helper started at once; the load that then asks for that very file
// and use reads that helper's answer, the same picture a load unannounced decodes, and starts none.
TEST_F(PictureLoaderTest, AnExpectedLoadReadsTheHelperStartedForIt) {
    const QString path = dir.write("back.jpg", encodedAs(photo({2400, 1600}), "jpeg", 90));
    const PictureUse table{kLargestFilePicture, {1346, 1132}};
    loader.expect(path, table);
    loader.expect(path, table);
    EXPECT_EQ(loader.decodesStarted(), 1);
    const QList<int> early = runningChildren();
    ASSERT_EQ(early.size(), 1);
    Picture picture = loader.load(path, table);
    ASSERT_TRUE(picture);
    EXPECT_EQ(loader.decodesStarted(), 1);
    EXPECT_EQ(loader.lastDecode().pid, early.front());
    EXPECT_TRUE(loader.lastDecode().expected);
    QtPictureLoader unannounced;
    const Picture direct = unannounced.load(path, table);
    ASSERT_TRUE(direct);
    EXPECT_FALSE(unannounced.lastDecode().expected);
    EXPECT_EQ(picture->payload.value<QImage>(), direct->payload.value<QImage>());
    // Held, the picture is given again, and a word for it starts nothing.
    loader.expect(path, table);
    EXPECT_TRUE(samePicture(loader.load(path, table), picture));
    EXPECT_EQ(loader.decodesStarted(), 1);
    EXPECT_TRUE(noHelperRuns());
    // Let go, it is decoded afresh when asked for again: the early helper served its one load.
    const QImage first = picture->payload.value<QImage>();
    picture.reset();
    const Picture again = loader.load(path, table);
    ASSERT_TRUE(again);
    EXPECT_EQ(loader.decodesStarted(), 2);
    EXPECT_FALSE(loader.lastDecode().expected);
    EXPECT_EQ(again->payload.value<QImage>(), first);
}

// A load that asks for anything but what was said to be coming (another use, the same use on a screen
// of another density, or the file changed since) is not given the early answer: that helper is killed
// and the file decoded afresh for what is asked.
TEST_F(PictureLoaderTest, AnEarlyHelperServesNothingButWhatItWasStartedFor) {
    struct Case {
        const char* name;
        PictureUse asked;
        double ratioAtLoad;
        bool changeFile;
        QSize shown;
    };
    const PictureUse said{kLargestFilePicture, {600, 400}};
    const Case cases[] = {
        {"another use", {kLargestFilePicture, {50, 50}}, 1, false, {50, 50}},
        {"another density", said, 2, false, {1200, 800}},
        {"the file changed", kWholePicture, 1, true, {300, 200}},
        {"the file rewritten in place", kWholePicture, 1, true, {2400, 1600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.write("back.jpg", encodedAs(photo({2400, 1600}), "jpeg", 90));
        double ratio = 1;
        QtPictureLoader early;
        early.setDeviceRatio([&ratio] { return ratio; });
        early.expect(path, c.changeFile ? kWholePicture : said);
        const QList<int> started = runningChildren();
        ASSERT_EQ(started.size(), 1);
        ratio = c.ratioAtLoad;
        // Rewritten in place: a green picture of the photo's size, padded to the file's length, its
        // time of modification put back. Only a fresh decode shows green.
        if (c.changeFile && c.shown == QSize(2400, 1600)) {
            QImage image = photo({2400, 1600});
            image.fill(QColor(10, 200, 30));
            QByteArray bytes = encodedAs(image, "png", -1);
            const qint64 size = QFileInfo(path).size();
            ASSERT_LE(bytes.size(), size);
            // Padding after the picture's end is read by no decoder.
            bytes.append(QByteArray(size - bytes.size(), '\0'));
            rewriteInPlace(path, bytes);
        } else if (c.changeFile) {
            dir.write("back.jpg", encoded(filled({300, 200}), "PNG"));
        }
        const Picture picture = early.load(path, c.asked);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->size, c.shown);
        if (c.changeFile) {
            EXPECT_EQ(picture->payload.value<QImage>().pixelColor(5, 5), QColor(10, 200, 30));
        }
        EXPECT_EQ(early.decodesStarted(), 2);
        EXPECT_FALSE(early.lastDecode().expected);
        EXPECT_NE(early.lastDecode().pid, started.front());
        EXPECT_TRUE(eventually([&] { return !running(started.front()); }));
    }
    EXPECT_TRUE(noHelperRuns());
}

// A helper started for a load that never comes is killed when the loader ends, which does not wait
// for it: here it would never end by itself.
TEST_F(PictureLoaderTest, AnEarlyHelperNeverAskedForEndsWithTheLoader) {
    const QString path = dir.write("picture.png", encoded(sample(), "PNG"));
    int pid = 0;
    {
        QtPictureLoader waiting(std::chrono::milliseconds(50),
                                helperScript(dir, "busy", "while :; do :; done"));
        waiting.expect(path, kWholePicture);
        const QList<int> started = runningChildren();
        ASSERT_EQ(started.size(), 1);
        pid = started.front();
        // Another file's load leaves it at work.
        EXPECT_FALSE(waiting.load(dir.write("other.png", "no picture"), kWholePicture));
        EXPECT_TRUE(running(pid));
    }
    EXPECT_TRUE(eventually([pid] { return !running(pid); }));
    EXPECT_TRUE(noHelperRuns());
}

// Only what the file causes blames it: the helper's answer "no picture", a file larger than a decode
// may take, a decode past its budget, a crash in the decoder. A helper stopped or killed from outside,
// one that makes no progress, ends without an answer or answers nonsense says nothing of the file:
// one line on standard error names the cause, nothing is kept, and the next load starts a helper
// again. The same whether the load was said to be coming or not, and whatever errno holds meanwhile.
TEST_F(PictureLoaderTest, OnlyWhatTheFileCausesBlamesIt) {
    const QString picture = dir.write("picture.png", encoded(sample(), "PNG"));
    const QString text = dir.write("text.png", "this is no picture\n");
    const QString huge = larger(dir.write("huge.png", encoded(sample(), "PNG")), kPictureMemory + 1);
    const QString large = dir.write("large.jpg", encodedAs(photo({3000, 3000}), "jpeg", 90, true));
    const auto script = [&](const char* name, const QByteArray& body) {
        return helperScript(dir, name, "ulimit -c 0\n" + body);
    };
    const auto work = QtPictureLoader::defaultWork();
    constexpr std::chrono::milliseconds hurried{20}, soon{300};
    struct Case {
        const char* name;
        QString helper, path;
        std::chrono::milliseconds work, stall;
        bool blamesFile;
        int startedByTwo;  // helpers started by two loads
        const char* told;  // what the line on standard error says, if any
    };
    const Case cases[] = {
        {"a file that holds no picture", pictureHelperPath(), text, work, kPictureStall, true, 1, nullptr},
        {"a file larger than a decode may take", pictureHelperPath(), huge, work, kPictureStall, true, 0,
         nullptr},
        {"a decode past its budget", pictureHelperPath(), large, hurried, kPictureStall, true, 2, nullptr},
        {"a crash", script("segv", "kill -SEGV $$"), picture, work, kPictureStall, true, 2, nullptr},
        {"a bus error", script("bus", "kill -BUS $$"), picture, work, kPictureStall, true, 2, nullptr},
        {"an abort", script("abort", "kill -ABRT $$"), picture, work, kPictureStall, true, 2, nullptr},
        {"killed from outside", script("killed", "kill -KILL $$"), picture, work, kPictureStall, false, 2,
         "the picture helper was ended from outside by signal 9"},
        {"ended from outside", script("terminated", "kill -TERM $$"), picture, work, kPictureStall, false, 2,
         "the picture helper was ended from outside by signal 15"},
        {"stopped from outside", script("stopped", "kill -STOP $$"), picture, work, soon, false, 2,
         "the picture helper made no progress for 0.3 s"},
        // Its end comes after the loader has found the pipe empty (errno then says "try again"): an
        // end read as more to come would be told as no progress, at the stall cap.
        {"an end without an answer", script("exits", "sleep 0.2\nexit 1"), picture, work, kPictureStall,
         false, 2, "the picture helper ended without an answer (exit status 1)"},
        {"nonsense", script("nonsense", "head -c 4096 /dev/zero\nexec sleep 30"), picture, work,
         kPictureStall, false, 2, "the picture helper's answer made no sense"},
    };
    for (const Case& c : cases)
        for (const bool expected : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (expected ? ", said to be coming" : ""));
            QtPictureLoader loader(c.work, c.helper, c.stall);
            bool loaded = false, blamed[2] = {};
            const QByteArray told = stderrOf([&] {
                for (bool& blames : blamed) {
                    if (expected) loader.expect(c.path, kWholePicture);
                    errno = EAGAIN;
                    loaded |= bool(loader.load(c.path, kWholePicture));
                    blames = loader.lastLoadBlamesTheFile();
                }
            });
            EXPECT_FALSE(loaded);
            EXPECT_EQ(blamed[0], c.blamesFile);
            EXPECT_EQ(blamed[1], c.blamesFile);
            EXPECT_EQ(loader.decodesStarted(), c.startedByTwo);
            EXPECT_EQ(linesHolding(told, "qelvo:"), c.told ? 2 : 0) << told.toStdString();
            if (c.told) {
                EXPECT_EQ(linesHolding(told, c.told), 2) << told.toStdString();
                EXPECT_EQ(linesHolding(told, QFile::encodeName(c.path)), 2) << told.toStdString();
            }
            EXPECT_TRUE(noHelperRuns());
        }
}

// Whether `done` comes true within ten seconds while the event loop runs, as it does in the program.
bool eventuallyWithEvents(const std::function<bool()>& done) {
    return eventually([&] {
        QCoreApplication::processEvents();
        return done();
    });
}

// A process that is gone for good: neither running nor waiting to be reaped.
bool reaped(int pid) { return statOf(QString::number(pid)).isEmpty(); }

// A helper started for a load to come is watched from the event loop, with a load's budget and stall:
// past either it is killed and reaped though no load comes. The load that then comes starts none and
// reads the verdict: a decode past its budget blames the file, a stall does not.
TEST_F(PictureLoaderTest, AnEarlyHelperIsWatchedUntilItsLoadComes) {
    struct Case {
        const char* name;
        QString helper;
        bool overBudget;
        std::chrono::milliseconds stall;  // the program's cap for the busy one, never reached
    };
    const Case cases[] = {
        {"works without end", helperScript(dir, "busy", "while :; do :; done"), true, kPictureStall},
        {"sleeps without end", helperScript(dir, "asleep", "exec sleep 30"), false,
         std::chrono::milliseconds(300)},
        // What it has said is no answer yet.
        {"answers in part, then sleeps",
         helperScript(dir, "part",
                      "head -c 100000 '" +
                          QFile::encodeName(dir.write(
                              "answer", answerBytes(800, 400, QImage::Format_RGB32, 3200, 0, 1280000))) +
                          "'\nexec sleep 30"),
         false, std::chrono::milliseconds(300)},
    };
    const QString path = dir.write("picture.png", encoded(sample(), "PNG"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPictureLoader early(std::chrono::milliseconds(50), c.helper, c.stall);
        early.expect(path, kWholePicture);
        const QList<int> started = runningChildren();
        ASSERT_EQ(started.size(), 1);
        EXPECT_TRUE(eventuallyWithEvents([&] { return reaped(started.front()); }));
        stderrOf([&] { EXPECT_FALSE(early.load(path, kWholePicture)); });
        EXPECT_EQ(early.decodesStarted(), 1);
        EXPECT_TRUE(early.lastDecode().expected);
        EXPECT_EQ(early.lastDecode().overBudget, c.overBudget);
        EXPECT_EQ(early.lastDecode().stalled, !c.overBudget);
        EXPECT_EQ(early.lastLoadBlamesTheFile(), c.overBudget);
    }
}

// A copy of the real helper for which a library it needs is gone: its name is changed in the list the
// dynamic loader reads, which then ends the helper as it starts (status 127), before any code of ours.
QString helperMissingALibrary(const QString& path) {
    QFile real(pictureHelperPath());
    EXPECT_TRUE(real.open(QIODevice::ReadOnly));
    QByteArray bytes = real.readAll();
    const QByteArray needed("libQt6Gui.so.6", 15), gone("libQt6Gui.gone", 15);
    EXPECT_EQ(bytes.count(needed), 1);
    bytes.replace(needed, gone);
    QFile copy(path);
    EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
    EXPECT_EQ(copy.write(bytes), bytes.size());
    copy.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return path;
}

// A helper that cannot be run as installed is told once a run, naming it and asking for the game to be
// reinstalled: one that cannot be started (missing, not a program, of no format known, its interpreter
// gone, a folder), and one the dynamic loader ends at its start for a library gone, also when it was
// started for a load said to be coming and ended long before that load came. No file is blamed and
// nothing is kept, so once the helper is back the same file loads.
TEST_F(PictureLoaderTest, AHelperThatCannotRunIsToldOnceAndBlamesNoFile) {
    struct Case {
        const char* name;
        std::function<void(const QString&)> lay;  // the helper laid at the path
        const char* told;
        bool starts;  // a process is started, and ends at once
    };
    const auto file = [](const QByteArray& bytes, bool program) {
        return [bytes, program](const QString& at) {
            QFile helper(at);
            ASSERT_TRUE(helper.open(QIODevice::WriteOnly));
            helper.write(bytes);
            helper.close();
            if (program) QFile::setPermissions(at, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        };
    };
    const Case cases[] = {
        {"missing", [](const QString&) {}, "No such file or directory", false},
        {"not a program", file("not a program", false), "Permission denied", false},
        {"of no format known", file(QByteArray(4096, '\x5a'), true), "Exec format error", false},
        {"its interpreter gone", file("#!/nonexistent/sh\n", true), "No such file or directory", false},
        {"a folder", [](const QString& at) { ASSERT_TRUE(QDir().mkdir(at)); }, "Permission denied", false},
        {"a library gone", helperMissingALibrary, "the dynamic loader could not load it (exit status 127)",
         true},
    };
    const QString path = dir.write("picture.png", encoded(sample(), "PNG"));
    for (const Case& c : cases)
        for (const bool expected : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (expected ? ", said to be coming" : ""));
            const TempDir place;
            const QString helper = place.filePath("qelvo-picture");
            c.lay(helper);
            testing::ScriptedDialogs dialogs;
            // The program's stall cap, so no machine is too busy to run the helper to its end within it.
            QtPictureLoader broken(QtPictureLoader::defaultWork(), helper);
            broken.setDialogs(&dialogs);
            const QByteArray told = stderrOf([&] {
                for (int attempt = 0; attempt < 2; ++attempt) {
                    if (expected) {
                        // Its helper may have ended already, not yet reaped. It is reaped before
                        // the load comes, and the load tells how it ended.
                        const QList<int> before = unreapedChildren();
                        broken.expect(path, kWholePicture);
                        QList<int> early = unreapedChildren();
                        early.removeIf([&](int pid) { return before.contains(pid); });
                        EXPECT_EQ(early.size(), c.starts ? 1 : 0);
                        EXPECT_TRUE(eventuallyWithEvents(
                            [&] { return std::ranges::all_of(early, [](int pid) { return reaped(pid); }); }));
                    }
                    EXPECT_FALSE(broken.load(path, kWholePicture));
                    EXPECT_FALSE(broken.lastLoadBlamesTheFile());
                    EXPECT_EQ(broken.lastDecode().expected, expected && c.starts);
                }
            });
            EXPECT_EQ(broken.decodesStarted(), c.starts ? 2 : 0);
            EXPECT_EQ(linesHolding(told, "qelvo: cannot run the picture helper " + QFile::encodeName(helper) +
                                             ": " + c.told),
                      1)
                << told.toStdString();
            EXPECT_EQ(linesHolding(told, "qelvo:"), 1) << told.toStdString();
            ASSERT_EQ(dialogs.messages().size(), 1u);
            EXPECT_TRUE(dialogs.messages().front().contains(helper));
            EXPECT_TRUE(dialogs.messages().front().contains(QStringLiteral("请重新安装本游戏")));
            EXPECT_EQ(dialogs.calls().front().style, vbCritical);
            EXPECT_TRUE(noHelperRuns());

            if (QFileInfo(helper).isDir()) {
                ASSERT_TRUE(QDir().rmdir(helper));
            } else {
                QFile::remove(helper);
            }
            ASSERT_TRUE(QFile::link(pictureHelperPath(), helper));
            const Picture picture = broken.load(path, kWholePicture);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->size, QSize(7, 5));
            EXPECT_FALSE(broken.lastLoadBlamesTheFile());
            EXPECT_EQ(dialogs.messages().size(), 1u);
        }
}

// A helper started for a load to come that has done its work and answers more than the pipe holds is
// not taken for one making no progress while the load is long in coming (a box holding the window):
// its answer is read from the event loop as it comes, the helper ends, and the load takes the answer
// with no helper started again. The scripted one answers at once, so its stall cap can be well within
// the wait for its end (and far beyond what it takes to be run again on a busy machine); the real one
// decodes a photo, and has the program's.
TEST_F(PictureLoaderTest, AnEarlyHelperThatHasAnsweredIsNotTakenForStalled) {
    const QString answer = dir.write("answer", answerBytes(800, 400, QImage::Format_RGB32, 3200, 0, 1280000));
    struct Case {
        const char* name;
        QString helper, path;
        PictureUse use;
        std::chrono::milliseconds stall;
        QSize shown;
    };
    const Case cases[] = {
        {"scripted",
         helperScript(dir, "answers", "exec cat '" + QFile::encodeName(answer) + "'"),
         dir.write("picture.png", encoded(sample(), "PNG")),
         kWholePicture,
         std::chrono::milliseconds(2000),
         {800, 400}},
        {"real",
         pictureHelperPath(),
         dir.write("photo.jpg", encodedAs(photo({2400, 1600}), "jpeg", 90)),
         {kLargestFilePicture, {1346, 1132}},
         kPictureStall,
         {1346, 1132}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QtPictureLoader early(QtPictureLoader::defaultWork(), c.helper, c.stall);
        early.expect(c.path, c.use);
        const QList<int> started = runningChildren();
        ASSERT_EQ(started.size(), 1);
        // Ended before the load comes, which a helper killed past its stall cap also is.
        EXPECT_TRUE(eventuallyWithEvents([&] { return reaped(started.front()); }));
        Picture picture;
        const QByteArray told = stderrOf([&] { picture = early.load(c.path, c.use); });
        EXPECT_TRUE(told.isEmpty()) << told.toStdString();
        ASSERT_TRUE(picture);
        EXPECT_EQ(early.decodesStarted(), 1);
        EXPECT_TRUE(early.lastDecode().expected);
        EXPECT_FALSE(early.lastDecode().stalled);
        const QImage image = picture->payload.value<QImage>();
        ASSERT_EQ(image.size(), c.shown);
        if (c.helper == pictureHelperPath()) {
            // Its peak was read before it was ended, while it waited for the answer to be taken.
            EXPECT_GT(early.lastDecode().peakBytes, 0);
            QtPictureLoader unannounced;
            const Picture direct = unannounced.load(c.path, c.use);
            ASSERT_TRUE(direct);
            EXPECT_EQ(image, direct->payload.value<QImage>());
        } else {
            EXPECT_EQ(image.pixelColor(799, 399), QColor(250, 0, 120));
        }
    }
}

// A helper that has answered is reaped soon after from the event loop, though no other load comes:
// no ended helper stays under the program while its picture is shown.
TEST_F(PictureLoaderTest, AHelperIsReapedWithoutWaitingForTheNextLoad) {
    const QString path = dir.write("picture.png", encoded(sample(), "PNG"));
    const Picture picture = loader.load(path, kWholePicture);
    ASSERT_TRUE(picture);
    const int pid = loader.lastDecode().pid;
    EXPECT_TRUE(eventuallyWithEvents([pid] { return reaped(pid); }));
}

// The helper has the file as its standard input, and the environment a bundled Qt needs
// (LD_LIBRARY_PATH, QT_PLUGIN_PATH) with its parent named. A file larger than a decode may take
// starts no helper at all: never one reading the program's own standard input.
TEST_F(PictureLoaderTest, TheHelperGetsTheFileAndTheEnvironment) {
    const QString record = dir.filePath("record");
    const QString helper = helperScript(
        dir, "recorder", "{ readlink /proc/$$/fd/0; env; } >> '" + QFile::encodeName(record) + "'\nexit 1");
    const QByteArray variables[] = {"LD_LIBRARY_PATH", "QT_PLUGIN_PATH"};
    std::map<QByteArray, std::optional<QByteArray>> before;
    for (const QByteArray& name : variables) {
        before[name] = qEnvironmentVariableIsSet(name.constData())
                           ? std::optional<QByteArray>(qgetenv(name.constData()))
                           : std::nullopt;
        if (!before[name])
            qputenv(name.constData(), QFile::encodeName(dir.filePath(QString::fromLatin1(name))));
    }
    const QString sound = dir.write("picture.png", encoded(sample(), "PNG"));
    const QString huge = larger(dir.write("huge.png", encoded(sample(), "PNG")), kPictureMemory + 1);
    QtPictureLoader recorded(QtPictureLoader::defaultWork(), helper);
    stderrOf([&] { EXPECT_FALSE(recorded.load(sound, kWholePicture)); });
    EXPECT_FALSE(recorded.load(huge, kWholePicture));
    EXPECT_TRUE(recorded.lastLoadBlamesTheFile());
    EXPECT_EQ(recorded.decodesStarted(), 1);
    QFile file(record);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.value(0), QFile::encodeName(QFileInfo(sound).canonicalFilePath()));
    EXPECT_FALSE(lines.contains(QFile::encodeName(QFileInfo(huge).canonicalFilePath())));
    EXPECT_TRUE(lines.contains(kPictureParentVariable + QByteArray("=") + QByteArray::number(::getpid())));
    for (const QByteArray& name : variables) {
        EXPECT_TRUE(lines.contains(name + "=" + qgetenv(name.constData()))) << name.toStdString();
        if (!before[name]) qunsetenv(name.constData());
    }
}

// This build's budget: kPictureWork, twice that only when the helper runs under the address
// sanitizer, as told by its runtime being loaded rather than by the build's own flag.
TEST(PictureLoaderBudget, IsThatOfTheBuild) {
    const bool sanitized = ::dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;
    EXPECT_EQ(QtPictureLoader::defaultWork(), sanitized ? 2 * kPictureWork : kPictureWork);
}

// The installed game finds its helper from its own folder: the build, installed into a staging folder
// as its package lays it out, loads a picture through the helper found from the staged program.
TEST(InstalledPictureHelper, AStagedInstallLoadsThroughItsOwnHelper) {
    TempDir stage;
    QProcess install;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DESTDIR"), stage.path());
    install.setProcessEnvironment(environment);
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.setStandardOutputFile(QProcess::nullDevice());
    install.start(QStringLiteral(QELVO_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(QELVO_BUILD_DIR), QStringLiteral("--prefix"),
                   QStringLiteral("/usr")});
    ASSERT_TRUE(install.waitForFinished(-1));
    ASSERT_EQ(install.exitCode(), 0);
    const QString program = stage.filePath(QStringLiteral("usr/" QELVO_INSTALL_BINDIR "/qelvo"));
    ASSERT_TRUE(QFileInfo(program).isExecutable());
    const QString helper = pictureHelperFor(program);
    EXPECT_TRUE(helper.startsWith(stage.path() + "/usr/")) << helper.toStdString();
    EXPECT_TRUE(QFileInfo(helper).isExecutable()) << helper.toStdString();

    QtPictureLoader staged(QtPictureLoader::defaultWork(), helper);
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    const Picture picture = staged.load(stage.write("picture.png", encodedAs(image, "png")), kWholePicture);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->size, QSize(7, 5));
    EXPECT_EQ(staged.decodesStarted(), 1);
}

}  // namespace
}  // namespace qelvo
