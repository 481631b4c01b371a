// Dragging a hand card onto the played-card spot or the covered pile: the verdict rules, the outlines
// through a drag, the drops that play, cover, open the chooser or end the round, and the selection
// after a drag that did not move the card.
#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "human/DragVerdicts.h"
#include "human/HandDrag.h"
#include "human/SuitChooser.h"

namespace qelvo {
namespace {

using testing::HumanTable;

// --- The rules

TEST(DragVerdicts, PlaySpotVerdict) {
    const std::optional<Color> green = kVerdictGreen, blue = kVerdictBlue, red = kVerdictRed, none;
    const struct {
        const char* card;
        const char* hand;
        double wheel;
        const char* toAnswer;
        int wild;
        std::optional<Color> verdict;
    } cases[] = {
        {"1E", "1E,4B,,,", 0, "5A", -1, green},    // no suit yet: every card
        {"7C", "7C,4B,,,", 0, "5A", 7, green},     // a wild card too
        {"7C", "7C,4B,,,", -960, "5A", 7, blue},   // wild card while a plain B is held
        {"7C", "7C,7B,,,", -960, "5A", 7, green},  // a wild 7B is no plain card of B
        {"1E", "1E,4B,,,", -960, "5A", 1, blue},   // the joker 1E counts as rank 1
        {"2E", "2E,4B,,,", -960, "5A", 1, green},
        {"1A", "1A,4B,,,", -960, "1E", -1, red},  // no rank match with a joker to answer
        {"5A", "5A,4B,,,", -960, "", -1, red},    // nor with an empty spot
        {"5C", "5C,,,,", -960, "5A", -1, green},  // rank match
        {"9B", "9B,,,,", -960, "5A", -1, green},  // suit
        {"9C", "9B,9C,,,", -960, "5A", -1, red},
        {"9C", "9C,,,,", -2400, "5A", -1, none},  // the joker frame: no verdict
        {"9C", "9C,,,,", -700, "5A", -1, none},   // a turning wheel: no verdict
    };
    for (const auto& c : cases) {
        const QStringList parts = QString::fromLatin1(c.hand).split(u',');
        HandCodes hand;
        for (int i = 0; i < 5; ++i) hand[i] = i < parts.size() ? parts[i] : QString();
        const Answering a{c.wheel, QString::fromLatin1(c.toAnswer), c.wild};
        EXPECT_EQ(playSpotVerdict(c.card, hand, a), c.verdict)
            << c.card << " in " << c.hand << " at " << c.wheel;
    }
}

TEST(DragVerdicts, CoveredPileVerdictAndThreshold) {
    const struct {
        const char* card;
        int wild;
        bool playable;
        Color verdict;
    } piles[] = {{"1E", -1, false, kVerdictRed},
                 {"7C", 7, false, kVerdictRed},
                 {"4B", 7, true, kVerdictYellow},
                 {"4B", -1, false, kVerdictGreen}};
    for (const auto& c : piles)
        EXPECT_EQ(coveredPileVerdict(c.card, c.wild, c.playable), c.verdict) << c.card;

    const struct {
        double dx, dy;
        bool beyond;
    } moves[] = {{30, 30, false}, {-30, -30, false}, {31, 0, true}, {0, -31, true}, {0, 0, false}};
    for (const auto& m : moves) EXPECT_EQ(beyondDragThreshold(m.dx, m.dy), m.beyond) << m.dx << "," << m.dy;
}

// --- Through the pointer

// The human's turn with dragging on; the pointer in the table's client twips.
struct DragTable : HumanTable {
    explicit DragTable(const char* hand = "3A,7B,9C,1D,1E", double wheelTop = 0, const char* toAnswer = "5A",
                       bool dragOn = true)
        : HumanTable(hand, wheelTop, toAnswer) {
        settings.save("拖动出牌", dragOn ? "1" : "0");
    }
    TableForm& f() const { return table(); }
    QPointF cardCentre(int slot) const {
        const Image* c = f().Img1[slot];
        return {c->Left + 530, c->Top + 720};
    }
    static constexpr QPointF kSpot{4970, 5760}, kPile{8450, 7440}, kBare{3600, 5000};

    void press(QPointF p) { f().pointer.press(kLeftButton, 0, p.x(), p.y()); }
    void move(QPointF p) { f().pointer.move(kLeftButton, 0, p.x(), p.y()); }
    void release(QPointF p) { f().pointer.release(kLeftButton, 0, p.x(), p.y()); }
    // A press on the card, a move onto the target and one over it, the release there.
    void drag(int slot, QPointF target) {
        press(cardCentre(slot));
        move(target);
        move(target + QPointF(15, 15));
        release(target + QPointF(15, 15));
    }
    bool spotOutline(Color c) const { return f().LineXC[0]->Visible && f().LineXC[7]->BorderColor == c; }
    bool pileOutline(Color c) const { return f().LineXK[0]->Visible && f().LineXK[7]->BorderColor == c; }
    bool outlinesHidden() const { return !f().LineXC[0]->Visible && !f().LineXK[0]->Visible; }
};

// Dragging is on while the stored number is above 0.
TEST(HandDrag, TheOptionIsOnAboveZero) {
    const std::pair<const char*, bool> cases[] = {{"1", true},  {"2", true},   {"3", true},  {"0.5", true},
                                                  {"0", false}, {"-1", false}, {"x", false}, {"", false}};
    for (const auto& [stored, on] : cases) {
        SCOPED_TRACE(stored);
        DragTable t;
        t.settings.save("拖动出牌", stored);
        t.press(t.cardCentre(1));
        EXPECT_EQ(t.rt.dragSource != nullptr, on);
        t.release(t.cardCentre(1));
    }
}

TEST(HandDrag, WithTheOptionOffAPressIsAnOrdinaryClick) {
    DragTable t("3A,7B,9C,1D,1E", 0, "5A", false);
    t.press(t.cardCentre(1));
    EXPECT_EQ(t.rt.dragSource, nullptr);
    t.move(DragTable::kSpot);
    t.release(t.cardCentre(1));
    EXPECT_EQ(t.raised(), 1);
    EXPECT_TRUE(t.outlinesHidden());
}

// Raised, then lowered again: the selection names the clicked slot both times, as a click's does.
TEST(HandDrag, PressReleasedWithoutMovingIsOneClick) {
    DragTable t;
    for (int expectRaised : {2, -1}) {
        t.press(t.cardCentre(2));
        EXPECT_EQ(t.rt.dragSource, t.f().Img1[2]);
        t.release(t.cardCentre(2));
        EXPECT_EQ(t.raised(), expectRaised);
        EXPECT_EQ(t.f().Lbljilu7->Caption, "2");
        EXPECT_EQ(t.hand(), "3A,7B,9C,1D,1E");
        EXPECT_TRUE(t.outlinesHidden());
    }
}

TEST(HandDrag, OutlinesGreyBeyondThirtyTwipsAndHideBackOverThePressedCard) {
    DragTable t;
    TableForm& f = t.f();
    const QPointF at = t.cardCentre(1);
    t.press(at);
    EXPECT_EQ(f.Lbljilu14->Caption, "1");
    EXPECT_EQ(f.Lbljilu15->Caption, "530");
    EXPECT_EQ(f.Lbljilu15->Tag, "720");
    t.move(at + QPointF(30, -30));  // exactly 30: still at the press point
    EXPECT_TRUE(t.outlinesHidden());
    t.move(at + QPointF(45, 0));
    EXPECT_TRUE(t.spotOutline(kVerdictGrey) && t.pileOutline(kVerdictGrey));
    t.move(at + QPointF(15, 15));  // back over the pressed card
    EXPECT_TRUE(t.outlinesHidden());
    t.move(at + QPointF(60, 0));
    t.move(t.cardCentre(2));  // over another card within 30 twips of the press coordinates: unchanged
    EXPECT_TRUE(t.spotOutline(kVerdictGrey));
    t.move(DragTable::kSpot);  // entering the spot: grey; moving over it: the verdict
    EXPECT_TRUE(t.spotOutline(kVerdictGrey));
    t.move(DragTable::kSpot + QPointF(15, 0));
    EXPECT_TRUE(t.spotOutline(kVerdictGreen));
    t.move(DragTable::kPile);
    t.move(DragTable::kPile + QPointF(15, 0));
    EXPECT_TRUE(t.pileOutline(kVerdictYellow)) << "any card may be played with no suit yet";
    EXPECT_TRUE(t.spotOutline(kVerdictGrey)) << "leaving the spot greys it";
    t.release(DragTable::kBare);
    EXPECT_TRUE(t.spotOutline(kVerdictGrey)) << "a drop elsewhere leaves the outlines";
    f.pointer.move(0, 0, DragTable::kBare.x() + 15, DragTable::kBare.y());
    EXPECT_TRUE(t.outlinesHidden()) << "until the pointer crosses the bare table";
}

TEST(HandDrag, DropOnTheSpotPlaysAndOnThePileCovers) {
    {
        SCOPED_TRACE("play");
        DragTable t;
        t.drag(2, DragTable::kSpot);
        EXPECT_EQ(t.f().ImgXC->Tag, "9C");
        EXPECT_EQ(t.hand(), "3A,7B,,1D,1E");
        EXPECT_FALSE(t.f().HumanMayAct);
        EXPECT_TRUE(t.f().lampLit(Seat::Z));
        EXPECT_EQ(t.f().Lbljilu3->Caption, "-1440") << "the first play fixes the suit";
        EXPECT_TRUE(t.outlinesHidden());
    }
    {
        SCOPED_TRACE("cover");
        DragTable t;
        t.drag(1, DragTable::kPile);
        EXPECT_EQ(t.f().ImgXK->Tag, "7B");
        EXPECT_EQ(t.hand(), "3A,,9C,1D,1E");
        EXPECT_EQ(t.f().LblXKZS->Caption, "x1");
        EXPECT_FALSE(t.f().HumanMayAct);
        EXPECT_TRUE(t.f().lampLit(Seat::Z));
        EXPECT_TRUE(t.outlinesHidden());
    }
}

// The first slot drags like any other: its card played on the spot, or covered on the pile.
TEST(HandDrag, TheFirstSlotsCardPlaysAndCoversByADrop) {
    for (const bool play : {true, false}) {
        SCOPED_TRACE(play ? "play" : "cover");
        DragTable t;
        t.drag(0, play ? DragTable::kSpot : DragTable::kPile);
        EXPECT_EQ((play ? t.f().ImgXC : t.f().ImgXK)->Tag, "3A");
        EXPECT_EQ(t.hand(), ",7B,9C,1D,1E");
        EXPECT_FALSE(t.f().HumanMayAct);
        EXPECT_TRUE(t.f().lampLit(Seat::Z));
    }
}

TEST(HandDrag, RefusedDropsMoveNothingAndTheTurnGoesOn) {
    const struct {
        const char* name;
        int slot;
        QPointF target;
        Color shown;
    } cases[] = {
        {"card of another suit on the spot", 2, DragTable::kSpot, kVerdictRed},
        {"joker on the pile", 4, DragTable::kPile, kVerdictRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragTable t("3A,7B,9C,1D,1E", -480, "5A");
        t.press(t.cardCentre(c.slot));
        t.move(c.target);
        t.move(c.target + QPointF(15, 15));
        EXPECT_TRUE(t.spotOutline(c.shown) || t.pileOutline(c.shown));
        t.release(c.target + QPointF(15, 15));
        EXPECT_EQ(t.hand(), "3A,7B,9C,1D,1E");
        EXPECT_TRUE(t.f().HumanMayAct);
        EXPECT_TRUE(t.f().lampLit(Seat::X));
        EXPECT_TRUE(t.outlinesHidden());
    }
}

TEST(HandDrag, SuitChangingDropOpensTheChooserOrEndsTheRoundAndLeavesTheCoverAllButton) {
    for (bool leftEmpty : {false, true}) {
        SCOPED_TRACE(leftEmpty ? "left hand empty" : "left hand holds cards");
        DragTable t("3A,7B,5C,1D,1E", -480, "5A");
        if (leftEmpty) t.setHand(Seat::Z, ",,,,");
        TableForm& f = t.f();
        f.LblQK->Visible = true;
        f.LblQK->Caption = "全扣";
        t.drag(2, DragTable::kSpot);
        EXPECT_EQ(f.ImgXC->Tag, "5C");
        EXPECT_EQ(SuitChooserOpen(t.g()), !leftEmpty);
        EXPECT_EQ(f.Timer8->Enabled(), leftEmpty);
        EXPECT_EQ(f.TableReady, !leftEmpty);
        EXPECT_TRUE(f.HumanMayAct);
        EXPECT_TRUE(f.lampLit(Seat::X)) << "the turn is not ended by the drop";
        EXPECT_EQ(f.LblQK->Caption, "全扣");
        EXPECT_TRUE(f.LblQK->Visible);
    }
}

TEST(HandDrag, GateRefusesTheDragWhileTheTableIsNotReadyOrTheChooserIsOpen) {
    DragTable t;
    t.f().TableReady = false;
    t.press(t.cardCentre(0));
    EXPECT_EQ(t.rt.dragSource, nullptr);
    t.release(t.cardCentre(0));

    DragTable open("3A,7B,5C,1D,1E", -480, "5A");
    open.drag(2, DragTable::kSpot);
    ASSERT_TRUE(SuitChooserOpen(open.g()));
    open.press(open.cardCentre(0));
    EXPECT_EQ(open.rt.dragSource, nullptr);
    open.release(open.cardCentre(0));  // the click takes the play back
    EXPECT_FALSE(SuitChooserOpen(open.g()));
    EXPECT_EQ(open.hand(), "3A,7B,5C,1D,1E");
}

// A drag that does not move its card leaves the selection with the raised card, so the buttons act on
// the card the player sees raised.
TEST(HandDrag, SelectionReturnsToTheRaisedCardWhenTheDropDoesNotAct) {
    const struct {
        const char* name;
        bool raiseFirst;
        std::function<void(DragTable&)> end;
        const char* selected;
    } cases[] = {
        {"refused on the spot", true, [](DragTable& t) { t.release(DragTable::kSpot + QPointF(15, 15)); },
         "0"},
        {"dropped on the bare table", true, [](DragTable& t) { t.release(DragTable::kBare); }, "0"},
        {"cancelled by a modal window", true, [](DragTable& t) { t.g().rt.cancelDrag(); }, "0"},
        {"nothing raised", false, [](DragTable& t) { t.release(DragTable::kBare); }, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DragTable t("3A,7B,9C,1D,1E", -480, "5A");
        if (c.raiseFirst) t.click(0);  // 3A raised: the play button lit
        t.press(t.cardCentre(2));
        EXPECT_EQ(t.f().Lbljilu7->Caption, "2");
        t.move(DragTable::kSpot);
        t.move(DragTable::kSpot + QPointF(15, 15));
        c.end(t);
        EXPECT_EQ(t.f().Lbljilu7->Caption, c.selected);
        EXPECT_EQ(t.hand(), "3A,7B,9C,1D,1E");
    }
    DragTable t("3A,7B,9C,1D,1E", -480, "5A");
    t.click(0);
    t.press(t.cardCentre(2));
    t.release(DragTable::kBare);
    t.f().LblCP->raiseClick();
    EXPECT_EQ(t.f().ImgXC->Tag, "3A") << "the play button plays the raised card";
}

TEST(HandDrag, CentrePanelOverTheHandSpotAndPileShowsTheNoEntryCursorAndStays) {
    DragTable t;
    TableForm& f = t.f();
    for (QPointF target : {t.cardCentre(1), DragTable::kSpot, DragTable::kPile}) {
        t.press(QPointF(4950, 4200));
        t.move(target);
        EXPECT_TRUE(samePicture(f.Picture1->DragIcon, f.Frame1->DragIcon));
        t.release(target);
        EXPECT_EQ(f.Picture1->DragIcon, nullptr);
        EXPECT_EQ(f.Picture1->Left, 4710);
        EXPECT_TRUE(t.outlinesHidden());
    }
    EXPECT_EQ(t.hand(), "3A,7B,9C,1D,1E");
}

}  // namespace
}  // namespace qelvo
