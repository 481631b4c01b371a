#pragma once
// The end-of-round button: the round goes onto the score sheet, the records are checked, the
// scoreboard is shown, and the table is reset for the next round.

namespace qelvo {

struct Game;

// Commits the round: rows, totals, out marks, records, the scoreboard shown modally, the round reset.
void LblCXKS_Click(Game& g);
// Opens the scoreboard modally, centred on the table (at every showing, the game menu's too), with
// its reveal and header refresh armed; returns once its OK has hidden it.
void ShowScoreboard(Game& g);
// Puts the table back to the state in which a round starts, and arms the round start.
void RoundReset(Game& g);

// Connects the end-of-round button.
void wireCommit(Game& g);

}  // namespace qelvo
