#pragma once
// Where the covered cards of a seat lie when they are turned face up at the end of a round: a fan
// centred beside the seat while it is short, columns (side seats) or rows (top seat, human) that
// wrap once it is long.
#include <vector>

#include "table/Cards.h"

namespace qelvo {

struct FanPlace {
    double left = 0, top = 0;
    friend bool operator==(const FanPlace&, const FanPlace&) = default;
};

struct RevealFan {
    FanPlace start;               // the template's place: the fan's first card lies one step from it
    std::vector<FanPlace> cards;  // cards 1..n in covering order
};

// The fan of n covered cards of a seat, the template lying at its design place `design`.
RevealFan revealFan(Seat seat, int n, FanPlace design);

}  // namespace qelvo
