// The fans in which the covered cards are revealed, per seat.
#include <gtest/gtest.h>

#include "scoring/RevealFan.h"

namespace qelvo {
namespace {

// The design places of the seats' reveal templates.
FanPlace designOf(Seat s) {
    // Seat X has no case of its own and reaches the return after the switch.
    switch (s) {
        case Seat::Z:
            return {360, 1680};
        case Seat::S:
            return {1920, 360};
        case Seat::Y:
            return {8640, 4800};
        case Seat::X:
            break;
    }
    return {2160, 6600};
}

// Cards of a left or right seat step 265 twips down or up a column, and cards of a top or bottom
// seat step 250 along a row. For example, Z with one card starts at 3005 and the card sits at 3005
// + 265 = 3270. A full column or row wraps to the next one: Z's 20th card moves 240 right to left
// 600, Y's 18th moves 240 left to 8400, and S's 20th moves 265 down to top 625.
TEST(RevealFan, PlacesPerSeatAndCount) {
    struct Case {
        Seat seat;
        int n;
        FanPlace start;
        // Cards checked by their 1-based number.
        std::vector<std::pair<int, FanPlace>> cards;
    } cases[] = {
        {Seat::Z, 0, {360, 3137.5}, {}},  // no card: the template still moves
        {Seat::Z, 1, {360, 3005}, {{1, {360, 3270}}}},
        {Seat::Z, 2, {360, 3005}, {{1, {360, 3270}}, {2, {360, 3535}}}},
        {Seat::Z, 3, {360, 2740}, {{2, {360, 3270}}}},
        {Seat::Z, 10, {360, 1945}, {{1, {360, 2210}}, {10, {360, 4595}}}},
        {Seat::Z, 11, {360, 1680}, {{1, {360, 1945}}, {11, {360, 4595}}}},
        {Seat::Z, 20, {360, 1680}, {{19, {360, 6715}}, {20, {600, 1945}}}},
        {Seat::S, 1, {4170, 360}, {{1, {4420, 360}}}},
        {Seat::S, 18, {2170, 360}, {{1, {2420, 360}}, {18, {6670, 360}}}},
        {Seat::S, 20, {1920, 360}, {{19, {6670, 360}}, {20, {2170, 625}}}},
        {Seat::Y, 0, {8640, 3342.5}, {}},
        {Seat::Y, 1, {8640, 3475}, {{1, {8640, 3210}}}},
        {Seat::Y, 18, {8640, 4800}, {{1, {8640, 4535}}, {17, {8640, 295}}, {18, {8400, 4800}}}},
        // Later columns of the right seat hold 18 cards: 4800 down to 295.
        {Seat::Y, 36, {8640, 4800}, {{35, {8400, 295}}, {36, {8160, 4800}}}},
        {Seat::X, 1, {4160, 6600}, {{1, {4410, 6600}}}},
        {Seat::X, 16, {2410, 6600}, {{16, {6410, 6600}}}},
        {Seat::X, 27, {2160, 6600}, {{1, {2410, 6600}}, {26, {8660, 6600}}, {27, {2410, 6865}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "seat " << seatIndex(c.seat) << ", " << c.n << " cards");
        // The expected values are computed from each seat's design place, so every case depends on
        // the table returned by designOf.
        const RevealFan fan = revealFan(c.seat, c.n, designOf(c.seat));
        EXPECT_EQ(fan.start, c.start);
        // This is an assertion rather than an expectation so that the indexing below never runs
        // past a fan that is too short.
        ASSERT_EQ(int(fan.cards.size()), c.n);
        for (const auto& [number, place] : c.cards) {
            // Case cards are numbered from 1, while the fan's vector is indexed from 0.
            EXPECT_EQ(fan.cards[number - 1].left, place.left) << "card " << number;
            EXPECT_EQ(fan.cards[number - 1].top, place.top) << "card " << number;
        }
    }
}

// Up to the threshold an odd fan is centred on the same middle card, and nothing wraps.
TEST(RevealFan, ShortFansAreCentredAndNeverWrap) {
    // Threshold is the largest count checked per seat; vertical tells which coordinate moves as
    // cards are added.
    const struct {
        Seat seat;
        int threshold;
        bool vertical;
        double middle;
    } seats[] = {{Seat::Z, 10, true, 3270},
                 {Seat::S, 18, false, 4420},
                 {Seat::Y, 10, true, 3210},
                 {Seat::X, 16, false, 4410}};
    for (const auto& s : seats)
        for (int n = 1; n <= s.threshold; ++n) {
            SCOPED_TRACE(::testing::Message() << "seat " << seatIndex(s.seat) << ", " << n << " cards");
            const RevealFan fan = revealFan(s.seat, n, designOf(s.seat));
            // For odd n this picks the true middle card, e.g. n = 5 gives index 2. For even n it
            // picks the card just before the centre, e.g. n = 4 gives index 1. For Z with n = 2
            // that is card 1, at 3270.
            const FanPlace mid = fan.cards[(n % 2 ? n : n - 1) / 2];
            EXPECT_EQ(s.vertical ? mid.top : mid.left, s.middle);
            // No wrap means every card keeps the design's fixed coordinate: left for a column, top
            // for a row.
            for (const FanPlace& p : fan.cards)
                EXPECT_EQ(s.vertical ? p.left : p.top,
                          s.vertical ? designOf(s.seat).left : designOf(s.seat).top);
        }
}

}  // namespace
}  // namespace qelvo
