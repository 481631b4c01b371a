#include "services/qt/PngRows.h"

#include <png.h>

#include <QtEndian>
#include <cstring>
#include <vector>

#include "services/qt/AreaMean.h"

namespace qelvo {

namespace {

// The file's bytes as libpng reads them, where they lie.
struct Source {
    const uchar* data;
    size_t size;
    size_t at;
};

void readBytes(png_structp png, png_bytep to, size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    if (count > source->size - source->at) png_error(png, "cut short");
    std::memcpy(to, source->data + source->at, count);
    source->at += count;
}

// libpng's errors end the read where it was asked (png_longjmp, to the setjmp of the call that failed);
// its warnings, like Qt's, are not the terminal's business.
[[noreturn]] void failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void warned(png_structp, png_const_charp) {}

// A PNG's rows, each in host order: 8-bit channels as a QImage's 32-bit pixel (ARGB32, or RGB32 with
// its alpha byte 255), 16-bit ones as RGBA64 (or RGBX64). Every call into libpng is made from a
// function of this class that holds nothing with a destructor, so libpng's jump out of it skips none.
class PngReading {
  public:
    explicit PngReading(const QByteArray& bytes)
        : source_{reinterpret_cast<const uchar*>(bytes.constData()), size_t(bytes.size()), 0} {
        png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, failed, warned);
        if (png_) info_ = png_create_info_struct(png_);
        ok_ = info_ && start();
        if (ok_) row_.resize(size_t(size_.width()) * (deep_ ? 8 : 4));
    }
    ~PngReading() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReading(const PngReading&) = delete;
    PngReading& operator=(const PngReading&) = delete;

    bool ok() const { return ok_; }
    QSize size() const { return size_; }
    bool alpha() const { return alpha_; }
    bool deep() const { return deep_; }  // 16 bits a channel

    // The next row, valid until the next call; null once libpng has failed.
    const uchar* next() {
        if (!ok_) return nullptr;
        ok_ = readRow(row_.data());
        return ok_ ? row_.data() : nullptr;
    }

  private:
    bool start() {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_set_read_fn(png_, &source_, readBytes);
        // Only the pixels and their transparency matter: every other chunk libpng knows (text, colour
        // profiles and the like) is passed over unread, so none of them is unpacked.
        png_set_keep_unknown_chunks(png_, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
        png_read_info(png_, info_);
        png_uint_32 width = 0, height = 0;
        int depth = 0, colour = 0, interlace = 0;
        png_get_IHDR(png_, info_, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
        // Passes over the whole picture are no rows in order.
        if (interlace != PNG_INTERLACE_NONE || width > 0x7fffffff || height > 0x7fffffff) return false;
        size_ = QSize(int(width), int(height));
        alpha_ = (colour & PNG_COLOR_MASK_ALPHA) || png_get_valid(png_, info_, PNG_INFO_tRNS);
        deep_ = depth == 16;
        // A palette, grey of fewer bits and a transparent colour become red, green, blue and alpha.
        png_set_expand(png_);
        if (!(colour & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png_);
        if (deep_) {
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            png_set_swap(png_);
#endif
            if (!alpha_) png_set_filler(png_, 0xffff, PNG_FILLER_AFTER);
        } else {
            // A 32-bit pixel in host order: blue, green, red, alpha in memory on a little-endian
            // processor, alpha first on a big-endian one.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
            png_set_bgr(png_);
            if (!alpha_) png_set_filler(png_, 0xff, PNG_FILLER_AFTER);
#else
            if (alpha_)
                png_set_swap_alpha(png_);
            else
                png_set_filler(png_, 0xff, PNG_FILLER_BEFORE);
#endif
        }
        png_read_update_info(png_, info_);
        return png_get_rowbytes(png_, info_) == size_t(width) * (deep_ ? 8 : 4);
    }

    bool readRow(uchar* row) {
        if (setjmp(png_jmpbuf(png_))) return false;
        png_read_row(png_, row, nullptr);
        return true;
    }

    Source source_;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    bool ok_ = false;
    QSize size_;
    bool alpha_ = false, deep_ = false;
    std::vector<uchar> row_;
};

// Each row's first `width` pixels in `format` (ARGB32, ARGB32_Premultiplied or RGB32): as libpng gave
// them where they are already, otherwise converted into a row of its own. Sixteen-bit pixels are
// converted by Qt, as a picture decoded whole would be.
class RowsIn {
  public:
    RowsIn(const PngReading& reading, int width, QImage::Format format)
        : reading_(reading), width_(width), format_(format), line_(size_t(width)) {}

    const uchar* operator()(const uchar* row) {
        if (reading_.deep()) {
            const QImage deep(row, width_, 1,
                              reading_.alpha() ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
            const QImage converted = deep.convertToFormat(format_);
            if (converted.isNull()) return nullptr;
            std::memcpy(line_.data(), converted.constBits(), line_.size() * 4);
            return reinterpret_cast<const uchar*>(line_.data());
        }
        if (format_ != QImage::Format_ARGB32_Premultiplied) return row;
        const auto* pixels = reinterpret_cast<const QRgb*>(row);
        for (size_t x = 0; x < line_.size(); ++x) line_[x] = qPremultiply(pixels[x]);
        return reinterpret_cast<const uchar*>(line_.data());
    }

  private:
    const PngReading& reading_;
    const int width_;
    const QImage::Format format_;
    std::vector<QRgb> line_;
};

}  // namespace

QImage pngRowsDecoded(const QByteArray& bytes, QSize wanted, bool scaled) {
    PngReading reading(bytes);
    if (!reading.ok() || wanted.isEmpty() || wanted.width() > reading.size().width() ||
        wanted.height() > reading.size().height())
        return {};
    // The area mean works in premultiplied colour; a part cut out keeps its colours as they are.
    const QImage::Format format = !reading.alpha() ? QImage::Format_RGB32
                                  : scaled         ? QImage::Format_ARGB32_Premultiplied
                                                   : QImage::Format_ARGB32;
    if (scaled) {
        AreaMeanRows mean(reading.size(), wanted, format);
        RowsIn in(reading, reading.size().width(), format);
        if (mean.isNull()) return {};
        while (!mean.done()) {
            const uchar* row = reading.next();
            if (row) row = in(row);
            if (!row) return {};
            mean.add(row);
        }
        return mean.take();
    }
    QImage part(wanted, format);
    RowsIn in(reading, wanted.width(), format);
    if (part.isNull()) return {};
    for (int y = 0; y < wanted.height(); ++y) {
        const uchar* row = reading.next();
        if (row) row = in(row);
        if (!row) return {};
        std::memcpy(part.scanLine(y), row, size_t(wanted.width()) * 4);
    }
    return part;
}

}  // namespace qelvo
