#include "services/ProgramFolder.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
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

bool writeAll(int fd, const char* data, qint64 size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(std::min<qint64>(size, 1 << 30)));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data += n;
        size -= n;
    }
    return true;
}

// Where a write to path may land: path itself when nothing or a regular file is there, the regular file
// a symbolic link leads to, the link itself when it leads to nothing (never followed out of the folder);
// empty for anything else (a folder, a FIFO, a device, a link to one of those), which is never
// replaced: a link to a device must not turn the device into a file.
QString writableTarget(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st;
    if (::lstat(native.constData(), &st) != 0) return errno == ENOENT ? path : QString();
    if (S_ISREG(st.st_mode)) return path;
    if (!S_ISLNK(st.st_mode)) return {};
    if (::stat(native.constData(), &st) != 0) return errno == ENOENT ? path : QString();
    return S_ISREG(st.st_mode) ? QFileInfo(path).canonicalFilePath() : QString();
}

// A temporary is named "<target>.tmp-<pid>-<random in base 36>".
const QByteArray kTemporaryMark = ".tmp-";

// A new file beside target that no one else has opened, created with the user's usual permissions.
int createTemporary(const QString& target, QByteArray* name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = QFile::encodeName(target) + kTemporaryMark + QByteArray::number(::getpid()) + '-' +
                QByteArray::number(QRandomGenerator::global()->generate(), 36);
        const int fd = ::open(name->constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// fileName in folder; empty when there is no such folder.
QString inFolder(const QString& folder, const QString& fileName) {
    return folder.isEmpty() ? QString() : QDir(folder).filePath(fileName);
}

}  // namespace

bool writeFileAtomic(const QString& path, const QByteArray& bytes, const std::function<bool()>& stillYours) {
    if (path.isEmpty()) return false;
    const QString target = writableTarget(path);
    if (target.isEmpty()) return false;

    QByteArray temporary;
    const int fd = createTemporary(target, &temporary);
    if (fd < 0) return false;
    // The replacement keeps the permissions the old file had.
    struct stat old;
    if (statRegular(target, &old)) ::fchmod(fd, old.st_mode & 07777);
    // Every step is checked: a buffered write or a delayed block allocation may fail only at the sync.
    bool ok = writeAll(fd, bytes.constData(), bytes.size()) && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && (!stillYours || stillYours());
    ok = ok && ::rename(temporary.constData(), QFile::encodeName(target).constData()) == 0;
    if (!ok) {
        ::unlink(temporary.constData());
        return false;
    }
    // The rename itself is on disk once the folder is synced.
    const int folder = ::open(QFile::encodeName(QFileInfo(target).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void removeLeftoverTemporaries(const QString& path) {
    // Temporaries lie beside the file a save writes: through a link, beside the link's target.
    const QString written = path.isEmpty() ? QString() : writableTarget(path);
    if (written.isEmpty()) return;
    const QFileInfo target(written);
    const QByteArray prefix = QFile::encodeName(target.fileName()) + kTemporaryMark;
    static const QRegularExpression rest(QStringLiteral("^([0-9]{1,9})-[0-9a-z]+$"));
    // A temporary younger than this may still be being written by a copy of the program we cannot see.
    constexpr qint64 kMinAgeSeconds = 10;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    QDir folder(target.absolutePath());
    for (const QString& name :
         folder.entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray native = QFile::encodeName(name);
        if (!native.startsWith(prefix)) continue;
        const auto match = rest.match(QFile::decodeName(native.sliced(prefix.size())));
        if (!match.hasMatch()) continue;
        const pid_t pid = pid_t(match.captured(1).toLongLong());
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno == EPERM) continue;  // its writer still runs
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        struct stat st;
        if (::lstat(file.constData(), &st) != 0 || !S_ISREG(st.st_mode) ||
            now - st.st_mtim.tv_sec < kMinAgeSeconds)
            continue;
        ::unlink(file.constData());
    }
}

int openRegularFile(const QString& path) {
    struct stat st;
    // Checked before the open so a device is never opened at all, and again on the descriptor in case
    // the path was swapped in between.
    if (!statRegular(path, &st)) return -1;
    return openIfRegular(QFile::encodeName(path), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int openIfRegular(const QByteArray& path, int flags, mode_t mode) {
    int fd;
    do {
        fd = ::open(path.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, bool* opened) {
    const int fd = openRegularFile(path);
    if (opened) *opened = fd >= 0;
    if (fd < 0) return std::nullopt;
    auto bytes = readOpenFile(fd, maxBytes);
    ::close(fd);
    return bytes;
}

std::optional<QByteArray> readOpenFile(int fd, qint64 maxBytes, struct stat* status) {
    constexpr qint64 chunk = 64 * 1024;
    QByteArray bytes;
    struct stat st;
    const bool known = ::fstat(fd, &st) == 0;
    if (status) {
        if (!known) return std::nullopt;
        *status = st;
    }
    // Read into one buffer of the file's size, not one grown chunk by chunk to twice that.
    if (known) bytes.reserve(qsizetype(std::min<qint64>(st.st_size, maxBytes) + chunk));
    while (bytes.size() < maxBytes) {
        const qint64 want = std::min(chunk, maxBytes - bytes.size());
        const qsizetype had = bytes.size();
        bytes.resize(had + want);
        const ssize_t got = ::read(fd, bytes.data() + had, static_cast<size_t>(want));
        if (got < 0 && errno == EINTR) {
            bytes.resize(had);
            continue;
        }
        if (got < 0) return std::nullopt;
        bytes.resize(had + got);
        if (got == 0) break;
    }
    return bytes;
}

ProgramFolder::ProgramFolder(QString folder, QString dataFolder)
    : folder_(std::move(folder)), dataFolder_(std::move(dataFolder)) {}

ProgramFolder ProgramFolder::ofExecutable() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // A relative folder would depend on where the program was started from: no data folder then.
    return ProgramFolder(
        QCoreApplication::applicationDirPath(),
        QDir::isAbsolutePath(data) ? QDir(data).filePath(QStringLiteral("qelvo")) : QString());
}

QString ProgramFolder::path(const QString& fileName) const {
    const QString own = inFolder(dataFolder_, fileName);
    if (isRegularFile(own)) return own;
    const QString beside = inFolder(folder_, fileName);
    return isRegularFile(beside) ? beside : writePath(fileName);
}

QString ProgramFolder::writePath(const QString& fileName) const {
    const QString own = inFolder(dataFolder_, fileName);
    if (own.isEmpty()) return inFolder(folder_, fileName);
    if (isRegularFile(own) || !canWriteIn(folder_)) return own;
    return inFolder(folder_, fileName);
}

bool ProgramFolder::canWriteIn(const QString& folder) const {
    const QByteArray native = QFile::encodeName(folder);
    return !folder.isEmpty() && ::access(native.constData(), W_OK | X_OK) == 0;
}

bool ProgramFolder::anythingAt(const QString& fileName) const {
    struct stat st;
    return ::lstat(QFile::encodeName(writePath(fileName)).constData(), &st) == 0;
}

bool ProgramFolder::isRegularFile(const QString& path) {
    // QFileInfo::isFile() is true for a FIFO or a device as well, so ask stat() directly.
    struct stat st;
    return statRegular(path, &st);
}

qint64 ProgramFolder::length(const QString& fileName) const {
    struct stat st;
    return statRegular(path(fileName), &st) ? static_cast<qint64>(st.st_size) : -1;
}

std::optional<QByteArray> ProgramFolder::read(const QString& fileName, qint64 maxBytes, bool* opened) const {
    return readRegularFile(path(fileName), std::max<qint64>(maxBytes, 0), opened);
}

bool ProgramFolder::writeAtomic(const QString& fileName, const QByteArray& bytes) const {
    const QString target = writePath(fileName);
    // The player's data folder exists only once something is written to it.
    if (!dataFolder_.isEmpty() && target == inFolder(dataFolder_, fileName)) QDir().mkpath(dataFolder_);
    return writeFileAtomic(target, bytes);
}

void ProgramFolder::removeLeftoverTemporaries(const QString& fileName) const {
    qelvo::removeLeftoverTemporaries(writePath(fileName));
}

}  // namespace qelvo
