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
// is enough for flock, so a lock file left read-only still serves. A new one is the player's alone:
// another account that could open it could hold every save off.
int openLockFile(const QByteArray& path) {
    struct stat st;
    // A device is never opened at all: opening one may have effects of its own.
    if (::lstat(path.constData(), &st) == 0 ? !S_ISREG(st.st_mode) : errno != ENOENT) return -1;
    // Without following a link and without blocking: a FIFO swapped in meanwhile opens at once.
    const int fd =
        openIfRegular(path, O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
    // Another account's file is theirs to hold, or to take away, whenever they like.
    if (fd >= 0 && (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Whether the file fd has open is still the one at path: a lock file removed and made again while a
// copy waited is no lock any more, as the next copy locks the new one.
bool stillAtPath(int fd, const QByteArray& path) {
    struct stat held, now;
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

}  // namespace

FileLock::FileLock(const QString& path, int waitMs) : path_(QFile::encodeName(path)) {
    const QByteArray& native = path_;
    QElapsedTimer waited;
    waited.start();
    // Each turn opens what is at the path now; a file replaced under a lock just taken costs one more.
    for (int replaced = 0; replaced < 100; ++replaced) {
        fd_ = openLockFile(native);
        if (fd_ < 0) return;  // unusable
        // Tried in short steps: a copy that saves often lets go many times a second.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            if (errno != EWOULDBLOCK) {  // a file system without locks: unusable
                letGo();
                return;
            }
            if (waited.hasExpired(waitMs)) {
                letGo();
                state_ = State::Busy;
                return;
            }
            ::usleep(2000);
        }
        if (stillAtPath(fd_, native)) {
            state_ = State::Held;
            return;
        }
        letGo();
        if (waited.hasExpired(waitMs)) break;
    }
    // Replaced again and again: someone else decides who holds it.
    state_ = State::Busy;
}

bool FileLock::stillHeld() const { return state_ == State::Held && stillAtPath(fd_, path_); }

void FileLock::letGo() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

FileLock::~FileLock() { letGo(); }

}  // namespace qelvo
