// The discount draw: its gate, the drawn values, the spin, the stop with its exact arithmetic and
// the restore.
#include <gtest/gtest.h>

#include "scoring/DiscountDraw.h"
#include "support/GameFixture.h"
#include "table/TableHelpers.h"

namespace qelvo {
namespace {

using testing::GameFixture;

TEST(DiscountArithmetic, ExactInTenthsRoundedHalfUp) {
    struct Case {
        Tenths points, discount;
        const char* sum;
    } const cases[] = {
        {200, 85, "20*0.85=17.0"},  {130, 75, "13*0.75=9.8"}, {0, 85, "0*0.85=0.0"},
        {125, 10, "12.5*0.10=1.3"}, {5, 95, "0.5*0.95=0.5"},  {-30, 55, "-3*0.55=-1.6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sum);
        EXPECT_EQ(discountTipSum(c.points, c.discount), QString::fromLatin1(c.sum));
    }
    EXPECT_EQ(discountTipHead(85), "您的分数打了8.5折");
    EXPECT_EQ(discountTipHead(50), "您的分数打了5折");
}

TEST(DiscountArithmetic, DrawnValuesCoverEachLevelsRange) {
    struct Case {
        bool premium;
        double coin, value;
        Tenths discount;
    } const cases[] = {
        {false, 0.1, 0.0, 50}, {false, 0.9, 0.99, 95}, {false, 0.1, 0.5, 70},
        {true, 0.1, 0.0, 10},  {true, 0.9, 0.99, 95},  {true, 0.9, 0.0, 15},
    };
    for (const Case& c : cases) {
        GameFixture fx;
        fx.random.script({c.coin, c.value});
        EXPECT_EQ(drawDiscount(fx.random, c.premium), c.discount);
    }
}

// A scored round whose winner blinks: the human scored 20 points.
struct ScoredRound : GameFixture {
    TableForm* f = nullptr;
    explicit ScoredRound(bool cheatOn = true) {
        start();
        f = &table();
        const char* points[] = {"20点", "12点", "33点", "7点"};
        for (Seat s : kTurnOrder) {
            f->resultLabel(s)->Caption = QString::fromUtf8(points[seatIndex(s)]);
            f->resultLabel(s)->ToolTipText = f->resultLabel(s)->Caption;
            f->resultLabel(s)->Visible = true;
        }
        f->Lbljilu10->Tag = "Y";
        f->LblCXKS->Caption = "确定";
        f->Timer7->setEnabled(true);
        if (cheatOn) SetCheatState(g(), 3);
        PlaceCentrePanel(g(), 1200, 900);  // dragged away by the player
    }
    void click() { f->LblXJD->raiseClick(); }
};

TEST(DiscountDraw, StartsOnlyInCheatModeOnceAfterTheWinner) {
    struct Case {
        const char* name;
        void (*spoil)(ScoredRound&);
    } const cases[] = {
        {"cheat off", [](ScoredRound& r) { SetCheatState(r.g(), 2); }},
        {"winner not named yet",
         [](ScoredRound& r) {
             r.f->Lbljilu10->Tag.clear();
             r.f->Timer6->setEnabled(true);
         }},
        {"no score yet", [](ScoredRound& r) { r.f->LblXJD->Caption.clear(); }},
        {"drawn this round", [](ScoredRound& r) { r.f->LblXJD->Tag = "1"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoredRound r;
        c.spoil(r);
        const QString caption = r.f->LblXJD->Caption;
        r.f->LblXJD->raiseMouseMove(0, 0, 0, 0);
        EXPECT_EQ(r.f->LblXJD->MousePointer, 0);
        r.click();
        EXPECT_FALSE(r.f->Timer10->Enabled());
        EXPECT_EQ(r.f->LblXJD->Caption, caption);
        EXPECT_EQ(r.f->LblCXKS->Caption, "确定");
    }
}

TEST(DiscountDraw, SpinStopByButtonAndRestore) {
    ScoredRound r;
    TableForm& f = *r.f;
    r.f->LblXJD->raiseMouseMove(0, 0, 0, 0);
    EXPECT_EQ(f.LblXJD->MousePointer, 99);
    // Left, top, right, human: coin 0 then the value.
    r.random.script({0.1, 0.0, 0.9, 0.7, 0.1, 0.99, 0.9, 0.0});
    r.click();
    EXPECT_EQ(f.LblZJD->Caption, "打5折");
    EXPECT_EQ(f.LblSJD->Caption, "打8.5折");
    EXPECT_EQ(f.LblYJD->Caption, "打9折");
    EXPECT_EQ(f.LblXJD->Caption, "打5.5折");
    EXPECT_EQ(f.LblCXKS->Caption, "停止");
    EXPECT_EQ(f.Picture1->Left, 4710);
    EXPECT_EQ(f.Picture1->Top, 3960);

    r.clock.advance(500);  // the blink stops itself; the light moves one seat per tick
    EXPECT_FALSE(f.Timer7->Enabled());
    f.putOutLamps();
    f.setLamp(Seat::Z, true);
    r.clock.advance(45);
    EXPECT_TRUE(f.lampLit(Seat::S));

    f.LblCXKS->raiseClick();  // stops, does not commit
    EXPECT_FALSE(f.Timer10->Enabled());
    EXPECT_EQ(f.LblCXKS->Caption, "确定");
    EXPECT_EQ(f.LblTSY->Caption, QStringLiteral("您的分数打了8.5折") + QChar(13) + "20*0.85=17.0");
    EXPECT_EQ(f.LblXJD->ToolTipText, "17.0点");
    EXPECT_EQ(f.Picture1->Left, 1200);
    EXPECT_EQ(f.Picture1->Top, 900);
    EXPECT_EQ(f.Lbljilu10->Tag, "Y");      // the winner stays
    EXPECT_EQ(r.g().scoreboard, nullptr);  // nothing committed

    r.clock.advance(2000);
    EXPECT_EQ(f.LblXJD->Caption, "17.0点");
    EXPECT_EQ(f.LblSJD->Caption, "33点");
    r.click();  // once per round
    EXPECT_FALSE(f.Timer10->Enabled());
}

// With the premium cheats a second draw from the premium range replaces all four discounts.
TEST(DiscountDraw, PremiumCheatsDrawEverySeatFromThePremiumRange) {
    ScoredRound r;
    TableForm& f = *r.f;
    f.Lbljilu21->Tag = "1";
    // Left, top, right, human: the basic draw, then the premium one; a coin, then the value.
    r.random.script({0.1, 0.0, 0.1, 0.0, 0.1, 0.0, 0.1, 0.0,  //
                     0.1, 0.0, 0.9, 0.0, 0.1, 0.5, 0.9, 0.99});
    const int before = r.random.calls();
    r.click();
    EXPECT_EQ(f.LblZJD->Caption, "打1折");
    EXPECT_EQ(f.LblSJD->Caption, "打1.5折");
    EXPECT_EQ(f.LblYJD->Caption, "打5折");
    EXPECT_EQ(f.LblXJD->Caption, "打9.5折");
    EXPECT_EQ(r.random.calls() - before, 16);

    // Stopped on the left seat: its premium discount is the one applied.
    f.Timer7->setEnabled(false);
    f.putOutLamps();
    f.setLamp(Seat::Z, true);
    f.LblCXKS->raiseClick();
    EXPECT_EQ(f.LblTSY->Caption, QStringLiteral("您的分数打了1折") + QChar(13) + "20*0.10=2.0");
    EXPECT_EQ(f.LblXJD->ToolTipText, "2.0点");
}

TEST(DiscountDraw, AKeyStopsTheSpinAndADarkTableAppliesNothing) {
    ScoredRound r;
    TableForm& f = *r.f;
    r.g().options().set(option::bossKey, 0);  // a key would otherwise ask to quit
    r.click();
    f.Timer7->setEnabled(false);
    f.putOutLamps();
    f.Timer10->setEnabled(false);  // stopped before the first spin step
    f.Timer10->setEnabled(true);
    f.raiseKeyDown(87, 2);
    EXPECT_TRUE(r.dialogs.messages().empty());
    EXPECT_FALSE(f.Timer10->Enabled());
    EXPECT_EQ(f.LblXJD->ToolTipText, "20点");
    EXPECT_FALSE(f.Timer12->Enabled());
    EXPECT_EQ(f.Picture1->Left, 1200);
}

}  // namespace
}  // namespace qelvo
