#pragma once
// Where timers tick: QTimer in the program, a virtual clock in tests.
#include <QtGlobal>
#include <functional>
#include <map>
#include <vector>

class QTimer;

namespace qelvo {

class Scheduler {
  public:
    using Id = quint64;
    virtual ~Scheduler() = default;
    // A periodic tick every intervalMs (> 0) until stopped. The tick may stop or start any timer.
    virtual Id start(int intervalMs, std::function<void()> tick) = 0;
    virtual void stop(Id id) = 0;
};

// Deterministic time for tests: advance() fires every due tick in time order, ties in the order of
// arming, each timer re-armed a whole interval after its own due time.
class VirtualClock : public Scheduler {
  public:
    Id start(int intervalMs, std::function<void()> tick) override;
    void stop(Id id) override;

    void advance(qint64 ms);
    // Advances tick by tick until pred() holds or maxMs has passed; true when pred() held.
    bool advanceUntil(const std::function<bool()>& pred, qint64 maxMs);
    qint64 now() const { return now_; }
    int armedCount() const { return int(timers_.size()); }

  private:
    struct Entry {
        Id id;
        int interval;
        qint64 due;
        quint64 order;  // arming sequence: breaks ties
        std::function<void()> tick;
    };
    bool fireNext(qint64 limit);
    Entry* entry(Id id);
    // A handful of timers are armed at a time, armed and stopped thousands of times a game: a flat
    // list in no order, searched whole, costs less than any tree.
    std::vector<Entry> timers_;
    Id nextId_ = 1;
    quint64 nextOrder_ = 1;
    qint64 now_ = 0;
};

// The program's scheduler. No timer ticks more often than every 15 ms: the game's animations were
// designed for timers of that resolution, and an interval of 1 means "as soon as possible".
class QtScheduler : public Scheduler {
  public:
    ~QtScheduler() override;
    Id start(int intervalMs, std::function<void()> tick) override;
    void stop(Id id) override;
    static constexpr int kResolutionMs = 15;

  private:
    std::map<Id, QTimer*> timers_;
    Id nextId_ = 1;
};

}  // namespace qelvo
