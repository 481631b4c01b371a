// The program's own scheduler: form timers ticking on real QTimers in a running event loop. Wall time
// on a shared machine is unsteady, so the tests look at the order and number of ticks, never at how
// long they took, and wait for them with generous limits.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <functional>
#include <string>

#include "forms/Form.h"
#include "forms/Scheduler.h"

namespace qelvo {
namespace {

// Runs the event loop until done() holds or the limit has passed; whether done() held.
bool runUntil(const std::function<bool()>& done, int limitMs = 20000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < limitMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// Runs the event loop for about ms, whatever happens.
void runFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
}

// Three disabled timers of one form on the program's scheduler; every tick is logged by name.
struct Rig {
    QtScheduler scheduler;
    Runtime rt{scheduler};
    Form form{rt, "F"};
    Timer* a = form.addTimer("A", 20);
    Timer* b = form.addTimer("B", 20);
    Timer* c = form.addTimer("C", 20);
    std::function<void()> alsoA, alsoB, alsoC;  // run by the handler after logging
    std::string log;
    int ticksA = 0, ticksB = 0, ticksC = 0;

    Rig() {
        a->onTimer = [this] { note("A", ticksA, alsoA); };
        b->onTimer = [this] { note("B", ticksB, alsoB); };
        c->onTimer = [this] { note("C", ticksC, alsoC); };
    }
    void note(const char* who, int& count, const std::function<void()>& also) {
        ++count;
        if (log.size() < 200) log += who;
        if (also) also();
    }
};

TEST(QtScheduler, TimersTickAtTheirIntervalsUntilDisabled) {
    Rig r;
    r.a->setInterval(15);
    r.b->setInterval(300);
    QElapsedTimer since;
    qint64 firstB = -1;
    r.alsoB = [&] {
        if (firstB < 0) firstB = since.elapsed();
    };
    since.start();
    r.a->setEnabled(true);
    r.b->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return r.ticksB >= 2; }));
    // A timer never ticks before its interval has passed (1 ms of slack for rounding); the short one
    // is due first and goes on ticking between the long one's ticks.
    EXPECT_GE(firstB, 300 - 1);
    EXPECT_EQ(r.log.front(), 'A') << r.log;
    EXPECT_EQ(r.log.find("BB"), std::string::npos) << r.log;

    r.a->setEnabled(false);
    r.b->setEnabled(false);
    const std::string stopped = r.log;
    runFor(200);
    EXPECT_EQ(r.log, stopped);
    EXPECT_EQ(r.ticksC, 0);
}

TEST(QtScheduler, AnIntervalOfOneWaitsForTheTimersResolution) {
    Rig r;
    r.a->setInterval(1);
    QElapsedTimer since;
    since.start();
    r.a->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return r.ticksA >= 3; }));
    // Three ticks of at least the resolution each (1 ms of slack per tick for rounding).
    EXPECT_GE(since.elapsed(), 3 * (QtScheduler::kResolutionMs - 1));
}

TEST(QtScheduler, ATickDisablesItselfAndArmsTheNextStep) {
    Rig r;
    // As the game sequences itself: each step's tick ends its own timer and arms the next one.
    r.alsoA = [&] {
        r.a->setEnabled(false);
        r.b->setEnabled(true);
    };
    r.alsoB = [&] {
        r.b->setEnabled(false);
        r.c->setInterval(30);
        r.c->setEnabled(true);
    };
    r.alsoC = [&] {
        if (r.ticksC == 3) r.c->setEnabled(false);
    };
    r.a->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return r.ticksC >= 3; }));
    runFor(150);
    EXPECT_EQ(r.log, "ABCCC");
    EXPECT_FALSE(r.a->Enabled());
    EXPECT_FALSE(r.c->Enabled());
}

TEST(QtScheduler, ATickStopsAnotherTimerBeforeItsDueTick) {
    Rig r;
    r.b->setInterval(300);
    r.alsoA = [&] {
        r.b->setEnabled(false);
        if (r.ticksA == 3) r.a->setEnabled(false);
    };
    r.a->setEnabled(true);
    r.b->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return r.ticksA >= 3; }));
    runFor(500);
    EXPECT_EQ(r.log, "AAA");
}

TEST(QtScheduler, ATickThatRearmsItselfStartsAFreshCountdownAndTicksOn) {
    Rig r;
    r.alsoA = [&] {
        // Off and on again inside its own tick: the timer that is stopped here is deleted only after
        // the tick, and the new one ticks.
        r.a->setEnabled(false);
        r.a->setEnabled(true);
        if (r.ticksA == 2) r.b->setEnabled(true);
    };
    r.alsoB = [&] {
        r.a->setEnabled(false);
        r.b->setEnabled(false);
    };
    r.a->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return r.ticksB >= 1; }));
    runFor(150);
    // B is armed in A's second tick; the rearmed A may tick once more before B, never after it.
    EXPECT_TRUE(r.log == "AAB" || r.log == "AAAB") << r.log;
}

TEST(QtScheduler, ATickThatLetsEventsRunIsNotEnteredAgainWhileOthersTick) {
    Rig r;
    r.rt.doEvents = [] { QCoreApplication::processEvents(); };
    int depth = 0, deepest = 0;
    r.alsoA = [&] {
        ++depth;
        deepest = std::max(deepest, depth);
        // Pending events run until B has ticked twice more, long past A's own next due time.
        const int until = r.ticksB + 2;
        runUntil([&] {
            r.rt.DoEvents();
            return r.ticksB >= until;
        });
        --depth;
        if (r.ticksA == 2) r.a->setEnabled(false);
    };
    r.a->setInterval(15);
    r.b->setInterval(15);
    r.a->setEnabled(true);
    r.b->setEnabled(true);
    ASSERT_TRUE(runUntil([&] { return !r.a->Enabled(); }));
    EXPECT_EQ(deepest, 1);
    EXPECT_EQ(r.ticksA, 2);
    EXPECT_GE(r.ticksB, 4);
}

TEST(QtScheduler, NothingTicksOnceTheSchedulerIsGone) {
    int ticks = 0;
    {
        QtScheduler scheduler;
        scheduler.start(15, [&] { ++ticks; });
        const QtScheduler::Id stopped = scheduler.start(15, [&] { ticks += 100; });
        scheduler.stop(stopped);
        scheduler.stop(stopped);  // twice is harmless
        ASSERT_TRUE(runUntil([&] { return ticks >= 1; }));
    }
    const int before = ticks;
    runFor(100);
    EXPECT_EQ(ticks, before);
    EXPECT_LT(before, 100);
}

}  // namespace
}  // namespace qelvo
