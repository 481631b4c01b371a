#pragma once
// The drop outlines: while a hand card is dragged, the places it may be dropped on show an outline
// whose colour is the verdict of a drop there, and the outline is the verdict's only record. Every
// other control of the table refuses drops: the no-entry cursor over it, nothing when dropped on.
#include "human/DragVerdicts.h"
#include "table/Cards.h"

namespace qelvo {

struct Game;
template <class T>
class ControlArray;
class Line;

// The outline round the human's played-card spot (LineXC).
void ShowPlaySpotOutline(Game& g, Color verdict);
void HidePlaySpotOutline(Game& g);
// The outline round a seat's covered pile (LineXK corner strokes, the computer seats' corner dots).
void ShowCoveredPileOutline(Game& g, Seat seat, Color verdict);
void HideCoveredPileOutline(Game& g, Seat seat);
// A drop on a target acts only while element 0 of its outline shows an accepting colour.
bool outlineAccepts(const ControlArray<Line>& outline);

// Gives every control that takes no drop its refusing pair.
void wireRefusedDrops(Game& g);

}  // namespace qelvo
