#pragma once
// A round from the shuffle to the first move: pile, names, dealer roulette and deal.

namespace qelvo {

struct Game;

void Timer1_Timer(Game& g);
void ShufflePile(Game& g);
void ShowComputerNames(Game& g);
void Timer2_Timer(Game& g);
void Timer3_Timer(Game& g);
void Timer4_Timer(Game& g);

// Options read where they are used.
int animationMode(const Game& g);   // 1 normal, 2 optimised, 3 off
bool showPileCount(const Game& g);  // the pile counter is kept (animation off, or the option on)

}  // namespace qelvo
