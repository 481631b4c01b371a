#pragma once
// The suit wheel: the strip in the centre panel whose resting position is the current suit.
#include <QString>

namespace qelvo {

struct Game;

// Gives the wheel a target ("-480" A, "-960" B, "-1440" C, "-1920" D, "-2400" the joker frame) and
// starts it; the table is not ready until it stops.
void StartSuitWheel(Game& g, const QString& target);
void ChooseSuitWheelDirection(Game& g);
void ShowOpeningCardSuit(Game& g);
void Timer5_Timer(Game& g);

}  // namespace qelvo
