#pragma once
// Refilling the hands from the pile after each turn.

namespace qelvo {

struct Game;

// TXZ, TZZ, TSZ, TYZ: refill the human's, left, top and right hand from the pile after the seat's
// turn, one card at a time.
void TXZ_Timer(Game& g);
void TZZ_Timer(Game& g);
void TSZ_Timer(Game& g);
void TYZ_Timer(Game& g);

// Connects the refill timers.
void wireRefills(Game& g);

}  // namespace qelvo
