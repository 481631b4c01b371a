#pragma once
// Where timers tick: QTimer in the program, a virtual clock in tests.
#include <QtGlobal>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class QTimer;

namespace qelvo {

class Scheduler {
  public:
    using Id = quint64;
    virtual ~Scheduler() = default;
    // A periodic tick every intervalMs (> 0) until stopped. The tick may stop or start any timer.
    virtual Id start(int intervalMs, std::function<void()> tick) = 0;
    // The same for a tick that is a plain function of one object (a timer control, armed thousands of
    // times a game): a scheduler may keep the two pointers instead of building a callback.
    using TickFn = void (*)(void* target);
    // Out of line: inlined as a guess at the callee, it gave every arming a frame for its callback.
    virtual Id start(int intervalMs, TickFn fn, void* target);
    virtual void stop(Id id) = 0;
};

// Deterministic time for tests: advance() fires every due tick in time order, ties in the order of
// arming, each timer re-armed a whole interval after its own due time.
class VirtualClock : public Scheduler {
  public:
    Id start(int intervalMs, std::function<void()> tick) override;
    Id start(int intervalMs, TickFn fn, void* target) override;
    void stop(Id id) override;

    void advance(qint64 ms);
    // Advances tick by tick until pred() holds or maxMs has passed; true when pred() held. The
    // predicate is asked after every tick, thousands of times a game: it is called directly.
    template <class Pred>
    bool advanceUntil(Pred&& pred, qint64 maxMs) {
        const qint64 limit = now_ + maxMs;
        while (!pred()) {
            if (!fireNext(limit)) {
                now_ = std::max(now_, limit);
                return pred();
            }
        }
        return true;
    }
    qint64 now() const { return now_; }
    int armedCount() const { return int(armed_.size()); }

  private:
    // What an armed timer runs, kept in one place while it is armed: each slot is allocated on its
    // own, so a tick runs where it is stored, whatever it arms or stops. An id holds the place in
    // its low 32 bits and a sequence number above, so the id of a stopped timer never names the next
    // one in its place.
    struct Slot {
        Id id = 0;  // 0: free
        std::uint32_t place = 0;
        bool running = false;
        // Either a plain function of one object or a callback.
        TickFn fn = nullptr;
        void* target = nullptr;
        std::function<void()> tick;
        Slot* nextFree = nullptr;  // while free: the next free slot
    };
    // An armed timer's next tick.
    struct Armed {
        qint64 due;
        int interval;
        Slot* slot;
    };
    bool fireNext(qint64 limit);
    Slot* arm(int intervalMs);
    // Moves the last entry, just armed, to its place: nearer the front than every timer due by then,
    // as it is the latest armed of them and fires after them.
    void settleLast();
    void release(Slot* slot);
    Slot* newSlot();
    std::vector<std::unique_ptr<Slot>> slots_;
    // The free slots, linked through themselves: taking one and giving it back are two stores.
    Slot* free_ = nullptr;
    // A handful of timers are armed at a time, fired thousands of times a game: kept in the order they
    // fire, the next one last, ties in the order of arming. The next tick is read off the end, and a
    // fired timer, due again soon, most often goes back near it, past few others. The callbacks stay
    // in their slots, so nothing but these small entries moves.
    std::vector<Armed> armed_;
    quint64 nextSeq_ = 1;
    qint64 now_ = 0;
};

// Inline: they run at every tick, in the loops above.
inline void VirtualClock::settleLast() {
    // Walked by pointers: the count of entries would cost a division at every tick.
    Armed* const first = armed_.data();
    Armed* at = &armed_.back();
    // Most often it stays last: the timer that just ticked is the one due soonest again.
    if (at == first || at[-1].due > at->due) return;
    const Armed last = *at;
    do {
        *at = at[-1];
        --at;
    } while (at != first && at[-1].due <= last.due);
    *at = last;
}

inline bool VirtualClock::fireNext(qint64 limit) {
    if (armed_.empty() || armed_.back().due > limit) return false;
    Armed& next = armed_.back();
    now_ = std::max(now_, next.due);
    next.due = now_ + next.interval;
    Slot* s = next.slot;
    settleLast();
    // A tick due again while it runs (a tick that lets pending events run) is passed over, as a timer
    // ignores a tick inside its own.
    if (s->running) return true;
    s->running = true;
    if (s->fn)
        s->fn(s->target);
    else if (s->tick)
        s->tick();
    s->running = false;
    if (s->id == 0) release(s);
    return true;
}

inline void VirtualClock::release(Slot* s) {
    s->fn = nullptr;
    if (s->tick) s->tick = nullptr;
    s->nextFree = free_;
    free_ = s;
}

// The program's scheduler. No timer ticks more often than every 15 ms: the game's animations were
// designed for timers of that resolution, and an interval of 1 means "as soon as possible".
class QtScheduler : public Scheduler {
  public:
    ~QtScheduler() override;
    using Scheduler::start;
    Id start(int intervalMs, std::function<void()> tick) override;
    void stop(Id id) override;
    static constexpr int kResolutionMs = 15;

  private:
    std::map<Id, QTimer*> timers_;
    Id nextId_ = 1;
};

}  // namespace qelvo
