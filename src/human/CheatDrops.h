#pragma once
// The cheat drops: in cheat mode a dragged hand card dropped on a computer seat's covered pile is added
// to it (premium level) or swapped with the card the seat covered last (basic level), ending the turn.
#include <QString>

#include "table/Cards.h"

namespace qelvo {

struct Game;
class Visual;

// Whether a card may be dropped on a computer seat's pile: no joker, not of the human's wild rank,
// and at the basic level only onto a pile that holds a card to swap.
bool cheatDropAllowed(const QString& card, int wildRank, bool premium, bool pileHasCard);

// A computer seat's covered pile while a card is dragged over it: the verdict's outline.
void CheatPile_DragOver(Game& g, Seat seat, Visual* source, int state);
// The drop: the transfer while the outline accepts, then every drop outline hidden.
void CheatPile_DragDrop(Game& g, Seat seat, Visual* source);

void wireCheatDrops(Game& g);

}  // namespace qelvo
