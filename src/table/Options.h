#pragma once
// The options the table reads while a round runs.

namespace qelvo {

struct Game;

// 1 normal, 2 optimised, 3 off.
int animationMode(const Game& g);
// The pile counter is kept (animation off, or the option on).
bool showPileCount(const Game& g);

}  // namespace qelvo
