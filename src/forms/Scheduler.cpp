#include "forms/Scheduler.h"

#include <QTimer>
#include <algorithm>

namespace qelvo {

Scheduler::Id Scheduler::start(int intervalMs, TickFn fn, void* target) {
    return start(intervalMs, [fn, target] { fn(target); });
}

// Built into both starts: timers are armed thousands of times a game.
[[gnu::always_inline]] inline VirtualClock::Slot* VirtualClock::arm(int intervalMs) {
    Slot* s = free_;
    if (s) [[likely]]
        free_ = s->nextFree;
    else
        s = newSlot();
    s->id = (nextSeq_++ << 32) | s->place;
    armed_.push_back(Armed{now_ + intervalMs, intervalMs, s});
    settleLast();
    return s;
}

// Out of the way of the starts: a handful of slots serve a whole game.
[[gnu::noinline]] VirtualClock::Slot* VirtualClock::newSlot() {
    Slot* s = slots_.emplace_back(std::make_unique<Slot>()).get();
    s->place = std::uint32_t(slots_.size() - 1);
    return s;
}

Scheduler::Id VirtualClock::start(int intervalMs, std::function<void()> tick) {
    Slot* s = arm(intervalMs);
    s->tick.swap(tick);  // the slot's empty callback leaves with the argument
    return s->id;
}

Scheduler::Id VirtualClock::start(int intervalMs, TickFn fn, void* target) {
    Slot* s = arm(intervalMs);
    s->fn = fn;
    s->target = target;
    return s->id;
}

void VirtualClock::stop(Id id) {
    const std::uint32_t place = std::uint32_t(id);
    if (id == 0 || place >= slots_.size() || slots_[place]->id != id) return;
    Slot* s = slots_[place].get();
    s->id = 0;
    // A live timer has its one entry. It is looked for from the end, and each entry passed on the way
    // moves up one place into the gap: the search and the closing up are one walk, over only the
    // entries due sooner (a timer mostly stops in its own tick, re-armed far from the end), with no
    // block copy (a library call costs more than the two or three entries moved).
    Armed* at = &armed_.back();
    Armed carry = *at;
    while (carry.slot != s && at != armed_.data()) std::swap(carry, *--at);
    Q_ASSERT(carry.slot == s);
    armed_.pop_back();
    // A timer stopped from inside its own tick keeps its place until the tick has returned.
    if (!s->running) release(s);
}

void VirtualClock::advance(qint64 ms) {
    const qint64 limit = now_ + ms;
    while (fireNext(limit)) {
    }
    // A tick that let pending events run may have advanced the clock further: time never goes back.
    now_ = std::max(now_, limit);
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
