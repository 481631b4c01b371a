#pragma once
// One picture decoded from a file's bytes within its use, and the answer that carries it out of the
// process that decodes it (the picture helper, src/app/picture_main.cpp) to the loader
// (QtPictureLoader), which trusts nothing of it unchecked.
#include <QByteArray>
#include <QImage>

#include "services/PictureLoader.h"
#include "services/qt/Orientation.h"

namespace qelvo {

struct DecodedPicture {
    QImage image;        // null: no picture
    bool whole = false;  // the file's picture at its own size (turned upright), neither scaled nor cropped
};

// The picture in `bytes` for `use`: refused first by what the file's structure promises
// (PictureStructure), then decoded no larger than the use needs, in one of the 32-bit formats the
// answer carries, turned as a JPEG's Exif data says: a JPEG by its own decoder's scaling or clip (of
// the picture as stored, then turned); a PNG as pngRead says (brought down by Qt's reader as its rows
// come, each new pixel the mean of the rows and columns it covers, or only its rows down to a clip's
// bottom, or whole); any other picture whole, then brought down (broughtTo) or cropped. The reader
// reads `bytes` where they lie, never a copy of them.
DecodedPicture decodePicture(const QByteArray& bytes, const PictureUse& use);

// `image` brought to `wanted`: its top-left part for a clipped use, otherwise scaled, each new pixel
// the mean of the part of the picture it covers (in premultiplied colour, within a level of the exact
// mean while it covers up to about 47 x 47 old pixels, a little darker past that: AreaMean.cpp); a
// picture of any format comes back as one of 32 bits. It works on the calling thread alone and holds
// no copy of the picture. A picture as stored that its camera meant turned (`orientation`,
// Orientation.h) is brought to the turned size of `wanted` (for a clipped use, the part that turned is
// the top-left), then turned.
QImage broughtTo(QImage image, QSize wanted, bool clipped, int orientation = kAsStored);

// `use` in the pixels of a screen of `ratio` device pixels to a logical pixel: a picture stretched to
// a box given in logical pixels is decoded at the device pixels the box covers, so it is drawn sharp
// and no larger than the screen shows it. A clipped use stays one picture pixel to a logical pixel, and
// an icon or a picture at its own size is left as it is. A ratio below 1, or no number, counts as 1.
PictureUse onScreen(const PictureUse& use, double ratio);

// What comes before an answer's pixels (a picture's rows, top to bottom, `bytesPerLine` each). A
// width of 0 says there is no picture.
struct PictureAnswer {
    char tag[4] = {'Q', 'p', 'i', '1'};
    qint32 width = 0, height = 0;
    qint32 format = 0;  // a QImage::Format, one of the 32-bit ones
    qint32 bytesPerLine = 0;
    qint32 whole = 0;
};

// The use as the helper's command line gives it, and back.
QStringList useArguments(const PictureUse& use);
bool useFromArguments(const QStringList& arguments, PictureUse& use);

}  // namespace qelvo
