#pragma once
// Playing and covering the selected card, and the end of the human's turn.

namespace qelvo {

struct Game;

// LblCP: plays the raised card when the play button is active and the card still may be played.
void LblCP_Click(Game& g);
// LblKP: covers the raised card when the cover button is active and the card still may be covered.
void LblKP_Click(Game& g);
// Books the card just put on the human's covered pile; the left seat answers what the human faced.
void RecordHumanCover(Game& g);
// Hands the turn to the left seat (refill, lamps, cover run, peek record) or starts the round end.
void EndHumanTurn(Game& g);

// The steps of a play and a cover, shared with the drops: the card of the slot goes onto the
// played-card spot (or face down onto the covered pile) and the hand lies at rest; then the play
// opens the suit chooser, ends the round or ends the turn, and the cover is booked and ends the turn.
void PutCardOnSpot(Game& g, int slot);
void FinishHumanPlay(Game& g);
void PutCardOnCoveredPile(Game& g, int slot);
void FinishHumanCover(Game& g);

// Img1 double click: plays, or else covers, the card the click left raised, as the options allow.
void Img1_DblClick(Game& g, int index);
// ImgDB: the strips of a button's backdrop act like the play (0) or the cover button (1, 2).
void ImgDB_Click(Game& g, int index);
// The hand pointer over an active button; the end-of-round button's hover look goes off the spot.
void LblCP_MouseMove(Game& g);
void LblKP_MouseMove(Game& g);
void ImgXC_MouseMove(Game& g);

void wirePlayAndCover(Game& g);

}  // namespace qelvo
