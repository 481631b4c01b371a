#pragma once
// The human's hand, kept sorted.

namespace qelvo {

struct Game;

// Orders the human's cards by suit A, B, C, D, jokers last, each by number; empty slots stay empty.
void SortHumanHand(Game& g);

}  // namespace qelvo
