#pragma once
// The human's hand as the rules read it from the table, and the looks of the play and cover buttons.
#include "table/MatchingRule.h"

namespace qelvo {

struct Game;

// Where the human's cards lie: at rest, and raised (selected).
constexpr double kCardAtRest = 6720, kCardRaised = 6400;
// The buttons' pointers: the hand while active, the default otherwise.
constexpr int kHandPointer = 99, kDefaultPointer = 0;

// The hand, the human's wild rank and what he answers now.
HandCodes humanHand(const Game& g);
int humanWildRank(const Game& g);
Answering humanAnswering(const Game& g);
// The first slot holding a card (tag not blank), -1 for an empty hand.
int firstHumanCardSlot(const Game& g);

// The buttons' looks: their captions are their state, compared exactly by the handlers.
void setPlayButtonActive(Game& g, bool active);
void setCoverButtonActive(Game& g, bool active);
void greyPlayAndCover(Game& g);

}  // namespace qelvo
