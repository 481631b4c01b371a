#pragma once
// The end of a round: the covered cards turned face up, each seat scored, the winner named and
// blinking, and the end-of-round button shown.
#include "scoring/Scores.h"

namespace qelvo {

struct Game;

// Timer8: the round-end timer fires once and reveals the covered cards.
void Timer8_Timer(Game& g);
// Stops play, clears the spots and covered piles, lays every seat's covered cards out face up, shows
// the empty result labels and arms the scoring.
void RevealCoveredCards(Game& g);
// Timer6: scores one seat per tick (left, top, right, human), then names the winner; everything in
// one tick with the animation off.
void Timer6_Timer(Game& g);
// Timer7: shows the end-of-round button and blinks the winner's dealer marker and turn lamp.
void Timer7_Timer(Game& g);
// The end-of-round button grows bold under the pointer.
void LblCXKS_MouseMove(Game& g);

// The points table when one is in force (its first element not blank).
PointsTable pointsTable(const Game& g);

// Connects the round end's timers and the button's hover look.
void wireRoundEnd(Game& g);

}  // namespace qelvo
