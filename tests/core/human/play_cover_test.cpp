// Playing and covering with the buttons, by double click and on the backdrops, and the end of the
// human's turn, on the virtual clock.
#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "human/PlayAndCover.h"
#include "human/SuitChooser.h"

namespace qelvo {
namespace {

using testing::HumanTable;

TEST(Play, APlainCardWithNoSuitSetTurnsTheWheelAndHandsTheTurnToTheLeftSeat) {
    HumanTable t("3A,7B,9C,1D,1E", 0, "5A");
    TableForm& f = t.table();
    t.setPile({"4D", "6B"});
    const Picture face = f.Img1[2]->Picture;
    t.click(2);
    f.LblCP->raiseClick();

    EXPECT_EQ(f.ImgXC->Tag, "9C");
    EXPECT_TRUE(samePicture(f.ImgXC->Picture, face));
    EXPECT_EQ(t.hand(), "3A,7B,,1D,1E");
    EXPECT_EQ(t.raised(), -1);
    EXPECT_EQ(f.LblCP->Caption, "出 牌");
    EXPECT_EQ(f.LblKP->Caption, "扣 牌");
    EXPECT_EQ(f.Lbljilu3->Caption, "-1440");
    EXPECT_FALSE(f.TableReady);
    EXPECT_FALSE(f.HumanMayAct);
    EXPECT_FALSE(SuitChooserOpen(t.g()));
    EXPECT_TRUE(f.lampLit(Seat::Z));
    EXPECT_FALSE(f.lampLit(Seat::X));
    EXPECT_TRUE(f.TZ->Enabled());
    EXPECT_FALSE(f.Timer8->Enabled());

    // The wheel stops on C after 1.5 s and arms the left seat, which moves a second later: not this
    // test's business. The refill has brought the top card by then.
    f.TZ->setEnabled(false);
    t.clock.advance(2000);
    EXPECT_EQ(f.Picture2->Top, -1440);
    EXPECT_TRUE(f.TableReady);
    EXPECT_EQ(t.hand().split(u',').count("6B"), 1);
    EXPECT_EQ(f.PileCount, 1);
}

TEST(Play, ASuitChangingCardOpensTheChooserAndTheAlertOnlyForAWildCard) {
    struct Case {
        const char* card;
        int wild;
        bool alert;
    } const cases[] = {
        {"7D", -1, false},  // rank of the 7C to answer, though suit D is also current
        {"2E", -1, false},
        {"8B", 8, true},
        {"1E", 1, false},  // a joker of the wild rank's number is still a joker
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        HumanTable t("3A,4A,5A,6A,6B", -1920, "7C");
        t.setWild(c.wild);
        t.table().Img1[0]->Tag = c.card;
        t.table().Img1[0]->Picture = t.table().facePicture(c.card);
        t.click(0);
        t.table().LblCP->raiseClick();
        TableForm& f = t.table();
        EXPECT_EQ(f.ImgXC->Tag, c.card);
        EXPECT_TRUE(SuitChooserOpen(t.g()));
        EXPECT_EQ(f.Frame4->Top, 5280);  // no background picture: the frame at its place
        EXPECT_EQ(f.LblXT->Visible, c.alert);
        EXPECT_TRUE(f.HumanMayAct);
        EXPECT_TRUE(f.TableReady);
        EXPECT_TRUE(f.lampLit(Seat::X));
        EXPECT_EQ(f.LblCP->Caption, "出牌");  // the looks stay until the pick
        EXPECT_FALSE(f.TXZ->Enabled());
        EXPECT_FALSE(f.TZ->Enabled());
    }
}

TEST(Play, IntoAnEmptyLeftHandTheRoundEnds) {
    for (bool suitChanging : {true, false}) {
        SCOPED_TRACE(suitChanging ? "rank match" : "plain card");
        HumanTable t("7D,9C,,,", -1440, "7C");
        t.setHand(Seat::Z, ",,,,");
        TableForm& f = t.table();
        t.click(suitChanging ? 0 : 1);
        f.LblCP->raiseClick();
        EXPECT_FALSE(f.TableReady);
        EXPECT_TRUE(f.Timer8->Enabled());
        EXPECT_FALSE(SuitChooserOpen(t.g()));
        // A rank match ends the round on the spot: no refill, the lamp stays on the human.
        EXPECT_EQ(f.lampLit(Seat::X), suitChanging);
        EXPECT_EQ(f.lampLit(Seat::Z), !suitChanging);
        EXPECT_EQ(f.TXZ->Enabled(), !suitChanging);
    }
}

TEST(PlayAndCover, TheButtonsActOnlyOnARaisedCardThatStillObeysTheirRule) {
    struct Case {
        const char* name;
        void (*spoil)(TableForm&, bool cover);
    } const cases[] = {
        {"wheel turning", [](TableForm& f, bool) { f.TableReady = false; }},
        {"winner shown", [](TableForm& f, bool) { f.LblSYL->Visible = true; }},
        {"chooser open", [](TableForm& f, bool) { f.Frame4->Visible = true; }},
        {"card lowered", [](TableForm& f, bool) { f.Img1[0]->Top = kCardAtRest; }},
        {"selection gone", [](TableForm& f, bool) { f.Lbljilu7->Caption = "5"; }},
        {"selection garbage", [](TableForm& f, bool) { f.Lbljilu7->Caption = "77"; }},
        {"card changed under the button",
         [](TableForm& f, bool cover) {
             // A joker is never covered; 9D does not answer suit B and 5C.
             f.Img1[0]->Tag = cover ? "2E" : "9D";
             f.Picture2->Top = -960;
         }},
    };
    for (bool cover : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << (cover ? "cover: " : "play: ") << c.name);
            HumanTable t("3A,7B,9C,1D,6B", -480, "5C");
            TableForm& f = t.table();
            t.click(0);
            ASSERT_EQ(f.LblCP->Caption, "出牌");
            ASSERT_EQ(f.LblKP->Caption, "扣牌");
            c.spoil(f, cover);
            const QString before = f.Img1[0]->Tag;
            (cover ? f.LblKP : f.LblCP)->raiseClick();
            EXPECT_EQ(f.Img1[0]->Tag, before);
            EXPECT_TRUE(f.ImgXC->Tag.isEmpty());
            EXPECT_EQ(f.LblXK.UBound(), 0);
            EXPECT_FALSE(f.TZ->Enabled());
        }
    }
}

// Every slot of the hand, the fifth too, plays and covers through the buttons.
TEST(PlayAndCover, TheButtonsTakeTheRaisedCardFromAnySlot) {
    const char* const hands[] = {"3A,7B,9C,1D,6B", "7B,3A,9C,1D,6B", "7B,9C,3A,1D,6B", "7B,9C,1D,3A,6B",
                                 "7B,9C,1D,6B,3A"};
    for (bool cover : {false, true})
        for (int slot = 0; slot < 5; ++slot) {
            SCOPED_TRACE(::testing::Message() << (cover ? "cover" : "play") << " from slot " << slot);
            // 3A answers suit A and may be covered; the others may only be covered.
            HumanTable t(hands[slot], -480, "5C");
            TableForm& f = t.table();
            t.click(slot);
            ASSERT_EQ((cover ? f.LblKP : f.LblCP)->Caption, cover ? "扣牌" : "出牌");
            (cover ? f.LblKP : f.LblCP)->raiseClick();
            EXPECT_TRUE(f.Img1[slot]->Tag.isEmpty());
            EXPECT_FALSE(f.Img1[slot]->Picture);
            EXPECT_EQ(f.ImgXC->Tag, cover ? "5C" : "3A");
            EXPECT_EQ(f.ImgXK->Tag, cover ? "3A" : "");
            EXPECT_EQ(f.LblXK.UBound(), cover ? 1 : 0);
            EXPECT_FALSE(f.HumanMayAct);
            EXPECT_TRUE(f.lampLit(Seat::Z));
        }
}

TEST(Cover, BooksTheCardAndTheLeftSeatAnswersWhatTheHumanFaced) {
    HumanTable t("3A,7B,9C,1D,6B", -480, "5C");
    TableForm& f = t.table();
    f.ImgXC->Picture = f.facePicture("4A");  // his own earlier play stays in sight
    f.Lbljilu6->Caption = "3";

    t.click(1);
    f.LblKP->raiseClick();
    EXPECT_EQ(f.ImgXK->Tag, "7B");
    EXPECT_TRUE(samePicture(f.ImgXK->Picture, f.backPicture()));
    EXPECT_EQ(f.ImgXC->Tag, "5C");
    EXPECT_TRUE(samePicture(f.ImgXC->Picture, f.facePicture("4A")));
    EXPECT_EQ(f.LblXK.UBound(), 1);
    EXPECT_EQ(f.LblXK[1]->Tag, "7B");
    EXPECT_TRUE(f.LblXKZS->Visible);
    EXPECT_EQ(f.LblXKZS->Caption, "x1");
    EXPECT_EQ(f.Lbljilu6->Caption, "14");
    EXPECT_EQ(t.hand(), "3A,,9C,1D,6B");
    EXPECT_FALSE(f.HumanMayAct);
    EXPECT_TRUE(f.lampLit(Seat::Z));
    EXPECT_EQ(f.LblKP->Caption, "扣 牌");

    for (int slot : {2, 3}) {  // two more covers in later turns
        f.putOutLamps();
        f.setLamp(Seat::X, true);
        f.HumanMayAct = true;
        t.click(slot);
        f.LblKP->raiseClick();
    }
    EXPECT_EQ(f.LblXKZS->Caption, "x3");
    EXPECT_EQ(f.LblXK[3]->Tag, "1D");
}

TEST(EndHumanTurn, ClearsOlderPlaysResetsThePeeksAndCountsTheCoverRun) {
    HumanTable t;
    TableForm& f = t.table();
    f.ImgZC->Picture = f.facePicture("2A");
    f.ImgZC->Tag = "2A";
    f.Lbljilu21->Caption = "5";
    f.Lbljilu22[1]->Caption = "3";

    f.ImgXC->Picture = f.facePicture("9C");
    EndHumanTurn(t.g());
    EXPECT_FALSE(f.ImgZC->Picture);
    EXPECT_EQ(f.ImgZC->Tag, "2A");
    EXPECT_FALSE(f.ImgYC->Picture);
    EXPECT_EQ(f.Lbljilu21->Caption, "0");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(f.Lbljilu22[i]->Caption, "-1");
    EXPECT_TRUE(f.TXZ->Enabled());
    EXPECT_TRUE(f.TZ->Enabled());

    // A cover leaves the others' cards in sight while the spot shows nothing.
    HumanTable u;
    u.table().ImgYC->Picture = u.table().facePicture("5A");
    EndHumanTurn(u.g());
    EXPECT_TRUE(u.table().ImgYC->Picture);
}

TEST(EndHumanTurn, CoverRunWithThePileEmpty) {
    struct Case {
        const char* run18;
        const char* run19;
        const char* after18;
        const char* after19;
    } const cases[] = {
        {"2", "1", "2", "2"},  // a counted cover carries the run on
        {"2", "2", "0", "0"},  // a turn without a counted cover ends it
        {"3", "3", "0", "0"},  // the fourth cover in a row, counted no more
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.run18 << "/" << c.run19);
        HumanTable t;
        t.table().PileCount = 0;
        t.table().Lbljilu18->Caption = c.run18;
        t.table().Lbljilu19->Caption = c.run19;
        EndHumanTurn(t.g());
        EXPECT_EQ(t.table().Lbljilu18->Caption, c.after18);
        EXPECT_EQ(t.table().Lbljilu19->Caption, c.after19);
    }
    HumanTable withPile;
    withPile.setPile({"4D"});
    withPile.table().Lbljilu18->Caption = "2";
    withPile.table().Lbljilu19->Caption = "2";
    EndHumanTurn(withPile.g());
    EXPECT_EQ(withPile.table().Lbljilu18->Caption, "2");
}

TEST(DoubleClick, PlaysOrCoversAsTheOptionsAllow) {
    struct Case {
        const char* plays;  // 双击出牌, nullptr: not stored
        const char* covers;
        int slot;  // 0: 3A may be played and covered; 1: 9D only covered
        const char* result;
    } const cases[] = {
        {nullptr, nullptr, 0, "played"},
        {nullptr, nullptr, 1, "covered"},
        {"0", nullptr, 0, "covered"},
        {"0", "0", 0, "raised"},
        {"1", "0", 1, "raised"},
        {"x", "x", 1, "covered"},
        {"0", "1", 1, "covered"},
        // On above 0, whatever the number.
        {"-1", nullptr, 0, "covered"},
        {"0.5", "0", 0, "played"},
        {"5", "-2", 1, "raised"},
        {"0", "3", 1, "covered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.plays ? c.plays : "-") << "/" << (c.covers ? c.covers : "-")
                                          << " slot " << c.slot);
        HumanTable t("3A,9D,5B,6B,7B", -480, "5C");
        if (c.plays) t.settings.save("双击出牌", c.plays);
        if (c.covers) t.settings.save("双击扣牌", c.covers);
        t.click(c.slot);
        t.table().Img1[c.slot]->raiseDblClick();
        const QString result = !t.table().ImgXC->Tag.isEmpty() && t.table().LblXK.UBound() == 0 ? "played"
                               : t.table().LblXK.UBound() == 1                                  ? "covered"
                               : t.raised() == c.slot                                           ? "raised"
                                                                                                : "nothing";
        EXPECT_EQ(result, c.result);
    }
}

TEST(DoubleClick, OnARaisedCardOnlyLowersIt) {
    HumanTable t("3A,9D,5B,6B,7B", -480, "5C");
    t.click(0);
    t.click(0);
    t.table().Img1[0]->raiseDblClick();
    EXPECT_EQ(t.hand(), "3A,9D,5B,6B,7B");
    EXPECT_EQ(t.raised(), -1);
}

TEST(Backdrops, ActAsThePlayAndTheCoverButton) {
    for (int backdrop : {0, 1, 2}) {
        SCOPED_TRACE(backdrop);
        HumanTable t("3A,9D,5B,6B,7B", -480, "5C");
        t.table().LblQK->Caption = "全扣";  // even behind an active cover-all button: one cover only
        t.click(0);
        t.table().ImgDB[backdrop]->raiseClick();
        EXPECT_EQ(t.table().ImgXC->Tag, backdrop == 0 ? "3A" : "5C");
        EXPECT_EQ(t.table().LblXK.UBound(), backdrop == 0 ? 0 : 1);
        EXPECT_FALSE(t.table().CoverAllMode);
    }
}

TEST(Pointers, FollowTheButtonsAndTheEndOfRoundButtonLosesItsHoverOnTheSpot) {
    HumanTable t("3A,9D,5B,6B,7B", -480, "5C");
    TableForm& f = t.table();
    t.click(1);  // 9D: cover active, play grey
    f.LblCP->raiseMouseMove(0, 0, 10, 10);
    f.LblKP->raiseMouseMove(0, 0, 10, 10);
    EXPECT_EQ(f.LblCP->MousePointer, 0);
    EXPECT_EQ(f.LblKP->MousePointer, 99);
    t.click(1);
    f.LblKP->raiseMouseMove(0, 0, 10, 10);
    EXPECT_EQ(f.LblKP->MousePointer, 0);

    f.LblCXKS->Visible = true;
    f.LblCXKS->font.set(&Font::bold, true);
    f.LblCXKS->font.set(&Font::size, 16);
    f.ImgXC->raiseMouseMove(0, 0, 10, 10);
    EXPECT_FALSE(f.LblCXKS->font->bold);
    EXPECT_EQ(f.LblCXKS->font->size, 13);
}

}  // namespace
}  // namespace qelvo
