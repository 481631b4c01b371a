// A computer seat's turn on the table: the gate, the move in its order, the cover bookkeeping with
// its notice, the end of the turn and the hand-over to the human.
#include "computer/Turn.h"

#include <gtest/gtest.h>

#include "core/human/HumanTable.h"
#include "table/Options.h"

namespace qelvo {
namespace {

using testing::HumanTable;

constexpr double kUp = 0.0;
constexpr double roll(int n) { return n / 10.0 + 0.05; }

// The loaded table at a computer seat's turn: its lamp lit and its timer armed, the table ready with
// suit A set, `toAnswer` played by the seat before it, every hand full and cards in the pile.
struct ComputerTable : HumanTable {
    ComputerTable(Seat seat, const char* seatHand, const char* toAnswer)
        : HumanTable("3A,7B,9C,1D,6B", -480) {
        TableForm& f = table();
        setHand(Seat::S, "4C,5C,6C,7C,8C");
        setHand(Seat::Y, "4D,5D,6D,7D,8D");
        setHand(seat, seatHand);
        // Earlier cards on view everywhere but at the seat's own spot.
        for (Seat s : kTurnOrder) {
            f.spot(s)->Tag = "2C";
            f.spot(s)->Picture = s == seat ? Picture() : f.facePicture("2C");
        }
        f.spot(previousSeat(seat))->Tag = QString::fromLatin1(toAnswer);
        f.Lbljilu12->Caption = "-1";
        f.putOutLamps();
        f.setLamp(seat, true);
        f.HumanMayAct = false;
        f.turnTimer(seat)->setEnabled(true);
        setPile({"9D", "10D", "11D", "12D", "13D"});
    }
    void level(Seat seat, int level) { g().options().set(*option::computerLevel(seat), level); }
    QString lit() const {
        QString out;
        for (Seat s : kTurnOrder)
            if (table().lampLit(s)) out += seatLetter(s);
        return out;
    }
    QString shownSpots() const {
        QString out;
        for (Seat s : kTurnOrder)
            if (table().spot(s)->Picture) out += seatLetter(s);
        return out;
    }
};

TEST(ComputerTurn, WaitsWhileTheTableIsNotReadyAndDrawsNothing) {
    ComputerTable t(Seat::S, "3A,12A,9B,5D,1E", "9C");
    TableForm& f = t.table();
    f.TableReady = false;
    f.LbljiluA->Caption = "left seat's";
    const int draws = t.random.calls();
    t.clock.advance(3000);
    EXPECT_EQ(t.hand(Seat::S), "3A,12A,9B,5D,1E");
    EXPECT_EQ(f.LbljiluA->Caption, "left seat's");
    EXPECT_EQ(t.random.calls(), draws);
    EXPECT_TRUE(f.TS->Enabled());

    f.TableReady = true;
    t.clock.advance(1000);
    EXPECT_FALSE(f.TS->Enabled());
    EXPECT_EQ(t.lit(), "Y");
}

TEST(ComputerTurn, APlainCardIsPlayedAndTheTurnPassesOn) {
    ComputerTable t(Seat::S, "3A,12A,9B,5D,1E", "9C");
    TableForm& f = t.table();
    t.level(Seat::S, 2);
    t.random.script({kUp});
    TS_Timer(t.g());

    EXPECT_EQ(f.ImgSC->Tag, "3A");
    EXPECT_TRUE(samePicture(f.ImgSC->Picture, f.facePicture("3A")));
    EXPECT_EQ(f.Img3[0]->Tag, "");
    EXPECT_FALSE(f.Img3[0]->Picture);
    // What the seat's thinking leaves behind.
    EXPECT_EQ(f.LbljiluA->Caption + f.LbljiluB->Caption + f.LbljiluC->Caption + f.LbljiluD->Caption, "2101");
    EXPECT_EQ(f.Lbljilu9->Caption, "A");
    EXPECT_EQ(f.Lbljilu8->Caption, "2");
    EXPECT_EQ(f.ScanFrom * 100 + f.ScanTo * 10 + f.ScanStep, 41);
    // The end of the turn: the refill and the right seat armed, only the new card on view.
    EXPECT_FALSE(f.TS->Enabled());
    EXPECT_TRUE(f.TSZ->Enabled());
    EXPECT_TRUE(f.TY->Enabled());
    EXPECT_EQ(t.lit(), "Y");
    EXPECT_EQ(t.shownSpots(), "S");
    EXPECT_EQ(f.ImgZC->Tag, "9C");
    EXPECT_TRUE(f.TableReady);
    EXPECT_FALSE(f.Timer5->Enabled());
    EXPECT_FALSE(f.Timer8->Enabled());
}

TEST(ComputerTurn, ARankMatchTurnsTheWheelAndTheNextSeatWaitsForIt) {
    ComputerTable t(Seat::S, "3A,12A,9B,5D,1E", "9C");
    TableForm& f = t.table();
    t.level(Seat::S, 3);
    t.random.script({kUp});
    TS_Timer(t.g());

    EXPECT_EQ(f.ImgSC->Tag, "9B");
    EXPECT_EQ(f.Lbljilu3->Caption, "-480");
    EXPECT_FALSE(f.TableReady);
    EXPECT_TRUE(f.Timer5->Enabled());
    EXPECT_TRUE(f.TY->Enabled());
    EXPECT_EQ(t.lit(), "Y");

    // The right seat moves only once the wheel has stopped, and hands the turn to the human.
    f.TY->tick();
    EXPECT_EQ(t.hand(Seat::Y), "4D,5D,6D,7D,8D");
    t.clock.advance(10000);
    EXPECT_TRUE(f.TableReady);
    EXPECT_EQ(t.lit(), "X");
    EXPECT_TRUE(f.HumanMayAct);
    EXPECT_EQ(f.PileCount, 3) << "the top and right seats were refilled";
}

TEST(ComputerTurn, AWildRankCardRaisesTheAlertAndAnEmptyNextHandEndsTheRound) {
    ComputerTable t(Seat::S, "9B,7C,10D,12B,11C", "5D");
    TableForm& f = t.table();
    f.Lbljilu12->Caption = "7";
    t.setHand(Seat::Y, "");
    t.level(Seat::S, 2);
    t.random.script({kUp, roll(5)});
    const QString target = f.Lbljilu3->Caption;
    TS_Timer(t.g());

    EXPECT_EQ(f.ImgSC->Tag, "7C");
    EXPECT_TRUE(f.LblST->Visible);
    EXPECT_TRUE(f.Timer9->Enabled());
    // Nobody is left to answer: no suit change, the round end instead.
    EXPECT_EQ(f.Lbljilu3->Caption, target);
    EXPECT_FALSE(f.Timer5->Enabled());
    EXPECT_FALSE(f.TableReady);
    EXPECT_TRUE(f.Timer8->Enabled());
    EXPECT_TRUE(f.TY->Enabled());
    f.Timer9->tick();
    EXPECT_FALSE(f.LblST->Visible);
}

// The seat that reaches the wild-card step counts the jokers and wild-rank cards of its own hand, the
// fifth slot too, and leaves the count on the table; a seat that answers earlier leaves it alone.
TEST(ComputerTurn, TheSeatToMoveLeavesItsWildCardCount) {
    struct Case {
        Seat seat;
        const char* hand;
        const char* played;
        const char* count;
    } const cases[] = {
        {Seat::Z, "9B,1E,10D,12B,7C", "1E", "2"},
        {Seat::S, "9B,1E,10D,12B,7C", "1E", "2"},
        {Seat::Y, "9B,1E,10D,12B,7C", "1E", "2"},
        {Seat::S, "9B,12B,10D,1E,7C", "1E", "2"},
        {Seat::S, "9B,12B,10D,13B,7C", "7C", "1"},
        {Seat::S, "9B,3A,10D,1E,7C", "3A", "left"},  // a plain card answers first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << seatLetter(c.seat).toLatin1() << " " << c.hand);
        // Suit A and a 5D to answer: no plain card and no rank match in the hands above.
        ComputerTable t(c.seat, c.hand, "5D");
        TableForm& f = t.table();
        f.Lbljilu12->Caption = "7";
        f.Lbljilu17->Caption = "left";
        t.level(c.seat, 3);
        t.random.script({kUp});
        f.turnTimer(c.seat)->tick();
        EXPECT_EQ(f.spot(c.seat)->Tag, c.played);
        EXPECT_EQ(f.Lbljilu17->Caption, c.count);
    }
}

TEST(ComputerTurn, OpeningWithOnlyWildCardsLeadsAJokerInsteadOfWaitingForEver) {
    ComputerTable t(Seat::Z, "1E,,7C,,2E", "");
    TableForm& f = t.table();
    f.Picture2->Top = 0;
    f.Lbljilu12->Caption = "7";
    t.random.script({0.3, kUp, 0.8});
    TZ_Timer(t.g());

    EXPECT_EQ(f.ImgZC->Tag, "1E");
    EXPECT_FALSE(f.LblZT->Visible);
    EXPECT_EQ(f.Lbljilu3->Caption, "-1920");
    EXPECT_TRUE(f.Timer5->Enabled());
    EXPECT_EQ(t.lit(), "S");
}

TEST(ComputerCover, TheCardToAnswerTravelsOnWithNoticeAndCount) {
    ComputerTable t(Seat::Z, "1B,7C,1E,10D,5B", "9C");
    TableForm& f = t.table();
    f.LblZK.Load(1)->Tag = "4C";
    f.Lbljilu6->Caption = "3";
    t.level(Seat::Z, 2);
    t.random.script({kUp, roll(5)});
    TZ_Timer(t.g());

    EXPECT_EQ(t.hand(Seat::Z), ",7C,1E,10D,5B");
    EXPECT_EQ(f.ImgZK->Tag, "1B");
    EXPECT_TRUE(samePicture(f.ImgZK->Picture, f.backPicture()));
    EXPECT_EQ(f.LblZK.UBound(), 2);
    EXPECT_EQ(f.LblZK[2]->Tag, "1B");
    EXPECT_TRUE(f.LblZKZS->Visible);
    EXPECT_EQ(f.LblZKZS->Caption, "x2");
    EXPECT_EQ(f.Lbljilu6->Caption, "14");
    EXPECT_EQ(f.Lbljilu6->Tag, "0");
    EXPECT_EQ(f.ImgZC->Tag, "9C");
    EXPECT_TRUE(f.LblZDK->Visible);
    // A cover clears no card from view; the pile still holds cards, so no run is counted.
    EXPECT_EQ(t.shownSpots(), "XSY");
    EXPECT_EQ(f.Lbljilu18->Caption, "0");
    EXPECT_EQ(t.lit(), "S");

    t.clock.advance(799);
    EXPECT_TRUE(f.LblZDK->Visible);
    t.clock.advance(1);
    EXPECT_FALSE(f.LblZDK->Visible);
    EXPECT_FALSE(f.TZDK->Enabled());

    // The top seat covers too and passes the same card on.
    t.setHand(Seat::S, "2B,7C,1E,10D,5B");
    t.level(Seat::S, 2);
    t.random.script({kUp, roll(5)});
    TS_Timer(t.g());
    EXPECT_EQ(f.ImgSK->Tag, "2B");
    EXPECT_EQ(f.ImgSC->Tag, "9C");
    EXPECT_EQ(f.LblSKZS->Caption, "x1");
    EXPECT_TRUE(f.LblSDK->Visible);
}

TEST(ComputerCover, WithThePileEmptyCoversCountARunThatAPlayEnds) {
    ComputerTable t(Seat::Z, "1B,7C,4D,10D,5B", "9C");
    TableForm& f = t.table();
    t.setPile({});
    t.level(Seat::Z, 2);
    t.random.script({kUp, roll(5)});
    TZ_Timer(t.g());
    EXPECT_EQ(f.ImgZK->Tag, "1B");
    EXPECT_EQ(f.Lbljilu18->Caption + f.Lbljilu19->Caption, "11");

    t.setHand(Seat::S, "3A,12A,9B,5D,1E");
    t.level(Seat::S, 2);
    t.random.script({kUp});
    TS_Timer(t.g());
    EXPECT_EQ(f.ImgSC->Tag, "3A");
    EXPECT_EQ(f.Lbljilu18->Caption + f.Lbljilu19->Caption, "00");
}

TEST(ComputerHandOver, TheRightSeatGivesTheTurnToTheHuman) {
    ComputerTable t(Seat::Y, "3A,12A,9B,5D,1E", "9C");
    TableForm& f = t.table();
    t.setPile({});
    f.LblQK->Visible = true;
    f.LblQK->Caption = "全 扣";
    t.level(Seat::Y, 2);
    t.random.script({kUp});
    TY_Timer(t.g());

    EXPECT_EQ(f.ImgYC->Tag, "3A");
    EXPECT_FALSE(f.TY->Enabled());
    EXPECT_TRUE(f.TYZ->Enabled());
    EXPECT_FALSE(f.TZ->Enabled());
    EXPECT_TRUE(f.HumanMayAct);
    EXPECT_EQ(t.lit(), "X");
    EXPECT_EQ(f.LblQK->Caption, "全扣");
    EXPECT_EQ(t.hand(), "3A,7B,9C,1D,6B");
}

TEST(ComputerHandOver, InCoverAllModeTheHumansFirstCardIsCoveredUnlessTheWheelTurns) {
    struct Case {
        const char* rightHand;
        int level;
        bool covered;
    };
    // A plain card keeps the table ready; a rank match at level 3 turns the wheel.
    const Case cases[] = {{"3A,12A,9B,5D,1E", 2, true}, {"3A,12A,9B,5D,1E", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        ComputerTable t(Seat::Y, c.rightHand, "9C");
        TableForm& f = t.table();
        t.setHand(Seat::X, ",7B,9C,1D,6B");
        f.CoverAllMode = true;
        t.level(Seat::Y, c.level);
        t.random.script({kUp});
        TY_Timer(t.g());

        EXPECT_EQ(t.hand(), c.covered ? ",,9C,1D,6B" : ",7B,9C,1D,6B");
        EXPECT_EQ(f.ImgXK->Tag, c.covered ? "7B" : "");
        EXPECT_EQ(f.TZ->Enabled(), c.covered);
        EXPECT_EQ(t.lit(), c.covered ? "Z" : "X");
    }
}

TEST(ComputerHandOver, AnEmptyHumanHandEndsTheRoundWithoutCoverAll) {
    ComputerTable t(Seat::Y, "3A,12A,9B,5D,1E", "9C");
    TableForm& f = t.table();
    t.setHand(Seat::X, "");
    f.CoverAllMode = true;
    t.level(Seat::Y, 2);
    t.random.script({kUp});
    TY_Timer(t.g());
    EXPECT_FALSE(f.TableReady);
    EXPECT_TRUE(f.Timer8->Enabled());
    EXPECT_EQ(f.LblXK.UBound(), 0);
}

TEST(ComputerTurn, TurnsGoRoundFromTheLeftSeatToTheHuman) {
    ComputerTable t(Seat::Z, "3A,12A,9B,5D,1E", "9C");
    TableForm& f = t.table();
    // Long enough for a wheel's whole turn after a suit change.
    t.clock.advance(20000);
    EXPECT_EQ(t.lit(), "X");
    EXPECT_TRUE(f.HumanMayAct);
    EXPECT_EQ(f.PileCount, 2) << "each computer seat moved once and was refilled";
    for (Seat s : kComputerSeats) EXPECT_FALSE(t.table().handEmpty(s));
}

}  // namespace
}  // namespace qelvo
