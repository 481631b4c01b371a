/*
 * Ctrl cheats at the table: changing a raised hand card with keys, and showing the face of a
 * computer seat's hand card or of the last card on a covered pile while the mouse button is held.
 * Each one needs a cheat state above 0 and exactly the kCtrlOnly mask. The first use that succeeds
 * moves the state from 1 to used through markCheatUsed. At the basic level, hand peeks are limited
 * per seat by a bit mask in Lbljilu21's caption and a slot record in Lbljilu22. The mouse-up
 * handlers set by wireCheats turn a shown face back.
 */
#include "human/Cheats.h"

#include "forms/Val.h"
#include "human/CoverAllOffer.h"
#include "human/HumanHand.h"
#include "human/Selection.h"
#include "services/Dialogs.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

constexpr int kKeyW = 87, kKeyS = 83, kKeyQ = 81, kKeyA = 65;
// The ends of the 0..53 cycle: W on index 53 gives 0, and S on 0 gives 53.
constexpr int kRedJoker = 53, kBlackJoker = 52;

const QString kOnePeekPerSeat = QStringLiteral("基本秘籍中，每圈只能各看三个电脑玩家的一张牌！");

bool premiumCheats(const Game& g) { return Val(g.table.Lbljilu21->Tag) > 0; }

// The first use of a cheat turns the state "on" into "on and used".
void markCheatUsed(Game& g) {
    // Only state 1 moves on; any other state is left as it is.
    if (g.table.Lbljilu20->Tag == QStringLiteral("1")) SetCheatState(g, 1);
}

// The peek record's bit of a computer seat in Lbljilu21's caption, and its slot label.
int peekBit(Seat seat) { return 1 << (seatIndex(seat) - 1); }
// Lbljilu22 counts from 0, so the seat with seatIndex 1 uses element 0.
Label* peekedSlot(Game& g, Seat seat) { return g.table.Lbljilu22[seatIndex(seat) - 1]; }

// A shown face goes back to the card back; an empty picture or the back stays as it is.
void turnBack(Game& g, Image* image) {
    const Picture back = g.table.backPicture();
    // An image already showing the back is not assigned again.
    if (image->Picture && !samePicture(image->Picture, back)) image->Picture = back;
}

}  // namespace

// Q and A give a joker whatever the code holds; W and S need a code that cardIndex can read, or
// the result is empty.
QString editedCardCode(const QString& code, int keyCode, bool premium) {
    if (keyCode == kKeyQ && premium) return cardCode(kRedJoker);
    if (keyCode == kKeyA && premium) return cardCode(kBlackJoker);
    const int index = cardIndex(code);
    if (index < 0) return {};
    if (keyCode == kKeyW) return cardCode(index == kRedJoker ? 0 : index + 1);
    if (keyCode == kKeyS) return cardCode(index == 0 ? kRedJoker : index - 1);
    return {};
}

void CardEditKeys(Game& g, int keyCode, int shift) {
    TableForm& f = g.table;
    // Ctrl held with another modifier fails the exact mask test.
    if (shift != kCtrlOnly || cheatState(g) <= 0 || !f.TableReady) return;
    for (int i = 0; i < 5; ++i) {
        Image* card = f.Img1[i];
        // Only raised cards change; several raised cards would each be edited, and each edit
        // refreshes.
        if (card->Top != kCardRaised) continue;
        const QString edited = editedCardCode(card->Tag, keyCode, premiumCheats(g));
        if (edited.isEmpty()) continue;
        card->Tag = edited;
        card->Picture = f.facePicture(edited);
        RefreshAfterCardEdit(g);
    }
}

void RefreshAfterCardEdit(Game& g) {
    TableForm& f = g.table;
    markCheatUsed(g);
    const int selected = int(Val(f.Lbljilu7->Caption));
    // The selected slot is clicked twice, so the selection ends where it began while the buttons
    // are worked out for the edited card.
    Img1_Click(g, selected);
    Img1_Click(g, selected);
    f.ImgDB[2]->Visible = false;
    f.LblQK->Visible = false;
    f.LblQK->MousePointer = kDefaultPointer;
    // The offer is withdrawn because coverAllOffered refuses once a cheat has been used (state 2
    // or more).
    setCoverAllActive(g, false);
}

void HandPeek(Game& g, Seat seat, int slot, int shift) {
    TableForm& f = g.table;
    if (cheatState(g) <= 0 || shift != kCtrlOnly) return;
    Image* card = f.hand(seat)[slot];
    if (card->Tag.isEmpty()) return;
    // One bit per seat peeked this circle: after peeks at the seats with bits 1 and 4 the caption
    // reads 5.
    const int peeked = int(Val(f.Lbljilu21->Caption));
    Label* record = peekedSlot(g, seat);
    // A first peek needs the seat's bit clear and a negative record; it sets the bit and records
    // the slot.
    if (!(peeked & peekBit(seat)) && Val(record->Caption) < 0) {
        f.Lbljilu21->Caption = NumText(peeked + peekBit(seat));
        card->Picture = f.facePicture(card->Tag);
        record->Caption = NumText(slot);
        markCheatUsed(g);
    } else if (Val(record->Caption) == slot || premiumCheats(g)) {
        card->Picture = f.facePicture(card->Tag);
    } else {
        // Basic level, another slot of a seat already peeked: only the message appears and the
        // face stays hidden.
        g.dialogs().MsgBox(kOnePeekPerSeat, vbOKOnly + vbInformation);
    }
}

// Wired to mouse-up, so a face shows only while the button is held.
void HandTurnBack(Game& g, Seat seat, int slot) { turnBack(g, g.table.hand(seat)[slot]); }

void CoveredPilePeek(Game& g, Seat seat, int shift) {
    TableForm& f = g.table;
    if (cheatState(g) <= 0 || shift != kCtrlOnly) return;
    ControlArray<Label>& covered = f.coveredLabels(seat);
    // An empty pile has only the template, with no card to show: nothing is peeked, nothing used.
    if (covered.UBound() < 1) return;
    const QString last = covered[covered.UBound()]->Tag;
    // A tag that cardIndex cannot read leaves the pile face down and the cheat unused.
    if (cardIndex(last) < 0) return;
    f.coveredPile(seat)->Picture = f.facePicture(last);
    markCheatUsed(g);
}

void CoveredPileTurnBack(Game& g, Seat seat) { turnBack(g, g.table.coveredPile(seat)); }

void wireCheats(Game& g) {
    TableForm& f = g.table;
    for (Seat seat : kComputerSeats)
        for (const auto& [i, card] : f.hand(seat)) {
            card->onMouseDown = [&g, seat](int index, int, int shift, double, double) {
                HandPeek(g, seat, index, shift);
            };
            card->onMouseUp = [&g, seat](int index, int, int, double, double) {
                HandTurnBack(g, seat, index);
            };
        }
    // Piles are wired for every seat in kTurnOrder, hands only for kComputerSeats.
    for (Seat seat : kTurnOrder) {
        Image* pile = f.coveredPile(seat);
        pile->onMouseDown = [&g, seat](int, int, int shift, double, double) {
            CoveredPilePeek(g, seat, shift);
        };
        pile->onMouseUp = [&g, seat](int, int, int, double, double) { CoveredPileTurnBack(g, seat); };
    }
}

}  // namespace qelvo
