#pragma once
// Dragging a hand card: with the drag option on, a press on a hand card begins its drag; dropped on
// the played-card spot it is played, on the covered pile it is covered, each only while the target's
// outline shows an accepting colour. A press released on the card itself is a click on it.

namespace qelvo {

struct Game;
class Label;
class Visual;

// A hand slot named by a hidden label's caption; -1 for anything but 0..4.
int slotIn(const Label* label);
// The tests every hand-card drag handler makes for a slot: the human's turn, no suit chooser, a card
// in the slot, and the drag option on.
bool dragGate(const Game& g, int slot);

// Img1: a press that passes the drag gate begins the drag of the card and notes where it was held.
void Img1_MouseDown(Game& g, int index, double x, double y);
// Over the hand: both outlines turn grey once the pointer leaves the press point, and hide again when
// it comes back over the pressed card, whatever the state.
void Img1_DragOver(Game& g, int index, Visual* source, double x, double y, int state);
// A drop on the pressed card itself is a click on it.
void Img1_DragDrop(Game& g, int index, Visual* source);
// The drag is over: unless the card left the hand, the selection is the raised card again, if any.
void Img1_DragEnd(Game& g, int index);
// The played-card spot: grey entering and leaving, the verdict while over it; a drop plays the card.
void ImgXC_DragOver(Game& g, Visual* source, int state);
void ImgXC_DragDrop(Game& g, Visual* source);
// The covered pile: grey entering and leaving, the verdict while over it; a drop covers the card.
void ImgXK_DragOver(Game& g, Visual* source, int state);
void ImgXK_DragDrop(Game& g, Visual* source);

void wireHandDrag(Game& g);

}  // namespace qelvo
