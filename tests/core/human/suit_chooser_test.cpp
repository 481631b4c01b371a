// The suit chooser: the pick in both presentations, the take-back, what the open chooser blocks
// and the hover highlight.
#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "human/CoverAllMode.h"
#include "human/PlayAndCover.h"
#include "human/SuitChooser.h"

namespace qelvo {
namespace {

using testing::HumanTable;

// The human plays 8B, a wild card, from slot 2: the chooser opens with the "！".
struct ChooserOpen : HumanTable {
    explicit ChooserOpen(bool backgroundPicture = false) : HumanTable("3A,7B,8B,1D,6B", -480, "5C") {
        setWild(8);
        if (backgroundPicture) table().Picture = makePicture("test/background", QSize(10, 10));
        click(2);
        table().LblCP->raiseClick();
    }
    // How many of the drawn chooser's eleven parts show.
    int drawnParts() const {
        const TableForm& f = table();
        int shown = int(f.ShpBianse->Visible) + int(f.LblBianse->Visible);
        for (int i = 0; i < 5; ++i) shown += int(f.LinBianse[i]->Visible);
        for (int i = 0; i < 4; ++i) shown += int(f.ImgBianse[i]->Visible);
        return shown;
    }
};

TEST(SuitChooser, ThePickTurnsTheWheelAndEndsTheTurnInEitherPresentation) {
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "frame");
        ChooserOpen t(drawn);
        TableForm& f = t.table();
        ASSERT_TRUE(SuitChooserOpen(t.g()));
        EXPECT_TRUE(f.LblXT->Visible);
        EXPECT_EQ(t.drawnParts(), drawn ? 11 : 0);
        EXPECT_EQ(f.Frame4->Top, drawn ? -1560 : 5280);

        (drawn ? f.ImgBianse[3] : f.ImgBS[3])->raiseClick();
        EXPECT_EQ(f.Lbljilu3->Caption, "-1920");
        EXPECT_FALSE(f.TableReady);
        EXPECT_TRUE(f.Timer5->Enabled());
        EXPECT_FALSE(f.HumanMayAct);
        EXPECT_FALSE(SuitChooserOpen(t.g()));
        EXPECT_EQ(t.drawnParts(), 0);
        EXPECT_FALSE(f.LblXT->Visible);
        EXPECT_EQ(f.Frame4->Top, 5400);
        EXPECT_EQ(f.LblCP->Caption, "出 牌");
        EXPECT_EQ(f.LblKP->Caption, "扣 牌");
        EXPECT_TRUE(f.lampLit(Seat::Z));
        EXPECT_TRUE(f.TZ->Enabled());
        EXPECT_TRUE(f.TXZ->Enabled());

        // A second pick finds the turn over.
        f.ImgBS[0]->raiseClick();
        EXPECT_EQ(f.Lbljilu3->Caption, "-1920");
    }
}

TEST(SuitChooser, AClickOnTheHandTakesThePlayBack) {
    for (bool drawn : {false, true}) {
        SCOPED_TRACE(drawn ? "drawn" : "frame");
        ChooserOpen t(drawn);
        TableForm& f = t.table();
        const Picture face = f.ImgXC->Picture;
        t.click(4);
        EXPECT_EQ(t.hand(), "3A,7B,8B,1D,6B");
        EXPECT_TRUE(samePicture(f.Img1[2]->Picture, face));
        EXPECT_EQ(t.raised(), -1);
        EXPECT_TRUE(f.ImgXC->Tag.isEmpty());
        EXPECT_FALSE(f.ImgXC->Picture);
        EXPECT_FALSE(SuitChooserOpen(t.g()));
        EXPECT_EQ(t.drawnParts(), 0);
        EXPECT_FALSE(f.LblXT->Visible);
        EXPECT_EQ(f.Frame4->Top, 5400);
        EXPECT_EQ(f.LblCP->Caption, "出 牌");
        EXPECT_EQ(f.LblKP->Caption, "扣 牌");
        EXPECT_TRUE(f.HumanMayAct);
        EXPECT_FALSE(f.TZ->Enabled());

        // The turn goes on: the same card opens the chooser again, now one step lower.
        t.click(2);
        f.LblCP->raiseClick();
        EXPECT_TRUE(SuitChooserOpen(t.g()));
        EXPECT_EQ(f.Frame4->Top, drawn ? -1560 : 5400);
    }
}

TEST(SuitChooser, TheTakeBackNeverLosesTheCardWhateverTheSelectionSays) {
    for (const char* selected : {"77", "-1", "0"}) {  // out of range, or naming a slot that holds a card
        SCOPED_TRACE(selected);
        ChooserOpen t;
        t.table().Lbljilu7->Caption = selected;
        t.click(4);
        EXPECT_EQ(t.hand(), "3A,7B,8B,1D,6B");
        EXPECT_TRUE(t.table().ImgXC->Tag.isEmpty());
    }
}

// The card goes back to the slot it was played from, the fifth as any other; should that slot hold a
// card after all, into the free one.
TEST(SuitChooser, TheTakeBackFillsTheFifthSlot) {
    struct Case {
        const char* name;
        const char* hand;      // the wild 8B in the fifth slot, played from there
        const char* selected;  // what the selection says at the take-back; null: as the play left it
        const char* after;
    } const cases[] = {
        {"the only free slot", "3A,7B,1D,6B,8B", nullptr, "3A,7B,1D,6B,8B"},
        {"another slot free too", "3A,,1D,6B,8B", nullptr, "3A,,1D,6B,8B"},
        {"the selection naming a full slot", "3A,7B,1D,6B,8B", "0", "3A,7B,1D,6B,8B"},
        {"the selection out of range", "3A,7B,1D,6B,8B", "77", "3A,7B,1D,6B,8B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HumanTable t(c.hand, -480, "5C");
        TableForm& f = t.table();
        t.setWild(8);
        t.click(4);
        f.LblCP->raiseClick();
        ASSERT_TRUE(SuitChooserOpen(t.g()));
        ASSERT_TRUE(f.Img1[4]->Tag.isEmpty());
        if (c.selected) f.Lbljilu7->Caption = c.selected;
        t.click(0);
        EXPECT_EQ(t.hand(), c.after);
        EXPECT_TRUE(samePicture(f.Img1[4]->Picture, f.facePicture("8B")));
        EXPECT_TRUE(f.ImgXC->Tag.isEmpty());
        EXPECT_FALSE(SuitChooserOpen(t.g()));
    }
}

TEST(SuitChooser, WhileOpenNothingButThePickAndTheTakeBackActs) {
    struct Case {
        const char* name;
        void (*act)(HumanTable&);
    } const cases[] = {
        {"play button",
         [](HumanTable& t) {
             t.table().LblCP->Caption = "出牌";
             t.table().LblCP->raiseClick();
         }},
        {"cover button",
         [](HumanTable& t) {
             t.table().LblKP->Caption = "扣牌";
             t.table().LblKP->raiseClick();
         }},
        {"cover-all button",
         [](HumanTable& t) {
             t.table().LblQK->Visible = true;
             t.table().LblQK->Caption = "全扣";
             t.table().LblQK->raiseClick();
         }},
        {"double click", [](HumanTable& t) { t.table().Img1[0]->raiseDblClick(); }},
        {"backdrop", [](HumanTable& t) { t.table().ImgDB[1]->raiseClick(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChooserOpen t;
        c.act(t);
        EXPECT_TRUE(SuitChooserOpen(t.g()));
        EXPECT_EQ(t.table().ImgXC->Tag, "8B");
        EXPECT_EQ(t.hand(), "3A,7B,,1D,6B");
        EXPECT_EQ(t.table().LblXK.UBound(), 0);
        EXPECT_FALSE(t.table().CoverAllMode);
        EXPECT_TRUE(t.table().HumanMayAct);
    }
}

TEST(SuitChooser, TheHighlightStaysOnTheLastHoveredIcon) {
    ChooserOpen t;
    TableForm& f = t.table();
    f.ImgBS[2]->raiseMouseMove(0, 0, 5, 5);
    EXPECT_EQ(f.Shape2->Left, 1310);
    f.ImgBianse[1]->raiseMouseMove(0, 0, 5, 5);
    EXPECT_EQ(f.ShpBianse->Left, 4430);
    EXPECT_EQ(f.Shape2->Left, 1310);
}

}  // namespace
}  // namespace qelvo
