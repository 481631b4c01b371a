#pragma once
// Picture files made byte by byte: containers and headers that claim more than they hold, as a
// hostile file would.
#include <QByteArray>
#include <QList>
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

// The JPEG file `jpeg` with `stray` bytes put right after its start-of-image marker: bytes a decoder
// skips with a warning, looking for the next marker.
QByteArray jpegWithStray(const QByteArray& jpeg, const QByteArray& stray = QByteArray(1, '\x5a'));

// Exif data, as an APP1 segment holds it after its length, as a phone writes it in little-endian
// ("II") or big-endian ("MM") byte order: a TIFF header, then one directory naming the phone's make and
// the picture's `orientation` (1 to 8 as Exif numbers them, or whatever a broken file holds).
QByteArray exifData(int orientation, bool bigEndian);

// The JPEG file `jpeg` with an APP1 segment holding `data` put right after its start-of-image marker,
// where a camera writes its Exif data.
QByteArray jpegWithApp1(const QByteArray& jpeg, const QByteArray& data);

// A JPEG file's markers with filler for coded data: a frame of `size` whose components have these
// sampling factors (across and down in one byte), then `scans` scans each naming every component and
// followed by `codedBytes` bytes of coded data in all, then the end of the image. Its structure is a
// photo's; its pixels are no picture.
QByteArray jpegSkeleton(QSize size, bool progressive, const QList<quint8>& factors, int scans,
                        qint64 codedBytes = 4);

// A grey 16 x 8 baseline JPEG made byte by byte, in two blocks with a restart marker between them (as
// encoders write when asked for restart intervals) and `between` put between its segments.
QByteArray jpegWithRestarts(const QByteArray& between = {});

// An icon file whose directory names the one picture `png` `times` times.
QByteArray iconNamingPng(const QByteArray& png, int times);

// An icon file whose directory names `times` pictures, each a different length of the same bytes:
// `png` then padding. A check that weighs each entry apart goes over the same bytes `times` times.
QByteArray iconOfOverlappingPngs(const QByteArray& png, int times);

// A 24-bit bitmap file whose header claims `size`, with no pixel data after it.
QByteArray bitmapClaiming(QSize size);

}  // namespace qelvo::testing
