#include "services/qt/QtPictureLoader.h"

#include <unistd.h>

#include <QFile>
#include <QImage>
#include <QImageReader>

#include "services/core/RegularFile.h"

namespace qelvo {

Picture QtPictureLoader::load(const QString& path) {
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
    const QImage image = reader.read();
    if (image.isNull()) return nullptr;
    return std::make_shared<const PictureData>(PictureData{path, image.size(), QVariant::fromValue(image)});
}

}  // namespace qelvo
