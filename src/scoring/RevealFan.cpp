#include "scoring/RevealFan.h"

#include <algorithm>

namespace qelvo {

namespace {

// One seat's fan: the coordinate that moves (top for the side seats, left for the others), its step,
// the centring constant, the card count above which the fan starts at a fixed place, and the wrap.
struct FanRule {
    bool movesTop;
    double step;
    int centre;
    int threshold;
    double fixedStart;
    double wrapLimit;    // the moving coordinate past which a new column or row starts
    double wrapRestart;  // the moving coordinate a new column or row starts at
    double wrapShift;    // how far the other coordinate moves for a new column or row
};

FanRule ruleOf(Seat seat) {
    switch (seat) {
        case Seat::Z:
            return {true, 265, 6, 10, 1680, 6720, 1945, 240};
        case Seat::S:
            return {false, 250, 10, 18, 1920, 6840, 2170, 265};
        case Seat::Y:
            return {true, -265, 6, 10, 4800, 240, 4800, -240};
        case Seat::X:
            break;
    }
    return {false, 250, 9, 16, 2160, 8760, 2410, 265};
}

}  // namespace

RevealFan revealFan(Seat seat, int n, FanPlace design) {
    const FanRule r = ruleOf(seat);
    RevealFan fan;
    fan.start = design;
    // An even count lies like the odd count below it, with one more card at the end.
    const int m = n > 0 && n % 2 == 0 ? n - 1 : n;
    const double start =
        n > r.threshold ? r.fixedStart : r.fixedStart + ((m - 1) / 2.0 + r.centre - m) * r.step;
    (r.movesTop ? fan.start.top : fan.start.left) = start;
    FanPlace at = fan.start;
    fan.cards.reserve(std::size_t(std::max(n, 0)));
    for (int i = 0; i < n; ++i) {
        double& moving = r.movesTop ? at.top : at.left;
        double& other = r.movesTop ? at.left : at.top;
        moving += r.step;
        const bool wraps = r.step > 0 ? moving > r.wrapLimit : moving < r.wrapLimit;
        if (wraps) {
            moving = r.wrapRestart;
            other += r.wrapShift;
        }
        fan.cards.push_back(at);
    }
    return fan;
}

}  // namespace qelvo
