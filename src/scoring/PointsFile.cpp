/*
 * Parses the points file in two passes. First the bytes are cut into lines at carriage returns,
 * and each line into fixed-width fields kept as views into the buffer. Then a skip chain walks
 * those fields to pick out the 26 data values, checking each value's range. Any failure stops the
 * parse with its error code and keeps the values read so far.
 */
#include "scoring/PointsFile.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace qelvo {

namespace {

constexpr int kFieldWidth = 5;
constexpr int kFieldsPerLine = 6;
constexpr int kValueChars = 4;  // the first character of a full field carries nothing
constexpr qint64 kMaxFieldNumber = 32767;

bool outOfRange(int index, int value) { return index < kPointsRanks ? value > 13 : value != 0 && value != 5; }

}  // namespace

qint64 BinaryDigitsToLong(QByteArrayView text) {
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    qint64 value = 0;
    for (const char c : text) {
        const int digit = c >= '0' && c <= '9' ? c - '0' : 0;
        // The check comes before the doubling, so value * 2 + digit can never pass the 64-bit
        // maximum.
        if (value > (kMax - digit) / 2) return kMax;
        value = value * 2 + digit;
    }
    return value;
}

qint64 pointsLineCount(qint64 length) {
    const qint64 whole = length / 32, rest = length % 32;
    // Halves go to the even neighbour: 48 bytes is 1.5 lines and becomes 2, while 80 bytes is 2.5
    // lines and stays 2.
    if (rest > 16 || (rest == 16 && whole % 2 == 1)) return whole + 1;
    return whole;
}

bool pointsFileTooLong(qint64 length) {
    // Field numbers 0..6n: the reader's counters are signed 16-bit, so a larger file cannot be read.
    return pointsLineCount(length) * kFieldsPerLine > kMaxFieldNumber;
}

PointsFileResult parsePointsFile(const QByteArray& bytes) {
    PointsFileResult result;
    if (pointsFileTooLong(bytes.size())) {
        result.errorCode = kPointsTooManyFields;
        return result;
    }
    const qint64 lines = pointsLineCount(bytes.size());
    const qint64 lastField = lines * kFieldsPerLine;

    // One slot beyond the 6n line fields holds the always-empty field 6n; slots a short line never
    // fills stay empty views and read as 0.
    std::vector<QByteArrayView> fields(static_cast<size_t>(lastField + 1));
    const QByteArrayView all(bytes);
    qsizetype pos = 0;
    for (qint64 line = 0; line < lines; ++line) {
        if (pos >= all.size()) {
            result.errorCode = kPointsTooFewLines;
            return result;
        }
        qsizetype end = all.indexOf('\r', pos);
        if (end < 0) end = all.size();
        const QByteArrayView text = all.sliced(pos, end - pos);
        for (int j = 0; j < kFieldsPerLine; ++j) {
            const qsizetype from = qsizetype(j) * kFieldWidth;
            // Characters past the thirtieth are ignored, and a last partial field keeps its
            // shorter text.
            if (from >= text.size()) break;
            fields[static_cast<size_t>(line * kFieldsPerLine + j)] =
                text.sliced(from, std::min<qsizetype>(kFieldWidth, text.size() - from));
        }
        pos = end;
        if (pos < all.size()) ++pos;  // the carriage return
        if (pos < all.size() && all[pos] == '\n') ++pos;
    }

    // The chain reaches at most 26 x 137 fields, far below the 16-bit limit, so only the field
    // count above can pass it.
    auto valueAt = [&](qint64 field, int* value) {
        if (field > lastField) return false;
        const QByteArrayView f = fields[static_cast<size_t>(field)];
        *value = int(BinaryDigitsToLong(f.last(std::min<qsizetype>(kValueChars, f.size()))));
        return true;
    };
    qint64 p = 0;
    for (int k = 0; k < kPointsValueCount; ++k) {
        int skip = 0, value = 0;
        // With skip 2 at field p, fields p+1 and p+2 are passed over, the value is read at p+3,
        // and the next skip count comes from p+4.
        if (!valueAt(p, &skip) || !valueAt(p + skip + 1, &value)) {
            result.errorCode = kPointsPastLastField;
            return result;
        }
        result.values[k] = value;
        result.valuesRead = k + 1;
        if (outOfRange(k, value)) {
            result.errorCode = kPointsValueOutOfRange;
            return result;
        }
        p += skip + 2;
    }
    return result;
}

}  // namespace qelvo
