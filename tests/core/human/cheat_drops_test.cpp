// The cheat drops onto the computer seats' covered piles, dragged with the pointer: the verdict rule,
// the basic swap, the premium add, and the drops that only hide the outlines.
#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "human/CheatDrops.h"
#include "human/DropOutlines.h"
#include "table/TableHelpers.h"

namespace qelvo {
namespace {

using testing::HumanTable;

// The rows read against cheatDropAllowed: 5B goes onto a pile that holds a card at either level,
// but onto an empty pile only at the premium level. 1E and 2E are refused even with a card there.
// 7C is refused while 7 is the wild rank and allowed when it is 8, and an empty code is always
// refused.
TEST(CheatDrops, VerdictRule) {
    const struct {
        const char* card;
        int wild;
        bool premium, pileHasCard, allowed;
    } cases[] = {
        {"5B", -1, false, true, true}, {"5B", -1, false, false, false}, {"5B", -1, true, false, true},
        {"1E", -1, true, true, false}, {"2E", -1, false, true, false},  {"7C", 7, true, true, false},
        {"7C", 8, false, true, true},  {"", -1, true, true, false},
    };
    // The message names the card, the wild rank and the level, so a failing row can be told apart
    // from the other seven.
    for (const auto& c : cases)
        EXPECT_EQ(cheatDropAllowed(c.card, c.wild, c.premium, c.pileHasCard), c.allowed)
            << c.card << " wild " << c.wild << (c.premium ? " premium" : " basic");
}

// The human's turn with dragging and the cheat mode on; the left seat has covered three cards.
struct DropTable : HumanTable {
    // Slot 1 holds 5B, the card the swap and add tests drop. Slot 4 holds 1E, the joker the
    // refused cases drag.
    explicit DropTable(bool premium = false) : HumanTable("3A,5B,9C,1D,1E") {
        // Dragging is on through the saved setting; the "dragging off" case saves "0" under the
        // same key after construction.
        settings.save("拖动出牌", "1");
        // State 3 turns the cheat mode on; the refused cases set 2 to turn it off.
        SetCheatState(g(), 3);
        // A "1" in Lbljilu21's tag selects the premium level; left alone, the table stays at the
        // basic level.
        if (premium) table().Lbljilu21->Tag = "1";
        // Only the left seat gets a pile, so the top seat's pile stays empty for the empty-pile
        // cases.
        cover(Seat::Z, {"4C", "8D", "12A"});
    }
    // Each code is loaded at one past the current upper bound, so the last code of the list ends
    // up on top. The count caption shows the number of cards in this call, "x3" for three.
    void cover(Seat seat, const QStringList& cards) {
        TableForm& f = table();
        for (const QString& code : cards)
            f.coveredLabels(seat).Load(f.coveredLabels(seat).UBound() + 1)->Tag = code;
        f.coveredPile(seat)->Picture = f.backPicture();
        f.coveredCount(seat)->Visible = true;
        f.coveredCount(seat)->Caption = "x" + QString::number(cards.size());
    }
    // Half the width and height are added to the left and top edges.
    QPointF centre(const Visual* v) const { return {v->Left + v->Width / 2, v->Top + v->Height / 2}; }
    // Press on the hand card, move onto the pile and over it; the outline's colour before the release.
    Color drag(int slot, Seat seat) {
        TableForm& f = table();
        const QPointF from = centre(f.Img1[slot]), to = centre(f.coveredPile(seat));
        f.pointer.press(kLeftButton, 0, from.x(), from.y());
        f.pointer.move(kLeftButton, 0, to.x(), to.y());
        // The second move, 15 units further in each direction, still lands on the pile.
        f.pointer.move(kLeftButton, 0, to.x() + 15, to.y() + 15);
        // The colour is read before the release because a drop hides the outline; a hidden outline
        // is reported as black.
        const Color seen =
            f.pileOutline(seat)[0]->Visible ? f.pileOutline(seat)[0]->BorderColor.value() : RGB(0, 0, 0);
        f.pointer.release(kLeftButton, 0, to.x() + 15, to.y() + 15);
        return seen;
    }
    // Labels are read from index 1 up to the upper bound, so index 0 is never part of a pile and
    // an empty pile reads "".
    QString pile(Seat seat) const {
        QStringList out;
        for (int i = 1; i <= table().coveredLabels(seat).UBound(); ++i)
            out << table().coveredLabels(seat)[i]->Tag;
        return out.join(u',');
    }
};

// 5B takes the place of 12A on top of the left pile. 12A moves onto the human's own pile, whose
// count becomes x1, and the left count stays x3.
TEST(CheatDrops, BasicLevelSwapsWithTheSeatsLastCoveredCard) {
    DropTable t;
    TableForm& f = t.table();
    EXPECT_EQ(t.drag(1, Seat::Z), kVerdictGreen);
    EXPECT_EQ(t.pile(Seat::Z), "4C,8D,5B");
    EXPECT_EQ(f.LblZKZS->Caption, "x3");
    EXPECT_EQ(t.pile(Seat::X), "12A");
    EXPECT_EQ(f.LblXKZS->Caption, "x1");
    EXPECT_TRUE(f.LblXKZS->Visible);
    EXPECT_TRUE(samePicture(f.ImgXK->Picture, f.backPicture()));
    EXPECT_EQ(t.hand(), "3A,,9C,1D,1E");
    EXPECT_FALSE(f.lampLit(Seat::X));  // the turn went on
    EXPECT_FALSE(f.HumanMayAct);
    EXPECT_EQ(f.Lbljilu20->Tag, "1");  // a drop does not mark the cheat used
    EXPECT_FALSE(f.pileOutline(Seat::Z)[0]->Visible);
}

// 3A from slot 0 replaces 12A just as 5B does from slot 1.
TEST(CheatDrops, TheFirstSlotsCardSwapsLikeAnyOther) {
    DropTable t;
    EXPECT_EQ(t.drag(0, Seat::Z), kVerdictGreen);
    EXPECT_EQ(t.pile(Seat::Z), "4C,8D,3A");
    EXPECT_EQ(t.pile(Seat::X), "12A");
    EXPECT_EQ(t.hand(), ",5B,9C,1D,1E");
    EXPECT_FALSE(t.table().HumanMayAct);
}

// At the premium level 5B becomes the top seat's first covered card, and nothing comes back to the
// human's pile.
TEST(CheatDrops, PremiumLevelAddsToAnEmptyPile) {
    DropTable t(true);
    TableForm& f = t.table();
    EXPECT_EQ(t.drag(1, Seat::S), kVerdictGreen);
    EXPECT_EQ(t.pile(Seat::S), "5B");
    EXPECT_EQ(f.LblSKZS->Caption, "x1");
    EXPECT_TRUE(f.LblSKZS->Visible);
    EXPECT_TRUE(samePicture(f.ImgSK->Picture, f.backPicture()));
    EXPECT_EQ(t.pile(Seat::X), "");
}

// Each row builds a fresh table and then spoils it. A refused card leaves a red outline, while the
// cheat or dragging off shows no outline, read as black. In every row the hand, the left pile and
// the human's lamp are left as they were.
TEST(CheatDrops, RefusedOrUngatedDropsOnlyHideTheOutlines) {
    const struct {
        const char* name;
        int slot;
        Seat seat;
        bool cheatOn, dragOn;
        Color outline;
    } cases[] = {
        {"basic, empty pile", 1, Seat::S, true, true, kVerdictRed},
        {"joker", 4, Seat::Z, true, true, kVerdictRed},
        {"cheat off", 1, Seat::Z, false, true, RGB(0, 0, 0)},
        {"dragging off", 1, Seat::Z, true, false, RGB(0, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DropTable t;
        if (!c.cheatOn) SetCheatState(t.g(), 2);
        if (!c.dragOn) t.settings.save("拖动出牌", "0");
        // The hand is taken before the drag so it can be compared afterwards.
        const QString hand = t.hand();
        EXPECT_EQ(t.drag(c.slot, c.seat), c.outline);
        EXPECT_EQ(t.hand(), hand);
        EXPECT_EQ(t.pile(Seat::Z), "4C,8D,12A");
        EXPECT_TRUE(t.table().lampLit(Seat::X));
        EXPECT_FALSE(t.table().pileOutline(c.seat)[0]->Visible);
    }
}

}  // namespace
}  // namespace qelvo
