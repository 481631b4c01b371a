#include "forms/Scheduler.h"

#include <QTimer>
#include <algorithm>

namespace qelvo {

Scheduler::Id VirtualClock::start(int intervalMs, std::function<void()> tick) {
    const Id id = nextId_++;
    timers_.push_back(Entry{id, intervalMs, now_ + intervalMs, nextOrder_++, std::move(tick)});
    return id;
}

VirtualClock::Entry* VirtualClock::entry(Id id) {
    for (Entry& e : timers_)
        if (e.id == id) return &e;
    return nullptr;
}

void VirtualClock::stop(Id id) {
    Entry* e = entry(id);
    if (!e) return;
    if (e != &timers_.back()) *e = std::move(timers_.back());
    timers_.pop_back();
}

bool VirtualClock::fireNext(qint64 limit) {
    Entry* best = nullptr;
    for (Entry& e : timers_) {
        if (e.due > limit) continue;
        if (!best || e.due < best->due || (e.due == best->due && e.order < best->order)) best = &e;
    }
    if (!best) return false;
    const Id id = best->id;
    const std::size_t at = std::size_t(best - timers_.data());
    now_ = std::max(now_, best->due);
    best->due = now_ + best->interval;
    best->order = nextOrder_++;
    // The tick may stop its own timer or arm others, which moves the entries: it runs from here and
    // goes back to its entry if the timer is still armed. A tick due again while it runs (a tick that
    // lets pending events run) is passed over, as a timer ignores a tick inside its own.
    std::function<void()> tick = std::move(best->tick);
    if (tick) tick();
    // Usually the entry is where it was.
    Entry* home = at < timers_.size() && timers_[at].id == id ? &timers_[at] : entry(id);
    if (home) home->tick = std::move(tick);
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
