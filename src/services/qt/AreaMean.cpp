#include "services/qt/AreaMean.h"

#include <algorithm>
#include <type_traits>
#include <vector>

// QELVO_PLAIN_LOOPS builds the plain loops alone, as for a processor without SSE2 (arm64, say): the
// build compiles the file that way too, so that build stays free of warnings.
#if defined(__SSE2__) && !defined(QELVO_PLAIN_LOOPS)
#define QELVO_SSE2 1
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__) && !defined(QELVO_PLAIN_LOOPS)
#include <immintrin.h>
#define QELVO_AVX2 1
#define QELVO_TARGET_AVX2 __attribute__((target("avx2")))
#endif

namespace qelvo {

namespace {

// One axis of a reduction: for each new pixel, the run of old pixels it covers and the part of the new
// pixel each covers, in 65536ths, so each new pixel is the mean of the area it covers. A side that
// grows keeps the same rule (each new pixel from the one or two old pixels under it): no use asks for
// one, as decodedSize never makes a picture larger than it is.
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
        // In units of 1/to of an old pixel: new pixel o covers [o * from, (o + 1) * from), old pixel i
        // covers [i * to, (i + 1) * to). Each end is rounded once; the old pixels wholly inside share
        // what the ends leave equally (a few units short at most), so their channels can be added up
        // first and weighed once.
        const qint64 begin = qint64(o) * from, end = begin + from;
        const int first = int(begin / to), last = int((end - 1) / to);
        const auto at = [&](qint64 unit) { return ((unit - begin) * 65536 + from / 2) / from; };
        const qint64 head = at(std::min(end, qint64(first + 1) * to));
        add(head);
        if (last > first) {
            const qint64 tail = 65536 - at(qint64(last) * to);
            const qint64 whole = last - first > 1 ? (65536 - head - tail) / (last - first - 1) : 0;
            for (int i = first + 1; i < last; ++i) add(whole);
            add(tail);
        }
        taps.first[size_t(o)] = first;
        taps.count[size_t(o)] = last - first + 1;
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

// Calls `kernel` with std::integral_constant<int, n> where n is one of `Known` (a loop the compiler
// unrolls for it), with 0 (any n) otherwise.
template <int... Known, typename Kernel>
void withKnown(int n, Kernel&& kernel) {
    if (!((n == Known ? (kernel(std::integral_constant<int, Known>{}), true) : false) || ...))
        kernel(std::integral_constant<int, 0>{});
}

// A channel of 8.8 bits times a weight in 65536ths, rounded down.
inline quint16 weighed(quint32 value, quint32 weight) { return quint16((value * weight) >> 16); }

// A sum of up to kRun channels of 8 bits times a weight in 65536ths, in 8.8 bits rounded down: for a
// single channel the same as weighed(value << 8, weight).
inline quint16 weighedSum(quint32 sum, quint32 weight) { return quint16((sum * weight) >> 8); }

// The most old rows added up before they are weighed, so their sum keeps to 16 bits in the wider loops
// (257 rows of 255 make 65535; one more wraps round, and a white picture comes out dark).
constexpr int kRun = 256;

// An 8.8 channel rounded to 8 bits.
inline uchar rounded(quint16 value) { return uchar((value + 128) >> 8); }

// Row `to` (`bytes` channels of 8.8 bits) as the weighed sum of `count` rows of 8-bit channels, from
// channel `k` on: the first and last rows weighed each, those between (of one weight) added up first.
void sumRowsPlain(quint16* to, const uchar* const* rows, const quint16* weights, int count, int bytes,
                  int k) {
    for (; k < bytes; ++k) {
        quint16 sum = weighedSum(rows[0][k], weights[0]);
        if (count > 1) sum = quint16(sum + weighedSum(rows[count - 1][k], weights[count - 1]));
        for (int t = 1; t < count - 1; t += kRun) {
            quint32 raw = 0;
            for (int u = t; u < std::min(t + kRun, count - 1); ++u) raw += rows[u][k];
            sum = quint16(sum + weighedSum(raw, weights[1]));
        }
        to[k] = sum;
    }
}

// Each new pixel of a row of 8-bit channels (`from`, `fromWidth` pixels) as the weighed sum of the
// pixels its taps name, in 8.8 bits, from new pixel `x` on.
void sumColumns8Plain(quint16* to, const uchar* from, const Taps& taps, int width, int x) {
    for (; x < width; ++x) {
        const uchar* pixel = from + 4 * size_t(taps.first[size_t(x)]);
        const quint16* weight = taps.weight.data() + taps.start[size_t(x)];
        for (int c = 0; c < 4; ++c) {
            quint16 sum = 0;
            for (int t = 0; t < taps.count[size_t(x)]; ++t)
                sum = quint16(sum + weighedSum(pixel[4 * t + c], weight[t]));
            to[4 * size_t(x) + size_t(c)] = sum;
        }
    }
}

// Row `to` (`bytes` 8-bit channels) as the weighed sum of `count` rows of 8.8 bits, from channel `k`.
void sumRows16Plain(uchar* to, const quint16* const* rows, const quint16* weights, int count, int bytes,
                    int k) {
    for (; k < bytes; ++k) {
        quint16 sum = 0;
        for (int t = 0; t < count; ++t) sum = quint16(sum + weighed(rows[t][k], weights[t]));
        to[k] = rounded(sum);
    }
}

// The weights of each new pixel of a row two by two, four channels each, as many pairs for every new
// pixel (`pairs`), those past its own taps 0: what the columns' sums multiply two pixels by at once.
struct PairedWeights {
    std::vector<quint16> weights;
    int pairs = 0;
};

PairedWeights pairedWeights(const Taps& taps) {
    PairedWeights paired;
    paired.pairs = (taps.most + 1) / 2;
    // Past two, an even number: four taps fill a register of 256 bits.
    if (paired.pairs > 2) paired.pairs += paired.pairs % 2;
    for (size_t x = 0; x < taps.first.size(); ++x)
        for (int t = 0; t < 2 * paired.pairs; ++t)
            for (int c = 0; c < 4; ++c)
                paired.weights.push_back(t < taps.count[x] ? taps.weight[size_t(taps.start[x] + t)] : 0);
    return paired;
}

// The new pixels of a row whose pairs all lie within its `fromWidth` old pixels: from the first on
// whose taps reach past them, the pixels are done one by one.
int pairsInside(const Taps& taps, const PairedWeights& paired, int fromWidth) {
    int x = int(taps.first.size());
    while (x > 0 && taps.first[size_t(x - 1)] + 2 * paired.pairs > fromWidth) --x;
    return x;
}

#ifdef QELVO_SSE2
// (sum * weight) >> 8 for eight sums of 16 bits whose result keeps to 16 bits.
inline __m128i weighedSums(__m128i sums, __m128i weight) {
    return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(sums, weight), 8),
                        _mm_srli_epi16(_mm_mullo_epi16(sums, weight), 8));
}

// The usual few rows (`Known` of them, each weighed) unrolled; more as sumRowsPlain takes them.
template <int Known>
void sumRowsSse2(quint16* to, const uchar* const* rows, const quint16* weights, int count, int bytes,
                 int& at) {
    int k = at;
    if constexpr (Known > 0) {
        const __m128i zero = _mm_setzero_si128();
        __m128i weight[Known];
        const uchar* row[Known];
        for (int t = 0; t < Known; ++t) {
            weight[t] = _mm_set1_epi16(short(weights[t]));
            row[t] = rows[t];
        }
        for (; k + 16 <= bytes; k += 16) {
            __m128i low = zero, high = zero;
#pragma GCC unroll 3
            for (int t = 0; t < Known; ++t) {
                // Each byte as the high byte of 16 bits: the channel in 8.8.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row[t] + k));
                low = _mm_add_epi16(low, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, v), weight[t]));
                high = _mm_add_epi16(high, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, v), weight[t]));
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 8), high);
        }
        at = k;
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i head = _mm_set1_epi16(short(weights[0])), tail = _mm_set1_epi16(short(weights[count - 1])),
                  whole = _mm_set1_epi16(short(count > 2 ? weights[1] : 0));
    const auto load = [&](int t) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rows[t] + k)); };
    for (; k + 16 <= bytes; k += 16) {
        // Each byte as the high byte of 16 bits: the channel in 8.8.
        const __m128i first = load(0);
        __m128i low = _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, first), head);
        __m128i high = _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, first), head);
        if (count > 1) {
            const __m128i last = load(count - 1);
            low = _mm_add_epi16(low, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, last), tail));
            high = _mm_add_epi16(high, _mm_mulhi_epu16(_mm_unpackhi_epi8(zero, last), tail));
        }
        for (int t = 1; t < count - 1; t += kRun) {
            __m128i rawLow = zero, rawHigh = zero;
            for (int u = t; u < std::min(t + kRun, count - 1); ++u) {
                const __m128i v = load(u);
                rawLow = _mm_add_epi16(rawLow, _mm_unpacklo_epi8(v, zero));
                rawHigh = _mm_add_epi16(rawHigh, _mm_unpackhi_epi8(v, zero));
            }
            low = _mm_add_epi16(low, weighedSums(rawLow, whole));
            high = _mm_add_epi16(high, weighedSums(rawHigh, whole));
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 8), high);
    }
    at = k;
}

// Two new pixels' sums, each of 8 lanes (two pixels' channels), as one: pixel x low, x + 1 high.
inline __m128i joined(__m128i a, __m128i b) {
    return _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
}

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
    return joined(sums[0], sums[1]);
}

template <int Known>
void sumColumnsWide(quint32* to, const quint16* from, const Taps& taps, const PairedWeights& paired,
                    int width, int start) {
    const auto* weights = reinterpret_cast<const __m128i*>(paired.weights.data());
    const __m128i half = _mm_set1_epi16(128);
    // A last odd pixel is done as the pair of it and the one before.
    for (int x = start; x < width; x += 2) {
        const int at = std::min(x, width - 2);
        const __m128i sum = twoPixels<Known>(from, taps.first.data(), weights, paired.pairs, at);
        const __m128i rounded = _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + at), _mm_packus_epi16(rounded, rounded));
    }
}

// New pixels `x` and `x + 1` of a row of 8-bit channels, in 8.8 bits.
template <int Known>
inline __m128i twoPixels8(const uchar* from, const int* first, const __m128i* weights, int pairs, int x) {
    const int n = Known > 0 ? Known : pairs;
    const __m128i zero = _mm_setzero_si128();
    __m128i sums[2];
#pragma GCC unroll 2
    for (int i = 0; i < 2; ++i) {
        const uchar* pixel = from + 4 * size_t(first[x + i]);
        const __m128i* w = weights + size_t(x + i) * size_t(n);
        __m128i sum = zero;
#pragma GCC unroll 3
        for (int t = 0; t < n; ++t) {
            const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel + 8 * t));
            sum = _mm_add_epi16(sum, _mm_mulhi_epu16(_mm_unpacklo_epi8(zero, two), _mm_loadu_si128(w + t)));
        }
        sums[i] = sum;
    }
    return joined(sums[0], sums[1]);
}

template <int Known>
void sumColumns8Wide(quint16* to, const uchar* from, const Taps& taps, const PairedWeights& paired,
                     int inside, int& x) {
    const auto* weights = reinterpret_cast<const __m128i*>(paired.weights.data());
    for (; x + 2 <= inside; x += 2)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 4 * size_t(x)),
                         twoPixels8<Known>(from, taps.first.data(), weights, paired.pairs, x));
}

void sumRows16Sse2(uchar* to, const quint16* const* rows, const quint16* weights, int count, int bytes,
                   int& at) {
    int k = at;
    const __m128i half = _mm_set1_epi16(128);
    for (; k + 16 <= bytes; k += 16) {
        __m128i low = _mm_setzero_si128(), high = low;
        for (int t = 0; t < count; ++t) {
            const __m128i w = _mm_set1_epi16(short(weights[t]));
            const auto* row = reinterpret_cast<const __m128i*>(rows[t] + k);
            low = _mm_add_epi16(low, _mm_mulhi_epu16(_mm_loadu_si128(row), w));
            high = _mm_add_epi16(high, _mm_mulhi_epu16(_mm_loadu_si128(row + 1), w));
        }
        low = _mm_srli_epi16(_mm_add_epi16(low, half), 8);
        high = _mm_srli_epi16(_mm_add_epi16(high, half), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_packus_epi16(low, high));
    }
    at = k;
}
#endif

#ifdef QELVO_AVX2
// Sixteen channels of 8 bits as 16 bits.
QELVO_TARGET_AVX2 inline __m256i widened(const uchar* bytes) {
    return _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)));
}

// Sixteen channels of 8 bits times a weight, in 8.8 bits: each as the high byte of 16 bits.
QELVO_TARGET_AVX2 inline __m256i weighed8(const uchar* bytes, __m256i weight) {
    return _mm256_mulhi_epu16(_mm256_slli_epi16(widened(bytes), 8), weight);
}

// Many rows, `Registers` times 16 channels at a time: the first and last weighed, those between added
// up in runs of kRun before their one weight is applied.
template <int Registers>
QELVO_TARGET_AVX2 void sumRunsAvx2(quint16* to, const uchar* const* rows, const quint16* weights, int count,
                                   int bytes, int& at) {
    int k = at;
    const __m256i head = _mm256_set1_epi16(short(weights[0])),
                  tail = _mm256_set1_epi16(short(weights[count - 1])),
                  whole = _mm256_set1_epi16(short(weights[1]));
    for (; k + 16 * Registers <= bytes; k += 16 * Registers) {
        __m256i sum[Registers];
#pragma GCC unroll 4
        for (int r = 0; r < Registers; ++r)
            sum[r] = _mm256_add_epi16(weighed8(rows[0] + k + 16 * r, head),
                                      weighed8(rows[count - 1] + k + 16 * r, tail));
        for (int t = 1; t < count - 1; t += kRun) {
            __m256i raw[Registers];
#pragma GCC unroll 4
            for (int r = 0; r < Registers; ++r) raw[r] = _mm256_setzero_si256();
            const int end = std::min(t + kRun, count - 1);
#pragma GCC unroll 2
            for (int u = t; u < end; ++u) {
                const uchar* row = rows[u] + k;
#pragma GCC unroll 4
                for (int r = 0; r < Registers; ++r) raw[r] = _mm256_add_epi16(raw[r], widened(row + 16 * r));
            }
#pragma GCC unroll 4
            for (int r = 0; r < Registers; ++r)
                sum[r] = _mm256_add_epi16(
                    sum[r], _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epu16(raw[r], whole), 8),
                                            _mm256_srli_epi16(_mm256_mullo_epi16(raw[r], whole), 8)));
        }
#pragma GCC unroll 4
        for (int r = 0; r < Registers; ++r)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k + 16 * r), sum[r]);
    }
    at = k;
}

// The usual few rows (`Known` of them, each weighed) in registers, unrolled; more rows as sumRowsPlain
// takes them, many channels at a time so each row's address is loaded once for several registers.
template <int Known>
QELVO_TARGET_AVX2 void sumRowsAvx2(quint16* to, const uchar* const* rows, const quint16* weights, int count,
                                   int bytes, int& at) {
    int k = at;
    if constexpr (Known > 0) {
        // Copies the compiler keeps in registers, as nothing stored can change them.
        __m256i weight[Known];
        const uchar* row[Known];
        for (int t = 0; t < Known; ++t) {
            weight[t] = _mm256_set1_epi16(short(weights[t]));
            row[t] = rows[t];
        }
        for (; k + 16 <= bytes; k += 16) {
            __m256i sum = weighed8(row[0] + k, weight[0]);
#pragma GCC unroll 3
            for (int t = 1; t < Known; ++t) sum = _mm256_add_epi16(sum, weighed8(row[t] + k, weight[t]));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k), sum);
        }
    } else {
        sumRunsAvx2<4>(to, rows, weights, count, bytes, k);
        sumRunsAvx2<1>(to, rows, weights, count, bytes, k);
    }
    at = k;
}

template <int Known>
QELVO_TARGET_AVX2 void sumRows16Avx2(uchar* to, const quint16* const* rows, const quint16* weights, int count,
                                     int bytes, int& at) {
    int k = at;
    const int n = Known > 0 ? Known : count;
    constexpr int kMost = Known > 0 ? Known : 1;
    // Copies the compiler keeps in registers, as nothing stored can change them.
    __m256i weight[kMost];
    const quint16* row[kMost];
    for (int t = 0; t < kMost; ++t) {
        weight[t] = _mm256_set1_epi16(short(weights[t]));
        row[t] = rows[t];
    }
    const __m256i half = _mm256_set1_epi16(128);
    for (; k + 32 <= bytes; k += 32) {
        __m256i low = _mm256_setzero_si256(), high = low;
#pragma GCC unroll 3
        for (int t = 0; t < n; ++t) {
            const __m256i w = Known > 0 ? weight[t] : _mm256_set1_epi16(short(weights[t]));
            const auto* line = reinterpret_cast<const __m256i*>((Known > 0 ? row[t] : rows[t]) + k);
            low = _mm256_add_epi16(low, _mm256_mulhi_epu16(_mm256_loadu_si256(line), w));
            high = _mm256_add_epi16(high, _mm256_mulhi_epu16(_mm256_loadu_si256(line + 1), w));
        }
        low = _mm256_srli_epi16(_mm256_add_epi16(low, half), 8);
        high = _mm256_srli_epi16(_mm256_add_epi16(high, half), 8);
        // The pack works within each half of the register: the quarters put back in order.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k),
                            _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8));
    }
    at = k;
}

// Four new pixels' sums, each of 16 lanes (four taps of four channels), as one: pixel a lowest.
QELVO_TARGET_AVX2 inline __m256i fourSums(__m256i a, __m256i b, __m256i c, __m256i d) {
    // Within each half, a (or c) low and b (or d) high; then the halves added.
    const __m256i ab = _mm256_add_epi16(_mm256_unpacklo_epi64(a, b), _mm256_unpackhi_epi64(a, b));
    const __m256i cd = _mm256_add_epi16(_mm256_unpacklo_epi64(c, d), _mm256_unpackhi_epi64(c, d));
    return _mm256_add_epi16(_mm256_permute2x128_si256(ab, cd, 0x20), _mm256_permute2x128_si256(ab, cd, 0x31));
}

// New pixels of two pairs of taps each, four at a time from `x` on: from a row of 8-bit channels to
// 8.8 bits.
QELVO_TARGET_AVX2 void sumColumns8Avx2(quint16* to, const uchar* from, const Taps& taps,
                                       const PairedWeights& paired, int inside, int& at) {
    const auto* weights = reinterpret_cast<const __m256i*>(paired.weights.data());
    const int* first = taps.first.data();
    int x = at;
    for (; x + 4 <= inside; x += 4) {
        __m256i sums[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i)
            sums[i] = _mm256_mulhi_epu16(_mm256_slli_epi16(widened(from + 4 * size_t(first[x + i])), 8),
                                         _mm256_loadu_si256(weights + x + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + 4 * size_t(x)),
                            fourSums(sums[0], sums[1], sums[2], sums[3]));
    }
    at = x;
}

// The same from 8.8 bits (`from` padded as sumColumns says) to 8 bits, for any even number of pairs:
// four taps a register.
template <int Known>
QELVO_TARGET_AVX2 void sumColumnsAvx2(quint32* to, const quint16* from, const Taps& taps,
                                      const PairedWeights& paired, int width, int& at) {
    const int quads = Known > 0 ? Known : paired.pairs / 2;
    const auto* weights = reinterpret_cast<const __m256i*>(paired.weights.data());
    const int* first = taps.first.data();
    const __m256i half = _mm256_set1_epi16(128);
    int x = at;
    for (; x + 4 <= width; x += 4) {
        __m256i sums[4];
#pragma GCC unroll 4
        for (int i = 0; i < 4; ++i) {
            const auto* pixel = reinterpret_cast<const __m256i*>(from + 4 * size_t(first[x + i]));
            const __m256i* w = weights + size_t(x + i) * size_t(quads);
            sums[i] = _mm256_mulhi_epu16(_mm256_loadu_si256(pixel), _mm256_loadu_si256(w));
            for (int q = 1; q < quads; ++q)
                sums[i] = _mm256_add_epi16(
                    sums[i], _mm256_mulhi_epu16(_mm256_loadu_si256(pixel + q), _mm256_loadu_si256(w + q)));
        }
        const __m256i rounded =
            _mm256_srli_epi16(_mm256_add_epi16(fourSums(sums[0], sums[1], sums[2], sums[3]), half), 8);
        // Packed within each half: pixels x, x + 1 in the first quarter, x + 2, x + 3 in the third.
        const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(rounded, rounded), 0x08);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x), _mm256_castsi256_si128(packed));
    }
    at = x;
}
#endif

// The parameters only the wider loops read go unused in a build of the plain loops alone.
void sumRows(quint16* to, const uchar* const* rows, const quint16* weights, int count, int bytes,
             [[maybe_unused]] Instructions set) {
    int k = 0;
#ifdef QELVO_AVX2
    if (set == Instructions::Avx2) {
        withKnown<1, 2, 3>(count,
                           [&](auto known) { sumRowsAvx2<known()>(to, rows, weights, count, bytes, k); });
    }
#endif
#ifdef QELVO_SSE2
    if (set != Instructions::Plain)
        withKnown<1, 2, 3>(count,
                           [&](auto known) { sumRowsSse2<known()>(to, rows, weights, count, bytes, k); });
#endif
    sumRowsPlain(to, rows, weights, count, bytes, k);
}

void sumRows16(uchar* to, const quint16* const* rows, const quint16* weights, int count, int bytes,
               [[maybe_unused]] Instructions set) {
    int k = 0;
#ifdef QELVO_AVX2
    if (set == Instructions::Avx2) {
        withKnown<1, 2, 3>(count,
                           [&](auto known) { sumRows16Avx2<known()>(to, rows, weights, count, bytes, k); });
    }
#endif
#ifdef QELVO_SSE2
    if (set != Instructions::Plain) sumRows16Sse2(to, rows, weights, count, bytes, k);
#endif
    sumRows16Plain(to, rows, weights, count, bytes, k);
}

// Each new pixel of a row as the weighed sum of the pixels of `from` (four channels of 8.8 bits a
// pixel) its taps name, rounded to 8 bits. `from` holds 2 * paired.pairs pixels more than the taps
// reach, of any value, which a weight of 0 takes in.
void sumColumns(quint32* to, const quint16* from, const Taps& taps,
                [[maybe_unused]] const PairedWeights& paired, int width, [[maybe_unused]] Instructions set) {
    int x = 0;
#ifdef QELVO_AVX2
    if (set == Instructions::Avx2 && paired.pairs % 2 == 0)
        withKnown<1>(paired.pairs / 2,
                     [&](auto known) { sumColumnsAvx2<known()>(to, from, taps, paired, width, x); });
#endif
#ifdef QELVO_SSE2
    if (width >= 2 && x < width && set != Instructions::Plain) {
        withKnown<1, 2, 3>(paired.pairs,
                           [&](auto known) { sumColumnsWide<known()>(to, from, taps, paired, width, x); });
        return;
    }
#endif
    for (; x < width; ++x) {
        const quint16* pixel = from + 4 * size_t(taps.first[size_t(x)]);
        const quint16* weight = taps.weight.data() + taps.start[size_t(x)];
        quint32 out = 0;
        for (int c = 0; c < 4; ++c) {
            quint16 sum = 0;
            for (int t = 0; t < taps.count[size_t(x)]; ++t)
                sum = quint16(sum + weighed(pixel[4 * t + c], weight[t]));
            out |= quint32(rounded(sum)) << (8 * c);
        }
        to[x] = out;
    }
}

// A row of 8-bit pixels brought across to `width` new pixels of 8.8 bits; `inside` from pairsInside.
void sumColumns8(quint16* to, const uchar* from, const Taps& taps,
                 [[maybe_unused]] const PairedWeights& paired, int width, [[maybe_unused]] int inside,
                 [[maybe_unused]] Instructions set) {
    int x = 0;
#ifdef QELVO_AVX2
    if (set == Instructions::Avx2 && paired.pairs == 2) sumColumns8Avx2(to, from, taps, paired, inside, x);
#endif
#ifdef QELVO_SSE2
    if (set != Instructions::Plain) {
        withKnown<1, 2>(paired.pairs,
                        [&](auto known) { sumColumns8Wide<known()>(to, from, taps, paired, inside, x); });
    }
#endif
    sumColumns8Plain(to, from, taps, width, x);
}

// Whether bringing each old row across first, then the rows down, is the less work: where the height
// grows or shrinks little and the width shrinks, the costly sums across run on no more rows, and the
// sums down on the fewer new columns. Rough counts of a pass's steps for each way (of the AVX2 loops);
// the sizes alone decide, so every set of instructions gives the same pixels.
bool acrossFirst(QSize from, QSize to, const Taps& down, const PairedWeights& paired) {
    if (to.width() >= from.width()) return false;
    qint64 downSteps = 0;
    for (const int n : down.count) downSteps += n;
    const qint64 acrossStep = 2 + 2 * paired.pairs;
    const qint64 downFirst = downSteps * from.width() + qint64(to.height()) * to.width() * acrossStep;
    // Summed down, a channel of 8.8 bits takes half the work of one of 8.
    const qint64 acrossFirst = qint64(from.height()) * to.width() * acrossStep + downSteps * to.width() / 2;
    return acrossFirst < downFirst;
}

}  // namespace

bool runsHere(Instructions set) {
    switch (set) {
        case Instructions::Plain:
            return true;
        case Instructions::Sse2:
#ifdef QELVO_SSE2
            return true;
#else
            return false;
#endif
        case Instructions::Avx2:
#ifdef QELVO_AVX2
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
    }
    return false;
}

Instructions widestHere() {
    static const Instructions widest = runsHere(Instructions::Avx2)   ? Instructions::Avx2
                                       : runsHere(Instructions::Sse2) ? Instructions::Sse2
                                                                      : Instructions::Plain;
    return widest;
}

// Separable: each new row is summed from the rows it covers and each new pixel from that row's pixels,
// or each old row is first brought across and the new rows summed from those, whichever is less work;
// in fixed point of 8.8 bits with weights in 65536ths, each rounded down, so a new pixel runs a little
// dark the more old ones it covers: within half a level of the exact mean and a few hundredths more up
// to about 16 x 16 of them, a flat area kept at its level up to about 47 x 47 (72 across alone, 132
// down alone), at most a level dark up to about 145 x 145, and darker past that (a white 6000 x 1
// brought to 1 x 1 is 44 levels dark). On this thread alone.
QImage areaMean(const QImage& image, QSize wanted, Instructions set) {
    const QImage::Format format =
        image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage out(wanted, format);
    if (out.isNull()) return out;
    const Taps down = tapsOf(image.height(), wanted.height()), across = tapsOf(image.width(), wanted.width());
    const PairedWeights paired = pairedWeights(across);
    Rows rows(image, format);
    if (acrossFirst(image.size(), wanted, down, paired)) {
        // Each old row brought across once, kept while the new rows take from it.
        const int inside = pairsInside(across, paired, image.width());
        std::vector<std::vector<quint16>> kept(size_t(down.most),
                                               std::vector<quint16>(size_t(wanted.width()) * 4));
        std::vector<const quint16*> from(size_t(down.most));
        int next = 0;  // the first old row not yet brought across
        for (int y = 0; y < wanted.height(); ++y) {
            const int first = down.first[size_t(y)], count = down.count[size_t(y)];
            for (int r = std::max(next, first); r < first + count; ++r) {
                const uchar* line = nullptr;
                rows.take(r, 1, &line);
                sumColumns8(kept[size_t(r % down.most)].data(), line, across, paired, wanted.width(), inside,
                            set);
            }
            next = std::max(next, first + count);
            for (int t = 0; t < count; ++t) from[size_t(t)] = kept[size_t((first + t) % down.most)].data();
            sumRows16(out.scanLine(y), from.data(), down.weight.data() + down.start[size_t(y)], count,
                      wanted.width() * 4, set);
        }
        return out;
    }
    const int bytes = image.width() * 4;
    // The summed row, with room for the pixels the pairs take in at a weight of 0.
    std::vector<quint16> row(size_t(bytes) + 8 * size_t(paired.pairs), 0);
    std::vector<const uchar*> from(size_t(down.most));
    for (int y = 0; y < wanted.height(); ++y) {
        rows.take(down.first[size_t(y)], down.count[size_t(y)], from.data());
        sumRows(row.data(), from.data(), down.weight.data() + down.start[size_t(y)], down.count[size_t(y)],
                bytes, set);
        sumColumns(reinterpret_cast<quint32*>(out.scanLine(y)), row.data(), across, paired, wanted.width(),
                   set);
    }
    return out;
}

}  // namespace qelvo
