// The computer seats' choice of move, per seat and level, with every draw of the generator scripted.
#include "computer/Decision.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <vector>

#include "support/LegalMove.h"
#include "support/QtPrinters.h"
#include "support/ScriptedRandom.h"

namespace qelvo {
namespace {

using testing::ScriptedRandom;

// Every case in kCases runs once for each seat it lists, so one row checks the same hand under
// several seats' rules.
constexpr Seat Z = Seat::Z, S = Seat::S, Y = Seat::Y;
// Draws: a scan from slot 0 up or from slot 4 down; a level roll of n.
constexpr double kUp = 0.0, kDown = 0.6;
// A level roll of n is scripted as the middle of its tenth: roll(3) is 0.35, clear of both 0.3 and
// 0.4.
constexpr double roll(int n) { return n / 10.0 + 0.05; }

// Ranks at their face value except those named, in tenths.
PointsTable pointsWith(std::initializer_list<std::pair<int, int>> changes) {
    // Thirteen ranks at index rank - 1, each at its face value in tenths: rank 9 is 90, that is
    // 9.0 points.
    std::array<Tenths, 13> t{};
    for (int r = 1; r <= 13; ++r) t[r - 1] = r * 10;
    // Named ranks overwrite their face value, so {{9, 15}} makes a 9 worth 1.5; a rank outside 1
    // to 13 would index past the array.
    for (auto [rank, tenths] : changes) t[rank - 1] = tenths;
    // The array becomes a set PointsTable, unlike Around's default of no table.
    return t;
}

// The table around the seat, where it differs from the usual one: suit A set, no wild rank, no
// points table, cards in the pile and in the next seat's hand.
struct Around {
    // -480 is the wheel with suit A set; the opening cases use 0 for no suit yet and one case uses
    // -2400 for a wheel between suits.
    double wheel = -480;
    // -1 means no wild rank; otherwise a rank from 1 to 13, as the random test draws it.
    int wild = -1;
    PointsTable points = std::nullopt;
    bool nextHasCard = true;
    // Any pile above 0 lets the low-card hold-back apply; the case with pile 0 shows nothing is
    // held back then.
    int pile = 20;
};

// One row of expectations: the hand and the card to answer, the scripted draws, and the move,
// target and alert expected back.
struct Case {
    const char* what;
    std::vector<Seat> seats;
    double level;
    Hand hand;
    const char* toAnswer;
    // Consumed in order; the test checks that exactly this many draws were made, so a row lists no
    // more and no fewer than decideMove takes.
    std::vector<double> draws;
    // Expected: the card moved ("" for no move), played or covered, the wheel target, the alert.
    MoveKind kind;
    const char* card;
    // An empty target means the move turns the wheel nowhere.
    const char* target = "";
    bool alert = false;
    Around around = {};
};

constexpr MoveKind Play = MoveKind::Play, Cover = MoveKind::Cover, None = MoveKind::None;

// Hands shared by several rows, each read as five slots in order.
const Hand kMixed{"3A", "12A", "9B", "5D", "1E"};
// Holds no card of suit A, so with suit A set these rows test rank matches, wild cards, hold-backs
// and covers.
const Hand kNoSuitA{"2B", "7C", "1E", "10D", "5B"};

// clang-format off
const Case kCases[] = {
    // Following suit: the first plain card in the tick's scan order.
    {"level 2 plays the first plain card scanning up", {Z, S, Y}, 2, kMixed, "9C", {kUp}, Play, "3A"},
    {"level 2 plays the first plain card scanning down", {Z, S, Y}, 2, kMixed, "9C", {kDown}, Play, "12A"},
    {"level 3: a rank match worth the plain card found is played instead", {Z, S, Y}, 3, kMixed, "9C", {kUp}, Play, "9B", "-480"},
    {"level 3: a rank match worth less than the plain card is kept", {Z, S, Y}, 3, kMixed, "9C", {kDown}, Play, "12A"},
    {"level 3: a rank match worth exactly the plain card found is played instead", {Z, S, Y}, 3, kMixed, "9C", {kUp}, Play, "9B", "-480", false, {.points = pointsWith({{3, 45}, {9, 45}})}},
    {"above level 3 plays as level 3", {S}, 7, kMixed, "9C", {kUp}, Play, "9B", "-480"},
    {"level 3 keeps a lone card of the suit when another suit is preferred", {Z, S, Y}, 3, {"4A", "6D", "8D", "11D", "2B"}, "6C", {kUp}, Play, "6D", "-1920"},
    {"level 2 follows suit with the lone card", {Z, S, Y}, 2, {"4A", "6D", "8D", "11D", "2B"}, "6C", {kDown}, Play, "4A"},
    {"level-3 look-ahead plays the top seat's best card of the suit", {S}, 3, {"3A", "10A", "7A", "2B", "11D"}, "6C", {kUp}, Play, "10A"},
    {"level-3 look-ahead in the other scan order", {S}, 3, {"3A", "10A", "7A", "2B", "11D"}, "6C", {kDown}, Play, "10A"},
    {"side seats do not look ahead, scanning up", {Z, Y}, 3, {"3A", "10A", "7A", "2B", "11D"}, "6C", {kUp}, Play, "3A"},
    {"side seats do not look ahead, scanning down", {Z, Y}, 3, {"3A", "10A", "7A", "2B", "11D"}, "6C", {kDown}, Play, "7A"},
    {"a card of the suit and of the answered rank leaves as a rank match", {Z, S, Y}, 2, {"9A", "5B", "6B", "12C", "13D"}, "9C", {kUp, roll(5)}, Play, "9A", "-960"},
    {"the answered card's empty code: any card of the suit follows", {Z, S, Y}, 2, {"", "5B", "6A", "", "13D"}, "", {kUp}, Play, "6A"},
    // Level rolls: level 2 skips the rank match on 0, level 1 on 0 to 2.
    {"level 2 rolls 1 and plays the rank match", {S}, 2, {"9B", "5D", "12C", "13B", "8D"}, "9C", {kUp, roll(1)}, Play, "9B", "-1920"},
    {"level 2 rolls 0 and covers its lowest card", {S}, 2, {"9B", "5D", "12C", "13B", "8D"}, "9C", {kUp, roll(0)}, Cover, "5D"},
    {"level 1 rolls 3 and plays the rank match", {Z, S, Y}, 1, {"9B", "5D", "12C", "13B", "8D"}, "9C", {kUp, roll(3)}, Play, "9B", "-1920"},
    {"level 1 rolls 2 and covers the last card scanning up", {Z, S, Y}, 1, {"9B", "5D", "12C", "13B", "8D"}, "9C", {kUp, roll(2)}, Cover, "8D"},
    {"level 1 covers the last card scanning down", {Z, S, Y}, 1, {"5B", "12C", "", "8D", ""}, "9C", {kDown, roll(5)}, Cover, "5B"},
    {"level 1 covers the last card scanning up", {Z, S, Y}, 1, {"5B", "12C", "", "8D", ""}, "9C", {kUp, roll(5)}, Cover, "8D"},
    // Low cards hold back a lone wild card while the pile lasts.
    {"a 2 holds the top and right seats back", {S, Y}, 2, kNoSuitA, "9C", {kUp, roll(5)}, Cover, "2B"},
    {"a 2 does not hold the left seat back", {Z}, 2, kNoSuitA, "9C", {kUp, roll(5)}, Play, "1E", "-960"},
    {"a 1 holds the left seat back", {Z}, 2, {"1B", "7C", "1E", "10D", "5B"}, "9C", {kUp, roll(5)}, Cover, "1B"},
    {"a 3 holds only the right seat back", {Y}, 2, {"3B", "7C", "1E", "10D", "5B"}, "9C", {kUp, roll(5)}, Cover, "3B"},
    {"a 3 does not hold the left and top seats back", {Z, S}, 3, {"3B", "7C", "1E", "10D", "5B"}, "9C", {kUp}, Play, "1E", "-960"},
    {"level 1 never holds back", {Z, S, Y}, 1, kNoSuitA, "9C", {kUp, roll(5)}, Play, "1E", "-960"},
    // A level between or below the three is taken by the same tests: 2.5 draws no roll but holds back;
    // below 1 nothing is drawn or held back, and the cover is the lowest card, not the last one met.
    {"level 2.5 holds back without a roll", {S, Y}, 2.5, kNoSuitA, "9C", {kUp}, Cover, "2B"},
    {"level 0 plays its wild card without a roll", {Z, S, Y}, 0, kNoSuitA, "9C", {kUp}, Play, "1E", "-960"},
    {"level 0 covers its lowest card", {Z, S, Y}, 0, {"8B", "12C", "", "5D", ""}, "9C", {kDown}, Cover, "5D"},
    {"two wild cards are not held back", {S}, 2, {"2B", "7C", "1E", "10D", "2E"}, "9C", {kUp, roll(5)}, Play, "1E", "-960"},
    {"with the pile empty nothing is held back", {S}, 2, kNoSuitA, "9C", {kUp, roll(5)}, Play, "1E", "-960", false, {.pile = 0}},
    {"the answered joker's number is no rank match, and its 1 is not the plain card", {Z, S, Y}, 2, {"1A", "5B", "9C", "12D", "2E"}, "1E", {kUp, roll(5)}, Cover, "1A"},
    {"with the wild rank 1 a 1 is no low card but a wild card", {Z}, 2, {"1B", "7C", "8D", "10D", "5B"}, "9C", {kUp, roll(5)}, Play, "1B", "-1920", true, {.wild = 1}},
    // Points table: low by points or by rank; the lowest value is covered.
    {"a 9 worth 1.5 is a low card and covered before a 3", {S, Y}, 2, {"3D", "9B", "1E", "12C", "13C"}, "5C", {kUp, roll(5)}, Cover, "9B", "", false, {.points = pointsWith({{9, 15}})}},
    {"a 9 worth 1.5 does not hold the left seat back", {Z}, 2, {"3D", "9B", "1E", "12C", "13C"}, "5C", {kUp, roll(5)}, Play, "1E", "-1440", false, {.points = pointsWith({{9, 15}})}},
    {"a 2 worth 7 is still low by its rank", {S}, 2, {"2D", "9B", "1E", "12C", "13C"}, "5C", {kUp, roll(5)}, Cover, "2D", "", false, {.points = pointsWith({{2, 70}})}},
    {"a 5 worth 1 is a low card for the left seat", {Z}, 2, {"13D", "5B", "1E", "12C", "13C"}, "8C", {kUp, roll(5)}, Cover, "5B", "", false, {.points = pointsWith({{1, 30}, {5, 10}})}},
    {"level 3 weighs the rank match by points", {Z}, 3, {"3A", "9B", "12A", "13C", "11D"}, "9C", {kUp}, Play, "3A", "", false, {.points = pointsWith({{3, 130}, {9, 5}})}},
    {"equal lowest values: the lower slot is covered", {S}, 2, {"9B", "4C", "10D", "4D", "12B"}, "9C", {kUp, roll(0)}, Cover, "4C"},
    // Wild cards.
    {"a wild-rank card raises the alert and turns the wheel to the preferred suit", {Z, S, Y}, 2, {"9B", "7C", "10D", "12B", "11C"}, "5D", {kUp, roll(5)}, Play, "7C", "-960", true, {.wild = 7}},
    {"with the next hand empty the wild card turns nothing", {Z, S, Y}, 2, {"9B", "7C", "10D", "12B", "11C"}, "5D", {kUp, roll(5)}, Play, "7C", "", true, {.wild = 7, .nextHasCard = false}},
    {"with the next hand empty the rank match turns nothing, and no second choice is made", {S}, 2, {"9B", "5D", "12C", "13B", "8D"}, "9C", {kUp, roll(1)}, Play, "9B", "", false, {.nextHasCard = false}},
    // Opening: no suit yet.
    {"opens with the preferred suit scanning up", {Z, S, Y}, 2, {"4B", "9C", "11B", "7A", "2E"}, "9C", {kUp}, Play, "4B", "-960", false, {.wheel = 0}},
    {"opens with the preferred suit scanning down", {Z, S, Y}, 3, {"4B", "9C", "11B", "7A", "2E"}, "9C", {kDown}, Play, "11B", "-960", false, {.wheel = 0}},
    {"never opens with a wild-rank card", {Z, S, Y}, 3, {"4B", "9C", "11B", "7A", "2E"}, "", {kDown}, Play, "7A", "-480", false, {.wheel = 0, .wild = 4}},
    {"opening turns the wheel even with the next hand empty", {S}, 2, {"", "9C", "", "", ""}, "", {kUp}, Play, "9C", "-1440", false, {.wheel = 0, .nextHasCard = false}},
    {"holding only wild cards it opens with a joker and draws the suit", {Z, S, Y}, 2, {"1E", "", "7C", "", "2E"}, "", {0.3, kUp, 0.8}, Play, "1E", "-1920", false, {.wheel = 0, .wild = 7}},
    {"holding only wild cards, scanning down", {Z, S, Y}, 2, {"1E", "", "7C", "", "2E"}, "", {0.3, kDown, 0.1}, Play, "2E", "-480", false, {.wheel = 0, .wild = 7}},
    {"opening with a wild-rank card raises the alert", {Z, S, Y}, 2, {"", "", "7C", "", ""}, "", {0.3, kUp, 0.6}, Play, "7C", "-1440", true, {.wheel = 0, .wild = 7}},
    // No move.
    {"an empty hand makes no move with a suit set", {Z, S, Y}, 2, {}, "9C", {0.3, kUp, roll(5)}, None, ""},
    {"an empty hand makes no opening", {Z, S, Y}, 3, {}, "", {0.3, kUp}, None, "", "", false, {.wheel = 0}},
    {"a wheel between suits makes no move", {Z, S, Y}, 3, kMixed, "9C", {kUp}, None, "", "", false, {.wheel = -2400}},
};
// clang-format on

TEST(ComputerDecision, MovesPerSeatAndLevel) {
    // Seat rules differ, so each listed seat gets its own fresh view and generator.
    for (const Case& c : kCases)
        for (Seat seat : c.seats) {
            // The trace names the row and the seat, so a failure inside the loop tells which pair
            // broke.
            SCOPED_TRACE(::testing::Message() << c.what << ", seat " << seatLetter(seat).toLatin1());
            // Fields not set here keep SeatView's defaults; every field the rows vary is copied
            // from the case or its Around.
            SeatView v;
            v.hand = readHand(c.hand);
            v.toAnswer = readCode(QString::fromLatin1(c.toAnswer));
            v.wheelTop = c.around.wheel;
            v.wildRank = c.around.wild;
            v.points = c.around.points;
            v.level = c.level;
            // The seat's rules are what make side seats skip the look-ahead and decide which low
            // ranks hold a seat back.
            v.rules = seatRules(seat);
            v.nextHandHasCard = c.around.nextHasCard;
            v.pileCount = c.around.pile;
            ScriptedRandom random;
            // Draws go to the generator one at a time, in the order the row lists them.
            for (double d : c.draws) random.script({d});

            const Decision d = decideMove(v, random);

            EXPECT_EQ(d.kind, c.kind);
            // A negative slot means no card moved; otherwise the slot is mapped back through the
            // row's own text hand, so the expectation is a card code and not an index.
            EXPECT_EQ(d.slot < 0 ? QString() : c.hand[d.slot], QString(c.card));
            EXPECT_EQ(d.wheelTarget, QString(c.target));
            EXPECT_EQ(d.alert, c.alert);
            // Catches both an unused scripted draw and an extra draw the row did not plan for.
            EXPECT_EQ(random.calls(), int(c.draws.size())) << "draws";
        }
}

// Beyond the move itself, the decision records what the seat saw on the way: scan direction, roll,
// wild count, cover candidate, suit preference and look-ahead.
TEST(ComputerDecision, LeavesTheScanRollAndCandidatesOnTheTable) {
    SeatView v;
    v.hand = readHand({"9B", "5D", "12C", "4B", "8D"});
    v.toAnswer = readCode(u"9C");
    v.wheelTop = -480;
    v.level = 2;
    v.rules = seatRules(Seat::S);
    v.pileCount = 10;
    ScriptedRandom random;
    // kDown reverses the scan, and roll(0) is the level-2 roll that skips the rank match, so the
    // seat goes on to cover.
    random.script({kDown, roll(0)});
    const Decision d = decideMove(v, random);
    EXPECT_TRUE(d.scanReversed);
    EXPECT_EQ(d.roll, 0);
    EXPECT_EQ(d.wildCount, 0);
    // The lowest card is 4B, rank 4 at face value: 40 tenths, in slot 3 of 9B, 5D, 12C, 4B, 8D.
    EXPECT_EQ(d.coverCandidateTenths, 40);
    EXPECT_EQ(d.coverCandidateSlot, 3);
    // B is preferred because 9B and 4B give it two plain cards, against one each for D and C.
    EXPECT_EQ(d.preference.suit, u'B');
    EXPECT_FALSE(d.lookAhead);

    // The look-ahead keeps the card it settled on, by value and slot.
    v.hand = readHand({"3A", "10A", "7A", "2B", "11D"});
    v.toAnswer = readCode(u"6C");
    v.level = 3;
    // With 10 worth 2.5 and 7 worth 9.5, the highest-valued card of suit A becomes 7A (3A stays at
    // 3.0).
    v.points = pointsWith({{10, 25}, {7, 95}});
    random.script({kUp});
    const Decision best = decideMove(v, random);
    ASSERT_TRUE(best.lookAhead);
    // 7A sits in slot 2 of 3A, 10A, 7A, and its 95 tenths read as 9.5.
    EXPECT_EQ(best.lookAhead->slot, 2);
    EXPECT_EQ(tenthsText(best.lookAhead->tenths), "9.5");
    // Only the scan is scripted: level 3 draws no roll.
    EXPECT_FALSE(best.roll);
}

TEST(ComputerDecision, AnySuitSetAndAnyCardInHandGiveOneLegalMove) {
    // The fixed seed makes the 20000 rounds the same on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    // A value in [0, n) by modulo.
    const auto pick = [&](int n) { return int(gen() % unsigned(n)); };
    const Seat seats[] = {Z, S, Y};
    for (int round = 0; round < 20000; ++round) {
        Hand hand;
        // Each slot is left empty one time in four, otherwise any of the 54 card codes.
        for (QString& code : hand) code = pick(4) == 0 ? QString() : cardCode(pick(54));
        // One slot is always filled, so no hand is empty and a move of kind None counts as a fault
        // below.
        hand[std::size_t(pick(5))] = cardCode(pick(54));
        // The card to answer is empty one time in eight.
        const QString toAnswer = pick(8) == 0 ? QString() : cardCode(pick(54));
        SeatView v;
        v.hand = readHand(hand);
        v.toAnswer = readCode(toAnswer);
        // The wheel is set to -480, -960, -1440 or -1920.
        v.wheelTop = -480.0 * (1 + pick(4));
        // No wild rank one time in three, otherwise a rank from 1 to 13.
        v.wildRank = pick(3) == 0 ? -1 : 1 + pick(13);
        if (pick(2) == 0) {
            std::array<Tenths, 13> t{};
            // Values in steps of half a point, from 0 to 13.0, with repeats allowed, which
            // produces ties.
            for (Tenths& tenths : t) tenths = 5 * pick(27);
            v.points = t;
        }
        // Levels 0 to 5, so below 1 and above 3 are covered as well as the three levels.
        v.level = pick(6);
        v.rules = seatRules(seats[pick(3)]);
        v.nextHandHasCard = pick(4) != 0;
        v.pileCount = pick(3) == 0 ? 0 : pick(200);
        ScriptedRandom random(round);

        const Decision d = decideMove(v, random);

        // illegalMove gives null for a legal move and otherwise the reason, which is printed with
        // the whole table.
        const char* fault = d.kind == MoveKind::None ? "no move" : testing::illegalMove(hand, toAnswer, v, d);
        ASSERT_EQ(fault, nullptr) << fault << " with " << hand[0].toStdString() << " "
                                  << hand[1].toStdString() << " " << hand[2].toStdString() << " "
                                  << hand[3].toStdString() << " " << hand[4].toStdString() << " to answer "
                                  << toAnswer.toStdString() << " at " << v.wheelTop << ", wild " << v.wildRank
                                  << ", level " << v.level;
        // No table, however drawn, needs more than three draws.
        EXPECT_LE(random.calls(), 3);
    }
}

TEST(SuitPreference, CountsPlainCardsAndPrefersTheMost) {
    struct Case {
        Hand hand;
        int wild;
        std::array<int, 4> counts;
        char suit;
        int preferred, wildCards;
        // -1 leaves the generator unscripted, for hands that hold a plain card.
        double draw = -1;  // scripted when no plain card is held
    };
    // The first row ties A and C at two each and A is chosen. In the second, wild rank 3 turns 3A
    // into a wild card, which drops A to one and makes C preferred with two wild cards. In the
    // third and fourth, with no plain card, the draws 0.55 and 0.99 give C and D.
    const Case cases[] = {
        {{"3A", "7A", "5C", "9C", "1E"}, -1, {2, 0, 2, 0}, 'A', 2, 1},
        {{"3A", "7A", "5C", "9C", "1E"}, 3, {1, 0, 2, 0}, 'C', 2, 2},
        {{"1E", "", "1B", "2E", ""}, 1, {0, 0, 0, 0}, 'C', 0, 3, 0.55},
        {{"", "", "", "", ""}, -1, {0, 0, 0, 0}, 'D', 0, 0, 0.99},
        {{"13D", "", "12D", "10B", ""}, -1, {0, 1, 0, 2}, 'D', 2, 0},
        {{"1E", "2E", "4A", "4B", "4C"}, 2, {1, 1, 1, 0}, 'A', 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.hand[0].toStdString() << " " << c.hand[1].toStdString() << " ... wild " << c.wild);
        ScriptedRandom random;
        if (c.draw >= 0) random.script({c.draw});
        const SuitPreference p = chooseSuit(c.hand, c.wild, random);
        EXPECT_EQ(p.counts, c.counts);
        EXPECT_EQ(p.suit, QChar(c.suit));
        EXPECT_EQ(p.preferredCount, c.preferred);
        // A draw is made only when no plain card is held, and then exactly one.
        EXPECT_EQ(random.calls(), c.draw >= 0 ? 1 : 0);
        // The wild count takes jokers and wild-rank cards alike: with wild 2 the joker 1E and 2E
        // make two.
        EXPECT_EQ(countWildCards(c.hand, c.wild), c.wildCards);
    }
}

}  // namespace
}  // namespace qelvo
