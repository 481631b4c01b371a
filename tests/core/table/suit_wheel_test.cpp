// The suit wheel: direction, motion, stop, and the opening card's target.
#include <gtest/gtest.h>

#include <functional>

#include "computer/Alerts.h"
#include "support/GameFixture.h"
#include "table/SuitWheel.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// Runs `after` at the end of every tick of the timer.
void afterEachTick(Timer* timer, std::function<void()> after) {
    // Captures the timer's current handler by value and runs it first, so `after` sees the state
    // that tick left behind. Each call adds one more layer, and each test here wraps Timer5 once
    // per fixture.
    timer->onTimer = [inner = timer->onTimer, after] {
        inner();
        after();
    };
}

// Letters of the seats whose "！" alert shows.
QString visibleAlerts(const TableForm& f) {
    // Reads only the three computer seats, in the order Z, S, Y. The human's LblXT is left out, so
    // an empty result means none of those three is showing.
    QString out;
    if (f.LblZT->Visible) out += u'Z';
    if (f.LblST->Visible) out += u'S';
    if (f.LblYT->Visible) out += u'Y';
    return out;
}

// Shows or hides each computer alert by whether its letter appears in `seats`. Other letters, X
// included, are ignored.
void setAlerts(TableForm& f, const QString& seats) {
    f.LblZT->Visible = seats.contains(u'Z');
    f.LblST->Visible = seats.contains(u'S');
    f.LblYT->Visible = seats.contains(u'Y');
}

// Names of the computer seats' turn timers that are enabled.
QString seatTimers(const TableForm& f) {
    // Joining the names lets one string tell "only TS armed" apart from "TZ and TS armed".
    QString out;
    for (Timer* t : {f.TZ, f.TS, f.TY})
        if (t->Enabled()) out += t->name();
    return out;
}

// Counts the ticks, and records whether TableReady was ever true while Timer5 was still running
// after a tick.
struct WheelRun {
    int ticks = 0;
    bool readyWhileTurning = false;
};

// Runs the wheel on the clock until it stops, counting the ticks.
WheelRun runWheel(GameFixture& fx) {
    TableForm& f = fx.table();
    WheelRun run;
    afterEachTick(f.Timer5, [&] {
        ++run.ticks;
        // Checked after the tick has run. A final tick that both stops Timer5 and sets TableReady
        // therefore does not count as ready while turning.
        if (f.Timer5->Enabled() && f.TableReady) run.readyWhileTurning = true;
    });
    // Gives up after 5000 ms of virtual time, which is a hundred ticks of the 50 ms Timer5. That
    // is twice the longest turn expected below: a full turn of 50 ticks.
    EXPECT_TRUE(fx.clock.advanceUntil([&] { return !f.Timer5->Enabled(); }, 100 * 50));
    return run;
}

TEST(SuitWheel, TurnsToItsTarget) {
    // `from` is Picture2's Top before the start and `target` is the frame text StartSuitWheel
    // receives. `reverse` is the WheelReverse it must choose, and `ticks` and `end` are the tick
    // count and the final Top.
    struct Case {
        const char* name;
        double mode;
        double from;
        const char* target;
        bool reverse;
        int ticks;
        double end;
        int modeAtTicks = 0;  // the mode changed between the start and the first tick (0: not)
        bool reverseBefore = false;
    };
    // The rows place the frames 480 apart: A -480, B -960, C -1440, D -1920, joker -2400. Each
    // stepping row spends ten ticks per 480. Top 0 and -2400 are one place on the wheel: "none to
    // D backward" goes from -2400 to -1920 in 10 ticks. Mode 1 always steps forward, so D to A
    // runs -1920 to -2400 (10 ticks), then 0 to -480 (10). Mode 2 takes the shorter way, so A to D
    // backward costs 20 ticks where forward costs 30. Mode 3 lands in one tick.
    const Case cases[] = {
        {"mode 1, same suit: a full turn", 1, -1440, "-1440", false, 50, -1440},
        {"mode 1, none to A", 1, 0, "-480", false, 10, -480},
        {"mode 1, D to A through the joker frame", 1, -1920, "-480", false, 20, -480},
        {"mode 1, opening joker", 1, 0, "-2400", false, 50, 0},
        {"mode 2, A to D backward", 2, -480, "-1920", true, 20, -1920},
        {"mode 2, none to B forward", 2, 0, "-960", false, 20, -960},
        {"mode 2, D to A forward through the joker frame", 2, -1920, "-480", false, 20, -480},
        {"mode 2, C to D forward", 2, -1440, "-1920", false, 10, -1920},
        {"mode 2, C to B backward", 2, -1440, "-960", true, 10, -960},
        {"mode 2, D to B backward", 2, -1920, "-960", true, 20, -960},
        {"mode 2, none to D backward through the joker frame", 2, 0, "-1920", true, 10, -1920},
        {"mode 2, same suit stops without a move", 2, -960, "-960", true, 1, -960},
        {"mode 2, opening joker", 2, 0, "-2400", true, 1, 0},
        {"mode 3 jumps", 3, -480, "-1920", false, 1, -1920},
        {"mode 3, opening joker", 3, 0, "-2400", false, 1, 0},
        {"backward towards the joker frame, then mode 1", 2, 0, "-2400", true, 1, 0, 1},
        {"backward towards D, then mode 1", 2, 0, "-1920", true, 10, -1920, 1},
        // Another mode chooses no direction and steps as mode 1.
        {"mode 9 keeps the forward direction", 9, -1440, "-1440", false, 50, -1440},
        {"mode 9 keeps a backward direction", 9, -480, "-1920", true, 20, -1920, 0, true},
        {"mode 2.5 keeps a backward direction", 2.5, -960, "-960", true, 50, -960, 0, true},
        {"mode 0 keeps the forward direction", 0, 0, "-480", false, 10, -480},
    };
    // A fresh fixture per row, so settings, timers and the wheel's position never carry over
    // between rows.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        fx.start();
        TableForm& f = fx.table();
        // TableReady is set true first, so the checks below prove StartSuitWheel clears it.
        f.TableReady = true;
        f.Picture2->Top = c.from;
        // Seeds the direction left from an earlier turn. The rows with modes outside 1, 2 and 3
        // expect it to be kept as seeded.
        f.WheelReverse = c.reverseBefore;
        fx.settings.save("动画模式", QString::number(c.mode));

        StartSuitWheel(fx.g(), c.target);
        EXPECT_EQ(f.WheelReverse, c.reverse);
        EXPECT_FALSE(f.TableReady);
        EXPECT_TRUE(f.Timer5->Enabled());
        // Changes the mode after the start has chosen the direction but before the first tick. The
        // "backward towards D" row still takes 10 ticks, the backward way, where forward would
        // take 40.
        if (c.modeAtTicks) fx.settings.save("动画模式", QString::number(c.modeAtTicks));

        const WheelRun run = runWheel(fx);
        EXPECT_EQ(run.ticks, c.ticks);
        // The table must not report ready at the end of any tick while Timer5 still runs.
        EXPECT_FALSE(run.readyWhileTurning);
        EXPECT_EQ(f.Picture2->Top, c.end);
        // Lbljilu3 keeps the target text exactly as passed.
        EXPECT_EQ(f.Lbljilu3->Caption, c.target);
        EXPECT_TRUE(f.TableReady);
    }
}

TEST(SuitWheel, StopArmsTheLitComputerSeatAndHidesOneAlert) {
    struct Case {
        const char* lamps;
        const char* alerts;
        const char* armed;
        const char* alertsAfter;
    };
    // With two lamps lit, these rows arm S over Z and Z over Y. A lit human lamp X arms no timer.
    // At most one alert is hidden, the first visible in the order Z, S, Y, whichever lamp is lit.
    const Case cases[] = {
        {"S", "", "TS", ""},       {"Z", "Z", "TZ", ""}, {"Y", "ZS", "TY", "S"}, {"X", "SY", "", "Y"},
        {"ZS", "ZSY", "TS", "SY"}, {"ZY", "", "TZ", ""}, {"", "Y", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "lamps " << c.lamps << ", alerts " << c.alerts);
        GameFixture fx;
        // Mode 3, so the wheel stops on its first tick.
        fx.settings.save("动画模式", "3");
        fx.start();
        TableForm& f = fx.table();
        for (QChar l : QString(c.lamps)) {
            Seat s;
            ASSERT_TRUE(seatFromLetter(l, &s));
            f.setLamp(s, true);
        }
        setAlerts(f, c.alerts);
        // Shown before the turn, so the last check proves the stop leaves the human's alert alone.
        f.LblXT->Visible = true;

        StartSuitWheel(fx.g(), "-960");
        // Checked right after the start, before any tick has run.
        EXPECT_EQ(seatTimers(f), "") << "nobody moves while the wheel turns";
        runWheel(fx);

        EXPECT_EQ(seatTimers(f), c.armed);
        EXPECT_EQ(visibleAlerts(f), c.alertsAfter);
        EXPECT_TRUE(f.LblXT->Visible) << "the human's alert is not the wheel's";
    }
}

TEST(SuitWheel, OpeningCardFixesTheSuitUnlessItIsWild) {
    struct Case {
        Seat dealer;
        const char* code;
        const char* computerWild;  // Lbljilu12
        const char* humanWild;     // Lbljilu13
        const char* target;
        const char* alert;
    };
    // The rows map the card's final letter to a frame: A -480, B -960, C -1440, D -1920, E -2400.
    // Dealers Z, S and Y compare the rank with the computers' wild rank, and X compares it with
    // the humans'. A match goes to the joker frame. "10A" against wild rank "1" is no match, so
    // the whole number is compared. An E card goes to the joker frame with no wild rank at all.
    // Only a wild card dealt by a computer shows its alert.
    const Case cases[] = {
        {Seat::S, "7B", "7", "-1", "-2400", "S"}, {Seat::X, "7B", "7", "-1", "-960", ""},
        {Seat::X, "7B", "-1", "7", "-2400", ""},  {Seat::Z, "7B", "-1", "7", "-960", ""},
        {Seat::Y, "2E", "2", "-1", "-2400", "Y"}, {Seat::Z, "1E", "-1", "-1", "-2400", ""},
        {Seat::Z, "10A", "1", "-1", "-480", ""},  {Seat::Z, "13D", "-1", "-1", "-1920", ""},
        {Seat::S, "1A", "-1", "-1", "-480", ""},  {Seat::Y, "12C", "-1", "12", "-1440", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dealer " << seatLetter(c.dealer).toLatin1() << ", " << c.code);
        GameFixture fx;
        fx.settings.save("动画模式", "2");
        fx.start();
        TableForm& f = fx.table();
        f.setLamp(c.dealer, true);
        f.spot(c.dealer)->Tag = c.code;
        f.Lbljilu12->Caption = c.computerWild;
        f.Lbljilu13->Caption = c.humanWild;

        ShowOpeningCardSuit(fx.g());

        const bool wild = QString(c.target) == "-2400";
        EXPECT_EQ(f.Lbljilu3->Caption, c.target);
        EXPECT_TRUE(f.Timer5->Enabled());
        EXPECT_EQ(visibleAlerts(f), c.alert);
        // Timer9, the alert's hiding timer, runs exactly when the dealer's alert was shown.
        EXPECT_EQ(f.Timer9->Enabled(), QString(c.alert) != "");
        EXPECT_FALSE(f.TableReady);
        // From the none frame the joker frame lies behind: one tick in mode 2.
        if (wild) {
            EXPECT_TRUE(f.WheelReverse);
        }

        runWheel(fx);
        EXPECT_TRUE(f.TableReady);
        // A wild card ends at Top 0, since 0 and the joker frame's -2400 are one place on the
        // wheel.
        EXPECT_EQ(f.Picture2->Top, wild ? 0 : QString(c.target).toDouble());
        EXPECT_EQ(visibleAlerts(f), "") << "the stop hides the dealer's alert";
    }
}

TEST(Alerts, Timer9HidesTheFirstVisibleAlertOnce) {
    struct Case {
        const char *before, *after;
    };
    // Each row hides one alert, the first visible in Z, S, Y order. The empty row shows that
    // Timer9 turns itself off even with nothing to hide, so the second 3000 ms wait changes
    // nothing.
    for (Case c : {Case{"ZSY", "SY"}, Case{"SY", "Y"}, Case{"Y", ""}, Case{"", ""}}) {
        SCOPED_TRACE(c.before);
        GameFixture fx;
        fx.start();
        TableForm& f = fx.table();
        setAlerts(f, c.before);
        f.Timer9->setEnabled(true);
        fx.clock.advance(3000);
        EXPECT_EQ(visibleAlerts(f), c.after);
        EXPECT_FALSE(f.Timer9->Enabled());
        fx.clock.advance(3000);
        EXPECT_EQ(visibleAlerts(f), c.after);
    }
}

}  // namespace
}  // namespace qelvo
