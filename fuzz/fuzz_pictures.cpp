// Feeds arbitrary bytes to the picture loader as a file, for each kind of use, and checks the bounds
// a caller relies on: a picture is never larger than its use allows nor than it is shown, what it
// says of its size is what it holds, and Qt's own decode limit is left as it was. The loader's
// deadline is long here, so an input that keeps a decode busy is not hidden by it but found by the
// fuzzer's time limit on each input (`./dev fuzz` sets it).
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

#include "services/qt/QtPictureLoader.h"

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
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("picture"));
    {
        QFile file(path);
        check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        check(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    const PictureUse uses[] = {
        {{256, 256}, {64, 64}, true},
        {{512, 512}, {90, 113}},
        kWholePicture,
    };
    static QtPictureLoader loader(std::chrono::seconds(10));
    const int limit = QImageReader::allocationLimit();
    for (const PictureUse& use : uses) {
        const Picture picture = loader.load(path, use);
        check(QImageReader::allocationLimit() == limit);
        if (!picture) continue;
        const QImage image = picture->payload.value<QImage>();
        check(!image.isNull());
        check(image.size() == picture->size);
        check(within(image.size(), use.largest));
        if (use.shown.isValid()) check(within(image.size(), use.shown));
    }
    return 0;
}
