#pragma once
// What a picture file's own structure promises, read before anything is decoded: the memory its
// decode takes, and whether it holds more work than any picture of its size needs (pixel data beyond
// what a PNG's header calls for, a JPEG that goes over its blocks hundreds of times, an icon whose
// entry is a huge picture). PNG, JPEG, icon, bitmap and GIF files are read; any other file tells
// nothing here, and its decode is bounded by Qt's allocation limit and the loader's deadline.
#include <QByteArray>

#include "services/PictureLoader.h"

namespace qelvo {

// One picture's decode at its peak, the file's own bytes included.
inline constexpr qint64 kPictureMemory = qint64(160) << 20;
// Scans a JPEG may hold: ten is usual for a progressive one, a few dozen the most any encoder makes.
inline constexpr int kMostJpegScans = 100;
// A PNG's rows unpacked to see that its data holds no more than them: 2,896 x 2,896 at four bytes.
inline constexpr qint64 kMostPngRowsUnpacked = qint64(32) << 20;
// Blocks of 8 x 8 a JPEG's scans may go over in all: ten scans of a 6,000 x 6,000 picture.
inline constexpr qint64 kMostJpegScanBlocks = qint64(10) * 3 * 750 * 750;

struct DecodeCost {
    bool refused = false;  // the structure promises more than a picture for its use may take
    qint64 memory = 0;     // the decode's peak, file included, as far as the structure tells
};

// The cost of decoding `bytes` for `use`: a refusal when the file's structure promises a picture
// larger than the use allows, data or scans no picture of its size needs, or a peak above
// kPictureMemory. A file it cannot read is not refused: the decoder is left to fail on it.
DecodeCost decodeCost(const QByteArray& bytes, const PictureUse& use);

}  // namespace qelvo
