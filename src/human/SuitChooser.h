#pragma once
// The suit chooser: after a rank match, a joker or a wild card the human names the next suit, in the
// frame Frame4 or, over a background picture, in its copy drawn on the table. Opening, closing, the
// take-back and the hover highlight; the pick itself ends the turn (SuitPick.h).
#include <QString>

namespace qelvo {

struct Game;

// Open in either presentation while Frame4 is visible (the drawn one keeps it above the window).
bool SuitChooserOpen(const Game& g);
// Opens the chooser for the card just played (the "！" for a wild card that is no joker).
void OpenSuitChooser(Game& g, const QString& played);
// Closes both presentations and hides the "！".
void CloseSuitChooser(Game& g);
// Hides the drawn presentation.
void HideDrawnSuitChooser(Game& g);
// A click on the hand while the chooser is open: the played card goes back to its slot.
void TakeBackPlay(Game& g);
// ImgBS, ImgBianse: the hover highlight follows the pointer onto an icon and stays there.
void ImgBS_MouseMove(Game& g, int index);
void ImgBianse_MouseMove(Game& g, int index);

}  // namespace qelvo
