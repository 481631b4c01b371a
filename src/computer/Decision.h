#pragma once
// How a computer seat chooses its move: a pure function of what the seat sees and of the draws of the
// one generator, so that a table of cases and a fuzz target can drive it without a window.
#include <QChar>
#include <QString>
#include <array>
#include <optional>

#include "scoring/Scores.h"
#include "services/Random.h"
#include "table/Cards.h"

namespace qelvo {

using Hand = std::array<QString, 5>;
// A hand as the seat reads it: each code read once.
using HandReading = std::array<CodeReading, 5>;
HandReading readHand(const Hand& hand);

// What sets the three seats apart besides their places on the table and their levels.
struct SeatRules {
    int lowRank;             // ranks 1..lowRank are low cards
    Tenths lowPointsTenths;  // with a points table, cards worth at most this are low cards too
    bool looksAhead;         // at level 3, plays its most valuable card of the suit
};
SeatRules seatRules(Seat seat);

// Plain cards per suit A..D, and the suit the seat would rather play.
struct SuitPreference {
    std::array<int, 4> counts{};
    int preferredCount = 0;  // 0 when the suit was drawn
    QChar suit;              // always one of 'A'..'D'
};
// Counts the plain cards per suit; the most wins, ties the earlier letter; with no plain card at all
// the suit is drawn (one draw).
SuitPreference chooseSuit(const Hand& hand, int wildRank, Random& random);
// Jokers and cards of the wild rank.
int countWildCards(const Hand& hand, int wildRank);

// Everything a seat looks at when it moves: the codes as read from the table, not copied.
struct SeatView {
    HandReading hand;
    CodeReading toAnswer;  // the previous seat's spot; empty after a refill cleared it
    double wheelTop = 0;   // 0 no suit yet, -480..-1920 suits A..D
    int wildRank = -1;     // 1..13, -1 for none
    PointsTable points;    // card values: the rank, or the table's points while one is in force
    double level = 2;      // the seat's level, 3 the strongest (any number: the tests compare it)
    SeatRules rules{2, 20, true};
    bool nextHandHasCard = true;  // the suit changes only while the next seat can answer
    int pileCount = 0;
};

enum class MoveKind { None, Play, Cover };
enum class PlayKind { Opening, Plain, RankMatch, Wild };

// A card value and the slot that holds it.
struct ValueAtSlot {
    Tenths tenths = 0;
    int slot = -1;
};

struct Decision {
    MoveKind kind = MoveKind::None;
    PlayKind play = PlayKind::Plain;
    int slot = -1;
    bool alert = false;   // a wild-rank card that is not a joker was played
    QString wheelTarget;  // not empty: the wheel turns there and the table waits for it
    // What the seat leaves on the table besides its move.
    SuitPreference preference;  // after the second choice of a rank match, if it ran
    bool scanReversed = false;
    std::optional<int> roll;
    std::optional<int> wildCount;
    std::optional<ValueAtSlot> lookAhead;        // the top seat's best card of the suit
    std::optional<Tenths> coverCandidateTenths;  // lowest coverable value found
    std::optional<int> coverCandidateSlot;
};

// One tick of a seat whose table is ready: draws from `random` in the order the seat always has
// (a suit draw when it holds no plain card, the scan order, the level roll, a second suit draw).
Decision decideMove(const SeatView& view, Random& random);

}  // namespace qelvo
