#pragma once
// A PNG's rows read with libpng, one at a time from the top, for the ways of reading one (pngRead in
// PictureStructure.h) that never hold the whole picture. Qt's own reader does this differently from
// one Qt to the next (6.4 scales a band of rows as it comes, later ones decode the whole picture
// first), so the helper reads these itself, and what it holds is the same on every Qt.
#include <QByteArray>
#include <QImage>
#include <QSize>

namespace qelvo {

// The PNG `bytes` (rows in order, of any colour kind and depth) at `wanted`, no larger on either side
// than the file's picture: brought down as its rows come, each new pixel the mean of the area it
// covers in premultiplied colour (AreaMeanRows), when `scaled`; otherwise its top-left part, only the
// rows down to its bottom read. In one of the formats the helper's answer carries. Null for no
// picture: a file libpng refuses, pixel data cut short or corrupt, or memory lacking.
QImage pngRowsDecoded(const QByteArray& bytes, QSize wanted, bool scaled);

}  // namespace qelvo
