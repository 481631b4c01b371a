// Timer semantics on the virtual clock: the animations and turn delays of the game depend on them.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "support/CaseName.h"

namespace qelvo {
namespace {

// Two disabled timers of 100 ms on one form; every tick is logged as "A@100".
struct Rig {
    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "F"};
    Timer* a = form.addTimer("A", 100);
    Timer* b = form.addTimer("B", 100);
    // Members are built in declaration order, so the clock must come before the runtime and the
    // form that are built from it.
    std::function<void(Rig&)> alsoA, alsoB;  // run by the handler after logging
    std::string log;

    Rig() {
        // The handlers capture this, so a Rig must stay where it was built. Each case builds its
        // own Rig and never copies or moves it.
        a->onTimer = [this] {
            note("A");
            if (alsoA) alsoA(*this);
        };
        b->onTimer = [this] {
            note("B");
            if (alsoB) alsoB(*this);
        };
    }
    // Entries are joined by single spaces with no trailing one, so an empty log means no tick and
    // the expected strings match exactly.
    void note(const char* who) {
        if (!log.empty()) log += ' ';
        log += std::string(who) + "@" + std::to_string(clock.now());
    }
};

struct TimerCase {
    const char* name;
    std::function<void(Rig&)> script;
    const char* ticks;
};

// Without this overload, gtest would print a failing parameter as raw bytes; with it, the failure
// shows the case name.
void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.name; }

const TimerCase kTimerCases[] = {
    {"EnablingAnEnabledTimerKeepsItsCountdown",
     [](Rig& r) {
         // The timer is armed at 0 and due at 100. Enabling it again at 60 leaves that due time
         // alone, so the advance to 250 gives ticks at 100 and 200.
         r.a->setEnabled(true);
         r.clock.advance(60);
         r.a->setEnabled(true);
         r.clock.advance(190);
     },
     "A@100 A@200"},
    {"DisabledTimerNeverTicks", [](Rig& r) { r.clock.advance(1000); }, ""},
    {"DisablingStopsTheCountdown",
     [](Rig& r) {
         r.a->setEnabled(true);
         r.clock.advance(99);
         r.a->setEnabled(false);
         r.clock.advance(1000);
     },
     ""},
    {"ReenablingStartsAFreshCountdown",
     [](Rig& r) {
         // Disabling and re-enabling at 50 arms it anew from 50, so ticks come at 150 and 250
         // rather than 100 and 200.
         r.a->setEnabled(true);
         r.clock.advance(50);
         r.a->setEnabled(false);
         r.a->setEnabled(true);
         r.clock.advance(200);
     },
     "A@150 A@250"},
    {"SettingIntervalRestartsTheCountdown",
     [](Rig& r) {
         // Setting the same interval of 100 at 60 still restarts the countdown, moving the next
         // tick from 100 to 160.
         r.a->setEnabled(true);
         r.clock.advance(60);
         r.a->setInterval(100);
         r.clock.advance(200);
     },
     "A@160 A@260"},
    {"IntervalSetWhileDisabledCountsFromEnabling",
     [](Rig& r) {
         // The 30 ms interval waits until the timer is enabled at 50, so ticks come at 80 and 110.
         // The last one lands exactly on the end of the advance and still fires.
         r.a->setInterval(30);
         r.clock.advance(50);
         r.a->setEnabled(true);
         r.clock.advance(60);
     },
     "A@80 A@110"},
    {"IntervalZeroNeverTicks",
     [](Rig& r) {
         r.a->setInterval(0);
         r.a->setEnabled(true);
         r.clock.advance(1000);
     },
     ""},
    {"IntervalZeroStopsARunningTimerUntilGivenAnInterval",
     [](Rig& r) {
         // Interval 0 halts the timer at 50 without a tick. At 1050 a new interval of 100 re-arms
         // it, and the tick at 1150 falls exactly at the end of the advance.
         r.a->setEnabled(true);
         r.clock.advance(50);
         r.a->setInterval(0);
         r.clock.advance(1000);
         r.a->setInterval(100);
         r.clock.advance(100);
     },
     "A@1150"},
    {"HandlerThatDisablesItselfTicksOnce",
     [](Rig& r) {
         r.alsoA = [](Rig& r) { r.a->setEnabled(false); };
         r.a->setEnabled(true);
         r.clock.advance(1000);
     },
     "A@100"},
    {"HandlerStartsAnotherTimer",
     [](Rig& r) {
         // B is given 50 ms but stays disabled until A's tick at 100 enables it, so B ticks at 150
         // and 200 while A is never heard from again.
         r.b->setInterval(50);
         r.alsoA = [](Rig& r) {
             r.a->setEnabled(false);
             r.b->setEnabled(true);
         };
         r.a->setEnabled(true);
         r.clock.advance(200);
     },
     "A@100 B@150 B@200"},
    {"HandlerStopsATimerDueAtTheSameTime",
     [](Rig& r) {
         // At 100 both timers are due. A, armed first, runs first and disables B before B's tick
         // is delivered, so B never logs.
         r.alsoA = [](Rig& r) { r.b->setEnabled(false); };
         r.a->setEnabled(true);
         r.b->setEnabled(true);
         r.clock.advance(200);
     },
     "A@100 A@200"},
    {"HandlerStopsItselfAndArmsBothAgain",
     [](Rig& r) {
         // B ticks at 30, 60 and 90. A's tick at 100 stops both and re-arms B and then A from 100,
         // so B continues at 130, 160 and 190 and A at 200.
         r.b->setInterval(30);
         r.alsoA = [](Rig& r) {
             r.a->setEnabled(false);
             r.b->setEnabled(false);
             r.b->setEnabled(true);
             r.a->setEnabled(true);
         };
         r.a->setEnabled(true);
         r.b->setEnabled(true);
         r.clock.advance(200);
     },
     "B@30 B@60 B@90 A@100 B@130 B@160 B@190 A@200"},
    {"HandlerRestartsAnotherTimersCountdown",
     [](Rig& r) {
         r.b->setInterval(70);
         // A restarts B's countdown at each of its ticks, so B lands at 170 and 270 instead of the
         // 140 and 210 it would reach untouched.
         r.alsoA = [](Rig& r) { r.b->setInterval(70); };
         r.a->setEnabled(true);
         r.b->setEnabled(true);
         r.clock.advance(300);
     },
     "B@70 A@100 B@170 A@200 B@270 A@300"},
    {"HandlerChangesItsOwnInterval",
     [](Rig& r) {
         // The new interval counts from the tick that set it: 100, then 130, 160 and 190. The next
         // one, at 220, is past the end of the advance.
         r.alsoA = [](Rig& r) { r.a->setInterval(30); };
         r.a->setEnabled(true);
         r.clock.advance(200);
     },
     "A@100 A@130 A@160 A@190"},
    {"TiesFireInArmingOrder",
     [](Rig& r) {
         r.a->setEnabled(true);
         r.b->setEnabled(true);
         r.clock.advance(200);
     },
     "A@100 B@100 A@200 B@200"},
    {"TiesFollowArmingNotCreation",
     [](Rig& r) {
         r.b->setEnabled(true);
         r.a->setEnabled(true);
         r.clock.advance(200);
     },
     "B@100 A@100 B@200 A@200"},
    // A tick re-arms its timer behind every timer armed before it: at 100, B was armed before A's
    // tick at 50, and goes first.
    {"ATickRearmsBehindTimersDueAtTheSameMoment",
     [](Rig& r) {
         r.a->setInterval(50);
         r.a->setEnabled(true);
         r.b->setEnabled(true);
         r.clock.advance(200);
     },
     "A@50 B@100 A@100 A@150 B@200 A@200"},
};

class TimerSemantics : public ::testing::TestWithParam<TimerCase> {};

// Each case runs on a fresh Rig, so state and the clock never carry over from one case to the
// next.
TEST_P(TimerSemantics, TicksAsScripted) {
    Rig r;
    GetParam().script(r);
    EXPECT_EQ(r.log, GetParam().ticks);
}

INSTANTIATE_TEST_SUITE_P(Clock, TimerSemantics, ::testing::ValuesIn(kTimerCases), testing::CaseName());

TEST(VirtualClock, AdvanceUntilStopsAtTheTickThatMakesThePredicateHold) {
    Rig r;
    int ticks = 0;
    r.alsoA = [&](Rig&) { ++ticks; };
    r.a->setEnabled(true);

    // The clock stops right after the third tick's handler makes the predicate true, at 300, well
    // before the 1000 ms bound.
    EXPECT_TRUE(r.clock.advanceUntil([&] { return ticks == 3; }, 1000));
    EXPECT_EQ(r.clock.now(), 300);
    EXPECT_EQ(r.log, "A@100 A@200 A@300");

    // A predicate that already holds returns true without moving the clock.
    EXPECT_TRUE(r.clock.advanceUntil([] { return true; }, 1000));
    EXPECT_EQ(r.clock.now(), 300);

    // The bound counts from the current time, not from zero: 300 + 150 leaves the clock at 450,
    // the tick at 400 runs, and the call returns false.
    EXPECT_FALSE(r.clock.advanceUntil([] { return false; }, 150));
    EXPECT_EQ(r.clock.now(), 450);
    EXPECT_EQ(r.log, "A@100 A@200 A@300 A@400");
}

// A handler that lets pending events run must not run again inside itself, while other timers
// still tick; and the time the pending events took is not undone afterwards.
TEST(VirtualClock, TickDoesNotReenterItsHandlerDuringDoEvents) {
    Rig r;
    // A's tick at 100 calls DoEvents, which moves the clock to 200. Inside it, B ticks at 150 and
    // disables itself. A, due at 200, is not entered again.
    r.rt.doEvents = [&] { r.clock.advance(100); };
    r.alsoA = [](Rig& r) { r.rt.DoEvents(); };
    r.b->setInterval(150);
    r.alsoB = [](Rig& r) { r.b->setEnabled(false); };
    r.a->setEnabled(true);
    r.b->setEnabled(true);

    r.clock.advance(100);
    EXPECT_EQ(r.log, "A@100 B@150");
    EXPECT_EQ(r.clock.now(), 200);

    r.rt.doEvents = nullptr;
    // The tick A missed at 200 is not delivered afterwards; its next tick comes at 300.
    r.clock.advance(100);
    EXPECT_EQ(r.log, "A@100 B@150 A@300");
}

// The clock against the plainest model of it, a list searched whole for the earliest tick (ties in
// arming order), over random arming, stopping and advancing of many timers at once. Some ticks stop
// a timer themselves (their own, or the oldest other one) or arm a new one, as the game's handlers do
// while the clock is between two ticks; which, follows from the timer and the moment, alike on both.
TEST(VirtualClock, FiresAsAListSearchedWholeWould) {
    enum class Reaction { None, StopsItself, StopsOldest, ArmsOne };
    // The reaction depends only on the timer's name and the tick time, so the model and the clock
    // react alike. For example, name 1 at 2 gives 33 % 11 = 0, which is StopsItself.
    const auto reaction = [](int name, qint64 now) {
        switch ((name * 31 + int(now)) % 11) {
            case 0:
                return Reaction::StopsItself;
            case 1:
                return Reaction::StopsOldest;
            case 2:
                return Reaction::ArmsOne;
            default:
                return Reaction::None;
        }
    };
    // Gives an interval from 1 to 40; name 3 at 50 gives 1 + 53 % 40 = 14.
    const auto reactionInterval = [](int name, qint64 now) { return 1 + int((name + now) % 40); };
    struct Model {
        struct Entry {
            int name, interval;
            qint64 due;
            // A sequence number renewed on every arming and re-arming. Ties in due time go to the
            // smaller one.
            quint64 order;
        };
        std::vector<Entry> armed;
        qint64 now = 0;
        quint64 order = 0;
        int names = 0;
        std::string log;
        void arm(int name, int interval) { armed.push_back({name, interval, now + interval, ++order}); }
        // Names are never reused, so this removes at most one entry.
        void disarm(int name) {
            std::erase_if(armed, [&](const Entry& e) { return e.name == name; });
        }
    };
    const auto advanceModel = [&](Model& model, qint64 ms) {
        const qint64 limit = model.now + ms;
        for (;;) {
            Model::Entry* next = nullptr;
            for (Model::Entry& e : model.armed)
                if (e.due <= limit &&
                    (!next || e.due < next->due || (e.due == next->due && e.order < next->order)))
                    next = &e;
            if (!next) break;
            // The model's time jumps to the tick before the reaction runs, so a timer armed by the
            // reaction counts from the tick.
            model.now = next->due;
            next->due = model.now + next->interval;
            // Re-arming before the reaction takes a fresh order number, which puts the timer
            // behind any others that become due at the same moment.
            next->order = ++model.order;
            const int name = next->name;
            model.log += std::to_string(name) + "@" + std::to_string(model.now) + " ";
            switch (reaction(name, model.now)) {
                case Reaction::StopsItself:
                    model.disarm(name);
                    break;
                case Reaction::StopsOldest:
                    // The vector keeps arming order because push_back appends and erase_if
                    // preserves order. Re-arming changes only the order field, so the first other
                    // entry is the oldest.
                    for (const Model::Entry& e : model.armed)
                        if (e.name != name) {
                            model.disarm(e.name);
                            break;
                        }
                    break;
                case Reaction::ArmsOne:
                    model.arm(model.names++, reactionInterval(name, model.now));
                    break;
                case Reaction::None:
                    break;
            }
        }
        // Time ends at the limit even with no tick there, as the clock's own advance does, so
        // later arming counts from the same moment on both sides.
        model.now = limit;
    };
    // A fixed seed makes a failing round and step reproduce.
    std::mt19937 random(7);
    const auto draw = [&](int n) { return int(random() % unsigned(n)); };
    for (int round = 0; round < 20; ++round) {
        VirtualClock clock;
        Model model;
        std::string log;
        std::vector<std::pair<int, Scheduler::Id>> live;  // name, id, in the order armed
        int names = 0;
        // arm is a std::function so that the tick's ArmsOne case can call it recursively through
        // the reference capture. name is copied because each tick needs its own.
        std::function<void(int, int)> arm = [&](int name, int interval) {
            live.emplace_back(name, clock.start(interval, [&, name] {
                log += std::to_string(name) + "@" + std::to_string(clock.now()) + " ";
                // The timer is removed from the clock and from live together, so live keeps
                // mirroring the clock's armed timers in arming order, as the model's vector does.
                const auto stop = [&](std::size_t k) {
                    clock.stop(live[k].second);
                    live.erase(live.begin() + std::ptrdiff_t(k));
                };
                switch (reaction(name, clock.now())) {
                    case Reaction::StopsItself:
                        for (std::size_t k = 0; k < live.size(); ++k)
                            if (live[k].first == name) {
                                stop(k);
                                break;
                            }
                        break;
                    case Reaction::StopsOldest:
                        for (std::size_t k = 0; k < live.size(); ++k)
                            if (live[k].first != name) {
                                stop(k);
                                break;
                            }
                        break;
                    case Reaction::ArmsOne:
                        // names here and model.names both start at 0 and are bumped at the same
                        // points, so both sides hand out the same new name.
                        arm(names++, reactionInterval(name, clock.now()));
                        break;
                    case Reaction::None:
                        break;
                }
            }));
        };
        for (int step = 0; step < 400; ++step) {
            const int op = draw(10);
            // Arming takes 40% of the steps, or every step when nothing is armed; stopping takes
            // 30% and advancing 30%.
            if (op < 4 || live.empty()) {
                const int interval = 1 + draw(40);
                model.arm(model.names++, interval);
                arm(names++, interval);
            } else if (op < 7) {
                const std::size_t k = std::size_t(draw(int(live.size())));
                clock.stop(live[k].second);
                model.disarm(live[k].first);
                live.erase(live.begin() + std::ptrdiff_t(k));
            } else {
                // A draw of 0 advances by nothing, which still has to match the model.
                const int ms = draw(60);
                clock.advance(ms);
                advanceModel(model, ms);
            }
            // ASSERT ends the round at the first step where the logs or armed counts diverge.
            ASSERT_EQ(log, model.log) << "round " << round << ", step " << step;
            ASSERT_EQ(clock.armedCount(), int(model.armed.size()));
        }
    }
}

// A stopped timer's id stays dead once another timer is armed in its place, and a timer that stops
// itself inside its tick keeps running that tick to its end while others are armed.
TEST(VirtualClock, AStoppedIdNamesNoLaterTimer) {
    VirtualClock clock;
    std::string log;
    const Scheduler::Id first = clock.start(10, [&] { log += "first "; });
    clock.stop(first);
    clock.start(10, [&] { log += "second "; });
    // Stopping the first id a second time must leave the timer armed after it untouched, which
    // shows ids are not reused.
    clock.stop(first);
    clock.advance(10);
    EXPECT_EQ(log, "second ");
    EXPECT_EQ(clock.armedCount(), 1);

    // The tick reads self by reference. start assigns self before advance runs the tick, so the
    // tick stops itself.
    Scheduler::Id self = 0;
    const std::string words(64, 'x');  // held by the tick itself, beyond any small-object buffer
    self = clock.start(5, [&, words] {
        clock.stop(self);
        for (int i = 0; i < 4; ++i) clock.start(100, [&] { log += "later "; });
        log += words.substr(0, 3) + " ";
    });
    clock.advance(5);
    EXPECT_EQ(log, "second xxx ");
    // The second timer is due at 20, so it is still armed at 15, along with the four timers armed
    // inside the tick, for a total of five.
    EXPECT_EQ(clock.armedCount(), 5);
}

}  // namespace
}  // namespace qelvo
