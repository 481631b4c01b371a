#pragma once
// The points file `points.dat`: custom points per rank in the game's own packed text form.
//
// The file is read as bytes, one byte per character. n = length / 32 (a half to the even neighbour)
// lines are read; a line ends at a carriage return, with a line feed right after it belonging to the
// break. Characters 1-30 of a line are its six 5-character fields, numbered from 0 in reading order,
// plus one field 6n that is always empty. A chain walks the fields: a skip count s, s fields
// skipped, then a data value, 26 times; the first 13 values are the whole points of ranks 1 to 13
// (0 to 13), the last 13 their tenths (0 or 5).
#include <QByteArray>
#include <QByteArrayView>
#include <array>

namespace qelvo {

// The error codes of the warning box.
constexpr int kPointsOk = -1;
constexpr int kPointsValueOutOfRange = 0;
constexpr int kPointsPastLastField = 9;
constexpr int kPointsTooFewLines = 62;
constexpr int kPointsTooManyFields = 6;       // the field count passes the 16-bit limit of 32,767
constexpr int kPointsSettingNotANumber = 13;  // the setting that applies the points at every start
// Our own numbers for failures outside the format: the file exists but cannot be opened, or reading
// it fails or brings fewer bytes than its measured length.
constexpr int kPointsOpenFailed = 75;
constexpr int kPointsReadFailed = 57;

constexpr int kPointsValueCount = 26;
constexpr int kPointsRanks = 13;

struct PointsFileResult {
    int errorCode = kPointsOk;
    // The data values in the order read: 0..12 whole points, 13..25 tenths. Only the first
    // valuesRead are set; after a range failure the failing value is the last of them.
    std::array<int, kPointsValueCount> values{};
    int valuesRead = 0;

    bool ok() const { return errorCode == kPointsOk; }
    // Points of a rank (1..13) in tenths: 125 is 12.5 points.
    int tenths(int rank) const { return values[rank - 1] * 10 + values[rank - 1 + kPointsRanks]; }
};

// Each character doubles the value and adds its digit (0-9 for a decimal digit, 0 for anything
// else): "1101" is 13, "9999" is 135, "" is 0. Every character of the text counts; the reader gives
// it only the last four characters of a field. A value past the 64-bit range saturates.
qint64 BinaryDigitsToLong(QByteArrayView text);

// The number of lines a file of this length is read as.
qint64 pointsLineCount(qint64 length);
// Whether a file of this length has more fields than the reader can count (code 6): the length
// alone decides it, so such a file need not be read at all.
bool pointsFileTooLong(qint64 length);

// Reads the points from the whole file; never reads outside `bytes`.
PointsFileResult parsePointsFile(const QByteArray& bytes);

}  // namespace qelvo
