// Timer semantics on the virtual clock: the animations and turn delays of the game depend on them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    std::function<void(Rig&)> alsoA, alsoB;  // run by the handler after logging
    std::string log;

    Rig() {
        a->onTimer = [this] {
            note("A");
            if (alsoA) alsoA(*this);
        };
        b->onTimer = [this] {
            note("B");
            if (alsoB) alsoB(*this);
        };
    }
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

void PrintTo(const TimerCase& c, std::ostream* out) { *out << c.name; }

const TimerCase kTimerCases[] = {
    {"EnablingAnEnabledTimerKeepsItsCountdown",
     [](Rig& r) {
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
         r.a->setEnabled(true);
         r.clock.advance(50);
         r.a->setEnabled(false);
         r.a->setEnabled(true);
         r.clock.advance(200);
     },
     "A@150 A@250"},
    {"SettingIntervalRestartsTheCountdown",
     [](Rig& r) {
         r.a->setEnabled(true);
         r.clock.advance(60);
         r.a->setInterval(100);
         r.clock.advance(200);
     },
     "A@160 A@260"},
    {"IntervalSetWhileDisabledCountsFromEnabling",
     [](Rig& r) {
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
         r.alsoA = [](Rig& r) { r.b->setEnabled(false); };
         r.a->setEnabled(true);
         r.b->setEnabled(true);
         r.clock.advance(200);
     },
     "A@100 A@200"},
    {"HandlerStopsItselfAndArmsBothAgain",
     [](Rig& r) {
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
         r.alsoA = [](Rig& r) { r.b->setInterval(70); };
         r.a->setEnabled(true);
         r.b->setEnabled(true);
         r.clock.advance(300);
     },
     "B@70 A@100 B@170 A@200 B@270 A@300"},
    {"HandlerChangesItsOwnInterval",
     [](Rig& r) {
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

    EXPECT_TRUE(r.clock.advanceUntil([&] { return ticks == 3; }, 1000));
    EXPECT_EQ(r.clock.now(), 300);
    EXPECT_EQ(r.log, "A@100 A@200 A@300");

    EXPECT_TRUE(r.clock.advanceUntil([] { return true; }, 1000));
    EXPECT_EQ(r.clock.now(), 300);

    EXPECT_FALSE(r.clock.advanceUntil([] { return false; }, 150));
    EXPECT_EQ(r.clock.now(), 450);
    EXPECT_EQ(r.log, "A@100 A@200 A@300 A@400");
}

// A handler that lets pending events run must not run again inside itself, while other timers
// still tick; and the time the pending events took is not undone afterwards.
TEST(VirtualClock, TickDoesNotReenterItsHandlerDuringDoEvents) {
    Rig r;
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
    r.clock.advance(100);
    EXPECT_EQ(r.log, "A@100 B@150 A@300");
}

}  // namespace
}  // namespace qelvo
