// A picture brought down to the size a control shows it keeps what it holds: each new pixel is the mean
// of the part of the picture it covers, measured against that mean worked out here in doubles. The
// fixtures are the finest detail a picture holds: columns of red and blue one pixel wide, which the eye
// sees as purple, and a grid of one-pixel black lines every 40 pixels on white.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <vector>

#include "services/qt/PictureDecode.h"
#include "services/qt/QtPictureLoader.h"
#include "support/EncodedPictures.h"
#include "support/TempDir.h"
#include "table/PictureUses.h"
#include "table/TableForm.h"

namespace qelvo {
namespace {

using testing::encodedAs;
using testing::PngKind;
using testing::pngOf;

constexpr int kGridStep = 40;

QImage columns(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = x % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
    }
    return image;
}

QImage grid(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = x % kGridStep == 0 || y % kGridStep == 0 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return image;
}

// Red and blue in turn along each row and each column.
QImage checks(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) line[x] = (x + y) % 2 ? qRgb(0, 0, 255) : qRgb(255, 0, 0);
    }
    return image;
}

// For each new pixel along a side of `from` pixels brought to `to`, the old pixels it covers and the
// part of the new pixel each covers.
std::vector<std::vector<std::pair<int, double>>> coverage(int from, int to) {
    std::vector<std::vector<std::pair<int, double>>> parts(static_cast<size_t>(to));
    const double step = double(from) / to;
    for (int o = 0; o < to; ++o) {
        const double begin = o * step, end = (o + 1) * step;
        for (int i = int(std::floor(begin)); i < std::min(from, int(std::ceil(end))); ++i) {
            const double covered = std::min(end, i + 1.0) - std::max(begin, double(i));
            if (covered > 0) parts[size_t(o)].emplace_back(i, covered / step);
        }
    }
    return parts;
}

// Each new pixel's exact mean of the area it covers, premultiplied, four channels a pixel (alpha,
// red, green, blue).
std::vector<double> areaMean(const QImage& picture, QSize to) {
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const auto down = coverage(image.height(), to.height()), across = coverage(width, to.width());
    std::vector<double> row(size_t(width) * 4), out;
    out.reserve(size_t(to.width()) * size_t(to.height()) * 4);
    for (int y = 0; y < to.height(); ++y) {
        std::fill(row.begin(), row.end(), 0.0);
        for (const auto& [j, part] : down[size_t(y)]) {
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(j));
            for (int i = 0; i < width; ++i)
                for (const auto& [c, value] : {std::pair(0, qAlpha(line[i])), std::pair(1, qRed(line[i])),
                                               std::pair(2, qGreen(line[i])), std::pair(3, qBlue(line[i]))})
                    row[size_t(i) * 4 + size_t(c)] += part * value;
        }
        for (int x = 0; x < to.width(); ++x)
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (const auto& [i, part] : across[size_t(x)]) sum += part * row[size_t(i) * 4 + size_t(c)];
                out.push_back(sum);
            }
    }
    return out;
}

struct Error {
    double most = 0, mean = 0;
};

Error errorAgainst(const QImage& got, const std::vector<double>& mean) {
    const QImage image = got.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Error error;
    size_t n = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            for (const int value : {qAlpha(line[x]), qRed(line[x]), qGreen(line[x]), qBlue(line[x])}) {
                const double off = std::abs(value - mean[n++]);
                error.most = std::max(error.most, off);
                error.mean += off;
            }
    }
    error.mean /= double(std::max<size_t>(n, 1));
    return error;
}

// The share of pixels the eye sees as purple: red and blue within 40 of each other in the mean of the
// 5 x 5 pixels around each (as far as the picture reaches).
double purpleShare(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int purple = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            double red = 0, blue = 0;
            int n = 0;
            for (int v = std::max(0, y - 2); v <= std::min(image.height() - 1, y + 2); ++v)
                for (int u = std::max(0, x - 2); u <= std::min(image.width() - 1, x + 2); ++u, ++n) {
                    red += qRed(image.pixel(u, v));
                    blue += qBlue(image.pixel(u, v));
                }
            purple += std::abs(red - blue) / n <= 40;
        }
    return double(purple) / (double(image.width()) * image.height());
}

// The dark lines met going along `line` (a row or column of the brought-down grid, between its lines
// the other way): runs of pixels darker than a third of what a line spread over `ratio` pixels darkens.
int linesAlong(const std::vector<int>& line, double ratio) {
    int lines = 0;
    bool inLine = false;
    for (const int grey : line) {
        const bool dark = 255 - grey > 255 / (3 * ratio);
        lines += dark && !inLine;
        inLine = dark;
    }
    return lines;
}

struct GridLines {
    int acrossSeen, acrossDue, downSeen, downDue;
};

// The lines of a grid of `source` brought down to `image`, counted along the row and the column that
// cover the middle between two of its lines, and the lines the grid has each way.
GridLines gridLines(const QImage& image, QSize source) {
    const double across = double(source.width()) / image.width(),
                 down = double(source.height()) / image.height();
    const int row = int(kGridStep / 2 / down), column = int(kGridStep / 2 / across);
    std::vector<int> alongRow, alongColumn;
    for (int x = 0; x < image.width(); ++x) alongRow.push_back(qGray(image.pixel(x, row)));
    for (int y = 0; y < image.height(); ++y) alongColumn.push_back(qGray(image.pixel(column, y)));
    const auto due = [](int size) { return (size + kGridStep - 1) / kGridStep; };
    return {linesAlong(alongRow, across), due(source.width()), linesAlong(alongColumn, down),
            due(source.height())};
}

// Lines are told apart where they stand at least three new pixels apart.
bool linesApart(double ratio) { return kGridStep / ratio >= 3; }

// The pixels each control that shows a player's picture stretched covers, at each device pixel ratio.
struct Control {
    const char* name;
    PictureUse use;
};
const Control kControls[] = {
    {"the table", stretchedUse(TableForm::kClientWidth, TableForm::kClientHeight)},
    {"a card back", stretchedUse(TableForm::kCardWidth, TableForm::kCardHeight)},
    {"the card back's preview", stretchedUse(1355, 1695)},
    {"the custom swatch", stretchedUse(375, 375)},
};
const double kRatios[] = {1, 1.5, 2};

// Brought down for every control at every ratio (and with one side growing as the other shrinks),
// each pixel is within a level of the exact mean of what it covers, half a level on average: the
// columns stay purple and the grid keeps every line, neither lost nor doubled.
TEST(PictureReduce, EachPixelIsTheMeanOfTheAreaItCovers) {
    struct Case {
        QString name;
        QSize source, to;
    };
    std::vector<Case> cases;
    // A screen's photo for every control, a camera's for the card back.
    for (const Control& control : kControls)
        for (const QSize source : {QSize(1920, 1080), QSize(4000, 3000)})
            for (const double ratio : kRatios)
                if (source.width() == 1920 || QByteArray(control.name) == "a card back")
                    cases.push_back({QStringLiteral("%1 at %2").arg(control.name).arg(ratio), source,
                                     decodedSize(source, onScreen(control.use, ratio))});
    // No control brings a side up (decodedSize), but a side that grows keeps the same rule.
    cases.push_back({QStringLiteral("narrower, and taller than it was"), {200, 10}, {90, 40}});
    for (const auto& c : cases)
        for (const auto& [fixture, make] : {std::pair("columns", &columns), std::pair("grid", &grid)}) {
            SCOPED_TRACE(::testing::Message() << fixture << " " << c.source.width() << "x"
                                              << c.source.height() << " for " << c.name.toStdString());
            const QImage source = make(c.source);
            const QImage down = broughtTo(source, c.to, false);
            ASSERT_EQ(down.size(), c.to);
            EXPECT_EQ(down.format(), QImage::Format_RGB32);
            const Error error = errorAgainst(down, areaMean(source, c.to));
            EXPECT_LE(error.most, 1.0);
            EXPECT_LE(error.mean, 0.5);
            if (make == &columns) {
                EXPECT_GE(purpleShare(down), 0.95);
            }
            const double across = double(c.source.width()) / c.to.width(),
                         along = double(c.source.height()) / c.to.height();
            // The lines are counted between two of them, where the grid was brought down.
            if (make == &grid && along >= 1 && linesApart(across) && linesApart(along)) {
                const GridLines lines = gridLines(down, c.source);
                EXPECT_EQ(lines.acrossSeen, lines.acrossDue);
                EXPECT_EQ(lines.downSeen, lines.downDue);
            }
        }
}

// Transparent pixels lend nothing of their colour to the mean, and a picture of any other depth is
// brought down as one of 32 bits: one with alpha in premultiplied colour, one without as opaque.
TEST(PictureReduce, ColoursAreMeanedByWhatCoversThemInEveryFormat) {
    // Opaque red in one pixel of three, transparent green (its colour kept) in the others.
    // Rows unlike their neighbours, and so many that a few are converted from their format at a time.
    const QSize size(600, 1200);
    QImage clear(size, QImage::Format_ARGB32);
    for (int y = 0; y < clear.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(clear.scanLine(y));
        for (int x = 0; x < clear.width(); ++x)
            line[x] = (x + y) % 3 ? qRgba(0, 255, 0, 0) : qRgba(255, 0, 0, 255);
    }
    const struct {
        const char* name;
        QImage image;
        QImage::Format format;
    } cases[] = {
        {"transparent beside opaque", clear, QImage::Format_ARGB32_Premultiplied},
        {"premultiplied", clear.convertToFormat(QImage::Format_ARGB32_Premultiplied),
         QImage::Format_ARGB32_Premultiplied},
        {"a palette", checks(size).convertToFormat(QImage::Format_Indexed8), QImage::Format_RGB32},
        {"16 bits a channel", checks(size).convertToFormat(QImage::Format_RGBX64), QImage::Format_RGB32},
        {"16 bits with alpha", clear.convertToFormat(QImage::Format_RGBA64),
         QImage::Format_ARGB32_Premultiplied},
        {"grey", grid(size).convertToFormat(QImage::Format_Grayscale8), QImage::Format_RGB32},
        {"one bit", grid(size).convertToFormat(QImage::Format_Mono), QImage::Format_RGB32},
    };
    for (const auto& c : cases)
        for (const QSize to : {QSize(71, 96), QSize(250, 125), QSize(450, 1000), QSize(30, 10)}) {
            SCOPED_TRACE(::testing::Message() << c.name << " to " << to.width() << "x" << to.height());
            const QImage down = broughtTo(c.image, to, false);
            ASSERT_EQ(down.size(), to);
            EXPECT_EQ(down.format(), c.format);
            const Error error = errorAgainst(down, areaMean(c.image, to));
            EXPECT_LE(error.most, 1.0);
            EXPECT_LE(error.mean, 0.5);
        }
    // The transparent green shows nowhere, and the red covers a third of each pixel.
    const QImage down = broughtTo(clear, {200, 400}, false);
    for (const QPoint at : {QPoint(0, 0), QPoint(99, 150), QPoint(199, 399)}) {
        const QRgb p = down.pixel(at);
        EXPECT_EQ(qGreen(p), 0) << at.x() << "," << at.y();
        EXPECT_NEAR(qAlpha(p), 85, 1) << at.x() << "," << at.y();
    }
}

// Each way the decode brings a file's picture down keeps the columns purple against the exact mean:
// a picture decoded whole and then brought down (PNG of a screen's size, of a palette, of 16 bits), a
// camera's PNG that the reader brings down as its rows come, a JPEG decoded whole and one the decoder
// scales (there the file's own compression blurs the grid, whose lines are counted instead).
TEST(PictureReduce, EveryWayOfDecodingBringsThePictureDownByItsMean) {
    const PictureUse table = stretchedUse(TableForm::kClientWidth, TableForm::kClientHeight);
    const PictureUse card = stretchedUse(TableForm::kCardWidth, TableForm::kCardHeight);
    // A camera's picture takes more than a screen's whole decode (decodedWhole) at 4500 x 4000.
    const QSize screen(1920, 1080), camera(4000, 3000), larger(4500, 4000);
    const struct {
        const char* name;
        QByteArray bytes;
        QImage (*fixture)(QSize);
        QSize size;
        PictureUse use;
        double mostError;  // the reader's own rounding, for the ways that are Qt's
    } cases[] = {
        {"a PNG decoded whole", encodedAs(columns(screen), "png"), &columns, screen, table, 1},
        {"a palette PNG decoded whole", pngOf(columns(camera), PngKind::Palette), &columns, camera, card, 1},
        {"a 16-bit PNG decoded whole", pngOf(columns(screen), PngKind::Colour, 16), &columns, screen, table,
         1},
        {"a PNG the reader brings down", encodedAs(columns(larger), "png"), &columns, larger, card, 2},
        {"a JPEG decoded whole", encodedAs(grid(screen), "jpeg", 95), &grid, screen, table, -1},
        {"a JPEG its decoder scales", encodedAs(grid(larger), "jpeg", 95), &grid, larger, table, -1},
    };
    for (const auto& c : cases)
        for (const double ratio : kRatios) {
            SCOPED_TRACE(::testing::Message() << c.name << " at " << ratio);
            const PictureUse use = onScreen(c.use, ratio);
            const DecodedPicture decoded = decodePicture(c.bytes, use);
            ASSERT_EQ(decoded.image.size(), decodedSize(c.size, use));
            if (c.mostError > 0) {
                const Error error =
                    errorAgainst(decoded.image, areaMean(c.fixture(c.size), decoded.image.size()));
                EXPECT_LE(error.most, c.mostError);
                EXPECT_LE(error.mean, 1.0);
                EXPECT_GE(purpleShare(decoded.image), 0.95);
            } else {
                const GridLines lines = gridLines(decoded.image, c.size);
                EXPECT_EQ(lines.acrossSeen, lines.acrossDue);
                EXPECT_EQ(lines.downSeen, lines.downDue);
            }
        }
}

// Through the picture helper and the loader, as the game loads them: the columns as a card back
// (4000 x 3000) and as the stretched table (1920 x 1080) are purple, at least 95 % of them after a
// 5 x 5 mean, at every ratio; the grid keeps its lines; and a swatch the loader brings down from the
// table's picture it holds is purple too.
TEST(PictureReduce, TheLoadedPictureShowsWhatItHolds) {
    testing::TempDir dir;
    const QString screenColumns =
        dir.write(QStringLiteral("columns.png"), encodedAs(columns({1920, 1080}), "png"));
    const QString cameraColumns =
        dir.write(QStringLiteral("camera.png"), encodedAs(columns({4000, 3000}), "png"));
    const QString screenGrid = dir.write(QStringLiteral("grid.png"), encodedAs(grid({1920, 1080}), "png"));
    const PictureUse table = stretchedUse(TableForm::kClientWidth, TableForm::kClientHeight);
    const PictureUse card = stretchedUse(TableForm::kCardWidth, TableForm::kCardHeight);
    const PictureUse swatch = stretchedUse(375, 375);
    for (const double ratio : kRatios) {
        SCOPED_TRACE(ratio);
        QtPictureLoader loader;
        loader.setDeviceRatio([ratio] { return ratio; });
        for (const auto& [name, path, use] :
             {std::tuple("the card back", cameraColumns, card), std::tuple("the table", screenColumns, table),
              std::tuple("the swatch from the table's", screenColumns, swatch)}) {
            SCOPED_TRACE(name);
            const Picture picture = loader.load(path, use);
            ASSERT_NE(picture, nullptr);
            EXPECT_GE(purpleShare(picture->payload.value<QImage>()), 0.95);
        }
        const Picture lines = loader.load(screenGrid, table);
        ASSERT_NE(lines, nullptr);
        const GridLines seen = gridLines(lines->payload.value<QImage>(), {1920, 1080});
        EXPECT_EQ(seen.acrossSeen, seen.acrossDue);
        EXPECT_EQ(seen.downSeen, seen.downDue);
    }
}

}  // namespace
}  // namespace qelvo
