#include "forms/Scheduler.h"

#include <QTimer>
#include <algorithm>

namespace qelvo {

Scheduler::Id VirtualClock::start(int intervalMs, std::function<void()> tick) {
    const Id id = nextId_++;
    timers_[id] = Entry{intervalMs, now_ + intervalMs, nextOrder_++, std::move(tick)};
    return id;
}

void VirtualClock::stop(Id id) { timers_.erase(id); }

bool VirtualClock::fireNext(qint64 limit) {
    auto best = timers_.end();
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (it->second.due > limit) continue;
        if (best == timers_.end() || it->second.due < best->second.due ||
            (it->second.due == best->second.due && it->second.order < best->second.order))
            best = it;
    }
    if (best == timers_.end()) return false;
    const Id id = best->first;
    now_ = std::max(now_, best->second.due);
    best->second.due = now_ + best->second.interval;
    best->second.order = nextOrder_++;
    auto tick = best->second.tick;  // the tick may stop its own timer
    tick();
    (void)id;
    return true;
}

void VirtualClock::advance(qint64 ms) {
    const qint64 limit = now_ + ms;
    while (fireNext(limit)) {
    }
    // A tick that let pending events run may have advanced the clock further: time never goes back.
    now_ = std::max(now_, limit);
}

bool VirtualClock::advanceUntil(const std::function<bool()>& pred, qint64 maxMs) {
    const qint64 limit = now_ + maxMs;
    while (!pred()) {
        if (!fireNext(limit)) {
            now_ = std::max(now_, limit);
            return pred();
        }
    }
    return true;
}

QtScheduler::~QtScheduler() {
    for (auto& [id, t] : timers_) delete t;
}

Scheduler::Id QtScheduler::start(int intervalMs, std::function<void()> tick) {
    const Id id = nextId_++;
    auto* t = new QTimer;
    t->setTimerType(Qt::PreciseTimer);
    t->setInterval(std::max(intervalMs, kResolutionMs));
    QObject::connect(t, &QTimer::timeout, [tick = std::move(tick)] { tick(); });
    timers_[id] = t;
    t->start();
    return id;
}

void QtScheduler::stop(Id id) {
    auto it = timers_.find(id);
    if (it == timers_.end()) return;
    it->second->stop();
    // The timer may be stopped from inside its own tick: delete it once the tick has returned.
    it->second->deleteLater();
    timers_.erase(it);
}

}  // namespace qelvo
