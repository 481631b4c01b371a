#pragma once
// A picture brought to another size, each new pixel the mean of the area it covers (broughtTo in
// PictureDecode.h says what it promises). Its inner loops come in a few instruction sets, chosen by
// the processor it runs on, each giving the same pixels to the bit.
#include <QImage>
#include <QSize>

namespace qelvo {

enum class Instructions { Plain, Sse2, Avx2 };

// Whether this build and this processor can run `set`.
bool runsHere(Instructions set);

// The widest set that runs here.
Instructions widestHere();

// `image` at `wanted` in premultiplied colour (ARGB32_Premultiplied with alpha, RGB32 without), the
// inner loops in `set` (which must run here); a null image where memory for it is lacking.
QImage areaMean(const QImage& image, QSize wanted, Instructions set = widestHere());

}  // namespace qelvo
