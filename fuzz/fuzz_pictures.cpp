// Feeds arbitrary bytes to the picture decode the loader's helper runs, for each kind of use, and
// checks the bounds a caller relies on: a picture is never larger than its use allows nor than it is
// shown, and Qt's own decode limit is left as it was. The decode runs here, in the fuzzer's process
// with no deadline, so an input that keeps it busy is found by the fuzzer's time limit on each input
// (`./dev fuzz` sets it).
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>

#include "services/qt/PictureDecode.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

bool within(QSize size, QSize bound) {
    return size.width() <= bound.width() && size.height() <= bound.height();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qelvo;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const PictureUse uses[] = {
        {{256, 256}, {64, 64}, true},
        {{512, 512}, {90, 113}},
        kWholePicture,
        {kLargestFilePicture, {673, 566}, false, true},
        // A camera's picture is brought down as its rows come (PngRows) only where the whole decode
        // would take more: stretched from a file's largest size.
        {kLargestFilePicture, {673, 566}},
    };
    const int limit = QImageReader::allocationLimit();
    for (const PictureUse& use : uses) {
        const QImage image = decodePicture(bytes, use).image;
        check(QImageReader::allocationLimit() == limit);
        if (image.isNull()) continue;
        check(image.depth() == 32);
        check(within(image.size(), use.largest));
        if (use.shown.isValid()) check(within(image.size(), use.shown));
    }
    return 0;
}
