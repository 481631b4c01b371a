#pragma once
// The cheats at the table: editing the raised card with Ctrl keys, peeking at hidden cards with a
// Ctrl+press, and the cheat drops onto the computer seats' covered piles.
#include <QString>

#include "table/Cards.h"

namespace qelvo {

struct Game;

// The modifier mask of Ctrl held alone; every cheat of the table asks for exactly this.
constexpr int kCtrlOnly = 2;

// The card a card-edit key turns `code` into: W the next face, S the previous one (one cycle of 54,
// jokers included), Q and A the jokers at the premium level; empty when the key changes nothing.
QString editedCardCode(const QString& code, int keyCode, bool premium);

// The card-edit keys of the key dispatch: Ctrl with W, S (and Q, A at the premium level) change the
// raised card while the cheat mode is on and the table is ready.
void CardEditKeys(Game& g, int keyCode, int shift);
// After an edit: the cheat is used, the buttons are worked out anew and the cover-all offer withdrawn.
void RefreshAfterCardEdit(Game& g);

// Ctrl+press on a computer seat's hand card shows its face; at the basic level one card per seat
// per circle.
void HandPeek(Game& g, Seat seat, int slot, int shift);
// The release turns a shown face back.
void HandTurnBack(Game& g, Seat seat, int slot);
// Ctrl+press on a covered pile shows the card covered last; an empty pile shows nothing.
void CoveredPilePeek(Game& g, Seat seat, int shift);
void CoveredPileTurnBack(Game& g, Seat seat);

void wireCheats(Game& g);

}  // namespace qelvo
