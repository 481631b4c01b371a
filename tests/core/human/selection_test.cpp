// Selecting a hand card by click: the gates, raising, lowering and moving the selection, the
// buttons' looks, and the two lookups the drag verdicts use.
#include "human/Selection.h"

#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "human/PlayAndCover.h"

namespace qelvo {
namespace {

using testing::HumanTable;

TEST(Selection, AClickActsOnlyInTheHumansTurnOnACard) {
    struct Case {
        const char* name;
        void (*spoil)(HumanTable&);
        bool raises;
    } const cases[] = {
        {"every gate open", [](HumanTable&) {}, true},
        {"wheel turning", [](HumanTable& t) { t.table().TableReady = false; }, false},
        {"left seat's lamp lit",
         [](HumanTable& t) {
             t.table().putOutLamps();
             t.table().setLamp(Seat::Z, true);
         },
         false},
        {"a move under way", [](HumanTable& t) { t.table().HumanMayAct = false; }, false},
        {"slot without a card", [](HumanTable& t) { t.setHand(Seat::X, "3A,7B,,1D,1E"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HumanTable t;
        c.spoil(t);
        t.click(2);
        EXPECT_EQ(t.raised(), c.raises ? 2 : -1);
        EXPECT_EQ(t.table().Lbljilu7->Caption, c.raises ? "2" : "5");
        EXPECT_EQ(t.table().LblCP->Caption, c.raises ? "出牌" : "出 牌");
    }
}

TEST(Selection, RaisingMovingAndLoweringTheSelectionSetsTheButtons) {
    HumanTable t("3A,9D,7D,1E,8C", -480, "7C");  // suit A, the right seat played 7C
    TableForm& f = t.table();

    t.click(1);  // 9D: covers only
    EXPECT_EQ(t.raised(), 1);
    EXPECT_EQ(f.LblCP->Caption, "出 牌");
    EXPECT_EQ(f.LblCP->ForeColor, RGB(128, 128, 128));
    EXPECT_FALSE(f.LblCP->font->bold);
    EXPECT_EQ(f.LblKP->Caption, "扣牌");
    EXPECT_EQ(f.LblKP->ForeColor, RGB(0, 255, 255));
    EXPECT_TRUE(f.LblKP->font->bold);

    t.click(2);  // 7D: rank match, moves the selection
    EXPECT_EQ(t.raised(), 2);
    EXPECT_EQ(f.Img1[1]->Top, kCardAtRest);
    EXPECT_EQ(f.Lbljilu7->Caption, "2");
    EXPECT_EQ(f.LblCP->Caption, "出牌");
    EXPECT_EQ(f.LblCP->ForeColor, RGB(0, 255, 0));
    EXPECT_TRUE(f.LblCP->font->bold);
    EXPECT_EQ(f.LblKP->Caption, "扣牌");

    t.click(3);  // a joker: played, never covered
    EXPECT_EQ(f.LblCP->Caption, "出牌");
    EXPECT_EQ(f.LblKP->Caption, "扣 牌");

    t.click(3);  // lowered again: both grey, the slot still remembered
    EXPECT_EQ(t.raised(), -1);
    EXPECT_EQ(f.Lbljilu7->Caption, "3");
    EXPECT_EQ(f.LblCP->Caption, "出 牌");
    EXPECT_EQ(f.LblKP->Caption, "扣 牌");

    t.setWild(8);
    t.click(4);  // 8C of the wild rank
    EXPECT_EQ(f.LblCP->Caption, "出牌");
    EXPECT_EQ(f.LblKP->Caption, "扣 牌");
}

TEST(Selection, HumanHasPlayableCardLooksAtEveryCardButNeverAtEmptySlots) {
    struct Case {
        const char* hand;
        double wheel;
        const char* toAnswer;
        bool playable;
    } const cases[] = {
        {"1E,2E,1E,2E,1E", 0, "5A", true},  // no suit: anything goes
        {",,,,", 0, "5A", false},          {"9D,9C,,,", -480, "7C", false},
        {"9D,9C,,,3A", -480, "7C", true},  // the last slot counts too
        {"9D,,,,", -480, "", false},       // empty slots never match an empty card to answer
        {"9D,7D,,,", -480, "7C", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hand);
        HumanTable t(c.hand, c.wheel, c.toAnswer);
        t.table().HumanHasPlayableCard = !c.playable;
        UpdateHumanHasPlayableCard(t.g());
        EXPECT_EQ(t.table().HumanHasPlayableCard, c.playable);
    }
}

TEST(Selection, FindSuitCardInHandReadsTheHandAndTheHumansWildRank) {
    HumanTable t("3C,9C,1E,,5A");
    t.setWild(3);
    EXPECT_EQ(FindSuitCardInHand(t.g(), "C"), 1);
    t.setWild(9);
    EXPECT_EQ(FindSuitCardInHand(t.g(), "C"), 0);
    EXPECT_EQ(FindSuitCardInHand(t.g(), "D"), -1);
    EXPECT_EQ(FindSuitCardInHand(t.g(), ""), -1);
}

}  // namespace
}  // namespace qelvo
