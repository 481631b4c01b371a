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

// A 24-bit bitmap file whose header claims `size`, with no pixel data after it.
QByteArray bitmapClaiming(QSize size);

}  // namespace qelvo::testing
