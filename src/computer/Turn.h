#pragma once
// A computer seat's turn: the seat looks at the table, the decision engine chooses, and the move is
// made on the table in the order a player sees it (the card, the alert, the wheel, the hand-over).
#include "table/Cards.h"

namespace qelvo {

struct Game;

// One tick of a computer seat's turn timer: nothing while the table is not ready; otherwise the seat
// moves once and ends its turn, or, finding no move, leaves its timer to try again.
void computerTurn(Game& g, Seat seat);
// TZ, TS, TY: the left, top and right seats' turns.
void TZ_Timer(Game& g);
void TS_Timer(Game& g);
void TY_Timer(Game& g);

// Connects the turn timers, the notice timers and the alert timer.
void wireComputerSeats(Game& g);

}  // namespace qelvo
