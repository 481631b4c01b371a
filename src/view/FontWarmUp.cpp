/*
 * The constructor starts a thread that initialises fontconfig and then waits. If
 * `applicationStarted` comes first, it fetches Qt's families for the script, stores them and marks
 * them listed. If `finish` comes first, it stops. Either way it finally marks the thread ended.
 * `families()` waits on those flags. All state is guarded by `mutex_`, with `changed_` woken on
 * every change.
 */
#include "view/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <utility>

namespace qelvo {

// `thread_` is declared last, so every other member is initialised before `run` starts.
FontWarmUp::FontWarmUp() : thread_([this] { run(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::run() {
    list();
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void FontWarmUp::list() {
    FcInit();
    std::unique_lock lock(mutex_);
    // If `finish` arrives before `applicationStarted`, the thread returns without listing.
    changed_.wait(lock, [this] { return started_ || finishing_; });
    if (!started_) return;
    const QFontDatabase::WritingSystem script = script_;
    // The lock is released during the slow query, so `applicationStarted`, `families` and `finish`
    // are not held up.
    lock.unlock();
    // Fills Qt's font list (it is shared by every thread, behind Qt's own lock).
    QStringList families = QFontDatabase::families(script);
    lock.lock();
    families_ = std::move(families);
    listed_ = true;
    changed_.notify_all();
}

void FontWarmUp::applicationStarted(QFontDatabase::WritingSystem script) {
    const std::lock_guard lock(mutex_);
    script_ = script;
    started_ = true;
    changed_.notify_all();
}

QStringList FontWarmUp::families() {
    std::unique_lock lock(mutex_);
    // Before `applicationStarted`, this returns the empty list at once; after an early `finish`,
    // `ended_` releases it.
    changed_.wait(lock, [this] { return listed_ || ended_ || !started_; });
    return families_;
}

void FontWarmUp::finish() {
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
        changed_.notify_all();
    }
    // The `joinable` check makes a second `finish`, such as the destructor's, do nothing.
    if (thread_.joinable()) thread_.join();
}

}  // namespace qelvo
