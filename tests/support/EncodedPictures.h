#pragma once
// Pictures encoded by Qt, for the tests and benchmarks that link Qt Gui.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QImageWriter>
#include <algorithm>
#include <array>

namespace qelvo::testing {

// `image` as a file of `format` at `quality` (-1: the writer's own), progressive where JPEG allows.
inline QByteArray encodedAs(const QImage& image, const char* format, int quality = -1,
                            bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image) ? bytes : QByteArray();
}

// `image` as a progressive JPEG file: several scans, each going over every block once more.
inline QByteArray progressiveJpeg(const QImage& image) { return encodedAs(image, "jpeg", -1, true); }

// A progressive JPEG of `size` in one colour.
inline QByteArray progressiveJpeg(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 60));
    return progressiveJpeg(image);
}

// A photo as a camera gives one: red growing across it and green down it (to 247), blue in a pattern,
// each with a grain of 0 to 7 in every pixel. A grainy one has blue all grain, as a photo taken in poor
// light: its PNG file is as large as a camera's PNG gets, some 65 MB at 6000 x 4000.
inline QImage photo(QSize size, bool grainy = false) {
    QImage image(size, QImage::Format_RGB32);
    quint32 noise = 12345;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            noise = noise * 1664525u + 1013904223u;
            const int grain = int(noise >> 29);
            line[x] = qRgb(int(qint64(x) * 247 / size.width()) + grain,
                           int(qint64(y) * 247 / size.height()) + grain,
                           grainy ? int(noise >> 8 & 255) : ((x ^ y) & 127) + grain);
        }
    }
    return image;
}

// The colours of quarters(): top-left, top-right, bottom-left, bottom-right.
enum Quarter { TopLeft, TopRight, BottomLeft, BottomRight };
inline const std::array<QColor, 4> kQuarterColours{QColor(220, 30, 30), QColor(30, 200, 40),
                                                   QColor(40, 40, 220), QColor(235, 225, 40)};

// A picture of `size` in four quarters of kQuarterColours, so where each corner of it has gone shows
// after a turn. A size of whole 16 x 16 blocks each quarter keeps JPEG's colours from bleeding.
inline QImage quarters(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    const int w = size.width() / 2, h = size.height() / 2;
    const QRect parts[] = {{0, 0, w, h},
                           {w, 0, size.width() - w, h},
                           {0, h, w, size.height() - h},
                           {w, h, size.width() - w, size.height() - h}};
    for (int q = 0; q < 4; ++q)
        for (int y = parts[q].top(); y <= parts[q].bottom(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            std::fill(line + parts[q].left(), line + parts[q].right() + 1, kQuarterColours[size_t(q)].rgb());
        }
    return image;
}

// Which quarter of the stored picture shows at each corner of it turned as Exif's `orientation` (1 to 8)
// says: top-left, top-right, bottom-left, bottom-right. Exif tells each by where the stored first row
// and first column go.
inline std::array<Quarter, 4> cornersTurned(int orientation) {
    constexpr std::array<std::array<Quarter, 4>, 8> kCorners{{
        {TopLeft, TopRight, BottomLeft, BottomRight},  // first row at the top, first column on the left
        {TopRight, TopLeft, BottomRight, BottomLeft},  // at the top, on the right
        {BottomRight, BottomLeft, TopRight, TopLeft},  // at the bottom, on the right
        {BottomLeft, BottomRight, TopLeft, TopRight},  // at the bottom, on the left
        {TopLeft, BottomLeft, TopRight, BottomRight},  // on the left, at the top
        {BottomLeft, TopLeft, BottomRight, TopRight},  // on the right, at the top
        {BottomRight, TopRight, BottomLeft, TopLeft},  // on the right, at the bottom
        {TopRight, BottomRight, TopLeft, BottomLeft},  // on the left, at the bottom
    }};
    return kCorners[size_t(std::clamp(orientation, 1, 8) - 1)];
}

// Colour kinds of a PNG file, as its header numbers them.
enum class PngKind { Grey = 0, Colour = 2, Palette = 3, GreyAlpha = 4, ColourAlpha = 6 };

// The index of a colour in a palette of 256: red and green rounded to 3 bits, blue to 2.
inline int paletteIndex(QRgb p) { return (qRed(p) >> 5) << 5 | (qGreen(p) >> 5) << 2 | qBlue(p) >> 6; }

// That palette, three bytes a colour.
inline QByteArray palette332() {
    QByteArray palette;
    for (int i = 0; i < 256; ++i)
        for (const int level : {(i >> 5) * 255 / 7, ((i >> 2) & 7) * 255 / 7, (i & 3) * 255 / 3})
            palette += char(level);
    return palette;
}

// `image` as a PNG file written byte by byte, in kinds and layouts Qt's writer does not make: grey,
// grey with alpha, colour or colour with alpha at 8 or 16 bits a channel, or a palette of 256 colours
// (palette332), its rows in order or interlaced in seven passes.
inline QByteArray pngOf(const QImage& source, PngKind kind, int bitDepth = 8, bool interlaced = false) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int channels = kind == PngKind::ColourAlpha ? 4
                         : kind == PngKind::Colour    ? 3
                         : kind == PngKind::GreyAlpha ? 2
                                                      : 1;
    const auto crc = [](const QByteArray& bytes) {
        quint32 sum = 0xffffffffu;
        for (const char c : bytes) {
            sum ^= quint8(c);
            for (int bit = 0; bit < 8; ++bit) sum = (sum >> 1) ^ (0xedb88320u & (0u - (sum & 1u)));
        }
        return ~sum;
    };
    // One pixel's samples, most significant byte first.
    const auto put = [&](QByteArray& row, QRgb p) {
        const int grey = qGray(p);
        const bool greys = kind == PngKind::Grey || kind == PngKind::GreyAlpha;
        const std::array<int, 4> samples{greys ? grey : qRed(p), greys ? qAlpha(p) : qGreen(p), qBlue(p),
                                         qAlpha(p)};
        if (kind == PngKind::Palette) {
            row += char(paletteIndex(p));
            return;
        }
        for (int c = 0; c < channels; ++c) {
            row += char(samples[size_t(c)]);
            if (bitDepth == 16) row += char(samples[size_t(c)] ^ 0x5a);  // low bits that vary too
        }
    };
    QByteArray raw;
    const auto addPass = [&](int x0, int y0, int dx, int dy) {
        for (int y = y0; y < image.height(); y += dy) {
            if (x0 >= image.width()) return;
            QByteArray row(1, '\0');  // no filter
            const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
            for (int x = x0; x < image.width(); x += dx) put(row, line[x]);
            raw += row;
        }
    };
    if (interlaced)
        for (const auto& [x, y, dx, dy] : std::array<std::array<int, 4>, 7>{{{0, 0, 8, 8},
                                                                             {4, 0, 8, 8},
                                                                             {0, 4, 4, 8},
                                                                             {2, 0, 4, 4},
                                                                             {0, 2, 2, 4},
                                                                             {1, 0, 2, 2},
                                                                             {0, 1, 1, 2}}})
            addPass(x, y, dx, dy);
    else
        addPass(0, 0, 1, 1);
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    QDataStream file(&bytes, QIODevice::Append);
    const auto chunk = [&](const char* type, const QByteArray& data) {
        const QByteArray typed = type + data;
        file << quint32(data.size());
        file.writeRawData(typed.constData(), int(typed.size()));
        file << crc(typed);
    };
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    out << quint32(image.width()) << quint32(image.height())
        << quint8(kind == PngKind::Palette ? 8 : bitDepth) << quint8(kind) << quint8(0) << quint8(0)
        << quint8(interlaced ? 1 : 0);
    chunk("IHDR", header);
    if (kind == PngKind::Palette) chunk("PLTE", palette332());
    chunk("IDAT", qCompress(raw, 6).mid(4));
    chunk("IEND", {});
    return bytes;
}

// `image` as a GIF file of one picture in the 256 colours of palette332, coded as every GIF decoder
// reads it: codes of nine bits, the table cleared before it would need wider ones.
inline QByteArray gifOf(const QImage& image) {
    QByteArray bytes("GIF89a");
    const auto le16 = [&](int n) {
        bytes += char(n & 255);
        bytes += char(n >> 8 & 255);
    };
    le16(image.width());
    le16(image.height());
    bytes += QByteArray("\xf7\0\0", 3);  // a colour table of 256 follows
    bytes += palette332();
    bytes += ',';
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    bytes += '\0';
    bytes += char(8);  // the smallest code size: 256 colours, then clear (256) and end (257)
    QByteArray data;
    quint32 bits = 0;
    int held = 0;
    const auto code = [&](int c) {
        bits |= quint32(c) << held;
        for (held += 9; held >= 8; held -= 8, bits >>= 8) data += char(bits & 255);
    };
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear++ % 250 == 0) code(256);
            code(paletteIndex(image.pixel(x, y)));
        }
    code(257);
    if (held > 0) data += char(bits & 255);
    for (qsizetype at = 0; at < data.size(); at += 255) {
        const QByteArray block = data.mid(at, 255);
        bytes += char(block.size());
        bytes += block;
    }
    bytes += QByteArray("\0;", 2);
    return bytes;
}

}  // namespace qelvo::testing
