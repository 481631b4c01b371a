#pragma once
// What a computer seat's move leaves behind: the cover booked with its "扣" notice, and the turn
// handed on to the next seat, or to the human, or to the round end.
#include "table/Cards.h"

namespace qelvo {

struct Game;

// After the seat laid a card face down: the next seat answers what this seat faced, the notice shows
// for a moment, the card is kept for the scoring and the count beside the pile grows.
void RecordSeatCover(Game& g, Seat seat);
// TZDK, TSDK, TYDK: hide the left, top and right seats' notices again.
void TZDK_Timer(Game& g);
void TSDK_Timer(Game& g);
void TYDK_Timer(Game& g);

// Passes the turn on: the seat's refill and the next seat's turn are armed and its lamp lit; only the
// card just played stays on view; an empty next hand starts the round end. After the right seat the
// human moves, and in cover-all mode his first card is covered for him.
void EndSeatTurn(Game& g, Seat seat);

}  // namespace qelvo
