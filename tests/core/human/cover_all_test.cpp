// Cover-all: the rule of the offer, the run of covering turns once the pile is empty, the offer and its
// two looks, the activation at the hand-over, the click and the automatic covers at full speed.
#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "human/CoverAllMode.h"
#include "human/CoverAllOffer.h"
#include "human/PlayAndCover.h"
#include "human/SuitChooser.h"
#include "table/TurnEnd.h"

namespace qelvo {
namespace {

using testing::HumanTable;

// A computer seat's covering turn as its own procedures will do it: the cover is counted, then
// the end of its turn lights the next lamp and books the run.
void computerCovers(HumanTable& t, Seat seat) {
    TableForm& f = t.table();
    f.putOutLamps();
    f.setLamp(seat, true);
    UpdateCoverAllOffer(t.g());
    CountCoverRunAtEndOfTurn(t.g());
    f.putOutLamps();
    f.setLamp(nextSeat(seat), true);
}

void humanCovers(HumanTable& t, int slot) {
    t.table().HumanMayAct = true;
    t.click(slot);
    t.table().LblKP->raiseClick();
}

QString offer(const HumanTable& t) {
    const TableForm& f = t.table();
    if (!f.LblQK->Visible) return "none";
    EXPECT_TRUE(f.ImgDB[2]->Visible);
    EXPECT_EQ(f.LblQK->MousePointer, 99);
    if (f.LblQK->Caption == "全扣") {
        EXPECT_EQ(f.LblQK->ForeColor, RGB(0, 0, 255));
        EXPECT_TRUE(f.LblQK->font->bold);
        return "active";
    }
    EXPECT_EQ(f.LblQK->Caption, "全 扣");
    EXPECT_EQ(f.LblQK->ForeColor, RGB(128, 128, 128));
    EXPECT_FALSE(f.LblQK->font->bold);
    return "grey";
}

TEST(CoverAllOffer, IsOfferedToTwoPlainCardsWithoutAUsedCheat) {
    struct Case {
        HandCodes hand;
        int wild, cheat;
        bool offered;
    } const cases[] = {
        {{"3C", "9C", "", "", ""}, -1, 0, true},        {{"3C", "", "", "", "9D"}, 8, 1, true},
        {{"3C", "", "", "", ""}, -1, 0, false},          // one card
        {{"", "", "", "", ""}, -1, 0, false},            // no card
        {{"3C", "9C", "1E", "", ""}, -1, 0, false},      // a joker
        {{"3C", "9C", "8A", "", ""}, 8, 0, false},       // a wild card
        {{"3C", "9C", "8A", "", ""}, -1, 0, true},       // wild cards off
        {{"3C", "9C", "4A", "5A", "6A"}, -1, 2, false},  // a cheat used
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.hand[0].toStdString() << " " << c.hand[1].toStdString() << " "
                     << c.hand[2].toStdString() << " wild " << c.wild << " cheat " << c.cheat);
        EXPECT_EQ(coverAllOffered(c.hand, c.wild, c.cheat), c.offered);
    }
}

TEST(CoverAllOffer, TheFourthCoveringTurnInARowOffersItAndTheHandOverActivatesIt) {
    HumanTable t("3A,7B,9C,1D,6B", -480, "5C");
    TableForm& f = t.table();
    ASSERT_EQ(f.PileCount, 0);
    f.putOutLamps();
    f.setLamp(Seat::Z, true);
    computerCovers(t, Seat::Z);
    computerCovers(t, Seat::S);
    computerCovers(t, Seat::Y);
    EXPECT_EQ(f.Lbljilu18->Caption, "3");
    EXPECT_EQ(offer(t), "none");
    humanCovers(t, 0);  // the fourth cover runs the test: grey, the turn is the left seat's
    EXPECT_EQ(offer(t), "grey");
    EXPECT_EQ(f.Lbljilu18->Caption, "0");  // uncounted, so the end of the human's turn ended the run
    ActivateCoverAllOffer(t.g());
    EXPECT_EQ(offer(t), "active");
}

TEST(CoverAllOffer, AFourthCoverByTheRightSeatOffersItActiveAtOnce) {
    HumanTable t("3A,7B,9C,1D,6B", -480, "5C");
    t.table().Lbljilu18->Caption = "3";
    t.table().Lbljilu19->Caption = "3";
    computerCovers(t, Seat::Y);
    EXPECT_EQ(offer(t), "active");
}

// Every seat's turn ends on the floor below the human: the hooks the wiring sets carry each cover and
// each hand-over to his offer and his mode, whichever seat moved.
TEST(CoverAllOffer, EverySeatsTurnEndReachesTheOfferAndTheModeThroughTheWiring) {
    HumanTable t("3A,7B,9C,1D,6B", -480, "5C");
    TableForm& f = t.table();
    for (Seat s : kComputerSeats) t.setHand(s, "2A,2B,2C,2D,3D");
    ASSERT_EQ(f.PileCount, 0);
    const auto covers = [&](Seat seat) {
        f.putOutLamps();
        f.setLamp(seat, true);
        f.coveredPile(seat)->Tag = "4D";
        RecordCover(t.g(), seat);
        EndTurn(t.g(), seat);
    };
    f.Lbljilu18->Caption = "2";  // two covering turns so far
    f.Lbljilu19->Caption = "2";
    covers(Seat::Z);
    EXPECT_EQ(f.Lbljilu18->Caption, "3");  // counted at the cover
    EXPECT_EQ(f.Lbljilu19->Caption, "3");  // booked at the end of the turn
    covers(Seat::S);                       // the fourth: offered, grey while the turn is not his
    EXPECT_EQ(offer(t), "grey");
    EXPECT_EQ(f.Lbljilu18->Caption, "0");
    covers(Seat::Y);  // the hand-over to the human activates it
    EXPECT_EQ(offer(t), "active");
    EXPECT_TRUE(f.HumanMayAct);

    f.CoverAllMode = true;
    covers(Seat::Y);  // in cover-all mode the hand-over covers his first card
    EXPECT_EQ(f.ImgXK->Tag, "3A");
    EXPECT_EQ(t.hand(), ",7B,9C,1D,6B");
}

TEST(CoverAllOffer, RefusedTestsAndCoversWithCardsInThePileShowNothing) {
    struct Case {
        const char* name;
        const char* hand;
        int wild, cheat, pile;
        const char* run;  // the run after the cover
    } const cases[] = {
        {"a joker", "3A,1E,,,", -1, 0, 0, "3"},
        {"a wild card", "3A,8B,,,", 8, 0, 0, "3"},
        {"one card", "3A,,,,", -1, 0, 0, "3"},
        {"a cheat used", "3A,7B,,,", -1, 2, 0, "3"},
        {"cards in the pile", "3A,7B,,,", -1, 0, 1, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HumanTable t(c.hand);
        t.setWild(c.wild);
        t.table().Lbljilu20->Tag = QString::number(c.cheat);
        if (c.pile) t.setPile({"4D"});
        t.table().Lbljilu18->Caption = c.pile ? "0" : "3";
        UpdateCoverAllOffer(t.g());
        EXPECT_EQ(offer(t), "none");
        EXPECT_EQ(t.table().Lbljilu18->Caption, c.run);
    }
}

TEST(CoverAllOffer, APlayOrCoverByTheButtonsGreysItAndAnEmptiedHandWithdrawsIt) {
    HumanTable t("3A,7B,,,", -480, "5C");
    TableForm& f = t.table();
    f.setLamp(Seat::Y, true);
    f.Lbljilu18->Caption = "3";
    UpdateCoverAllOffer(t.g());
    ASSERT_EQ(offer(t), "active");
    f.putOutLamps();
    f.setLamp(Seat::X, true);

    t.click(0);
    f.LblCP->raiseClick();
    EXPECT_TRUE(f.LblQK->Visible);
    EXPECT_EQ(f.LblQK->Caption, "全 扣");
    EXPECT_EQ(f.LblQK->MousePointer, 0);

    f.putOutLamps();
    f.setLamp(Seat::X, true);
    f.TableReady = true;
    humanCovers(t, 1);
    EXPECT_FALSE(f.LblQK->Visible);
    EXPECT_FALSE(f.ImgDB[2]->Visible);
}

TEST(CoverAllMode, TheClickCoversTheFirstCardAndSpeedsTheComputerSeatsUp) {
    for (bool firstRaised : {false, true}) {
        SCOPED_TRACE(firstRaised ? "first card raised" : "first card at rest");
        HumanTable t(",7B,9C,1D,6B", -480, "5C");
        TableForm& f = t.table();
        f.LblQK->Visible = f.ImgDB[2]->Visible = true;
        setCoverAllActive(t.g(), true);
        t.click(firstRaised ? 1 : 3);
        f.TS->setEnabled(true);

        f.LblQK->raiseClick();
        EXPECT_TRUE(f.CoverAllMode);
        EXPECT_FALSE(f.LblQK->Visible);
        EXPECT_FALSE(f.ImgDB[2]->Visible);
        EXPECT_EQ(f.LblQK->Caption, "全 扣");
        EXPECT_EQ(f.LblQK->MousePointer, 0);
        for (Seat s : kComputerSeats) {
            EXPECT_EQ(f.turnTimer(s)->Interval(), 1);
            EXPECT_EQ(f.savedTurnInterval(s), 1000);
        }
        EXPECT_TRUE(f.TS->Enabled());  // enabled states stay as they were
        EXPECT_FALSE(f.TY->Enabled());
        EXPECT_EQ(f.ImgXK->Tag, "7B");
        EXPECT_EQ(t.hand(), ",,9C,1D,6B");
        EXPECT_TRUE(f.lampLit(Seat::Z));
    }
}

// A card in the first slot is the first card: the click covers it at once, as does a hand-over in the
// mode.
TEST(CoverAllMode, TheFirstSlotsCardIsCoveredAtOnce) {
    for (bool handOver : {false, true}) {
        SCOPED_TRACE(handOver ? "hand-over in the mode" : "the click");
        HumanTable t("7B,9C,1D,6B,", -480, "5C");
        TableForm& f = t.table();
        if (handOver) {
            f.CoverAllMode = true;
            CoverFirstCardInCoverAllMode(t.g());
        } else {
            f.LblQK->Visible = f.ImgDB[2]->Visible = true;
            setCoverAllActive(t.g(), true);
            f.LblQK->raiseClick();
        }
        EXPECT_TRUE(f.CoverAllMode);
        EXPECT_EQ(f.ImgXK->Tag, "7B");
        EXPECT_EQ(t.hand(), ",9C,1D,6B,");
        EXPECT_FALSE(f.HumanMayAct);
    }
}

TEST(CoverAllMode, TheClickRefusesWhereTheButtonsDo) {
    struct Case {
        const char* name;
        void (*spoil)(HumanTable&);
    } const cases[] = {
        {"grey button", [](HumanTable& t) { setCoverAllActive(t.g(), false); }},
        {"wheel turning", [](HumanTable& t) { t.table().TableReady = false; }},
        {"winner shown", [](HumanTable& t) { t.table().LblSYL->Visible = true; }},
        {"chooser open", [](HumanTable& t) { t.table().Frame4->Visible = true; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HumanTable t;
        t.table().LblQK->Visible = true;
        setCoverAllActive(t.g(), true);
        c.spoil(t);
        t.table().LblQK->raiseClick();
        EXPECT_FALSE(t.table().CoverAllMode);
        EXPECT_EQ(t.table().TZ->Interval(), 1000);
        EXPECT_EQ(t.table().LblXK.UBound(), 0);
    }
}

TEST(CoverAllMode, WithAnEmptyHandTheModeIsOnAndNothingIsCovered) {
    HumanTable t(",,,,");
    t.table().LblQK->Visible = true;
    setCoverAllActive(t.g(), true);
    t.table().LblQK->raiseClick();
    EXPECT_TRUE(t.table().CoverAllMode);
    EXPECT_EQ(t.table().TY->Interval(), 1);
    EXPECT_EQ(t.table().LblXK.UBound(), 0);
    EXPECT_FALSE(t.table().TZ->Enabled());
}

TEST(CoverAllMode, EachHandOverCoversTheFirstCardWhileTheTableIsReady) {
    HumanTable t(",7B,9C,1D,6B", -480, "5C");
    TableForm& f = t.table();
    f.CoverAllMode = true;
    CoverFirstCardInCoverAllMode(t.g());
    EXPECT_EQ(f.ImgXK->Tag, "7B");
    EXPECT_FALSE(f.HumanMayAct);

    // The right seat's move set the wheel turning: the human moves by hand this time.
    f.putOutLamps();
    f.setLamp(Seat::X, true);
    f.HumanMayAct = true;
    f.TableReady = false;
    CoverFirstCardInCoverAllMode(t.g());
    EXPECT_EQ(t.hand(), ",,9C,1D,6B");
    EXPECT_TRUE(f.HumanMayAct);

    // Out of cover-all mode nothing happens.
    f.TableReady = true;
    f.CoverAllMode = false;
    CoverFirstCardInCoverAllMode(t.g());
    EXPECT_EQ(t.hand(), ",,9C,1D,6B");
}

}  // namespace
}  // namespace qelvo
