// The picture helper on the machines players have: many processors, a raised stack limit. Qt shares
// its image work out on a pool of threads sized by the processors it is told of (the global pool, or
// from Qt 6.6 on one of Qt Gui's own), each thread with a stack the size of the stack limit unless
// told otherwise, and the helper keeps to a few threads, all within its memory ceiling.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QStringList>
#include <chrono>
#include <cstdio>
#include <string>

#include "services/qt/PictureDecode.h"
#include "services/qt/QtPictureLoader.h"
#include "support/CaseName.h"
#include "support/EncodedPictures.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using std::chrono::microseconds;
using testing::encodedAs;
using testing::photo;
using testing::PngKind;
using testing::pngOf;
using testing::TempDir;

// A machine as the helper meets it, for as long as it is in scope: the processors the preloaded
// library reports to every process started meanwhile (QELVO_REPORTED_PROCESSORS), and the stack
// limit they inherit. This process keeps its own threads: glibc sized them when it started.
class Machine {
  public:
    Machine(int processors, rlim_t stack) {
        preload_ = qgetenv("LD_PRELOAD");
        processors_ = qgetenv("QELVO_REPORTED_PROCESSORS");
        asan_ = qgetenv("ASAN_OPTIONS");
        hadPreload_ = qEnvironmentVariableIsSet("LD_PRELOAD");
        hadProcessors_ = qEnvironmentVariableIsSet("QELVO_REPORTED_PROCESSORS");
        hadAsan_ = qEnvironmentVariableIsSet("ASAN_OPTIONS");
        const QByteArray library = QELVO_REPORTED_PROCESSORS_LIBRARY;
        qputenv("LD_PRELOAD", preload_.isEmpty() ? library : library + ':' + preload_);
        qputenv("QELVO_REPORTED_PROCESSORS", QByteArray::number(processors));
        // The library comes ahead of the sanitizer's runtime, which would refuse to start.
        if (kAddressSanitized) qputenv("ASAN_OPTIONS", asan_ + ":verify_asan_link_order=0");
        if (::getrlimit(RLIMIT_STACK, &before_) != 0) return;
        rlimit limit = before_;
        limit.rlim_cur = stack;
        set_ = (before_.rlim_max == RLIM_INFINITY || (stack != RLIM_INFINITY && stack <= before_.rlim_max)) &&
               ::setrlimit(RLIMIT_STACK, &limit) == 0;
    }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    ~Machine() {
        if (set_) ::setrlimit(RLIMIT_STACK, &before_);
        const auto restore = [](const char* name, bool had, const QByteArray& value) {
            if (had)
                qputenv(name, value);
            else
                qunsetenv(name);
        };
        restore("LD_PRELOAD", hadPreload_, preload_);
        restore("QELVO_REPORTED_PROCESSORS", hadProcessors_, processors_);
        restore("ASAN_OPTIONS", hadAsan_, asan_);
    }
    // Whether the stack limit could be set (a hard limit below it forbids it).
    bool ready() const { return set_; }

  private:
    QByteArray preload_, processors_, asan_;
    bool hadPreload_ = false, hadProcessors_ = false, hadAsan_ = false;
    rlimit before_{};
    bool set_ = false;
};

constexpr rlim_t kMiB = 1 << 20;

// The photos: a camera's 24 MP as a JPEG (quality 92) and as a PNG, and a PNG of 16 bits a channel,
// which Qt converts on its pool too. Each case makes its own file, so that they run side by side.
QByteArray jpeg24() { return encodedAs(photo({6000, 4000}), "jpeg", 92); }
QByteArray png24() { return encodedAs(photo({6000, 4000}), "png", 50); }
QByteArray png16Bits() { return pngOf(photo({3000, 3000}), PngKind::Colour, 16); }

struct Photo {
    const char* name;
    const char* file;
    QByteArray (*encoded)();
};
const Photo kPhotos[] = {
    {"JPEG of 24 MP", "24.jpg", jpeg24},
    {"PNG of 24 MP", "24.png", png24},
    {"PNG of 9 MP at 16 bits", "16.png", png16Bits},
};

// The stored background stretched over the table, as the program asks for it.
const PictureUse kStretched{kLargestFilePicture, {1346, 1132}};
constexpr double kRatios[] = {1, 1.5, 2};

struct Decode {
    bool shown = false;
    microseconds work{0};
};

// The photo at `path` decoded for the stretched background on a screen of `ratio`, through the real
// helper.
Decode decodeOn(const QString& path, const char* name, double ratio, const char* machine) {
    QtPictureLoader loader;
    loader.setDeviceRatio([ratio] { return ratio; });
    const Picture picture = loader.load(path, kStretched);
    const QtPictureLoader::Decode& d = loader.lastDecode();
    std::printf("%-22s %-20s ratio %.1f: %s, processor %4lld ms, peak %6.1f MB, %d threads\n", machine, name,
                ratio,
                picture        ? "shown"
                : d.stalled    ? "stalled"
                : d.overBudget ? "over budget"
                               : "not shown",
                qint64(d.work.count() / 1000), double(d.peakBytes) / (1 << 20), d.threads);
    EXPECT_FALSE(d.stalled) << "the helper made no progress";
    if (!picture) return {false, d.work};
    // Read while it waited to be let go, every thread it started still there (a pool's idle thread
    // lives on for 30 s): its own and no more than its bound, whatever pool Qt has.
    EXPECT_GE(d.threads, 1);
    EXPECT_LE(d.threads, 1 + kPictureThreads);
    const QImage image = picture->payload.value<QImage>();
    EXPECT_EQ(image.size(), onScreen(kStretched, ratio).shown);
    // The photo's red grows across it and its green down it: its middle is about half of each.
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_NEAR(middle.red(), 127, 12);
    EXPECT_NEAR(middle.green(), 127, 12);
    return {true, d.work};
}

// Each photo, stretched as the background at every device ratio, is shown on a machine reporting 64
// or 128 processors and under a stack limit of 64 MiB or none, and takes about the processor time it
// takes with 8 processors reported and the usual 8 MiB stack limit: its pool's threads start, and no
// more of them than before are busy.
class PictureHelperLimits : public ::testing::TestWithParam<Photo> {};

TEST_P(PictureHelperLimits, APhotoIsShownOnAnyMachineForTheWorkItTakesOnEight) {
    const Photo& p = GetParam();
    const TempDir dir;
    const QString path = dir.write(p.file, p.encoded());
    struct Case {
        const char* name;
        int processors;
        rlim_t stack;
    };
    const Case machines[] = {
        {"64 processors", 64, 8 * kMiB},          {"128 processors", 128, 8 * kMiB},
        {"stack limit 64 MiB", 8, 64 * kMiB},     {"no stack limit", 8, RLIM_INFINITY},
        {"64 processors, 64 MiB", 64, 64 * kMiB},
    };
    QStringList unchecked;
    for (const double ratio : kRatios) {
        SCOPED_TRACE("at ratio " + std::to_string(ratio));
        Decode eight;
        {
            const Machine usual(8, 8 * kMiB);
            if (!usual.ready()) GTEST_SKIP() << "the stack limit cannot be set to 8 MiB here";
            eight = decodeOn(path, p.name, ratio, "8 processors");
        }
        ASSERT_TRUE(eight.shown);
        for (const Case& m : machines) {
            SCOPED_TRACE(m.name);
            const Machine machine(m.processors, m.stack);
            if (!machine.ready()) {
                if (!unchecked.contains(m.name)) unchecked << m.name;
                continue;
            }
            const Decode d = decodeOn(path, p.name, ratio, m.name);
            EXPECT_TRUE(d.shown);
            // Processor time, all threads together, so a busy machine does not move it much; threads
            // that only waited, or many more at work, would.
            EXPECT_LE(d.work, 3 * eight.work + std::chrono::milliseconds(200))
                << "with 8 processors: " << eight.work.count() << " us";
        }
    }
    if (!unchecked.isEmpty())
        GTEST_SKIP() << "the hard stack limit forbids checking " << unchecked.join(", ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Photos, PictureHelperLimits, ::testing::ValuesIn(kPhotos), testing::CaseName());

}  // namespace
}  // namespace qelvo
