// The cheats at the table: the card-edit keys with their gates, the peeks into the computer hands
// and the covered piles with the basic level's one card per seat and circle.
#include "human/Cheats.h"

#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "human/CoverAllOffer.h"
#include "human/PlayAndCover.h"
#include "table/TableHelpers.h"

namespace qelvo {
namespace {

using testing::HumanTable;

// These are the ASCII codes of the letters W, S, Q, A and X.
constexpr int kW = 87, kS = 83, kQ = 81, kA = 65, kX = 88;

// W steps a code up one rank, as 12B to 13B, and runs on from 13D to 1E and from 2E back round to
// 1A. S walks the same chain downwards. Q and A change nothing at the basic level but jump to 2E
// and 1E at the premium level. X changes nothing at either level.
TEST(CardEdit, KeysWalkTheFacesAndJumpToTheJokers) {
    struct Case {
        const char* code;
        int key;
        bool premium;
        const char* edited;  // "" for no change
    } const cases[] = {
        {"12B", kW, false, "13B"}, {"13D", kW, false, "1E"}, {"2E", kW, false, "1A"}, {"1A", kS, false, "2E"},
        {"1E", kS, false, "13D"},  {"7C", kQ, false, ""},    {"7C", kA, false, ""},   {"7C", kQ, true, "2E"},
        {"7C", kA, true, "1E"},    {"7C", kX, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " key " + std::to_string(c.key));
        EXPECT_EQ(editedCardCode(QString::fromLatin1(c.code), c.key, c.premium),
                  QString::fromLatin1(c.edited));
    }
}

// A table at the human's turn with the cheat mode on and the second card raised.
struct CheatTable : HumanTable {
    // Slot 1 holds 12B, which a Ctrl+W edit turns into 13B.
    explicit CheatTable(const char* hand = "3A,12B,9C,1D,1E", double wheelTop = 0,
                        const char* toAnswer = "5A")
        : HumanTable(hand, wheelTop, toAnswer) {
        SetCheatState(g(), 3);
        // This first click raises slot 1. A second click lowers it again, which the "no raised
        // card" gate relies on.
        click(1);
    }
};

TEST(CardEdit, CtrlSChangesTheRaisedCardMarksTheCheatUsedAndWithdrawsTheOffer) {
    CheatTable t("3A,8D,9C,1D,1E", -480, "7C");  // suit A, the right seat played 7C
    TableForm& f = t.table();
    EXPECT_EQ(f.LblCP->Caption, "出 牌");  // 8D may only be covered
    f.LblQK->Visible = true;
    f.ImgDB[2]->Visible = true;
    setCoverAllActive(t.g(), true);
    // Ctrl+S steps the raised 8D down to 7D. The cheat state moves from 1 to 2, and the cover-all
    // offer is hidden and greyed.
    CardEditKeys(t.g(), kS, kCtrlOnly);
    EXPECT_EQ(t.hand(), "3A,7D,9C,1D,1E");
    EXPECT_TRUE(samePicture(f.Img1[1]->Picture, f.facePicture("7D")));
    EXPECT_EQ(t.raised(), 1);  // lowered and raised again
    EXPECT_EQ(f.Lbljilu20->Tag, "2");
    EXPECT_FALSE(f.LblQK->Visible);
    EXPECT_FALSE(f.ImgDB[2]->Visible);
    EXPECT_EQ(f.LblQK->Caption, "全 扣");
    EXPECT_EQ(f.LblQK->ForeColor, RGB(128, 128, 128));
    // The buttons are worked out for the edited card: 7D answers 7C by its rank.
    EXPECT_EQ(f.LblCP->Caption, "出牌");
}

// Each row spoils one gate on a fresh table. Shift 3 adds Shift to Ctrl, state 2 turns the cheat
// mode off, and Q needs the premium level. The hand must stay 12B in slot 1 and the state
// unchanged.
TEST(CardEdit, GatesLeaveTheHandAndTheCheatStateAlone) {
    struct Case {
        const char* name;
        void (*spoil)(CheatTable&);
        int key, shift;
    } const cases[] = {
        {"Ctrl+Shift", [](CheatTable&) {}, kW, 3},
        {"cheat off", [](CheatTable& t) { SetCheatState(t.g(), 2); }, kW, kCtrlOnly},
        {"table not ready", [](CheatTable& t) { t.table().TableReady = false; }, kW, kCtrlOnly},
        {"no raised card", [](CheatTable& t) { t.click(1); }, kW, kCtrlOnly},
        {"Q at the basic level", [](CheatTable&) {}, kQ, kCtrlOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CheatTable t;
        c.spoil(t);
        const QString state = t.table().Lbljilu20->Tag;
        CardEditKeys(t.g(), c.key, c.shift);
        EXPECT_EQ(t.hand(), "3A,12B,9C,1D,1E");
        EXPECT_EQ(t.table().Lbljilu20->Tag, state);
    }
}

TEST(CardEdit, AKeyOnTheTableReachesTheEditAfterTheBossKeyStep) {
    CheatTable t;
    t.g().options().set(option::bossKey, 0);
    t.dialogs.answer(vbCancel);  // the exit prompt, refused
    // With bossKey set to 0, the Ctrl+W key-down first brings up a message box. The queued Cancel
    // answers it, and the key then goes on to the edit, turning 12B into 13B.
    t.table().raiseKeyDown(kW, kCtrlOnly);
    EXPECT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.hand(), "3A,13B,9C,1D,1E");
}

// Ctrl+presses on the computer hands within one circle.
struct PeekTable : HumanTable {
    // The top seat is given a hand, so two computer seats have cards to peek at; the left seat's
    // hand comes from HumanTable.
    explicit PeekTable(bool premium = false) {
        setHand(Seat::S, "4A,4B,4C,4D,5D");
        SetCheatState(g(), 3);
        if (premium) table().Lbljilu21->Tag = "1";
    }
    Image* card(Seat s, int slot) { return table().hand(s)[slot]; }
    // A press sends button 1 with Ctrl alone unless another shift is given. The release puts the
    // back picture again.
    void press(Seat s, int slot, int shift = kCtrlOnly) { card(s, slot)->raiseMouseDown(1, shift, 0, 0); }
    void release(Seat s, int slot) { card(s, slot)->raiseMouseUp(1, 0, 0, 0); }
    // A card shows its face when its picture matches the face picture of its own tag.
    bool showsFace(Seat s, int slot) {
        return samePicture(card(s, slot)->Picture, table().facePicture(card(s, slot)->Tag));
    }
};

TEST(Peek, BasicLevelShowsOneCardPerSeatPerCircle) {
    PeekTable t;
    TableForm& f = t.table();
    t.press(Seat::Z, 2);
    EXPECT_TRUE(t.showsFace(Seat::Z, 2));
    // The first peek marks the cheat used, moving the state from 1 to 2.
    EXPECT_EQ(f.Lbljilu20->Tag, "2");
    t.release(Seat::Z, 2);
    EXPECT_TRUE(samePicture(t.card(Seat::Z, 2)->Picture, f.backPicture()));

    t.press(Seat::Z, 2);  // the same slot again: no message
    EXPECT_TRUE(t.showsFace(Seat::Z, 2));
    t.release(Seat::Z, 2);
    t.press(Seat::Z, 3);  // another card of the same seat: refused
    EXPECT_FALSE(t.showsFace(Seat::Z, 3));
    ASSERT_EQ(t.dialogs.messages().size(), 1u);
    EXPECT_EQ(t.dialogs.messages()[0], "基本秘籍中，每圈只能各看三个电脑玩家的一张牌！");
    t.press(Seat::S, 0);  // the top seat's first peek of the circle
    EXPECT_TRUE(t.showsFace(Seat::S, 0));
    EXPECT_EQ(f.Lbljilu21->Caption, "3");
    EXPECT_EQ(f.Lbljilu22[0]->Caption, "2");
    EXPECT_EQ(f.Lbljilu22[1]->Caption, "0");

    // After EndHumanTurn a new circle starts, and the left seat's slot 3 may be peeked without a
    // second message.
    EndHumanTurn(t.g());  // a new circle
    t.release(Seat::Z, 3);
    t.press(Seat::Z, 3);
    EXPECT_TRUE(t.showsFace(Seat::Z, 3));
    EXPECT_EQ(t.dialogs.messages().size(), 1u);
}

// At the premium level all five of the left seat's cards show and no message appears.
TEST(Peek, PremiumLevelIsUnlimitedAndStillRecordsTheFirstPeek) {
    PeekTable t(true);
    for (int slot = 0; slot < 5; ++slot) {
        t.press(Seat::Z, slot);
        EXPECT_TRUE(t.showsFace(Seat::Z, slot));
        t.release(Seat::Z, slot);
    }
    EXPECT_TRUE(t.dialogs.messages().empty());
    EXPECT_EQ(t.table().Lbljilu21->Caption, "1");
    EXPECT_EQ(t.table().Lbljilu22[0]->Caption, "0");
}

// Shift 3 is Ctrl+Shift and 6 is Ctrl+Alt; neither counts as Ctrl alone. Every row must leave the
// counter and the state unchanged.
TEST(Peek, NeedsTheCheatModeCtrlAloneAndACard) {
    struct Case {
        const char* name;
        bool cheatOn;
        int shift;
        bool emptySlot;
    } const cases[] = {{"cheat off", false, kCtrlOnly, false},
                       {"Ctrl+Shift", true, 3, false},
                       {"Ctrl+Alt", true, 6, false},
                       {"empty slot", true, kCtrlOnly, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PeekTable t;
        if (!c.cheatOn) SetCheatState(t.g(), 2);
        if (c.emptySlot) t.setHand(Seat::Z, "2A,,2C,2D,3D");
        const QString state = t.table().Lbljilu20->Tag;
        t.press(Seat::Z, 1, c.shift);
        // For the empty slot the face check is skipped; only a slot holding a card must stay
        // covered.
        EXPECT_FALSE(t.showsFace(Seat::Z, 1) && !c.emptySlot);
        EXPECT_EQ(t.table().Lbljilu21->Caption, "0");
        EXPECT_EQ(t.table().Lbljilu20->Tag, state);
    }
}

// An empty pile gives no picture and leaves the state at 1. Once 4C and 9D are loaded, the last
// one, 9D, shows.
TEST(Peek, ACoveredPileShowsItsLastCardAndAnEmptyPileNothing) {
    PeekTable t;
    TableForm& f = t.table();
    Image* pile = f.coveredPile(Seat::X);
    pile->raiseMouseDown(1, kCtrlOnly, 0, 0);  // nothing covered yet
    EXPECT_FALSE(pile->Picture);
    EXPECT_EQ(f.Lbljilu20->Tag, "1");

    for (const char* code : {"4C", "9D"})
        f.coveredLabels(Seat::X).Load(f.coveredLabels(Seat::X).UBound() + 1)->Tag = code;
    pile->Picture = f.backPicture();
    // Two rounds show the peek repeats and turns the pile back each time, yet the state moves to 2
    // only once.
    for (int round = 0; round < 2; ++round) {
        pile->raiseMouseDown(1, kCtrlOnly, 0, 0);
        EXPECT_TRUE(samePicture(pile->Picture, f.facePicture("9D")));
        pile->raiseMouseUp(1, 0, 0, 0);
        EXPECT_TRUE(samePicture(pile->Picture, f.backPicture()));
    }
    EXPECT_EQ(f.Lbljilu20->Tag, "2");
}

}  // namespace
}  // namespace qelvo
