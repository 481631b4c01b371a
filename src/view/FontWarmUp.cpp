#include "view/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QStringList>

namespace qelvo {

FontWarmUp::FontWarmUp() : thread_([this] { run(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::run() {
    FcInit();
    std::unique_lock lock(mutex_);
    configured_ = true;
    changed_.notify_all();
    changed_.wait(lock, [this] { return started_ || finishing_; });
    if (!started_) return;
    lock.unlock();
    // Fills Qt's font list (it is shared by every thread, behind Qt's own lock).
    QFontDatabase::families();
}

void FontWarmUp::applicationStarted() {
    const std::lock_guard lock(mutex_);
    started_ = true;
    changed_.notify_all();
}

void FontWarmUp::waitForConfiguration() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return configured_; });
}

void FontWarmUp::finish() {
    {
        const std::lock_guard lock(mutex_);
        finishing_ = true;
        changed_.notify_all();
    }
    if (thread_.joinable()) thread_.join();
}

}  // namespace qelvo
