#pragma once
// The lock two running copies of the program take before they write a shared file: the kernel's
// advisory lock (flock) on a lock file beside it. The kernel ends the lock with the process that held
// it, killed or not, so no lock outlives its copy; nothing is ever written to or read from the lock
// file. Whatever sits at the lock's place that is not a regular file the player can open (a folder, a
// FIFO, a device, a link even to a regular file) is never opened through, and such a lock counts as
// unusable: the caller goes on without it rather than wait for ever. So is a lock file another account
// owns, which that account could hold or remove at will; the player's own lock file is made readable by
// the player alone, a new one and one an earlier version left open to others. A lock taken on a file
// that was removed and made again meanwhile is let go, and the file now at the path is taken instead,
// so two copies never both hold it. A copy that waits is queued by the kernel and gets the lock as
// soon as its holder lets go, even when the holder saves again at once: the wait is a blocking flock,
// ended at its bound by a timer's signal sent to the waiting thread alone.
#include <QByteArray>
#include <QString>

namespace qelvo {

class FileLock {
  public:
    enum class State {
        Held,      // this process holds it
        Busy,      // another process held it for the whole wait
        Unusable,  // nothing at the path can be a lock
    };
    // Takes the lock on the file at path (creating an empty one when nothing is there), waiting up to
    // waitMs for another holder to let go.
    FileLock(const QString& path, int waitMs);
    ~FileLock();  // lets go
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    State state() const { return state_; }
    // Whether the lock held is still the file at its path: one removed and made again meanwhile can be
    // taken by another copy, which then writes beside this one.
    bool stillHeld() const;

  private:
    void letGo();

    QByteArray path_;
    int fd_ = -1;
    State state_ = State::Unusable;
};

}  // namespace qelvo
