#pragma once
// Picture files made byte by byte: containers and headers that claim more than they hold, as a
// hostile file would.
#include <QByteArray>
#include <QSize>

namespace qelvo::testing {

// An icon file (.ico) holding one PNG picture of any size. Its directory says 256 x 256, as an icon
// file does for every PNG picture of that size or more, so a reader that asks the directory learns
// nothing of the real size.
QByteArray iconHoldingPng(const QByteArray& png);

// A PNG file whose header claims `size`, with a few bytes of pixel data.
QByteArray pngClaiming(QSize size);

// A zlib stream that unpacks to `count` zero bytes, made in an instant however large `count` is.
QByteArray zlibOfZeros(qint64 count);

// A PNG file of `size`, red, green, blue and alpha at `bitDepth` bits a channel, whose pixel data
// unpacks to `dataBytes` zero bytes: by default exactly what the header needs (a transparent
// picture), or far more for a file whose data outgrows its header.
QByteArray pngOfZeros(QSize size, int bitDepth = 8, qint64 dataBytes = -1, bool interlaced = false);

// A PNG file of `size`, 8 bits a channel with alpha, whose pixel data is `zlibData` as it stands.
QByteArray pngHolding(QSize size, const QByteArray& zlibData);

// The JPEG file `jpeg` with its last scan repeated until it appears `times` times, as a file that
// makes a decoder go over every block again and again.
QByteArray jpegRepeatingLastScan(const QByteArray& jpeg, int times);

// The JPEG file `jpeg` with one byte that is no marker right after its start: a decoder skips it with
// a warning and reads the rest.
QByteArray jpegWithStrayByte(const QByteArray& jpeg);

// An icon file whose directory names the one PNG picture `png` `times` times over.
QByteArray iconNamingPngTimes(const QByteArray& png, int times);

// A 24-bit bitmap file whose header claims `size`, with no pixel data after it.
QByteArray bitmapClaiming(QSize size);

}  // namespace qelvo::testing
