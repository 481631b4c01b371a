#pragma once
// The top floor: connects every subsystem's handlers to the windows and starts the program.

namespace qelvo {

struct Game;

// Connects the handlers of every subsystem, and the game's hooks through which the ground floor calls
// up (table/Game.h); the program and the tests' fixture both call it once, right after building the game.
void wireGame(Game& g);
// Tells the player once per run when the settings cannot be saved (a read-only folder, a full disk),
// and where a settings file that could not be read was kept.
void wireSettingsWrites(Game& g);
// Shows the table window (running its load step) and then the start dialog, modally.
void Main(Game& g);
// Initialises the common controls of the platform the game was designed on: nothing to do here.
bool InitCommonControlsXP();

}  // namespace qelvo
