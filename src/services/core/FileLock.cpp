#include "services/core/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>

#include "services/core/RegularFile.h"

namespace qelvo {

namespace {

// A descriptor of the regular file at path, made when nothing is there; -1 for anything else. Read-only
// is enough for flock, so a lock file left read-only still serves.
int openLockFile(const QByteArray& path) {
    struct stat st;
    // A device is never opened at all: opening one may have effects of its own.
    if (::lstat(path.constData(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT) return -1;
    // Without following a link and without blocking: a FIFO swapped in meanwhile opens at once.
    return openIfRegular(path, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
}

}  // namespace

FileLock::FileLock(const QString& path, int waitMs) {
    fd_ = openLockFile(QFile::encodeName(path));
    if (fd_ < 0) return;
    QElapsedTimer waited;
    waited.start();
    // Tried in short steps: a copy that saves often lets go many times a second.
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return;  // a file system without locks: unusable
        if (waited.hasExpired(waitMs)) {
            state_ = State::Busy;
            return;
        }
        ::usleep(2000);
    }
    state_ = State::Held;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace qelvo
