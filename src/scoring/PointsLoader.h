#pragma once
// Looks for the points file once per run, at the first round start.

namespace qelvo {

struct Game;

// No points.dat (or no regular file by that name): SPP becomes "0" and Timer2 is left alone.
// Otherwise Timer2 is off while the file is read and the points applied (SPP non-zero: at once,
// with a tip) or offered in the points dialog (shown modally), and on again at the end. A file that
// fails a check or cannot be read gets a warning box with its error code and changes nothing else.
void LoadPointsTableFile(Game& g);

// The round start (on the floor below) looks for the file through the game's hook set here.
void wirePointsLoader(Game& g);

}  // namespace qelvo
