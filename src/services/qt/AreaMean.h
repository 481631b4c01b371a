#pragma once
// A picture brought to another size, each new pixel the mean of the area it covers (broughtTo in
// PictureDecode.h says what it promises). Its inner loops come in a few instruction sets, chosen by
// the processor it runs on, each giving the same pixels to the bit.
#include <QImage>
#include <QSize>
#include <memory>

namespace qelvo {

enum class Instructions { Plain, Sse2, Avx2 };

// Whether this build and this processor can run `set`.
bool runsHere(Instructions set);

// The widest set that runs here.
Instructions widestHere();

// `image` at `wanted` in premultiplied colour (ARGB32_Premultiplied with alpha, RGB32 without), the
// inner loops in `set` (which must run here); a null image where memory for it is lacking.
QImage areaMean(const QImage& image, QSize wanted, Instructions set = widestHere());

// The same for a picture whose rows come one at a time, top to bottom, as a decoder makes them: each
// row is brought across as it comes, and each new row made once the rows it covers have all come. It
// holds the new picture and a few rows of its width, never the old picture.
class AreaMeanRows {
  public:
    // `from` brought to `wanted` (no larger on either side), in `format` (ARGB32_Premultiplied or
    // RGB32), which every row given must be in.
    AreaMeanRows(QSize from, QSize wanted, QImage::Format format, Instructions set = widestHere());
    ~AreaMeanRows();
    // Null where memory for the new picture is lacking.
    bool isNull() const;
    // Whether every new row is made: the old rows still to come are not needed.
    bool done() const;
    // The next old row, `from.width()` pixels.
    void add(const uchar* row);
    // The new picture, once done.
    QImage take();

  private:
    struct Reduction;
    std::unique_ptr<Reduction> reduction_;
};

}  // namespace qelvo
