#pragma once
// The suit wheel: the strip in the centre panel whose resting position is the current suit.
#include <QString>

namespace qelvo {

struct Game;

// Gives the wheel a target ("-480" A, "-960" B, "-1440" C, "-1920" D, "-2400" the joker frame) and
// starts it; the table is not ready until it stops.
void StartSuitWheel(Game& g, const QString& target);
// Sets the direction the wheel turns towards its target, by the animation mode.
void ChooseSuitWheelDirection(Game& g);
// Turns the wheel to the opening card's suit; a wild-rank opening card turns it to the joker frame.
void ShowOpeningCardSuit(Game& g);
// Timer5: turns the wheel a step per tick; where it stops the table is ready and a computer seat plays.
void Timer5_Timer(Game& g);

// Connects the wheel's timer.
void wireSuitWheel(Game& g);

}  // namespace qelvo
