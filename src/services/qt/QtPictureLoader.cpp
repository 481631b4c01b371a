#include "services/qt/QtPictureLoader.h"

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <algorithm>

#include "services/core/RegularFile.h"

namespace qelvo {

namespace {

// Qt's limit on one decode's memory, lowered while a picture is read and put back after. A reader
// that tells no size, or the size of something else (an icon file's directory may name a small
// picture and hold a huge one), is stopped by it before the memory is taken.
class AllocationLimit {
  public:
    explicit AllocationLimit(QSize largest) {
        // Eight bytes a pixel, the widest format a reader decodes to; never above Qt's own limit.
        const qint64 bytes = qint64(largest.width()) * largest.height() * 8;
        const int megabytes = int(std::clamp<qint64>((bytes + (1 << 20) - 1) >> 20, 1, 1 << 20));
        QImageReader::setAllocationLimit(before_ > 0 ? std::min(before_, megabytes) : megabytes);
    }
    ~AllocationLimit() { QImageReader::setAllocationLimit(before_); }
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;

  private:
    const int before_ = QImageReader::allocationLimit();
};

}  // namespace

Picture QtPictureLoader::load(const QString& path, const PictureUse& use) {
    // Opened by us, not by the reader, so a FIFO or device under the name is refused before any read.
    const int fd = openRegularFile(path);
    if (fd < 0) return nullptr;
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return nullptr;
    }
    QImageReader reader(&file);
    // The extension of a user's file says little; the bytes decide.
    reader.setDecideFormatFromContent(true);
    // The size the header gives is checked before anything is decoded.
    const QSize declared = reader.size();
    bool scaledByReader = false;
    if (declared.isValid()) {
        const QSize wanted = decodedSize(declared, use);
        if (!wanted.isValid()) return nullptr;
        // Only a reader that decodes straight to a smaller size saves memory by being asked to.
        if (wanted != declared && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            reader.setScaledSize(wanted);
            scaledByReader = true;
        }
    }
    QImage image;
    {
        const AllocationLimit limit(use.largest);
        image = reader.read();
    }
    if (image.isNull()) return nullptr;
    if (!scaledByReader) {
        // What was decoded decides: a header may have told less than the truth, or nothing.
        const QSize wanted = decodedSize(image.size(), use);
        if (!wanted.isValid()) return nullptr;
        if (wanted != image.size())
            image = image.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return std::make_shared<const PictureData>(PictureData{path, image.size(), QVariant::fromValue(image)});
}

}  // namespace qelvo
