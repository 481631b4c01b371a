#pragma once
// Refilling the hands from the pile after each turn, and the human's hand sort.

namespace qelvo {

struct Game;

void TXZ_Timer(Game& g);
void TZZ_Timer(Game& g);
void TSZ_Timer(Game& g);
void TYZ_Timer(Game& g);
// Orders the human's cards by suit A, B, C, D, jokers last, each by number; empty slots stay empty.
void SortHumanHand(Game& g);

}  // namespace qelvo
