#pragma once
// The "扣" notice a computer seat's cover shows (table/TurnEnd books the cover and ends the turn, for
// every seat alike) goes again when its timer ticks.
#include "table/Cards.h"

namespace qelvo {

struct Game;

// TZDK, TSDK, TYDK: hide the left, top and right seats' notices again.
void TZDK_Timer(Game& g);
void TSDK_Timer(Game& g);
void TYDK_Timer(Game& g);

}  // namespace qelvo
