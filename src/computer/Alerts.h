#pragma once
// The computer seats' "！" alert after a wild-rank card.

namespace qelvo {

struct Game;

// Timer9: hides the alert again, the first visible one of the left, top and right seats.
void Timer9_Timer(Game& g);

// Connects the alert timer.
void wireAlerts(Game& g);

}  // namespace qelvo
