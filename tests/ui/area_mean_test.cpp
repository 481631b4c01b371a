// The reduction's inner loops in wider instructions give the very pixels of the plain ones, for every
// way of bringing a picture down or up: sides of one pixel, odd widths that leave a tail past the last
// full register, one side growing as the other shrinks, many taps and runs of rows longer than one sum
// holds. The fixture is noise, so any channel, pixel or weight taken from the wrong place shows; bright
// noise and white too, as only their long runs of rows come near what a sum of 16 bits holds.
#include <gtest/gtest.h>

#include <QImage>
#include <QStringList>

#include "services/qt/AreaMean.h"

namespace qelvo {
namespace {

// Every channel from `lowest` to 255.
QImage noise(QSize size, QImage::Format format, int lowest) {
    QImage image(size, format);
    quint32 state = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            const auto channel = [&](int shift) {
                return lowest + int((state >> shift) & 0xff) * (256 - lowest) / 256;
            };
            line[x] = qRgba(channel(16), channel(8), channel(0), channel(24));
        }
    }
    return image;
}

TEST(AreaMean, WiderInstructionsGiveThePlainPixels) {
    const struct {
        QSize from, to;
    } cases[] = {
        {{1920, 1080}, {1346, 1132}},  // a screen's photo stretched at twice: across, then down
        {{1920, 1080}, {1010, 849}},   // at one and a half
        {{1920, 1080}, {71, 96}},      // a card back: many rows added up, many taps across
        {{193, 61}, {130, 64}},        // odd widths, the height growing a little
        {{301, 5}, {100, 9}},          // up to five taps across
        {{1000, 10}, {90, 20}},        // a dozen taps across, rows first brought across
        {{37, 600}, {5, 1}},           // longer runs of rows than one sum holds
        {{7, 300}, {13, 2}},           // wider, and far shorter
        {{33, 9}, {31, 9}},            // one pixel narrower, as high
        {{64, 64}, {63, 127}},        {{17, 1}, {1, 1}}, {{1, 17}, {1, 3}}, {{1, 1}, {3, 5}},
    };
    QStringList notHere;
    for (const Instructions set : {Instructions::Sse2, Instructions::Avx2}) {
        const QString name = set == Instructions::Sse2 ? QStringLiteral("SSE2") : QStringLiteral("AVX2");
        if (!runsHere(set)) {
            notHere << name;
            continue;
        }
        for (const auto& c : cases)
            for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32})
                for (const int lowest : {0, 192, 255}) {
                    SCOPED_TRACE(::testing::Message()
                                 << name.toStdString() << " " << c.from.width() << "x" << c.from.height()
                                 << " to " << c.to.width() << "x" << c.to.height()
                                 << (format == QImage::Format_ARGB32 ? " with alpha" : "")
                                 << ", channels from " << lowest);
                    const QImage source = noise(c.from, format, lowest);
                    const QImage plain = areaMean(source, c.to, Instructions::Plain);
                    const QImage wide = areaMean(source, c.to, set);
                    ASSERT_EQ(plain.size(), c.to);
                    ASSERT_EQ(wide.size(), c.to);
                    ASSERT_EQ(wide.format(), plain.format());
                    int differing = 0;
                    for (int y = 0; y < c.to.height(); ++y)
                        for (int x = 0; x < c.to.width(); ++x)
                            if (wide.pixel(x, y) != plain.pixel(x, y) && differing++ == 0)
                                ADD_FAILURE() << "first at " << x << "," << y << ": " << std::hex
                                              << wide.pixel(x, y) << " against " << plain.pixel(x, y);
                    EXPECT_EQ(differing, 0);
                }
    }
    if (!notHere.isEmpty())
        GTEST_SKIP() << "not checked, as this build or processor lacks them: "
                     << notHere.join(QStringLiteral(", ")).toStdString();
}

}  // namespace
}  // namespace qelvo
