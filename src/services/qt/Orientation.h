#pragma once
// How a camera meant its picture to stand. A phone held upright stores its sensor's rows as they come,
// on their side, and writes in the JPEG's Exif data (an APP1 segment) how to turn them; every viewer
// and desktop shows the picture turned, so the game does too. The structure check reads the number
// (PictureStructure) and the decode turns the picture once it is at its smallest (PictureDecode):
// everything a use asks of a picture (its size, the part kept, the sizes allowed) is of the turned
// one. The turn is our own rather than Qt's reader's, so it is the same on every Qt and with every
// way the reader decodes a part or a smaller size.
#include <QByteArrayView>
#include <QImage>
#include <QRect>
#include <QSize>
#include <optional>

namespace qelvo {

// Exif's numbers: 1 as stored, 2 mirrored, 3 turned half round, 4 upside down, 5 mirrored across the
// diagonal from the top-left corner, 6 turned a quarter clockwise, 7 mirrored across the other
// diagonal, 8 turned a quarter anticlockwise.
inline constexpr int kAsStored = 1;

// The orientation in an APP1 segment's data (what follows its length): none when the segment holds no
// Exif data; kAsStored when it does but its orientation is missing, of a kind Exif does not give it or
// no number Exif has. Any byte may be anything: none is read beyond the data.
std::optional<int> exifOrientation(QByteArrayView app1);

// The size of a picture of `size` once turned; a turned picture's size once turned back is the same.
QSize turnedSize(QSize size, int orientation);

// The part of a picture as stored, of `stored` size, that shows as `part` of it turned.
QRect storedPart(QRect part, QSize stored, int orientation);

// `image` turned as `orientation` says. A mirror or a half turn is made in place; a quarter turn makes
// a new picture beside the old one, which the memory the decode takes counts.
QImage turned(QImage image, int orientation);

// Whether turning makes a new picture beside the old one.
bool turnsAQuarter(int orientation);

}  // namespace qelvo
