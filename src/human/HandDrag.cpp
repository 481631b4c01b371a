/*
 * Drags the human's hand cards onto his played-card spot (ImgXC) and his covered pile (ImgXK). A
 * press records the slot in Lbljilu14 and Lbljilu7 and the press point in Lbljilu15's caption and
 * tag, then starts the drag. Dragging over a hand card shows grey outlines once the pointer passes
 * the threshold. Dragging over a target recolours its outline with the verdict. A drop acts only
 * if dragGate passes and the target's outline shows an accepting colour, and both outlines are
 * then hidden. Slot and point are read back from the labels at every step.
 */
#include "human/HandDrag.h"

#include "forms/Val.h"
#include "human/DragVerdicts.h"
#include "human/DropOutlines.h"
#include "human/HumanHand.h"
#include "human/PlayAndCover.h"
#include "human/Selection.h"
#include "human/SuitChooser.h"
#include "table/CentrePanel.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

// Only the human's own pile: computer seats' pile outlines are hidden by the cheat drops.
void hideBothOutlines(Game& g) {
    HidePlaySpotOutline(g);
    HideCoveredPileOutline(g, Seat::X);
}

// The centre panel dragged over a hand card, the spot or the pile: refused like anywhere else.
bool refusePanel(Game& g, Visual* source, int state) {
    if (!isCentrePanel(source)) return false;
    SetNoDropIcon(g, source, state);
    return true;
}
// True when the source was the centre panel and its drop has been dealt with.
bool refusePanelDrop(Visual* source) {
    if (!isCentrePanel(source)) return false;
    source->DragIcon.reset();
    return true;
}

// A drop on the spot or the pile moves the selected card while the target's outline accepts it; the
// outlines go either way.
void dropHandCard(Game& g, Visual* source, const ControlArray<Line>& outline, void (*move)(Game&, int)) {
    TableForm& f = g.table;
    if (refusePanelDrop(source)) return;
    if (!dragGate(g, slotIn(f.Lbljilu14))) return;
    const int s = slotIn(f.Lbljilu7);
    // The gate checks the pressed slot in Lbljilu14, while the move takes the selection in
    // Lbljilu7, and only if that slot still shows a picture.
    if (outlineAccepts(outline) && s >= 0 && f.Img1[s]->Picture) move(g, s);
    // Hidden whether or not the move ran, so a refused drop leaves no outline showing.
    hideBothOutlines(g);
}

}  // namespace

int slotIn(const Label* label) {
    const double v = Val(label->Caption);
    // Example: "3" gives 3; "2.5", "7" and "-1" give -1.
    return v >= 0 && v <= 4 && v == int(v) ? int(v) : -1;
}

bool dragGate(const Game& g, int slot) {
    const TableForm& f = g.table;
    // The slot is range-checked before Img1 is indexed; && stops there for -1.
    return slot >= 0 && slot <= 4 && f.TableReady && f.lampLit(Seat::X) && f.HumanMayAct &&
           !SuitChooserOpen(g) && f.Img1[slot]->Picture && g.options().on(option::dragToPlay);
}

void Img1_MouseDown(Game& g, int index, double x, double y) {
    TableForm& f = g.table;
    if (!dragGate(g, index)) return;
    // Pressed slot and selection both name the pressed card, so a drop moves the card that was
    // pressed.
    f.Lbljilu14->Caption = NumText(index);
    f.Lbljilu7->Caption = NumText(index);
    // The press point is kept as text and read back with Val by Img1_DragOver.
    f.Lbljilu15->Caption = NumText(float(x));
    f.Lbljilu15->Tag = NumText(float(y));
    // Worked out at the press, so ImgXK_DragOver's yellow verdict reflects the hand at the drag's
    // start.
    UpdateHumanHasPlayableCard(g);
    f.Img1[index]->Drag();
}

void Img1_DragOver(Game& g, int index, Visual* source, double x, double y, int state) {
    TableForm& f = g.table;
    if (refusePanel(g, source, state)) return;
    if (!dragGate(g, index)) return;
    const double x0 = Val(f.Lbljilu15->Caption), y0 = Val(f.Lbljilu15->Tag);
    if (beyondDragThreshold(x - x0, y - y0)) {
        // Shown grey only when hidden, so a verdict colour already on the outlines is kept.
        if (!f.LineXC[0]->Visible) {
            ShowPlaySpotOutline(g, kVerdictGrey);
            ShowCoveredPileOutline(g, Seat::X, kVerdictGrey);
        }
    } else if (index == slotIn(f.Lbljilu14) && f.LineXC[0]->Visible) {
        hideBothOutlines(g);
    }
}

void Img1_DragDrop(Game& g, int index, Visual* source) {
    if (refusePanelDrop(source)) return;
    if (!dragGate(g, index)) return;
    // A drop back on the pressed card counts as a click on it.
    if (index == slotIn(g.table.Lbljilu14)) Img1_Click(g, index);
}

void Img1_DragEnd(Game& g, int index) {
    TableForm& f = g.table;
    if (!f.Img1[index]->Picture) return;  // played or covered: the selection stays with the move
    // With no card raised the selection keeps the slot the press named, as a lowered card keeps it.
    for (int k = 0; k < 5; ++k)
        if (f.Img1[k]->Top == kCardRaised && f.Img1[k]->Picture) {
            f.Lbljilu7->Caption = NumText(k);
            return;
        }
}

void ImgXC_DragOver(Game& g, Visual* source, int state) {
    TableForm& f = g.table;
    if (refusePanel(g, source, state)) return;
    // Any state other than kDragOver resets the outline to grey; only kDragOver gives a verdict.
    if (state != kDragOver) return ShowPlaySpotOutline(g, kVerdictGrey);
    const int d = slotIn(f.Lbljilu14);
    if (!dragGate(g, d)) return;
    // No verdict (a wheel position without a suit) leaves the outline's colour as it is.
    if (const auto verdict = playSpotVerdict(f.Img1[d]->Tag, humanHand(g), humanAnswering(g)))
        ShowPlaySpotOutline(g, *verdict);
}

void ImgXC_DragDrop(Game& g, Visual* source) {
    dropHandCard(g, source, g.table.LineXC, [](Game& g, int slot) {
        PutCardOnSpot(g, slot);
        FinishHumanPlay(g);
    });
}

void ImgXK_DragOver(Game& g, Visual* source, int state) {
    TableForm& f = g.table;
    if (refusePanel(g, source, state)) return;
    if (state != kDragOver) return ShowCoveredPileOutline(g, Seat::X, kVerdictGrey);
    const int d = slotIn(f.Lbljilu14);
    if (!dragGate(g, d)) return;
    ShowCoveredPileOutline(g, Seat::X,
                           coveredPileVerdict(f.Img1[d]->Tag, humanWildRank(g), f.HumanHasPlayableCard));
}

void ImgXK_DragDrop(Game& g, Visual* source) {
    dropHandCard(g, source, g.table.LineXK, [](Game& g, int slot) {
        PutCardOnCoveredPile(g, slot);
        // Covering also greys the play and cover buttons before the cover is finished.
        greyPlayAndCover(g);
        FinishHumanCover(g);
    });
}

void wireHandDrag(Game& g) {
    TableForm& f = g.table;
    for (auto& [index, card] : f.Img1) {
        // The index the control array passes names the slot.
        card->onMouseDown = [&g](int i, int, int, double x, double y) { Img1_MouseDown(g, i, x, y); };
        card->onDragOver = [&g](int i, Visual* source, double x, double y, int state) {
            Img1_DragOver(g, i, source, x, y, state);
        };
        card->onDragDrop = [&g](int i, Visual* source, double, double) { Img1_DragDrop(g, i, source); };
        card->onDragEnd = [&g](int i) { Img1_DragEnd(g, i); };
    }
    f.ImgXC->onDragOver = [&g](int, Visual* source, double, double, int state) {
        ImgXC_DragOver(g, source, state);
    };
    f.ImgXC->onDragDrop = [&g](int, Visual* source, double, double) { ImgXC_DragDrop(g, source); };
    f.ImgXK->onDragOver = [&g](int, Visual* source, double, double, int state) {
        ImgXK_DragOver(g, source, state);
    };
    f.ImgXK->onDragDrop = [&g](int, Visual* source, double, double) { ImgXK_DragDrop(g, source); };
}

}  // namespace qelvo
