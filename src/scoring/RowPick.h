#pragma once
// The scoreboard's row pick of the cheat mode: with Ctrl held, a cell of the last row names its seat
// as the round's winner, and so as the next dealer, while the sheet was opened by the round's commit.
#include "table/Cards.h"

namespace qelvo {

struct Game;
class Scoreboard;

// Mouse move over a cell: arms it (hand pointer) while the pick is allowed and Ctrl alone is held.
void LblPL_MouseMove(Game& g, Scoreboard& sb, Seat seat, int index, int shift);
// Click on an armed cell of the last row: the blue mark and the winner move to its seat.
void LblPL_Click(Game& g, Scoreboard& sb, Seat seat, int index);

// Gives the sheet's columns their pick handlers; rows loaded later inherit them from their header.
void wireRowPick(Game& g, Scoreboard& sb);

}  // namespace qelvo
