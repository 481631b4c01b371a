#pragma once
// What a picture file's own structure promises, read before anything is decoded: the memory its
// decode takes at its peak, and whether it holds more work than any picture of its size needs.
//
// The check walks a file the way its decoder does, so no byte the decoder reads is left unlooked at:
// - JPEG: from the start-of-image marker, each next marker is found as the decoder finds it (bytes up
//   to an 0xFF skipped, fill bytes and stuffed zeros skipped, so a scan's coded data is walked over
//   too); standalone markers are stepped over and every other segment is read by its length; the
//   first Exif data before the first scan tells the picture's orientation. Refused:
//   a segment running past the end, a second start of image or frame, a scan before any frame, a
//   frame of no height (one left to a later marker) or of an unusual kind, a marker the decoder does
//   not know, more scans or scanned blocks than any encoder writes, no frame or no scan at all.
// - PNG: chunk by chunk from the header to the end chunk. Refused: a first chunk other than a sound
//   header, a second header, a chunk running past the end, no end chunk, no pixel data, or pixel data
//   longer than the rows can need (deflate's stored blocks add a little). The rows are not inflated:
//   the decoder stops at the rows the header calls for in memory, and its time is bounded by the
//   loader's budget of processor time.
// - Icons: each distinct entry (offset and length) once, as a PNG or a bitmap. Refused: no entries, a
//   directory or entry running past the end, an entry that is neither.
// - Bitmaps: the header's kind, depth and compression, and uncompressed rows within the file.
// - GIF: the blocks up to the end of the first picture, which is all the decoder reads.
// A file of any other format tells nothing here: its decode is bounded by Qt's allocation limit and
// the loader's budget of processor time. The check's own work is bounded: it goes over a file's bytes a few
// times at most (an icon's entries may overlap), and it ends, refusing, as soon as the stop flag is set.
//
// The memory is counted as the picture is decoded (PictureDecode):
// - JPEG: up to a screen's size (decodedWhole) whole, then brought down; a larger one at the decoder's
//   own scale (M/8 of its size, for the smallest M whose output is no smaller than the size shown,
//   then brought to that size); only the clip kept for a clipped use. All of it as stored, then turned
//   as its Exif data says: a quarter turn holds the picture at the size shown twice. The sizes (what
//   the use allows, the size shown, the part kept) are the turned picture's.
// - PNG (pngRead): a picture up to a screen's size decodes whole, then is brought down; a larger one of
//   8-bit colour with its rows in order goes straight down to the size shown as the rows come, holding
//   the output and a few rows of the whole width; for a clipped use any PNG with its rows in order
//   decodes only the rows down to the clip's bottom, across the whole width, then is cropped; every
//   other PNG decodes whole, then is brought down.
// - Every other format decodes whole, then is brought down (counted with room for a picture of up to
//   twice the size shown beside it, more than the area mean takes) or cropped.
// The file's bytes are counted once, as held throughout: the decoder reads them where they lie.
#include <QByteArray>
#include <QSize>
#include <atomic>
#include <optional>

#include "services/PictureLoader.h"

namespace qelvo {

// One picture's decode at its peak, the file's own bytes included.
inline constexpr qint64 kPictureMemory = qint64(160) << 20;
// Scans a JPEG may hold: ten is usual for a progressive one, a few dozen the most any encoder makes.
inline constexpr int kMostJpegScans = 100;
// Blocks of 8 x 8 a JPEG's scans may go over in all: ten scans of a 6,000 x 6,000 picture.
inline constexpr qint64 kMostJpegScanBlocks = qint64(10) * 3 * 750 * 750;
// Bytes the check may go over for one file beyond twice the file's own size.
inline constexpr qint64 kSpareCheckWork = qint64(1) << 20;

struct DecodeCost {
    bool refused = false;  // the structure promises more than a picture for its use may take
    qint64 memory = 0;     // the decode's peak, file included, as far as the structure tells
    int orientation = 1;   // how the picture is turned to stand as its camera meant (Orientation.h)
};

// What a PNG's header says of how its rows come.
struct PngHeader {
    QSize size;
    int depth = 0;
    int colourType = 0;
    bool interlaced = false;
};

// The header of the PNG file `bytes`, when it starts with one that names a size.
std::optional<PngHeader> pngHeader(const QByteArray& bytes);

// Whether a picture of `size` in a file of `fileBytes` is decoded whole for `use`, then brought down,
// rather than scaled by its reader as it reads: up to a screen's photo (4K) the whole decode takes less
// work (JPEG's decoder is fastest at its own size, PNG's scaled read does more per row than a whole
// decode brought down after it); from a camera's photo (24 MP) on, the scaled read costs as little or
// less, at a third of the memory.
bool decodedWhole(QSize size, const PictureUse& use, qint64 fileBytes);

// How a PNG is read for a use.
enum class PngRead {
    Whole,    // decoded whole, then brought down or cropped
    Scaled,   // Qt's reader scales each band of rows down as it comes
    TopRows,  // only the rows down to the clip's bottom, then cropped
};
// Qt's reader scales as it reads (where decodedWhole says no) only rows it makes 32-bit pixels of (8-bit
// colour, with alpha or not) that come in order; every other kind it decodes whole first. Rows that
// come in order can be read down to any row and no further; an interlaced picture's last pass reaches
// the bottom.
PngRead pngRead(const PngHeader& header, const PictureUse& use, qint64 fileBytes);

// The cost of decoding `bytes` for `use`: a refusal when the file's structure cannot be followed as its
// decoder would, promises a picture larger than the use allows, data or scans no picture of its size
// needs, or a peak above kPictureMemory; a refusal too once `stop` is set.
DecodeCost decodeCost(const QByteArray& bytes, const PictureUse& use,
                      const std::atomic<bool>* stop = nullptr);

}  // namespace qelvo
