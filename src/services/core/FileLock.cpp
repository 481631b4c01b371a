#include "services/core/FileLock.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>

#include "services/core/RegularFile.h"

namespace qelvo {

namespace {

// A descriptor of the regular file at path, made when nothing is there; -1 for anything else. Read-only
// is enough for flock, so a lock file left read-only still serves. It is the player's alone, a new one
// and one an earlier version left readable by all: another account that could open it could hold every
// save off.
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
    // A lock that cannot be made private still serves this account.
    if (fd >= 0 && (st.st_mode & 077)) (void)::fchmod(fd, st.st_mode & 0700);
    return fd;
}

// Whether the file fd has open is still the one at path: a lock file removed and made again while a
// copy waited is no lock any more, as the next copy locks the new one.
bool stillAtPath(int fd, const QByteArray& path) {
    struct stat held, now;
    return ::fstat(fd, &held) == 0 && ::lstat(path.constData(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

// The signal that ends a wait for the lock at its bound: a real-time one, which neither Qt nor the C
// library uses.
int wakeSignal() { return SIGRTMIN + 3; }

// Does nothing: its coming is what matters, as it makes the waiting flock return.
void wakeUp(int) {}

// Whether the wake signal runs wakeUp, without restarting what it interrupts; installed when nothing
// else handles the signal. A handler of someone else's is left alone, and the wait goes in steps.
bool wakeSignalServes() {
    struct sigaction now {};
    if (::sigaction(wakeSignal(), nullptr, &now) != 0) return false;
    if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == wakeUp) return !(now.sa_flags & SA_RESTART);
    if ((now.sa_flags & SA_SIGINFO) || now.sa_handler != SIG_DFL) return false;
    struct sigaction ours {};
    ours.sa_handler = wakeUp;
    sigemptyset(&ours.sa_mask);
    // Never restarted, and never taken away: a wake that comes after the lock was taken finds it still.
    ours.sa_flags = 0;
    return ::sigaction(wakeSignal(), &ours, nullptr) == 0;
}

timespec monotonicNow() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now;
}

timespec afterMs(int ms) {
    timespec at = monotonicNow();
    const qint64 ns = qint64(at.tv_nsec) + qint64(std::max(ms, 0)) % 1000 * 1000000;
    at.tv_sec += std::max(ms, 0) / 1000 + time_t(ns / 1000000000);
    at.tv_nsec = long(ns % 1000000000);
    return at;
}

bool passed(const timespec& deadline) {
    const timespec now = monotonicNow();
    return now.tv_sec != deadline.tv_sec ? now.tv_sec > deadline.tv_sec : now.tv_nsec >= deadline.tv_nsec;
}

// A timer that sends the wake signal to the calling thread alone at the deadline, and every few
// milliseconds after it, with the signal let through in this thread meanwhile: a wake that came just
// before flock began waiting is followed by another. Nothing else of the thread sees it, as it is
// armed only around the wait.
class WakeTimer {
  public:
    explicit WakeTimer(const timespec& deadline) {
        if (!wakeSignalServes()) return;
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = wakeSignal();
        event._sigev_un._tid = ::gettid();
        if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) return;
        itimerspec at{};
        at.it_value = deadline;
        at.it_interval.tv_nsec = 5 * 1000000;
        if (::timer_settime(timer_, TIMER_ABSTIME, &at, nullptr) != 0) {
            ::timer_delete(timer_);
            return;
        }
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        ::pthread_sigmask(SIG_UNBLOCK, &wake, &maskWas_);
        armed_ = true;
    }
    // A wake already sent is handled as the signal is still let through, by a handler that does nothing.
    ~WakeTimer() {
        if (!armed_) return;
        ::timer_delete(timer_);
        ::pthread_sigmask(SIG_SETMASK, &maskWas_, nullptr);
    }
    WakeTimer(const WakeTimer&) = delete;
    WakeTimer& operator=(const WakeTimer&) = delete;

    bool armed() const { return armed_; }

  private:
    timer_t timer_{};
    sigset_t maskWas_{};
    bool armed_ = false;
};

// Takes the lock on fd, waiting until deadline for its holder to let go: 0 once held, EWOULDBLOCK
// when the holder kept it all along, another error when the file system has no locks. The wait is the
// kernel's own, so a holder that lets go hands the lock to the copy that waited, even when it saves
// again at once; only where no wake timer can be had does the wait go in short steps.
int takeLock(int fd, const timespec& deadline) {
    int failure;
    while ((failure = ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno) == EINTR) {
    }
    if (failure != EWOULDBLOCK) return failure;
    const WakeTimer timer(deadline);
    while (::flock(fd, timer.armed() ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
        failure = errno;
        if (failure != EINTR && failure != EWOULDBLOCK) return failure;
        // Woken by the timer, or by another signal before the bound.
        if (passed(deadline)) return EWOULDBLOCK;
        if (failure == EWOULDBLOCK) ::usleep(2000);
    }
    return 0;
}

}  // namespace

FileLock::FileLock(const QString& path, int waitMs) : path_(QFile::encodeName(path)) {
    const QByteArray& native = path_;
    const timespec deadline = afterMs(waitMs);
    // Each turn opens what is at the path now; a file replaced under a lock just taken costs one more.
    for (int replaced = 0; replaced < 100; ++replaced) {
        fd_ = openLockFile(native);
        if (fd_ < 0) return;  // unusable
        const int failure = takeLock(fd_, deadline);
        if (failure != 0) {
            letGo();
            // A file system without locks leaves it unusable.
            if (failure == EWOULDBLOCK) state_ = State::Busy;
            return;
        }
        if (stillAtPath(fd_, native)) {
            state_ = State::Held;
            return;
        }
        letGo();
        if (passed(deadline)) break;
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
