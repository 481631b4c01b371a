#pragma once
// Selecting a card of the human's hand by click, and the two lookups the drag verdicts use.
#include <QString>

namespace qelvo {

struct Game;

// Img1: a click on a hand card raises or lowers it and lights the buttons as the rules allow; while
// the suit chooser is open it takes the play back instead.
void Img1_Click(Game& g, int index);
// Sets HumanHasPlayableCard: some card of the hand may be played now.
void UpdateHumanHasPlayableCard(Game& g);
// The first slot with a card of the suit that is not of the human's wild rank; -1 when none.
int FindSuitCardInHand(const Game& g, const QString& suit);

void wireSelection(Game& g);

}  // namespace qelvo
