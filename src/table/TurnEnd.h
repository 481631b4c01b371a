#pragma once
// The end of any seat's move, the human's and the computer seats' alike: a cover booked, and the turn
// handed on to the next seat, or to the human, or to the round end. The human has no turn timer and no
// "扣" notice (their accessors give none for him); his cover-all offer follows the turns through the
// game's hooks, which the human's wiring sets.
#include "table/Cards.h"

namespace qelvo {

struct Game;

// After the seat laid a card face down: the next seat answers what this seat faced, the seat's notice
// shows for a moment, the card is kept for the scoring and the count beside the pile grows; then the
// cover-all run is counted (hook coverBooked).
void RecordCover(Game& g, Seat seat);

// Passes the turn on: the seat's refill and the next seat's turn are armed and its lamp lit; only the
// card just played stays on view; the cover-all run and offer are told (hook turnHandedOn); an empty
// next hand starts the round end. After the right seat the human moves (hook humanToMove: in cover-all
// mode his first card is covered for him).
void EndTurn(Game& g, Seat seat);

}  // namespace qelvo
