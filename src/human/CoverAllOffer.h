#pragma once
// The cover-all offer: once the pile is empty, the fourth covering turn in a row offers the human to
// cover the rest of his hand automatically.
#include "table/MatchingRule.h"

namespace qelvo {

struct Game;

// Cover-all is offered to a hand of at least two cards without a joker or a wild-rank card, while
// no cheat has been used (cheat state below 2).
bool coverAllOffered(const HandCodes& hand, int wildRank, int cheatState);

// After every cover while the pile is empty: counts the run up to 3; at 3 the offer test follows.
void UpdateCoverAllOffer(Game& g);
// Every seat's end of turn while the pile is empty: a turn that did not raise the run ends it.
void CountCoverRunAtEndOfTurn(Game& g);
// The turn reaches the human (pile empty): an offered button becomes active while he holds a card.
void ActivateCoverAllOffer(Game& g);
// A play or cover by the buttons greys the offer, and withdraws it when the hand is left empty.
void GreyCoverAllAfterMove(Game& g);
// The cover-all button's two looks.
void setCoverAllActive(Game& g, bool active);

}  // namespace qelvo
