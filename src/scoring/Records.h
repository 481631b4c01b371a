#pragma once
// The lowest-score records checked when a round is committed: the lowest total of a game and the
// lowest winning score of a round, each with its holder and the computer levels of the time.

namespace qelvo {

struct Game;

// Checks the seats X, Z, S, Y against the game record; true when the human declined to overwrite
// a record set against stronger computer players.
bool GameRecordCheck(Game& g);
// Checks the round's winner against the round record.
void RoundRecordCheck(Game& g);

}  // namespace qelvo
