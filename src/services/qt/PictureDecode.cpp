#include "services/qt/PictureDecode.h"

#include <zlib.h>

#include <QIODevice>
#include <QImageReader>
#include <QStringList>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "services/qt/PictureStructure.h"

namespace qelvo {

namespace {

// One axis of a reduction: for each new pixel, the run of old pixels it takes from and the weight of
// each, in 65536ths of the new pixel. Shrinking, a weight is the part of the new pixel the old one
// covers, so each new pixel is the mean of the area it covers; growing, it is the linear blend of the
// two old pixels nearest its centre.
struct Taps {
    std::vector<int> first, count;
    std::vector<quint16> weight;  // the weights of new pixel i from index start[i] on
    std::vector<int> start;
    int most = 0;  // the longest run
};

Taps tapsOf(int from, int to) {
    Taps taps;
    taps.first.resize(size_t(to));
    taps.count.resize(size_t(to));
    taps.start.resize(size_t(to));
    // A weight of a whole pixel is one unit short of 65536, so every weight fits 16 bits.
    const auto add = [&](qint64 w) { taps.weight.push_back(quint16(std::min<qint64>(w, 65535))); };
    for (int o = 0; o < to; ++o) {
        taps.start[size_t(o)] = int(taps.weight.size());
        if (to <= from) {
            // In units of 1/to of an old pixel: new pixel o covers [o * from, (o + 1) * from), old
            // pixel i covers [i * to, (i + 1) * to). Each boundary is rounded once, so the weights of
            // a new pixel add up to exactly 65536.
            const qint64 begin = qint64(o) * from, end = begin + from;
            const int first = int(begin / to), last = int((end - 1) / to);
            const auto at = [&](qint64 unit) { return ((unit - begin) * 65536 + from / 2) / from; };
            for (int i = first; i <= last; ++i)
                add(at(std::min(end, qint64(i + 1) * to)) - at(std::max(begin, qint64(i) * to)));
            taps.first[size_t(o)] = first;
            taps.count[size_t(o)] = last - first + 1;
        } else {
            // The centre of new pixel o in 1/(2 to) of an old pixel, from the centre of old pixel 0.
            const qint64 centre = (2 * qint64(o) + 1) * from - to;
            const int first = int(std::clamp<qint64>(centre < 0 ? 0 : centre / (2 * to), 0, from - 1));
            const qint64 part = centre < 0 || first == from - 1 ? 0 : (centre % (2 * to)) * 65536 / (2 * to);
            add(65536 - part);
            taps.first[size_t(o)] = first;
            taps.count[size_t(o)] = part ? 2 : 1;
            if (part) add(part);
        }
        taps.most = std::max(taps.most, taps.count[size_t(o)]);
    }
    return taps;
}

// The 32-bit rows of a picture in the format of its reduction, a few at a time for a picture of any
// other format, so no copy of the whole picture is made.
class Rows {
  public:
    Rows(const QImage& image, QImage::Format format) : image_(image), format_(format) {}
    // Rows `first` to `first + count - 1`, each valid until the next call.
    void take(int first, int count, const uchar** rows) {
        if (image_.format() != format_ &&
            (band_.isNull() || first < top_ || first + count > top_ + band_.height())) {
            // Few enough pixels that Qt converts them on this thread, unless one new row covers more.
            const int height = std::min(std::max(count, (1 << 16) / image_.width()), image_.height() - first);
            QImage part(image_.constScanLine(first), image_.width(), height, image_.bytesPerLine(),
                        image_.format());
            part.setColorTable(image_.colorTable());
            band_ = part.convertToFormat(format_);
            top_ = first;
        }
        for (int t = 0; t < count; ++t)
            rows[t] = image_.format() == format_ ? image_.constScanLine(first + t)
                                                 : band_.constScanLine(first + t - top_);
    }

  private:
    const QImage& image_;
    const QImage::Format format_;
    QImage band_;
    int top_ = 0;
};

// A channel of 8 bits as a fixed-point number of 8.8 bits, times a weight in 65536ths, rounded down.
inline quint16 weighed(quint32 value, quint32 weight) { return quint16((value * weight) >> 16); }

#ifdef __SSE2__
// Sixteen channels of `count` rows at once (`count` known when it is small), from channel `k` on.
template <int Known>
void sumRowsWide(quint16* to, const uchar* const* rows, const quint16* weights, int count, int bytes,
                 int& k) {
    constexpr int kMost = Known > 0 ? Known : 1;
    const int n = Known > 0 ? Known : count;
    __m128i weight[kMost];
    for (int t = 0; t < kMost; ++t) weight[t] = _mm_set1_epi16(short(weights[t]));
    const __m128i zero = _mm_setzero_si128();
    for (; k + 16 <= bytes; k += 16) {
        __m128i low = zero, high = zero;
#pragma GCC unroll 4
        for (int t = 0; t < n; ++t) {
            const __m128i w = Known > 0 ? weight[t] : _mm_set1_epi16(short(weights[t]));
            const __m128i bytes16 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + k));
            // Each byte as the high byte of 16 bits: the channel in 8.8.
            low = _mm_add_epi16(low, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, bytes16), w));
            high = _mm_add_epi16(high, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, bytes16), w));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 8), high);
    }
}
#endif

// Row `to` (`bytes` channels of 8.8 bits) as the weighed sum of `count` rows of 8-bit channels.
void sumRows(quint16* to, const uchar* const* rows, const quint16* weights, int count, int bytes) {
    int k = 0;
#ifdef __SSE2__
    switch (count) {
        case 1:
            sumRowsWide<1>(to, rows, weights, count, bytes, k);
            break;
        case 2:
            sumRowsWide<2>(to, rows, weights, count, bytes, k);
            break;
        case 3:
            sumRowsWide<3>(to, rows, weights, count, bytes, k);
            break;
        case 4:
            sumRowsWide<4>(to, rows, weights, count, bytes, k);
            break;
        default:
            sumRowsWide<0>(to, rows, weights, count, bytes, k);
            break;
    }
#endif
    for (; k < bytes; ++k) {
        quint16 sum = 0;
        for (int t = 0; t < count; ++t) sum = quint16(sum + weighed(quint32(rows[t][k]) << 8, weights[t]));
        to[k] = sum;
    }
}

// The weights of each new pixel of a row two by two, four channels each, as many pairs for every new
// pixel (`pairs`), those past its own taps 0: what sumColumns multiplies two pixels by at once.
struct PairedWeights {
    std::vector<quint16> weights;
    int pairs = 0;
};

PairedWeights pairedWeights(const Taps& taps) {
    PairedWeights paired;
    paired.pairs = (taps.most + 1) / 2;
    for (size_t x = 0; x < taps.first.size(); ++x)
        for (int t = 0; t < 2 * paired.pairs; ++t)
            for (int c = 0; c < 4; ++c)
                paired.weights.push_back(t < taps.count[x] ? taps.weight[size_t(taps.start[x] + t)] : 0);
    return paired;
}

#ifdef __SSE2__
// New pixels `x` and `x + 1` of a row, each the sum of its pairs of pixels times their weights.
template <int Known>
inline __m128i twoPixels(const quint16* from, const int* first, const __m128i* weights, int pairs, int x) {
    const int n = Known > 0 ? Known : pairs;
    __m128i sums[2];
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
        const quint16* pixel = from + 4 * size_t(first[x + i]);
        const __m128i* w = weights + size_t(x + i) * size_t(n);
        __m128i sum = _mm_setzero_si128();
#pragma GCC unroll 3
        for (int t = 0; t < n; ++t)
            sum = _mm_add_epi16(
                sum, _mm_mulhi_epu16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel + 8 * t)),
                                     _mm_loadu_si128(w + t)));
        sums[i] = sum;
    }
    // Each sum's two halves added: pixel x in the low half, x + 1 in the high.
    return _mm_add_epi16(_mm_unpacklo_epi64(sums[0], sums[1]), _mm_unpackhi_epi64(sums[0], sums[1]));
}

template <int Known>
void sumColumnsWide(quint32* to, const quint16* from, const Taps& taps, const PairedWeights& paired,
                    int width) {
    const auto* weights = reinterpret_cast<const __m128i*>(paired.weights.data());
    const __m128i half = _mm_set1_epi16(128);
    // A last odd pixel is done as the pair of it and the one before.
    for (int x = 0; x < width; x += 2) {
        const int at = std::min(x, width - 2);
        const __m128i sum = twoPixels<Known>(from, taps.first.data(), weights, paired.pairs, at);
        const __m128i rounded = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + at), _mm_packus_epi16(rounded, rounded));
    }
}
#endif

// Each new pixel of a row as the weighed sum of the pixels of `from` (four channels of 8.8 bits a
// pixel) its taps name, rounded to 8 bits. `from` holds 2 * paired.pairs pixels more than the taps
// reach, of any value, which a weight of 0 takes in.
void sumColumns(quint32* to, const quint16* from, const Taps& taps, const PairedWeights& paired, int width) {
#ifdef __SSE2__
    if (width >= 2) {
        switch (paired.pairs) {
            case 1:
                return sumColumnsWide<1>(to, from, taps, paired, width);
            case 2:
                return sumColumnsWide<2>(to, from, taps, paired, width);
            case 3:
                return sumColumnsWide<3>(to, from, taps, paired, width);
            default:
                return sumColumnsWide<0>(to, from, taps, paired, width);
        }
    }
#endif
    for (int x = 0; x < width; ++x) {
        const quint16* pixel = from + 4 * size_t(taps.first[size_t(x)]);
        const quint16* weight = taps.weight.data() + taps.start[size_t(x)];
        quint32 out = 0;
        for (int c = 0; c < 4; ++c) {
            quint16 sum = 0;
            for (int t = 0; t < taps.count[size_t(x)]; ++t)
                sum = quint16(sum + weighed(pixel[4 * t + c], weight[t]));
            out |= quint32((sum + 128) >> 8) << (8 * c);
        }
        to[x] = out;
    }
}

// `image` at `wanted`, each new pixel the mean of the part of the picture it covers (where a side
// shrinks; where it grows, the blend of the two pixels nearest), in premultiplied colour so the colour
// of a transparent pixel counts for nothing. Separable: each new row is first summed from the rows it
// covers, then each new pixel from that row's pixels, in fixed point of 8.8 bits with weights in
// 65536ths, within half a level of the exact mean and a few hundredths more. On this thread alone.
QImage shrunk(const QImage& image, QSize wanted) {
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage out(wanted, format);
    if (out.isNull()) return out;
    const Taps down = tapsOf(image.height(), wanted.height()), across = tapsOf(image.width(), wanted.width());
    const PairedWeights paired = pairedWeights(across);
    Rows rows(image, format);
    const int bytes = image.width() * 4;
    // The summed row, with room for the pixels the pairs take in at a weight of 0.
    std::vector<quint16> row(size_t(bytes) + 8 * size_t(paired.pairs), 0);
    std::vector<const uchar*> from(size_t(down.most));
    for (int y = 0; y < wanted.height(); ++y) {
        rows.take(down.first[size_t(y)], down.count[size_t(y)], from.data());
        sumRows(row.data(), from.data(), down.weight.data() + down.start[size_t(y)], down.count[size_t(y)],
                bytes);
        sumColumns(reinterpret_cast<quint32*>(out.scanLine(y)), row.data(), across, paired, wanted.width());
    }
    return out;
}

// The file's bytes as the reader reads them, where they lie: never a copy of them. Its first bytes may
// be told otherwise (`head`), for a header that says less than the file's.
class FileBytes final : public QIODevice {
  public:
    explicit FileBytes(const QByteArray& bytes, QByteArray head = {})
        : bytes_(bytes), head_(std::move(head)) {
        // Unbuffered: the reader's reads come here at the position asked for, with no copy between.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    qint64 size() const override { return bytes_.size(); }

  protected:
    qint64 readData(char* data, qint64 most) override {
        const qint64 at = pos();
        const qint64 n = std::clamp<qint64>(bytes_.size() - at, 0, most);
        std::memcpy(data, bytes_.constData() + at, size_t(n));
        if (at < head_.size())
            std::memcpy(data, head_.constData() + at, size_t(std::min(n, head_.size() - at)));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    const QByteArray& bytes_;
    const QByteArray head_;
};

// A PNG's signature and header chunk with the height told as `height`: the reader then reads the rows
// down to it and no further (the rest of the pixel data it passes over as more than it needs).
QByteArray pngHeadOfHeight(const QByteArray& bytes, int height) {
    constexpr int kHeaderEnd = 8 + 8 + 13;  // signature, length and type, fields
    QByteArray head = bytes.first(kHeaderEnd + 4);
    qToBigEndian(quint32(height), head.data() + 20);
    const auto* typed = reinterpret_cast<const Bytef*>(head.constData() + 12);
    qToBigEndian(quint32(crc32(crc32(0, nullptr, 0), typed, 4 + 13)), head.data() + kHeaderEnd);
    return head;
}

bool carried(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

QImage broughtTo(QImage image, QSize wanted, bool clipped) {
    if (image.size() == wanted) return image;
    return clipped ? image.copy(QRect(QPoint(0, 0), wanted)) : shrunk(std::move(image), wanted);
}

PictureUse onScreen(const PictureUse& use, double ratio) {
    if (!use.shown.isValid() || use.clipped || use.keepsProportion || !(ratio > 1)) return use;
    // Beyond any screen's density.
    constexpr double kMostRatio = 8;
    // Every device pixel the box touches (a box of 673 logical pixels covers 1009.5 at 1.5); the
    // small allowance keeps a product such as 100 x 1.1 from rounding up a pixel more.
    const auto covered = [r = std::min(ratio, kMostRatio)](int n) {
        return int(std::min(std::ceil(n * r - 1e-6), double(std::numeric_limits<int>::max())));
    };
    PictureUse device = use;
    device.shown = QSize(covered(use.shown.width()), covered(use.shown.height()));
    return device;
}

DecodedPicture decodePicture(const QByteArray& bytes, const PictureUse& use) {
    if (decodeCost(bytes, use).refused) return {};
    // A PNG's rows in order are read down to a clip's bottom and no further.
    const std::optional<PngHeader> png = pngHeader(bytes);
    const PngRead pngWay = png ? pngRead(*png, use, bytes.size()) : PngRead::Whole;
    FileBytes file(bytes, pngWay == PngRead::TopRows
                              ? pngHeadOfHeight(bytes, decodedSize(png->size, use).height())
                              : QByteArray());
    // The extension of a user's file says little; the bytes decide.
    QImageReader reader(&file);
    // The size the header gives is checked before anything is decoded.
    const QSize declared = reader.size();
    bool byReader = pngWay == PngRead::TopRows;
    if (declared.isValid()) {
        const QSize wanted = decodedSize(declared, use);
        if (!wanted.isValid()) return {};
        // JPEG decodes straight to a part, or to a smaller size where decodedWhole says so (its decoder
        // scales by eighths, then Qt means the rest by area), a PNG of the kinds pngRead names straight
        // to a smaller size; other readers decode whole, then the picture is brought down or cropped.
        const bool jpeg = reader.format() == "jpeg";
        if (wanted != declared && jpeg && use.clipped) {
            reader.setClipRect(QRect(QPoint(0, 0), wanted));
            byReader = true;
        } else if (wanted != declared &&
                   ((jpeg && !decodedWhole(declared, use, bytes.size())) || pngWay == PngRead::Scaled)) {
            reader.setScaledSize(wanted);
            byReader = true;
        }
    }
    // Qt's limit on the decode's memory: a reader that tells no size, or the size of something else,
    // is stopped by it before the memory is taken. Eight bytes a pixel, the widest format a reader
    // decodes to; never above Qt's own limit.
    const qint64 most = std::min(qint64(use.largest.width()) * use.largest.height() * 8, kPictureMemory);
    const int megabytes = int(std::max<qint64>((most + (1 << 20) - 1) >> 20, 1));
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(before > 0 ? std::min(before, megabytes) : megabytes);
    QImage image = reader.read();
    QImageReader::setAllocationLimit(before);
    if (image.isNull()) return {};
    // What was decoded decides: a header may have told less than the truth, or nothing.
    const QSize wanted = decodedSize(image.size(), use);
    if (!wanted.isValid()) return {};
    DecodedPicture decoded;
    decoded.whole = !byReader && wanted == image.size();
    image = broughtTo(std::move(image), wanted, use.clipped);
    // Sixteen bits a channel are more than a screen shows, at twice the memory; a few formats are all
    // the answer carries.
    if (!carried(image.format()))
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    decoded.image = std::move(image);
    return decoded;
}

QStringList useArguments(const PictureUse& use) {
    QStringList arguments;
    for (const int n : {use.largest.width(), use.largest.height(), use.shown.width(), use.shown.height(),
                        int(use.keepsProportion), int(use.clipped)})
        arguments << QString::number(n);
    return arguments;
}

bool useFromArguments(const QStringList& arguments, PictureUse& use) {
    if (arguments.size() != 6) return false;
    int n[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        n[i] = arguments[i].toInt(&ok);
        if (!ok) return false;
    }
    use = PictureUse{{n[0], n[1]}, {n[2], n[3]}, n[4] != 0, n[5] != 0};
    return use.largest.isValid();
}

}  // namespace qelvo
