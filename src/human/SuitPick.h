#pragma once
// The pick in the suit chooser: it turns the wheel to the suit and ends the human's turn.

namespace qelvo {

struct Game;

// ImgBS, ImgBianse: the pick of suit A + index, in the frame or in the drawn presentation.
void ImgBS_Click(Game& g, int index);
void ImgBianse_Click(Game& g, int index);

void wireSuitChooser(Game& g);

}  // namespace qelvo
