#include "services/qt/PictureStructure.h"

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "services/qt/Orientation.h"

namespace qelvo {

namespace {

using Bytes = QByteArrayView;

quint32 byteAt(Bytes b, qsizetype at) { return at < b.size() ? quint8(b[at]) : 0; }
quint32 be16(Bytes b, qsizetype at) { return byteAt(b, at) << 8 | byteAt(b, at + 1); }
quint32 be32(Bytes b, qsizetype at) { return be16(b, at) << 16 | be16(b, at + 2); }
quint32 le16(Bytes b, qsizetype at) { return byteAt(b, at) | byteAt(b, at + 1) << 8; }
quint32 le32(Bytes b, qsizetype at) { return le16(b, at) | le16(b, at + 2) << 16; }

constexpr DecodeCost kRefused{true, 0};

// The check's work on one file: the bytes it goes over, within a bound set by the file's size, and the
// caller's stop flag, looked at on every step of a loop that can run long.
class Work {
  public:
    Work(qint64 fileSize, const std::atomic<bool>* stop)
        : left_(2 * fileSize + kSpareCheckWork), stop_(stop) {}
    // False once the work is over its bound or the caller has stopped waiting.
    bool spend(qint64 bytes) {
        left_ -= std::max<qint64>(bytes, 1);
        return left_ >= 0 && !(stop_ && stop_->load(std::memory_order_relaxed));
    }

  private:
    qint64 left_;
    const std::atomic<bool>* stop_;
};

bool fits(qint64 width, qint64 height, const PictureUse& use) {
    return width > 0 && height > 0 && width <= use.largest.width() && height <= use.largest.height();
}

qint64 area(QSize size) { return qint64(size.width()) * size.height(); }

// A picture decoded whole at `bytesPerPixel`, then cropped or brought down to the size it is shown at,
// then given four bytes a pixel: the peak of any two pictures alive at once. Beside the whole picture
// it counts one of up to twice the size shown, as a reduction in two steps would hold: more than the
// area mean (PictureDecode), which holds a few rows beside the two, takes: the estimate stays on the
// safe side of the budget.
qint64 wholeDecode(qint64 width, qint64 height, qint64 bytesPerPixel, const PictureUse& use) {
    const QSize full{int(width), int(height)};
    const QSize shown = decodedSize(full, use);
    const qint64 whole = area(full) * bytesPerPixel;
    const qint64 narrowed = bytesPerPixel > 4 ? area(shown) * 4 : 0;
    if (shown == full) return whole + narrowed;
    const qint64 kept = area(shown) * bytesPerPixel;
    if (use.clipped) return std::max(whole + kept, kept + narrowed);
    const bool fastStep = full.width() > 2 * shown.width() || full.height() > 2 * shown.height();
    const qint64 fast = fastStep ? area((2 * shown).boundedTo(full)) * bytesPerPixel : 0;
    return std::max({whole + (fastStep ? fast : kept), fast + kept, kept + narrowed});
}

// --- PNG

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";

// The bytes of a PNG's filtered rows: what its pixel data must unpack to.
qint64 pngRowBytes(qint64 width, qint64 height, qint64 bitsPerPixel, bool interlaced) {
    const auto rows = [&](qint64 w, qint64 h) {
        return w > 0 && h > 0 ? h * (1 + (w * bitsPerPixel + 7) / 8) : 0;
    };
    if (!interlaced) return rows(width, height);
    // The seven passes of an interlaced picture: first column and row, then steps across and down.
    constexpr std::array<std::array<int, 4>, 7> kPasses{
        {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}};
    qint64 total = 0;
    for (const auto& [x, y, dx, dy] : kPasses)
        total += rows((width - x + dx - 1) / dx, (height - y + dy - 1) / dy);
    return total;
}

// Channels of a PNG colour type at a bit depth it allows, or 0.
int pngChannels(int colourType, int depth) {
    const bool wide = depth == 8 || depth == 16;
    switch (colourType) {
        case 0:
            return depth == 1 || depth == 2 || depth == 4 || wide ? 1 : 0;  // grey
        case 2:
            return wide ? 3 : 0;  // red, green, blue
        case 3:
            return depth <= 8 && pngChannels(0, depth) ? 1 : 0;  // palette
        case 4:
            return wide ? 2 : 0;  // grey, alpha
        case 6:
            return wide ? 4 : 0;  // colour, alpha
        default:
            return 0;
    }
}

// The rows a scaled read keeps of the whole width: Qt's sums and two rows of 32-bit pixels, libpng's
// current and previous rows (at most eight bytes a pixel each); then the inflater's window and tables.
constexpr qint64 kScaledReadBytesPerColumn = 4 * 4 + 4 + 4 + 2 * 8;
constexpr qint64 kInflaterBytes = qint64(64) << 10;

// An icon's reader decodes the PNG pictures it holds whole, whatever the use (`inIcon`).
DecodeCost pngCost(Bytes b, const PictureUse& use, Work& work, bool inIcon = false) {
    qint64 width = 0, height = 0, allowed = 0, packed = 0;
    int depth = 0, colourType = 0;
    bool interlaced = false;
    for (qsizetype at = 8;;) {
        // A chunk running past the end, or a file with no end chunk: the decoder fails on it.
        if (!work.spend(12) || at + 12 > b.size()) return kRefused;
        const qint64 length = be32(b, at);
        if (length > b.size() - at - 12 || !work.spend(length)) return kRefused;
        const Bytes type = b.sliced(at + 4, 4);
        if (at == 8) {
            if (type != "IHDR" || length != 13) return kRefused;
            width = be32(b, 16);
            height = be32(b, 20);
            depth = int(byteAt(b, 24));
            colourType = int(byteAt(b, 25));
            const int channels = pngChannels(colourType, depth);
            const quint32 interlace = byteAt(b, 28);
            interlaced = interlace != 0;
            // Compression and filter methods other than the one there is, or an unknown interlace.
            if (channels == 0 || byteAt(b, 26) != 0 || byteAt(b, 27) != 0 || interlace > 1) return kRefused;
            if (!fits(width, height, use)) return kRefused;
            const qint64 rowBytes = pngRowBytes(width, height, channels * depth, interlace != 0);
            // Deflate's stored blocks add five bytes to each 65,535 they hold; the stream's own header
            // and sum a few more.
            allowed = rowBytes + rowBytes / 64 + 4096;
        } else if (type == "IHDR") {
            return kRefused;
        } else if (type == "IDAT") {
            packed += length;
            if (packed > allowed) return kRefused;
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    if (packed == 0) return kRefused;
    // Sixteen bits a channel decode to eight bytes a pixel.
    const qint64 bytesPerPixel = depth == 16 ? 8 : 4;
    const PngHeader header{{int(width), int(height)}, depth, colourType, interlaced};
    const QSize shown = decodedSize(header.size, use);
    switch (inIcon ? PngRead::Whole : pngRead(header, use, b.size())) {
        case PngRead::Scaled:
            return {false, area(shown) * 4 + width * kScaledReadBytesPerColumn + kInflaterBytes};
        case PngRead::TopRows:
            return {false, wholeDecode(width, shown.height(), bytesPerPixel, use)};
        case PngRead::Whole:
            break;
    }
    return {false, wholeDecode(width, height, bytesPerPixel, use)};
}

// --- JPEG

struct JpegFrame {
    qint64 width = 0, height = 0;
    bool progressive = false;
    int components = 0;
    std::array<int, 4> id{}, across{}, down{};  // each component's number and sampling factors
    std::array<qint64, 4> blocks{};             // each component's 8 x 8 blocks, padded as decoded
};

// A frame's 8 x 8 blocks, each component padded to its sampling factors as the decoder pads it.
void countBlocks(JpegFrame& f) {
    const int mostAcross = *std::max_element(f.across.begin(), f.across.begin() + f.components);
    const int mostDown = *std::max_element(f.down.begin(), f.down.begin() + f.components);
    for (int c = 0; c < f.components; ++c) {
        const auto padded = [](qint64 size, int factor, int most) {
            const qint64 blocks = ((size * factor + most - 1) / most + 7) / 8;
            return (blocks + factor - 1) / factor * factor;
        };
        f.blocks[c] = padded(f.width, f.across[c], mostAcross) * padded(f.height, f.down[c], mostDown);
    }
}

// Reads a frame header; false for one the decoder refuses or that leaves its height to a later marker.
bool readFrame(Bytes s, quint32 marker, JpegFrame& f) {
    // Baseline, extended, progressive, with Huffman or arithmetic coding: the kinds the decoder reads.
    if (marker != 0xc0 && marker != 0xc1 && marker != 0xc2 && marker != 0xc9 && marker != 0xca) return false;
    f.progressive = marker == 0xc2 || marker == 0xca;
    f.height = be16(s, 1);
    f.width = be16(s, 3);
    f.components = int(byteAt(s, 5));
    // Grey, colour or four-colour pictures are what the reader makes pictures of.
    if (f.width == 0 || f.height == 0 || (f.components != 1 && f.components != 3 && f.components != 4) ||
        s.size() != 6 + 3 * f.components)
        return false;
    for (int c = 0; c < f.components; ++c) {
        f.id[c] = int(byteAt(s, 6 + 3 * c));
        const quint32 factors = byteAt(s, 7 + 3 * c);
        f.across[c] = int(factors >> 4);
        f.down[c] = int(factors & 15);
        if (f.across[c] < 1 || f.across[c] > 4 || f.down[c] < 1 || f.down[c] > 4) return false;
    }
    countBlocks(f);
    return true;
}

// The blocks a scan goes over: those of every component it names, or -1 for a scan the decoder refuses.
qint64 scanBlocks(Bytes s, const JpegFrame& f) {
    const int named = int(byteAt(s, 0));
    if (named < 1 || named > 4 || s.size() != 4 + 2 * named) return -1;
    qint64 blocks = 0;
    for (int i = 0; i < named; ++i) {
        const int* found = std::find(f.id.begin(), f.id.begin() + f.components, int(byteAt(s, 1 + 2 * i)));
        if (found == f.id.begin() + f.components) return -1;
        blocks += f.blocks[size_t(found - f.id.begin())];
    }
    return blocks;
}

// The next marker at or after `at`, found as the decoder finds it: any byte up to an 0xFF is skipped,
// then fill bytes, and an 0xFF followed by zero is no marker. `at` is left after the marker; -1 at
// the end of the data.
int nextMarker(Bytes b, qsizetype& at) {
    while (at < b.size()) {
        const void* found = std::memchr(b.data() + at, 0xff, size_t(b.size() - at));
        if (!found) break;
        at = static_cast<const char*>(found) - b.data();
        while (at < b.size() && byteAt(b, at) == 0xff) ++at;
        if (at >= b.size()) break;
        const int marker = int(byteAt(b, at++));
        if (marker != 0) return marker;
    }
    at = b.size();
    return -1;
}

// The size a JPEG is decoded at for a picture of `wanted` from one of `full`: the decoder's scale is
// M/8 for the smallest M at or above 8 over the whole times `wanted` goes into `full`.
QSize jpegScaled(QSize full, QSize wanted) {
    const int times = std::min(full.width() / wanted.width(), full.height() / wanted.height());
    if (times <= 1) return full;
    const int eighths = (8 + times - 1) / times;
    return {int((qint64(full.width()) * eighths + 7) / 8), int((qint64(full.height()) * eighths + 7) / 8)};
}

DecodeCost jpegCost(Bytes b, const PictureUse& use, Work& work) {
    JpegFrame frame;
    bool framed = false, severalScans = false;
    int scans = 0;
    std::optional<int> orientation;
    qint64 scanned = 0;
    for (qsizetype at = 2;;) {
        const qsizetype from = at;
        const int marker = nextMarker(b, at);
        if (!work.spend(at - from)) return kRefused;
        // The data's end (coded data cut short is decoded as far as it goes) or the end of the image.
        if (marker < 0 || marker == 0xd9) break;
        if (marker == 0x01 || (marker & 0xf8) == 0xd0) continue;  // standalone: nothing follows
        if (marker == 0xd8) return kRefused;
        // Every other marker starts a segment whose length counts itself.
        const qint64 length = be16(b, at);
        if (at + 2 > b.size() || length < 2 || length > b.size() - at || !work.spend(length)) return kRefused;
        const Bytes segment = b.sliced(at + 2, length - 2);
        at += length;
        if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xcc) {
            if (framed || !readFrame(segment, quint32(marker), frame)) return kRefused;
            framed = true;
        } else if (marker == 0xda) {
            const qint64 blocks = framed ? scanBlocks(segment, frame) : -1;
            if (blocks < 0) return kRefused;
            // Scans of some components only, or in steps, keep every block until the last.
            severalScans = severalScans || frame.progressive || int(byteAt(segment, 0)) < frame.components;
            scanned += blocks;
            if (++scans > kMostJpegScans || scanned > kMostJpegScanBlocks) return kRefused;
        } else if (marker == 0xe1 && scans == 0 && !orientation) {
            // The decoder keeps the segments before the first scan; a viewer reads the first Exif data.
            orientation = exifOrientation(segment);
        } else if (!(marker == 0xc4 || marker == 0xcc || (marker >= 0xdb && marker <= 0xdd) ||
                     (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe)) {
            // Tables, the restart interval, a line count, application data and comments are read or
            // skipped; any other marker stops the decoder.
            return kRefused;
        }
    }
    if (!framed || scans == 0) return kRefused;
    const int turn = orientation.value_or(kAsStored);
    // The use asks of the picture as it stands turned; the decoder reads it as stored.
    const QSize full{int(frame.width), int(frame.height)};
    const QSize upright = turnedSize(full, turn);
    if (!fits(upright.width(), upright.height(), use)) return kRefused;
    qint64 blocks = 0;
    for (int c = 0; c < frame.components; ++c) blocks += frame.blocks[c];
    // Pictures of several scans keep every block's coefficients (64 of two bytes) until the end.
    const qint64 coefficients = severalScans || scans > 1 ? blocks * 128 : 0;
    const QSize wanted = decodedSize(upright, use);
    // The decoder's rows at work: a few of the whole width, for every component.
    const qint64 rows = frame.width * 32 * 4;
    // The picture at the size shown and its turned copy, once the decoder has let go of the rest.
    const qint64 turning = turnsAQuarter(turn) ? 2 * area(wanted) * 4 : 0;
    // A clipped use decodes only the part kept; a small picture whole, then brought down; a large one
    // at the decoder's own scale, then the exact size.
    if (!use.clipped && wanted != upright && decodedWhole(upright, use, b.size()))
        return {false,
                std::max({coefficients + rows + area(full) * 4,
                          wholeDecode(upright.width(), upright.height(), 4, use), turning}),
                turn};
    const QSize stored = turnedSize(wanted, turn);
    const QSize decoded = use.clipped || wanted == upright ? stored : jpegScaled(full, stored);
    const qint64 resized = decoded == stored ? 0 : area(wanted) * 4;
    // The decoder lets go of its coefficients and rows before the picture is brought to the exact size.
    return {false, std::max({coefficients + rows + area(decoded) * 4, area(decoded) * 4 + resized, turning}),
            turn};
}

// --- Icons, bitmaps, GIF

bool bitmapDepth(quint32 bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// A device-independent bitmap's header as an icon holds it: its height counts the mask's rows too.
DecodeCost iconBitmapCost(Bytes b, const PictureUse& use) {
    if (b.size() < 40 || le32(b, 0) != 40 || !bitmapDepth(le16(b, 14))) return kRefused;
    const qint64 width = qint32(le32(b, 4)), height = std::abs(qint64(qint32(le32(b, 8)))) / 2;
    if (!fits(width, height, use)) return kRefused;
    return {false, wholeDecode(width, height, 8, use)};  // the colours and the mask
}

DecodeCost iconCost(Bytes b, const PictureUse& use, Work& work) {
    const qint64 count = le16(b, 4);
    if (count == 0 || 6 + 16 * count > b.size()) return kRefused;
    // Each distinct picture once, however often the directory names it.
    std::vector<std::pair<qint64, qint64>> entries;
    entries.reserve(size_t(count));
    for (qint64 i = 0; i < count; ++i) {
        if (!work.spend(16)) return kRefused;
        const qint64 size = le32(b, 6 + 16 * i + 8), offset = le32(b, 6 + 16 * i + 12);
        if (size == 0 || offset > b.size() || size > b.size() - offset) return kRefused;
        entries.emplace_back(offset, size);
    }
    std::sort(entries.begin(), entries.end());
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    DecodeCost worst;
    for (const auto& [offset, size] : entries) {
        if (!work.spend(1)) return kRefused;
        const Bytes entry = b.sliced(offset, size);
        const DecodeCost cost = entry.startsWith(Bytes(kPngSignature, 8)) ? pngCost(entry, use, work, true)
                                                                          : iconBitmapCost(entry, use);
        if (cost.refused) return kRefused;
        worst.memory = std::max(worst.memory, cost.memory);
    }
    return worst;
}

DecodeCost bitmapCost(Bytes b, const PictureUse& use) {
    const quint32 header = le32(b, 14);
    qint64 width = 0, height = 0;
    quint32 bits = 0, compression = 0;
    if (header == 12) {  // the oldest header: sizes of two bytes
        width = le16(b, 18);
        height = le16(b, 20);
        bits = le16(b, 24);
    } else if (header == 40 || header == 52 || header == 56 || header == 64 || header == 108 ||
               header == 124) {
        width = qint32(le32(b, 18));
        height = std::abs(qint64(qint32(le32(b, 22))));
        bits = le16(b, 28);
        compression = le32(b, 30);
    } else {
        return kRefused;
    }
    // Uncompressed, run-length or bit-field pixels are what the decoder reads.
    if (14 + qint64(header) > b.size() || !bitmapDepth(bits) || compression > 3) return kRefused;
    if (!fits(width, height, use)) return kRefused;
    if (compression == 0 || compression == 3) {
        const qint64 rows = (width * bits + 31) / 32 * 4 * height;
        if (qint64(le32(b, 10)) + rows > b.size()) return kRefused;
    }
    return {false, wholeDecode(width, height, 4, use)};
}

// Sub-blocks of a GIF from `at` to the empty one that ends them; false when they run past the end.
bool skipSubBlocks(Bytes b, qsizetype& at, Work& work) {
    while (at < b.size()) {
        const qsizetype length = byteAt(b, at);
        if (!work.spend(length + 1)) return false;
        at += 1 + length;
        if (length == 0) return at <= b.size();
    }
    return false;
}

DecodeCost gifCost(Bytes b, const PictureUse& use, Work& work) {
    if (b.size() < 13 || (b.sliced(0, 6) != "GIF87a" && b.sliced(0, 6) != "GIF89a")) return kRefused;
    qint64 width = le16(b, 6), height = le16(b, 8);
    const auto colourTable = [&](quint32 flags) {
        return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 7)) : 0;
    };
    qsizetype at = 13 + colourTable(byteAt(b, 10));
    // Extensions, then the first picture, which is all a read decodes.
    for (;;) {
        if (!work.spend(1) || at >= b.size()) return kRefused;
        const quint32 block = byteAt(b, at);
        if (block == 0x21) {
            at += 2;
            if (!skipSubBlocks(b, at, work)) return kRefused;
        } else if (block == 0x2c) {
            // A picture reaching past the screen, or on a screen of no size, widens the screen.
            width = std::max<qint64>(width, le16(b, at + 1) + le16(b, at + 5));
            height = std::max<qint64>(height, le16(b, at + 3) + le16(b, at + 7));
            at += 10 + colourTable(byteAt(b, at + 9));
            const quint32 codeSize = byteAt(b, at++);
            if (codeSize < 1 || codeSize > 11 || !skipSubBlocks(b, at, work)) return kRefused;
            break;
        } else {
            return kRefused;  // the trailer before any picture, or a block there is none of
        }
    }
    if (!fits(width, height, use)) return kRefused;
    // The screen the frames are drawn on, and the frame read onto it.
    return {false, wholeDecode(width, height, 8, use)};
}

}  // namespace

std::optional<PngHeader> pngHeader(const QByteArray& bytes) {
    const Bytes b(bytes);
    if (b.size() < 33 || !b.startsWith(Bytes(kPngSignature, 8)) || b.sliced(12, 4) != "IHDR") return {};
    const quint32 width = be32(b, 16), height = be32(b, 20);
    if (width == 0 || height == 0 || width > quint32(INT_MAX) || height > quint32(INT_MAX)) return {};
    return PngHeader{{int(width), int(height)}, int(byteAt(b, 24)), int(byteAt(b, 25)), byteAt(b, 28) != 0};
}

bool decodedWhole(QSize size, const PictureUse& use, qint64 fileBytes) {
    // A 4K photo's whole decode, brought down, with its file; a 24 MP one's is twice as much.
    constexpr qint64 kSmallWhole = qint64(64) << 20;
    return wholeDecode(size.width(), size.height(), 4, use) + fileBytes <= kSmallWhole;
}

PngRead pngRead(const PngHeader& header, const PictureUse& use, qint64 fileBytes) {
    const QSize shown = decodedSize(header.size, use);
    if (!shown.isValid() || shown == header.size || header.interlaced) return PngRead::Whole;
    if (use.clipped) return shown.height() < header.size.height() ? PngRead::TopRows : PngRead::Whole;
    const bool scalable = header.depth == 8 && (header.colourType == 2 || header.colourType == 6);
    return scalable && !decodedWhole(header.size, use, fileBytes) ? PngRead::Scaled : PngRead::Whole;
}

DecodeCost decodeCost(const QByteArray& bytes, const PictureUse& use, const std::atomic<bool>* stop) {
    const Bytes b(bytes);
    Work work(bytes.size(), stop);
    DecodeCost cost;
    if (b.startsWith(Bytes(kPngSignature, 8)))
        cost = pngCost(b, use, work);
    else if (b.startsWith("\xff\xd8"))
        cost = jpegCost(b, use, work);
    else if (b.startsWith("BM"))
        cost = bitmapCost(b, use);
    else if (b.startsWith("GIF8"))
        cost = gifCost(b, use, work);
    else if (b.size() >= 6 && b.startsWith(Bytes("\0\0", 2)) && (le16(b, 2) == 1 || le16(b, 2) == 2))
        cost = iconCost(b, use, work);
    if (cost.refused) return cost;
    cost.memory += bytes.size();
    cost.refused = cost.memory > kPictureMemory;
    return cost;
}

}  // namespace qelvo
