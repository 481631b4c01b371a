#pragma once
// A round from the shuffle to the first move: pile, names, dealer roulette and deal.

namespace qelvo {

struct Game;

// Timer1: starts a round: shuffles, writes the names, checks the points file once (through the game's
// hook loadPointsFile, set by scoring/), builds the pile.
void Timer1_Timer(Game& g);
// Fills the pile slots with decks × 54 cards in random order, face down.
void ShufflePile(Game& g);
// Writes the computer seats' names into their name labels.
void ShowComputerNames(Game& g);
// Timer2: lays out the pile one card per tick, then starts the dealer roulette or the deal.
void Timer2_Timer(Game& g);
// Timer3: the dealer roulette, the lit marker running round the table ever slower.
void Timer3_Timer(Game& g);
// Timer4: deals five cards to each seat, one per tick, then turns up the opening card.
void Timer4_Timer(Game& g);

// Connects the round's timers.
void wireRound(Game& g);

}  // namespace qelvo
