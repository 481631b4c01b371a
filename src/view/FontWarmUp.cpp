#include "view/FontWarmUp.h"

#include <fontconfig/fontconfig.h>

#include <QApplication>
#include <QFontMetrics>
#include <utility>

namespace qelvo {

FontWarmUp::FontWarmUp() : thread_([this] { run(); }) {}

FontWarmUp::~FontWarmUp() { finish(); }

void FontWarmUp::run() {
    warm();
    const std::lock_guard lock(mutex_);
    ended_ = true;
    changed_.notify_all();
}

void FontWarmUp::warm() {
    FcInit();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return started_ || finishing_; });
    if (!started_) return;
    const QFontDatabase::WritingSystem script = script_;
    // The font lives and goes on this thread, with the faces it holds.
    const QFont menuFont = std::move(menuFont_);
    lock.unlock();
    // Fills Qt's font list (it is shared by every thread, behind Qt's own lock).
    QStringList families = QFontDatabase::families(script);
    lock.lock();
    families_ = std::move(families);
    listed_ = true;
    changed_.notify_all();
    if (finishing_) return;
    lock.unlock();
    const QFontMetrics metrics(menuFont);
    metrics.height();  // the face for text of no particular script
    // One character of the script, not a shaped line: the lookups are the same, without shaping
    // in faces this thread never draws with.
    metrics.horizontalAdvance(QFontDatabase::writingSystemSample(script).front());
}

void FontWarmUp::applicationStarted(QFontDatabase::WritingSystem script) {
    // A font of its own: a font holds the faces it was last drawn in, for one thread at a time.
    QFont menuFont;
    menuFont.fromString(QApplication::font("QMenuBar").toString());
    const std::lock_guard lock(mutex_);
    script_ = script;
    menuFont_ = std::move(menuFont);
    started_ = true;
    changed_.notify_all();
}

QStringList FontWarmUp::families() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return listed_ || ended_ || !started_; });
    return families_;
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
