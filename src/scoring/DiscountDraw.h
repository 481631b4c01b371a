#pragma once
// The discount draw of the cheat mode: after the winner is named, a click on the human's result label
// spins the turn lamps over four drawn discounts; the stop applies the lit seat's discount to the
// human's round points.
#include <QString>

#include "scoring/Scores.h"

namespace qelvo {

struct Game;
class Random;

// One seat's discount in tenths of the price: 5 to 9.5 in halves, 1 to 9.5 at the premium level.
Tenths drawDiscount(Random& random, bool premium);
// The human's points after a discount, in tenths rounded half up: 13 points at 7.5 give 9.8.
Tenths discountedTenths(Tenths points, Tenths discount);
// The tip's two lines: "您的分数打了8.5折" and "20*0.85=17.0".
QString discountTipHead(Tenths discount);
QString discountTipSum(Tenths points, Tenths discount);

// LblXJD click: starts the draw once per round, in cheat mode, after the winner is named.
void LblXJD_Click(Game& g);
// The hand pointer over the human's result label while a draw may start.
void LblXJD_MouseMove(Game& g);
// Timer10: the light moves one seat on (human, left, top, right).
void Timer10_Timer(Game& g);
// Ends the draw (Timer10 already off): the lit seat's discount applies, the panel goes back.
void ApplyDrawnDiscount(Game& g);
// The end-of-round button or any key while the draw spins: stops it and nothing else.
void StopDiscountDraw(Game& g);
// Timer12: two seconds after the stop the labels show points again.
void Timer12_Timer(Game& g);

void wireDiscountDraw(Game& g);

}  // namespace qelvo
