#pragma once
// Cover-all mode: the human's cards are covered turn by turn and the computer seats play at full
// speed until the round reset.

namespace qelvo {

struct Game;

// LblQK: switches cover-all on, speeds the computer seats up and covers the first card.
void LblQK_Click(Game& g);
// The hand-over to the human in cover-all mode: the first card is selected and covered at once
// (both steps refuse while the table is not ready).
void CoverFirstCardInCoverAllMode(Game& g);

// The button, and the hooks through which every seat's turn end keeps the offer and the mode going.
void wireCoverAll(Game& g);

}  // namespace qelvo
