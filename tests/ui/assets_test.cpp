// The pictures: sizes, pixel sizes at dpr 1 and 2, distinctness, colours (the box icons' fill and
// outline among them), unknown names, those drawn at build time.
#include "assets/Assets.h"

#include <gtest/gtest.h>

#include <QSet>
#include <algorithm>
#include <cstdlib>

#include "support/CaseName.h"

namespace qelvo::assets {
namespace {

struct Named {
    const char* name;
    QSize size;
};

void PrintTo(const Named& n, std::ostream* out) { *out << n.name; }

class AssetSize : public ::testing::TestWithParam<Named> {};

bool hasSeveralColours(const QImage& img) {
    const QRgb first = img.pixel(0, 0);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != first) return true;
    return false;
}

int redPixels(const QImage& img) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (c.alpha() > 200 && c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
        }
    return n;
}

TEST_P(AssetSize, RendersAtLogicalSizeTimesRatio) {
    const QString name = QString::fromLatin1(GetParam().name);
    const QSize size = GetParam().size;
    EXPECT_EQ(logicalSize(name), size);
    for (const qreal dpr : {1.0, 2.0}) {
        const QImage img = render(name, dpr);
        ASSERT_FALSE(img.isNull()) << name.toStdString();
        EXPECT_EQ(img.size(), size * dpr) << name.toStdString();
        EXPECT_EQ(img.devicePixelRatio(), dpr);
        EXPECT_TRUE(hasSeveralColours(img)) << name.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Names, AssetSize,
                         ::testing::Values(Named{"face/0", {71, 96}}, Named{"face/53", {71, 96}},
                                           Named{"back/9", {71, 96}}, Named{"suit/D", {32, 32}},
                                           Named{"wheel/joker", {32, 32}}, Named{"emblem/design", {32, 32}},
                                           Named{"lamp/h/lit", {32, 5}}, Named{"lamp/v/off", {5, 32}},
                                           Named{"marker/h/lit", {32, 13}}, Named{"marker/v/off", {13, 32}},
                                           Named{"button/backdrop", {48, 22}},
                                           Named{"icon/program", {32, 32}}, Named{"icon/more", {16, 16}},
                                           Named{"box/critical", {32, 32}}, Named{"box/question", {32, 32}},
                                           Named{"box/warning", {32, 32}}, Named{"box/information", {32, 32}},
                                           Named{"cursor/hand", {32, 32}}, Named{"cursor/nodrop", {32, 32}}),
                         testing::CaseName());

void expectPairwiseDifferent(const QString& prefix, int count) {
    QVector<QImage> images;
    for (int i = 0; i < count; ++i) images.push_back(render(prefix + QString::number(i), 1));
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            EXPECT_NE(images[i], images[j]) << prefix.toStdString() << i << " == " << j;
}

TEST(Assets, AllFacesDiffer) { expectPairwiseDifferent(QStringLiteral("face/"), 54); }

TEST(Assets, AllBacksDiffer) { expectPairwiseDifferent(QStringLiteral("back/"), 10); }

TEST(Assets, RedSuitsAreRedAndBlackSuitsAreNot) {
    for (int i = 0; i < 54; ++i) {
        const bool red = i == 53 || (i < 52 && (i / 13 == 1 || i / 13 == 3));
        const int n = redPixels(render(QStringLiteral("face/%1").arg(i), 1));
        if (red)
            EXPECT_GT(n, 20) << "face/" << i;
        else
            EXPECT_EQ(n, 0) << "face/" << i;
    }
}

// How far apart two hues are round the colour wheel, in degrees.
int hueApart(const QColor& a, const QColor& b) {
    const int d = std::abs(a.hslHue() - b.hslHue()) % 360;
    return std::min(d, 360 - d);
}

// Each box icon's shape is filled with one colour of its meaning and outlined in a darker shade of it,
// as the player reads it at a glance: the pixels sampled (device pixels at twice the density) lie well
// inside the shape, clear of its sign, and wholly under its outline where it runs straight.
TEST(Assets, BoxIconsAreFilledInTheirColourAndOutlinedDarker) {
    const QList<QPoint> inDisc{{12, 32}, {52, 32}, {20, 52}}, discEdge{{4, 32}, {60, 32}, {32, 4}, {32, 60}};
    const QList<QPoint> inTriangle{{16, 52}, {48, 52}}, triangleEdge{{16, 57}, {32, 57}, {48, 57}};
    const struct {
        const char* name;
        int hue;  // of the colour the icon means: red, amber, blue
        QList<QPoint> inside, edge;
    } cases[] = {
        {"box/critical", 0, inDisc, discEdge},
        {"box/warning", 45, inTriangle, triangleEdge},
        {"box/information", 215, inDisc, discEdge},
        {"box/question", 215, inDisc, discEdge},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage icon = render(QString::fromLatin1(c.name), 2);
        ASSERT_EQ(icon.size(), QSize(64, 64));
        const QColor fill = icon.pixelColor(c.inside.front()), outline = icon.pixelColor(c.edge.front());
        for (const QPoint at : c.inside) EXPECT_EQ(icon.pixelColor(at), fill) << at.x() << "," << at.y();
        for (const QPoint at : c.edge) EXPECT_EQ(icon.pixelColor(at), outline) << at.x() << "," << at.y();
        for (const QColor& colour : {fill, outline}) {
            EXPECT_EQ(colour.alpha(), 255);
            EXPECT_GE(colour.hslSaturation(), 128) << colour.name().toStdString();
            EXPECT_LE(hueApart(colour, QColor::fromHsl(c.hue, 255, 128)), 20) << colour.name().toStdString();
        }
        EXPECT_LE(outline.lightness(), fill.lightness() - 20)
            << "outline " << outline.name().toStdString() << ", fill " << fill.name().toStdString();
    }
}

TEST(Assets, UnknownNames) {
    for (const char* name : {"", "face/54", "face/-1", "back/10", "suit/E", "lamp/h", "nothing"}) {
        EXPECT_FALSE(logicalSize(QString::fromLatin1(name)).isValid()) << name;
        EXPECT_TRUE(render(QString::fromLatin1(name), 1).isNull()) << name;
        EXPECT_TRUE(pixmap(QString::fromLatin1(name), 1).isNull()) << name;
    }
}

TEST(Assets, PixmapIsCachedAndCursorsHaveTheirHotSpots) {
    EXPECT_EQ(pixmap(QStringLiteral("face/7"), 2).cacheKey(), pixmap(QStringLiteral("face/7"), 2).cacheKey());
    EXPECT_EQ(pixmap(QStringLiteral("face/7"), 2).size(), QSize(142, 192));
    EXPECT_EQ(handCursor().hotSpot(), QPoint(12, 1));
    EXPECT_EQ(noDropCursor().hotSpot(), QPoint(15, 15));
    const QList<QSize> sizes = programIcon().availableSizes();
    for (const int side : {16, 32, 48, 64}) EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
}

// The pictures drawn at build time are exactly what the code draws now, and they are what the windows
// get; other pictures and other ratios are still drawn when first asked for.
TEST(Assets, FirstFramePicturesAreDrawnAtBuildTimeAsTheCodeDrawsThem) {
    ASSERT_FALSE(firstFrame().empty());
    for (const Prebuilt& p : firstFrame()) {
        const QImage built = prebuilt(p.name, p.dpr);
        ASSERT_FALSE(built.isNull()) << p.name.toStdString() << " at " << p.dpr;
        EXPECT_EQ(built.devicePixelRatio(), p.dpr);
        EXPECT_EQ(built, render(p.name, p.dpr)) << p.name.toStdString() << " at " << p.dpr;
        EXPECT_EQ(pixmap(p.name, p.dpr).toImage(), built) << p.name.toStdString();
    }
    EXPECT_TRUE(prebuilt(QStringLiteral("face/0"), 1).isNull());
    EXPECT_TRUE(prebuilt(QStringLiteral("lamp/h/lit"), 3).isNull());
    EXPECT_TRUE(prebuilt(QStringLiteral("nothing"), 1).isNull());
    EXPECT_EQ(pixmap(QStringLiteral("lamp/h/lit"), 3).toImage(), render(QStringLiteral("lamp/h/lit"), 3));
}

}  // namespace
}  // namespace qelvo::assets
