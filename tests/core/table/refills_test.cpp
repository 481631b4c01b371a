// Hand refills from the pile after a turn, and the sort of the human's hand.
#include "table/Refills.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <map>

#include "support/GameFixture.h"
#include "table/HandSort.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// Drives the refill timers and the hand sort on a fixture table. Helpers write five-slot hands and
// a pile from comma-separated codes. Each test enables a refill timer and advances the fake clock,
// or calls the tick directly, then checks hands, pictures, pile slots, the counter label, spot
// tags and HumanMayAct. cardsOnTable is taken before a refill and compared after it, so a refill
// must move a card, never copy or drop one. Pile slots in Imgmi count from 1, and PileCount names
// the top.
const Seat kSeats[] = {Seat::X, Seat::Z, Seat::S, Seat::Y};

// "13A,2B,,1E,5A": the five slots, an empty part for an empty slot.
QStringList codes(const QString& text) { return text.split(u','); }

// An empty code gives a null picture. Only the human seat X shows faces; every other seat shows
// the back.
Picture pictureOf(const TableForm& f, Seat seat, const QString& code) {
    if (code.isEmpty()) return {};
    return seat == Seat::X ? f.facePicture(code) : f.backPicture();
}

// Expects at least five comma-separated parts; fewer would index past the end of the split list.
void setHand(TableForm& f, Seat seat, const char* text) {
    const QStringList cards = codes(text);
    for (int i = 0; i < 5; ++i) {
        f.hand(seat)[i]->Tag = cards[i];
        f.hand(seat)[i]->Picture = pictureOf(f, seat, cards[i]);
    }
}

// The inverse of setHand's format: five tags joined by commas, with an empty tag as an empty part.
QString hand(const TableForm& f, Seat seat) {
    QStringList out;
    for (int i = 0; i < 5; ++i) out << f.hand(seat)[i]->Tag;
    return out.join(u',');
}

// The pile, bottom card first; the last one is on top.
void setPile(TableForm& f, const QStringList& cards) {
    // Slots above the new count are left as they were. Every laid card is made visible and face
    // down.
    for (int i = 0; i < int(cards.size()); ++i) {
        Image* slot = f.Imgmi[i + 1];
        slot->Tag = cards[i];
        slot->Picture = f.backPicture();
        slot->Visible = true;
    }
    f.PileCount = int(cards.size());
}

// How often each code lies in the hands and the pile.
std::map<QString, int> cardsOnTable(const TableForm& f) {
    std::map<QString, int> out;
    for (Seat s : kSeats)
        for (int i = 0; i < 5; ++i)
            if (!f.hand(s)[i]->Tag.isEmpty()) ++out[f.hand(s)[i]->Tag];
    // Only pile slots up to PileCount are counted, so a slot taken off the top drops out. Table
    // spots are not counted at all.
    for (int i = 1; i <= f.PileCount; ++i) ++out[f.Imgmi[i]->Tag];
    return out;
}

// One row per refill timer. timer is a member pointer, so the same scenarios can enable each
// seat's own timer.
struct Refill {
    const char* name;
    Seat seat;
    Timer* TableForm::*timer;
    Seat clears;  // the spot whose tag the refill clears
    bool setsHumanMayAct;
    bool hidesEmptySlots;  // when the pile was empty at the start
};
const Refill kRefills[] = {
    {"TXZ", Seat::X, &TableForm::TXZ, Seat::S, false, false},
    {"TZZ", Seat::Z, &TableForm::TZZ, Seat::Y, false, true},
    {"TSZ", Seat::S, &TableForm::TSZ, Seat::X, false, false},
    {"TYZ", Seat::Y, &TableForm::TYZ, Seat::Z, true, true},
};

TEST(Refills, FillTheLowestEmptySlotsFromTheTopOfThePile) {
    struct Scenario {
        const char* name;
        QStringList pile;
        const char* before;
        const char* computerAfter;
        const char* humanAfter;
        const char* counter;  // LblWZPZS afterwards, null when untouched
        bool counterVisible;
    };
    // With the pile 9C,1A the top is 1A. A computer seat puts it in slot 2, its lowest empty slot.
    // The human's hand is then sorted, giving 1A,5A,13A,2B,1E. The counter shows what is left, x1,
    // and is hidden once nothing is left. An empty pile leaves the counter untouched.
    const Scenario scenarios[] = {
        {"two cards left", {"9C", "1A"}, "13A,2B,,1E,5A", "13A,2B,1A,1E,5A", "1A,5A,13A,2B,1E", "x1", true},
        {"the last card", {"1A"}, "13A,,2B,,5A", "13A,1A,2B,,5A", "1A,5A,13A,,2B", "x0", false},
        {"empty pile", {}, "13A,,2B,,5A", "13A,,2B,,5A", "13A,,2B,,5A", nullptr, true},
        {"empty pile, the fifth slot empty", {}, "13A,2B,,5A,", "13A,2B,,5A,", "13A,2B,,5A,", nullptr, true},
    };
    for (const Refill& r : kRefills)
        for (const Scenario& sc : scenarios) {
            SCOPED_TRACE(::testing::Message() << r.name << ", " << sc.name);
            GameFixture fx;
            fx.settings.save("牌背", "6");
            // The counter is switched on, so refills rewrite its caption.
            fx.settings.save("显示牌数", "1");
            fx.start();
            TableForm& f = fx.table();
            setHand(f, r.seat, sc.before);
            setPile(f, sc.pile);
            f.LblWZPZS->Caption = "untouched";
            f.LblWZPZS->Visible = true;
            // Every spot gets a tag, so the one spot a refill clears can be told from the rest.
            for (Seat s : kSeats) f.spot(s)->Tag = "5D";
            const auto before = cardsOnTable(f);

            (f.*r.timer)->setEnabled(true);
            fx.clock.advance(200);

            EXPECT_FALSE((f.*r.timer)->Enabled()) << "one shot";
            const QString want = r.seat == Seat::X ? sc.humanAfter : sc.computerAfter;
            EXPECT_EQ(hand(f, r.seat), want);
            const QStringList after = codes(want);
            const QStringList empty = codes(sc.before);
            for (int i = 0; i < 5; ++i) {
                const Image* slot = f.hand(r.seat)[i];
                EXPECT_TRUE(samePicture(slot->Picture, pictureOf(f, r.seat, after[i]))) << "slot " << i;
                // Only Z and Y hide their empty slots, and only when the pile was empty before the
                // refill.
                const bool hidden = sc.pile.isEmpty() && r.hidesEmptySlots && empty[i].isEmpty();
                EXPECT_EQ(slot->Visible, !hidden) << "slot " << i;
            }
            EXPECT_EQ(cardsOnTable(f), before) << "no card lost or doubled";
            const int taken = int(sc.pile.size()) - f.PileCount;
            // A refill takes at most one card, even when the hand has two empty slots.
            EXPECT_EQ(taken, sc.pile.isEmpty() ? 0 : 1);
            for (int i = 1; i <= int(sc.pile.size()); ++i) {
                // Slots above the new PileCount must be emptied: hidden, untagged and without a
                // picture.
                const bool gone = i > f.PileCount;
                EXPECT_EQ(f.Imgmi[i]->Visible, !gone) << "pile slot " << i;
                EXPECT_EQ(f.Imgmi[i]->Tag.isEmpty(), gone) << "pile slot " << i;
                EXPECT_EQ(!f.Imgmi[i]->Picture, gone) << "pile slot " << i;
            }
            EXPECT_EQ(f.LblWZPZS->Caption, sc.counter ? sc.counter : "untouched");
            EXPECT_EQ(f.LblWZPZS->Visible, sc.counterVisible);
            for (Seat s : kSeats)
                EXPECT_EQ(f.spot(s)->Tag, s == r.clears ? "" : "5D") << seatLetter(s).toLatin1();
            EXPECT_EQ(f.HumanMayAct, r.setsHumanMayAct);
        }
}

// The counter setting keeps its default, off. The caption therefore stays x2 though the pile drops
// to one card, and the label stays hidden.
TEST(Refills, CounterOffIsLeftAlone) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    setHand(f, Seat::S, "1A,,2A,3A,4A");
    setPile(f, {"5B", "6B"});
    f.LblWZPZS->Caption = "x2";
    TSZ_Timer(fx.g());
    EXPECT_EQ(hand(f, Seat::S), "1A,6B,2A,3A,4A");
    EXPECT_EQ(f.LblWZPZS->Caption, "x2");
    EXPECT_FALSE(f.LblWZPZS->Visible);
}

// Both timers fall due on the same advance. Z's refill takes the only card, and S's then finds the
// pile empty, so S's hand is unchanged.
TEST(Refills, TwoRefillsDueAtOnceShareTheLastCard) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    setHand(f, Seat::Z, "1A,,2A,3A,4A");
    setHand(f, Seat::S, "5A,,6A,7A,8A");
    setPile(f, {"3C"});
    f.TZZ->setEnabled(true);
    f.TSZ->setEnabled(true);
    fx.clock.advance(200);
    EXPECT_EQ(hand(f, Seat::Z), "1A,3C,2A,3A,4A");
    EXPECT_EQ(hand(f, Seat::S), "5A,,6A,7A,8A");
    EXPECT_EQ(f.PileCount, 0);
}

// Pending events run while a refill places its card; another refill that runs then takes the next card.
TEST(Refills, ARefillRunningInsideAnotherTakesTheNextCard) {
    struct Case {
        Seat outer, inner;
        void (*innerTick)(Game&);
    };
    const Case cases[] = {
        {Seat::Z, Seat::S, TSZ_Timer}, {Seat::X, Seat::Y, TYZ_Timer}, {Seat::Y, Seat::X, TXZ_Timer}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << seatLetter(c.outer).toLatin1() << " then " << seatLetter(c.inner).toLatin1());
        GameFixture fx;
        fx.settings.save("显示牌数", "1");
        fx.start();
        TableForm& f = fx.table();
        setHand(f, c.outer, "1A,,2A,3A,4A");
        setHand(f, c.inner, "5A,,6A,7A,8A");
        setPile(f, {"7D", "8D", "9D"});
        const auto before = cardsOnTable(f);
        bool ran = false;
        // The hook runs the inner tick once. Because ran is already set, the inner refill's own
        // event pump cannot start it again.
        fx.rt.doEvents = [&] {
            if (ran) return;
            ran = true;
            c.innerTick(fx.g());
        };
        // Finds the outer seat's timer by looking up kRefills with that seat's index.
        const Refill& outer = kRefills[seatIndex(c.outer)];
        (f.*outer.timer)->setEnabled(true);
        fx.clock.advance(200);

        ASSERT_TRUE(ran);
        // The outer refill takes the top card 9D and the inner one takes 8D, so only 7D is left in
        // slot 1.
        EXPECT_TRUE(hand(f, c.outer).contains("9D")) << hand(f, c.outer).toStdString();
        EXPECT_TRUE(hand(f, c.inner).contains("8D")) << hand(f, c.inner).toStdString();
        EXPECT_EQ(f.PileCount, 1);
        EXPECT_EQ(f.Imgmi[1]->Tag, "7D");
        EXPECT_EQ(f.LblWZPZS->Caption, "x1");
        EXPECT_EQ(cardsOnTable(f), before) << "no card lost or doubled";
    }
}

TEST(HandSort, SuitsInOrderJokersLastEachByNumber) {
    struct Case {
        const char *before, *after;
    };
    // In the first row the four cards are sorted into the occupied slots, and the empty third slot
    // stays empty. In the last row the blank first code drops out, and 1.5B sorts among the B
    // cards.
    const Case cases[] = {
        {"13A,2B,,1E,5A", "5A,13A,,2B,1E"},
        {"7C,7C,2E,1E,3D", "7C,7C,3D,1E,2E"},
        {"2E,1E,13D,1A,13A", "1A,13A,13D,1E,2E"},
        {"10B,1B,12B,3B,11B", "1B,3B,10B,11B,12B"},
        {"9D,,,,1A", "1A,,,,9D"},
        {",,4C,,", ",,4C,,"},
        {",,,,", ",,,,"},
        // Codes no deck holds, as a cheat edit may leave them: a suit other than A..E or a number
        // outside 1..13 drops out of the hand; a number is read up to its first other character.
        {"5F,2B,14B,0A,3C", "2B,3C,,,"},
        {" ,5A,1.5B, 7C,13A", "5A,13A,1.5B, 7C,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        GameFixture fx;
        fx.start();
        TableForm& f = fx.table();
        setHand(f, Seat::X, c.before);
        SortHumanHand(fx.g());
        EXPECT_EQ(hand(f, Seat::X), c.after);
        const QStringList after = codes(c.after);
        // The pictures must follow the tags to their new slots, not stay where the cards were.
        for (int i = 0; i < 5; ++i)
            EXPECT_TRUE(samePicture(f.Img1[i]->Picture, pictureOf(f, Seat::X, after[i]))) << "slot " << i;
    }
}

}  // namespace
}  // namespace qelvo
