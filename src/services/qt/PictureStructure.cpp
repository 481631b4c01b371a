#include "services/qt/PictureStructure.h"

#include <zlib.h>

#include <QByteArrayView>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace qelvo {

namespace {

using Bytes = QByteArrayView;

quint32 byteAt(Bytes b, qsizetype at) { return at < b.size() ? quint8(b[at]) : 0; }
quint32 be16(Bytes b, qsizetype at) { return byteAt(b, at) << 8 | byteAt(b, at + 1); }
quint32 be32(Bytes b, qsizetype at) { return be16(b, at) << 16 | be16(b, at + 2); }
quint32 le16(Bytes b, qsizetype at) { return byteAt(b, at) | byteAt(b, at + 1) << 8; }
quint32 le32(Bytes b, qsizetype at) { return le16(b, at) | le16(b, at + 2) << 16; }

constexpr DecodeCost kRefused{true, 0};

bool fits(qint64 width, qint64 height, const PictureUse& use) {
    return width > 0 && height > 0 && width <= use.largest.width() && height <= use.largest.height();
}

// A picture decoded whole at `bytesPerPixel`, then brought down to the size it is shown at: the
// loader scales a large picture in two steps, so the steps cost a few pictures of the shown size.
qint64 wholeDecode(qint64 width, qint64 height, qint64 bytesPerPixel, const PictureUse& use) {
    const QSize full{int(width), int(height)};
    const QSize shown = decodedSize(full, use);
    const qint64 steps = shown == full ? 0 : qint64(shown.width()) * shown.height() * 4 * 5;
    return width * height * bytesPerPixel + steps;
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

// Unpacks a PNG's pixel data, chunk by chunk, no further than `allowed` bytes: false once it would
// unpack to more (a small file can unpack to gigabytes, which the decoder would go through).
class PixelData {
  public:
    explicit PixelData(qint64 allowed) : allowed_(allowed) { open_ = inflateInit(&z_) == Z_OK; }
    ~PixelData() { inflateEnd(&z_); }
    PixelData(const PixelData&) = delete;
    PixelData& operator=(const PixelData&) = delete;

    bool add(Bytes data) {
        z_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
        z_.avail_in = uInt(data.size());
        while (open_) {
            z_.next_out = scratch_.data();
            z_.avail_out = uInt(scratch_.size());
            const int result = inflate(&z_, Z_NO_FLUSH);
            unpacked_ += qint64(scratch_.size() - z_.avail_out);
            if (unpacked_ > allowed_) return false;
            // The stream's end, or data the decoder will refuse on its own.
            if (result != Z_OK && result != Z_BUF_ERROR) open_ = false;
            if (result == Z_BUF_ERROR || (z_.avail_in == 0 && z_.avail_out != 0)) break;
        }
        return true;
    }

  private:
    z_stream z_{};
    std::array<Bytef, 1 << 16> scratch_{};
    qint64 allowed_;
    qint64 unpacked_ = 0;
    bool open_ = false;
};

DecodeCost pngCost(Bytes b, const PictureUse& use) {
    if (b.size() < 33 || b.sliced(12, 4) != "IHDR") return {};
    const qint64 width = be32(b, 16), height = be32(b, 20);
    const int depth = int(byteAt(b, 24)), colourType = int(byteAt(b, 25));
    if (!fits(width, height, use)) return kRefused;
    constexpr std::array<int, 7> kChannels{1, 0, 3, 1, 2, 0, 4};
    const int channels = colourType < 7 ? kChannels[colourType] : 0;
    // A depth or colour type the decoder refuses on its own.
    if (channels == 0 || depth == 0 || depth > 16 || (depth & (depth - 1)) != 0) return {};
    // Sixteen bits a channel decode to eight bytes a pixel, brought down to four after.
    const DecodeCost cost{false, wholeDecode(width, height, depth == 16 ? 12 : 4, use)};
    if (cost.memory + b.size() > kPictureMemory) return kRefused;
    const qint64 rowBytes = pngRowBytes(width, height, channels * depth, byteAt(b, 28) != 0);
    // Deflate's stored blocks add a little to what they hold; a stream longer than that, or one that
    // unpacks to more than the rows, holds data no picture of this size needs. Unpacking costs about
    // as long as decoding: a large picture is left to the loader's deadline instead.
    const qint64 allowed = rowBytes + rowBytes / 64 + 4096;
    std::optional<PixelData> pixels;
    if (rowBytes <= kMostPngRowsUnpacked) pixels.emplace(allowed);
    qint64 packed = 0;
    for (qsizetype at = 8; at + 12 <= b.size();) {
        const qint64 length = std::min<qint64>(be32(b, at), b.size() - at - 12);
        const Bytes type = b.sliced(at + 4, 4);
        if (type == "IDAT") {
            packed += length;
            if (packed > allowed || (pixels && !pixels->add(b.sliced(at + 8, length)))) return kRefused;
        } else if (type == "IEND") {
            break;
        }
        at += 12 + length;
    }
    return cost;
}

// --- JPEG

struct JpegFrame {
    qint64 width = 0, height = 0;
    bool progressive = false;
    std::array<int, 4> across{}, down{};  // each component's sampling factors
    int components = 0;
};

bool isFrameMarker(quint32 m) { return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc; }

// The offset just after a scan's coded data: the next marker that is neither a stuffed byte nor a
// restart.
qsizetype afterCodedData(Bytes b, qsizetype at) {
    while (at < b.size()) {
        const void* found = std::memchr(b.data() + at, 0xff, size_t(b.size() - at));
        if (!found) return b.size();
        at = static_cast<const char*>(found) - b.data();
        const quint32 next = byteAt(b, at + 1);
        if (at + 1 < b.size() && next != 0 && (next & 0xf8) != 0xd0) return at;
        at += 2;
    }
    return b.size();
}

// 8 x 8 blocks of the whole picture, each component padded to its sampling factors as the decoder
// pads it.
qint64 jpegBlocks(const JpegFrame& f) {
    const int mostAcross = *std::max_element(f.across.begin(), f.across.begin() + f.components);
    const int mostDown = *std::max_element(f.down.begin(), f.down.begin() + f.components);
    qint64 blocks = 0;
    for (int c = 0; c < f.components; ++c) {
        const auto padded = [](qint64 size, int factor, int most) {
            const qint64 blocks = ((size * factor + most - 1) / most + 7) / 8;
            return (blocks + factor - 1) / factor * factor;
        };
        blocks += padded(f.width, f.across[c], mostAcross) * padded(f.height, f.down[c], mostDown);
    }
    return blocks;
}

DecodeCost jpegCost(Bytes b, const PictureUse& use) {
    JpegFrame frame;
    bool framed = false;
    int scans = 0;
    for (qsizetype at = 2; at + 4 <= b.size();) {
        if (byteAt(b, at) != 0xff) break;  // no marker where one belongs: the decoder decides
        const quint32 marker = byteAt(b, at + 1);
        if (marker == 0xff) {  // a fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xd9) break;
        if (marker == 0x01 || (marker & 0xf8) == 0xd0) {
            at += 2;
            continue;
        }
        const qsizetype length = be16(b, at + 2);
        if (length < 2) break;
        if (isFrameMarker(marker) && !framed && length >= 8) {
            framed = true;
            frame.progressive = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
            frame.height = be16(b, at + 5);
            frame.width = be16(b, at + 7);
            frame.components = std::min<int>(int(byteAt(b, at + 9)), 4);
            for (int c = 0; c < frame.components; ++c) {
                const quint32 factors = byteAt(b, at + 11 + 3 * c);
                frame.across[c] = int(factors >> 4);
                frame.down[c] = int(factors & 15);
                if (frame.across[c] < 1 || frame.across[c] > 4 || frame.down[c] < 1 || frame.down[c] > 4)
                    return {};
            }
        }
        at += 2 + length;
        if (marker == 0xda) {
            if (++scans > kMostJpegScans) return kRefused;
            at = afterCodedData(b, at);
        }
    }
    // No frame, or a height given only after the data: the decoder decides.
    if (!framed || frame.components == 0 || frame.height == 0) return {};
    if (!fits(frame.width, frame.height, use)) return kRefused;
    const qint64 blocks = jpegBlocks(frame);
    if (qint64(scans) * blocks > kMostJpegScanBlocks) return kRefused;
    // A picture of several scans keeps every block's coefficients (64 of two bytes) until its end.
    const qint64 coefficients = frame.progressive || scans > 1 ? blocks * 128 : 0;
    // A JPEG is decoded at an eighth, a quarter or a half of its size when shown that small: at most
    // twice the size shown or an eighth of its own, then brought to the size shown.
    const QSize shown = decodedSize(QSize(int(frame.width), int(frame.height)), use);
    const qint64 across =
        std::min<qint64>(frame.width, std::max<qint64>(2 * shown.width(), (frame.width + 7) / 8));
    const qint64 down =
        std::min<qint64>(frame.height, std::max<qint64>(2 * shown.height(), (frame.height + 7) / 8));
    return {false, coefficients + across * down * 4 + qint64(shown.width()) * shown.height() * 4};
}

// --- Icons, bitmaps, GIF

// A device-independent bitmap's header as an icon holds it: its height counts the mask's rows too.
DecodeCost iconBitmapCost(Bytes b, const PictureUse& use) {
    if (b.size() < 16) return {};
    const qint64 width = qint32(le32(b, 4)), height = std::abs(qint64(qint32(le32(b, 8)))) / 2;
    if (!fits(width, height, use)) return kRefused;
    return {false, wholeDecode(width, height, 8, use)};  // the colours and the mask
}

DecodeCost iconCost(Bytes b, const PictureUse& use) {
    if (le16(b, 0) != 0 || (le16(b, 2) != 1 && le16(b, 2) != 2)) return {};
    const qint64 entries = std::min<qint64>(le16(b, 4), (b.size() - 6) / 16);
    DecodeCost worst;
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 size = le32(b, 6 + 16 * i + 8), offset = le32(b, 6 + 16 * i + 12);
        if (offset >= b.size()) continue;  // nothing there to decode
        const Bytes entry = b.sliced(offset, std::min<qint64>(size, b.size() - offset));
        const DecodeCost cost =
            entry.startsWith(Bytes(kPngSignature, 8)) ? pngCost(entry, use) : iconBitmapCost(entry, use);
        if (cost.refused) return kRefused;
        worst.memory = std::max(worst.memory, cost.memory);
    }
    return worst;
}

DecodeCost bitmapCost(Bytes b, const PictureUse& use) {
    if (b.size() < 26) return {};
    const qint64 width = qint32(le32(b, 18)), height = std::abs(qint64(qint32(le32(b, 22))));
    if (!fits(width, height, use)) return kRefused;
    return {false, wholeDecode(width, height, 4, use)};
}

DecodeCost gifCost(Bytes b, const PictureUse& use) {
    const qint64 width = le16(b, 6), height = le16(b, 8);
    // A screen of no size leaves the size to the frames: the decoder decides.
    if (width == 0 || height == 0) return {};
    if (!fits(width, height, use)) return kRefused;
    // The screen the frames are drawn on, and the frame read onto it.
    return {false, wholeDecode(width, height, 8, use)};
}

}  // namespace

DecodeCost decodeCost(const QByteArray& bytes, const PictureUse& use) {
    const Bytes b(bytes);
    DecodeCost cost;
    if (b.startsWith(Bytes(kPngSignature, 8)))
        cost = pngCost(b, use);
    else if (b.startsWith("\xff\xd8"))
        cost = jpegCost(b, use);
    else if (b.startsWith("BM"))
        cost = bitmapCost(b, use);
    else if (b.startsWith("GIF8"))
        cost = gifCost(b, use);
    else if (b.size() >= 6 && b.startsWith(Bytes("\0\0", 2)))
        cost = iconCost(b, use);
    if (cost.refused) return cost;
    cost.memory += bytes.size();
    cost.refused = cost.memory > kPictureMemory;
    return cost;
}

}  // namespace qelvo
