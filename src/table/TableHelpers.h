#pragma once
// Small operations of the table window that many handlers share.
#include <QString>

namespace qelvo {

struct Game;
class Visual;

// Moves the centre panel's top-left corner to (x, y) and lays the lamps and dealer markers round it.
void PlaceCentrePanel(Game& g, int x, int y);
// Shows two lines in the tip label for 3.5 seconds (Timer11 hides them).
void ShowTip(Game& g, const QString& line1, const QString& line2);
// Timer11: hides the tip again.
void Timer11_Timer(Game& g);
// The no-entry cursor on a dragged control while it is over a control that refuses it.
void SetNoDropIcon(Game& g, Visual* source, int state);
// Cheat state: 1 used, 2 off, 3 on; shown as an emblem and a colour in the suit wheel.
void SetCheatState(Game& g, int mode);
// Numeric cheat state (Lbljilu20's tag): above 0 means the cheat mode is on.
int cheatState(const Game& g);
// Hides the first visible "！" alert of the left, top and right seats.
void HideFirstAlert(Game& g);
// A counter's caption: "x" and the number ("x54"). Each text is made once and kept for the whole run,
// so a caption is assigned from it without a copy.
const QString& countText(int n);
// Updates the pile counter after the top card was taken, `left` cards having been in the pile.
void CountCardTaken(Game& g, int left);

// Connects the handlers above to their timers.
void wireTableHelpers(Game& g);

}  // namespace qelvo
