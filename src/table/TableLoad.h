#pragma once
// Start-up: the program's entry and the table window's load step.

namespace qelvo {

struct Game;

// Shows the table window (running its load step) and then the start dialog, modally.
void Main(Game& g);
// Initialises the common controls of the platform the game was designed on: nothing to do here.
bool InitCommonControlsXP();
// The table window's load step: options, card back, pile layout and every start value.
void Form_Load(Game& g);

}  // namespace qelvo
