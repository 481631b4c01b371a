#pragma once
// The computer seats' "！" alert after a wild-rank card.

namespace qelvo {

struct Game;

// Hides the first visible alert of the left, top and right seats.
void Timer9_Timer(Game& g);

}  // namespace qelvo
