#pragma once
// The drop outlines: while a hand card is dragged, the places it may be dropped on show an outline
// whose colour is the verdict of a drop there, and the outline is the verdict's only record. Every
// other control of the table refuses drops: the no-entry cursor over it, nothing when dropped on.
#include "forms/Color.h"
#include "table/Cards.h"

namespace qelvo {

struct Game;
template <class T>
class ControlArray;
class Line;

// Verdict colours. Green, yellow and blue accept a drop; red refuses it; grey: a card is dragged but
// no verdict is given yet.
constexpr Color kVerdictGreen = RGB(0, 255, 0);
constexpr Color kVerdictBlue = RGB(0, 0, 255);  // a wild card spent while a plain card of the suit is held
constexpr Color kVerdictYellow = RGB(255, 255, 0);  // a card covered while one could be played
constexpr Color kVerdictRed = RGB(255, 0, 0);
constexpr Color kVerdictGrey = RGB(128, 128, 128);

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
