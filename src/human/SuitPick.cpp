/*
 * Turns a click on a suit icon into the end of the human's turn. The wheel starts toward suit A +
 * index, the buttons grey, the human may no longer act, the chooser closes and the turn passes on.
 * A click in the drawn presentation runs the same pick and then hides that drawing.
 */
#include "human/SuitPick.h"

#include "human/HumanHand.h"
#include "human/PlayAndCover.h"
#include "human/SuitChooser.h"
#include "table/Game.h"
#include "table/SuitWheel.h"

namespace qelvo {

void ImgBS_Click(Game& g, int index) {
    TableForm& f = g.table;
    // An index outside 0..3, or a click after HumanMayAct is cleared, does nothing; the flag stops
    // a second pick.
    if (!f.HumanMayAct || index < 0 || index > 3) return;
    StartSuitWheel(g, suitTarget(QChar(u'A' + index)));
    greyPlayAndCover(g);
    f.HumanMayAct = false;
    CloseSuitChooser(g);
    EndHumanTurn(g);
}

void ImgBianse_Click(Game& g, int index) {
    ImgBS_Click(g, index);
    // This runs even when ImgBS_Click refused the pick.
    HideDrawnSuitChooser(g);
}

void wireSuitChooser(Game& g) {
    TableForm& f = g.table;
    for (auto& [i, icon] : f.ImgBS) {
        icon->onClick = [&g](int index) { ImgBS_Click(g, index); };
        icon->onMouseMove = [&g](int index, int, int, double, double) { ImgBS_MouseMove(g, index); };
    }
    for (auto& [i, icon] : f.ImgBianse) {
        icon->onClick = [&g](int index) { ImgBianse_Click(g, index); };
        icon->onMouseMove = [&g](int index, int, int, double, double) { ImgBianse_MouseMove(g, index); };
    }
}

}  // namespace qelvo
