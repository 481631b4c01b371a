#pragma once
// The centre panel: the player drags it anywhere on the table and sends it home by dropping it on its
// home spot; the suit chooser frame refuses every drop.

namespace qelvo {

struct Game;
class Visual;

// A dragged control is the centre panel exactly when it shows no picture of its own: a hand card is
// only dragged while its slot shows a card.
bool isCentrePanel(const Visual* source);

// Picture1: a press with any button begins dragging the panel.
void Picture1_MouseDown(Game& g);
// A drop on the bare table: the panel is centred on the drop point with its lamps and markers.
void Form_DragDrop(Game& g, Visual* source, double x, double y);
// The home spot: the cross shows while the panel moves over it; a drop there sends the panel home.
void ImgZTD_DragOver(Game& g, Visual* source, int state);
void ImgZTD_DragDrop(Game& g, Visual* source);
// The suit chooser frame: the no-entry cursor over it, and a drop there changes nothing.
void Frame4_DragOver(Game& g, Visual* source, int state);
void Frame4_DragDrop(Game& g, Visual* source);

void wireCentrePanel(Game& g);

}  // namespace qelvo
