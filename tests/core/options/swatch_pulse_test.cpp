// The start dialog's swatches under the pointer: pulse, wait, fade, on manual ticks and a scripted
// generator.
#include <gtest/gtest.h>

#include <memory>

#include "options/StartDialog.h"
#include "support/GameFixture.h"

namespace qelvo {
namespace {

using testing::GameFixture;

constexpr Color kBlack = RGB(0, 0, 0), kGrey = RGB(128, 128, 128);

// The start dialog loaded with swatch 0 selected (width 5, grey) and the others plain.
struct Rig {
    GameFixture fx;
    StartDialog* d = nullptr;
    Rig() {
        fx.start();
        auto dialog = std::make_unique<StartDialog>(fx.g());
        d = dialog.get();
        fx.g().startDialog = std::move(dialog);
        d->Load();
    }
    Shape* swatch(int i) const { return d->Shape1[i]; }
    void onSwatch(int i) { d->Image1[i]->raiseMouseMove(0, 0, 5, 5); }
    void onFrame() { d->Frame1->raiseMouseMove(0, 0, 5, 5); }
    void tick(int n = 1) { fx.clock.advance(n); }
    // Each step of the pulse adds 0.99 * 50 = 49 to every part.
    void brightSteps(int ticks) { fx.random.script(0.99, 3 * ticks); }
    // Swatch i pulses to its brightest and waits for its fade; the pointer stays on it.
    void pulseToWaiting(int i) {
        onSwatch(i);
        const int steps = swatch(i)->BorderWidth == 3 ? 6 : 3;  // from black or from grey past 255
        brightSteps(steps);
        tick(steps + 1);
    }
};

TEST(SwatchPulse, PlainSwatchPulsesWaitsAndFadesToBlack) {
    Rig r;
    r.onSwatch(2);
    EXPECT_EQ(r.swatch(2)->BorderWidth, 3);
    EXPECT_TRUE(r.d->Timer1->Enabled());
    // No swatch waits for a fade yet: the first step starts from black, not from the selected grey.
    r.fx.random.script({0.5, 0.2, 0.0});
    r.tick();
    EXPECT_EQ(r.swatch(2)->BorderColor, RGB(25, 10, 0));
    EXPECT_EQ(r.swatch(0)->BorderColor, kGrey);

    // The pointer leaves before the pulse ends: no fade yet, the pulse runs to its end.
    r.onFrame();
    EXPECT_EQ(r.swatch(2)->BorderWidth, 1);
    EXPECT_FALSE(r.d->Timer2->Enabled());
    r.brightSteps(5);  // red 25 + 5 * 49 = 270
    r.tick(5);
    EXPECT_EQ(r.swatch(2)->BorderColor, RGB(255, 255, 245));
    EXPECT_EQ(r.d->PulseRed, 270);
    r.tick();  // some part is past 255: the pulse stops, the swatch waits
    EXPECT_FALSE(r.d->Timer1->Enabled());
    EXPECT_EQ(r.d->Lbljilu2->Caption, "2");
    r.tick(5);
    EXPECT_FALSE(r.d->Timer2->Enabled());

    r.onFrame();
    EXPECT_TRUE(r.d->Timer2->Enabled());
    r.tick();
    EXPECT_EQ(r.swatch(2)->BorderColor, RGB(255, 240, 230));
    // Parts fall by 15 while all are above 15, then the border rests.
    r.tick(15);
    EXPECT_EQ(r.swatch(2)->BorderColor, RGB(30, 15, 5));
    r.tick();
    EXPECT_EQ(r.swatch(2)->BorderColor, kBlack);
    EXPECT_FALSE(r.d->Timer2->Enabled());
    EXPECT_EQ(r.d->Lbljilu2->Caption, "");
}

TEST(SwatchPulse, FadePausesUnderThePointerAndABrightSwatchStartsNoPulse) {
    Rig r;
    r.onSwatch(4);
    r.brightSteps(6);
    r.tick(7);
    r.onFrame();
    r.tick(3);
    const Color half = r.swatch(4)->BorderColor;
    EXPECT_NE(half, kBlack);

    r.onSwatch(4);  // not at rest: no new pulse, and the fade waits
    EXPECT_FALSE(r.d->Timer1->Enabled());
    r.tick(10);
    EXPECT_EQ(r.swatch(4)->BorderColor, half);
    r.onFrame();
    r.tick();
    EXPECT_NE(r.swatch(4)->BorderColor, half);
}

TEST(SwatchPulse, NewPulseEndsTheFadeAndStartsFromItsRestColour) {
    Rig r;
    // The selected swatch pulses from grey and fades back to grey.
    r.onSwatch(0);
    EXPECT_EQ(r.swatch(0)->BorderWidth, 7);
    r.brightSteps(3);  // 128 + 3 * 49 = 275
    r.tick(4);
    EXPECT_EQ(r.d->Lbljilu2->Caption, "0");
    r.onFrame();
    EXPECT_EQ(r.swatch(0)->BorderWidth, 5);
    r.tick(2);
    EXPECT_EQ(r.d->PulseRed, 245);

    // Another swatch now: the fading one goes straight to grey and the pulse starts from grey too.
    r.onSwatch(6);
    r.fx.random.script({0.0, 0.0, 0.0});
    r.tick();
    EXPECT_FALSE(r.d->Timer2->Enabled());
    EXPECT_EQ(r.swatch(0)->BorderColor, kGrey);
    EXPECT_EQ(r.swatch(6)->BorderColor, kGrey);
    EXPECT_EQ(r.d->Lbljilu2->Caption, "");

    // Swatch 6 is plain: from there it fades to black.
    r.brightSteps(3);
    r.tick(4);
    r.onFrame();
    r.tick(20);
    EXPECT_EQ(r.swatch(6)->BorderColor, kBlack);
    EXPECT_FALSE(r.d->Timer2->Enabled());
}

TEST(SwatchPulse, OnlyTheSwatchesAndTheFrameTakeThePointerOnBorderAway) {
    Rig r;
    r.onSwatch(2);
    r.d->raiseMouseMove(0, 0, 30, 30);  // the dialog outside the frame: no step of its own
    EXPECT_EQ(r.swatch(2)->BorderWidth, 3);
    r.onSwatch(0);
    EXPECT_EQ(r.swatch(2)->BorderWidth, 1);
    EXPECT_EQ(r.swatch(0)->BorderWidth, 7);
    r.onFrame();
    EXPECT_EQ(r.swatch(0)->BorderWidth, 5);
}

TEST(SwatchPulse, SecondSwatchEnteredWhileAPulseRunsShowsThePointerButThePulseStaysOnTheFirst) {
    Rig r;
    r.onSwatch(2);
    r.fx.random.script({0.2, 0.2, 0.2});
    r.tick();
    r.onSwatch(5);
    EXPECT_EQ(r.swatch(2)->BorderWidth, 1);
    EXPECT_EQ(r.swatch(5)->BorderWidth, 3);
    EXPECT_EQ(r.d->Lbljilu1->Caption, "2");
    r.fx.random.script({0.4, 0.4, 0.4});
    r.tick();
    EXPECT_EQ(r.swatch(2)->BorderColor, RGB(30, 30, 30));
    EXPECT_EQ(r.swatch(5)->BorderColor, kBlack);
}

// A swatch waiting for its fade with the pointer on it again, while another swatch pulses: the tick
// leaves it bright and waiting, and the pulse goes on from the other swatch's own start.
TEST(SwatchPulse, WaitingSwatchUnderThePointerDuringAPulseTickStaysBrightAndWaiting) {
    const struct { int waiting, width; } cases[] = {{2, 3}, {0, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.waiting);
        Rig r;
        r.pulseToWaiting(c.waiting);
        ASSERT_EQ(r.d->Lbljilu2->Caption, QString::number(c.waiting));
        const Color bright = r.swatch(c.waiting)->BorderColor;
        r.onSwatch(5);  // at rest: a new pulse from black
        r.onSwatch(c.waiting);
        EXPECT_EQ(r.swatch(c.waiting)->BorderWidth, c.width);
        r.fx.random.script({0.1, 0.1, 0.1});
        r.tick();
        EXPECT_EQ(r.swatch(c.waiting)->BorderColor, bright);
        EXPECT_EQ(r.d->Lbljilu2->Caption, QString::number(c.waiting));
        EXPECT_EQ(r.swatch(5)->BorderColor, RGB(5, 5, 5));
        EXPECT_TRUE(r.d->Timer1->Enabled());
    }
}

TEST(SwatchPulse, UnloadingTheDialogStopsThePulseAndTheFade) {
    Rig r;
    r.pulseToWaiting(2);
    r.onFrame();
    r.tick(2);
    r.onSwatch(5);  // a pulse armed while the fade runs: both timers on
    ASSERT_TRUE(r.d->Timer1->Enabled() && r.d->Timer2->Enabled());
    const Color fading = r.swatch(2)->BorderColor;
    EXPECT_TRUE(r.d->Unload());
    EXPECT_FALSE(r.d->Timer1->Enabled());
    EXPECT_FALSE(r.d->Timer2->Enabled());
    r.tick(50);
    EXPECT_EQ(r.swatch(2)->BorderColor, fading);
    EXPECT_EQ(r.swatch(5)->BorderColor, kBlack);
}

}  // namespace
}  // namespace qelvo
