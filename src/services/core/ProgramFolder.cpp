#include "services/ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>

#include "services/core/RegularFile.h"

namespace qelvo {

namespace {

bool statRegular(const QString& path, struct stat* st) {
    if (path.isEmpty()) return false;
    const QByteArray native = QFile::encodeName(path);
    return ::stat(native.constData(), st) == 0 && S_ISREG(st->st_mode);
}

}  // namespace

int openRegularFile(const QString& path) {
    struct stat st;
    // Checked before the open so a device is never opened at all, and again on the descriptor in case
    // the path was swapped in between.
    if (!statRegular(path, &st)) return -1;
    const QByteArray native = QFile::encodeName(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes) {
    const int fd = openRegularFile(path);
    if (fd < 0) return std::nullopt;
    QByteArray bytes;
    bool ok = true;
    constexpr qint64 chunk = 64 * 1024;
    while (bytes.size() < maxBytes) {
        const qint64 want = std::min(chunk, maxBytes - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + want);
        const ssize_t got = ::read(fd, bytes.data() + had, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        if (got < 0) ok = false;
        bytes.resize(had + std::max<ssize_t>(got, 0));
        if (got <= 0) break;
    }
    ::close(fd);
    if (!ok) return std::nullopt;
    return bytes;
}

ProgramFolder::ProgramFolder(QString folder) : folder_(std::move(folder)) {}

ProgramFolder ProgramFolder::ofExecutable() { return ProgramFolder(QCoreApplication::applicationDirPath()); }

QString ProgramFolder::path(const QString& fileName) const { return QDir(folder_).filePath(fileName); }

bool ProgramFolder::isRegularFile(const QString& path) {
    // QFileInfo::isFile() is true for a FIFO or a device as well, so ask stat() directly.
    struct stat st;
    return statRegular(path, &st);
}

qint64 ProgramFolder::length(const QString& fileName) const {
    struct stat st;
    return statRegular(path(fileName), &st) ? static_cast<qint64>(st.st_size) : -1;
}

std::optional<QByteArray> ProgramFolder::read(const QString& fileName, qint64 maxBytes) const {
    return readRegularFile(path(fileName), std::max<qint64>(maxBytes, 0));
}

bool ProgramFolder::writeAtomic(const QString& fileName, const QByteArray& bytes) const {
    QSaveFile file(path(fileName));
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace qelvo
