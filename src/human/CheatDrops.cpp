/*
 * In cheat mode, lets a dragged hand card be dropped on a computer seat's covered pile.
 * wireCheatDrops gives each computer seat's pile a drag-over handler, which colours the pile's
 * outline from cheatDropAllowed, and a drop handler, which runs transfer once dragGate passes and
 * the outline accepts. transfer puts the selected card on the seat's pile and ends the human's
 * turn. At the basic level it also moves the seat's last covered card onto the human's pile. The
 * premium level is read again from Lbljilu21's tag at each use.
 */
#include "human/CheatDrops.h"

#include "forms/Val.h"
#include "human/DragVerdicts.h"
#include "human/DropOutlines.h"
#include "human/HandDrag.h"
#include "human/HumanHand.h"
#include "human/PlayAndCover.h"
#include "table/CentrePanel.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

// Any positive number in the tag is the premium level; a tag Val reads as 0 or less is the basic
// level.
bool premiumCheats(const Game& g) { return Val(g.table.Lbljilu21->Tag) > 0; }

// One more card on a pile's label array, its count label showing the new count.
Label* loadCoveredCard(Game& g, Seat seat) {
    ControlArray<Label>& covered = g.table.coveredLabels(seat);
    // Element 0 is the template without a card, so loading at UBound()+1 makes the new UBound the
    // card count: a pile of two cards loads index 3 and its count label shows "x3".
    Label* card = covered.Load(covered.UBound() + 1);
    Label* count = g.table.coveredCount(seat);
    count->Visible = true;
    count->Caption = u'x' + NumText(covered.UBound());
    return card;
}

// The dragged card goes onto the seat's pile; at the basic level the seat's last covered card comes
// to the human's pile in exchange.
void transfer(Game& g, Seat seat) {
    TableForm& f = g.table;
    ControlArray<Label>& covered = f.coveredLabels(seat);
    Image* pile = f.coveredPile(seat);
    // Kept before anything changes, because at the basic level that label's tag is overwritten
    // below with the dragged card.
    f.Lbljilu23->Caption = covered[covered.UBound()]->Tag;
    const int h = slotIn(f.Lbljilu7);
    // The dragged card's code waits on the pile image's tag until it is written to the seat's last
    // label below.
    pile->Tag = f.Img1[h]->Tag;
    pile->Picture = f.backPicture();
    f.Img1[h]->Tag.clear();
    f.Img1[h]->Picture.reset();
    // Every hand card is lowered, so no raised card is left once the slot is emptied.
    for (int i = 0; i < 5; ++i) f.Img1[i]->Top = kCardAtRest;
    greyPlayAndCover(g);
    f.ImgXC->Tag = f.ImgYC->Tag;  // the left seat answers the right seat's card, as after a cover
    if (premiumCheats(g)) {
        loadCoveredCard(g, seat);
    } else {
        // Basic level: the seat's old last card goes to the human's pile, and the human's pile
        // shows the back.
        loadCoveredCard(g, Seat::X)->Tag = f.Lbljilu23->Caption;
        f.ImgXK->Picture = f.backPicture();
    }
    // At premium this is the label just loaded; at basic it is the seat's existing last label,
    // whose old card has just gone to the human.
    covered[covered.UBound()]->Tag = pile->Tag;
    f.Lbljilu6->Caption = QStringLiteral("14");
    EndHumanTurn(g);
    // Cleared after EndHumanTurn, so the human may not act once this returns, whatever that call
    // leaves.
    f.HumanMayAct = false;
}

}  // namespace

// Example: with wildRank 5 a rank-5 card is refused; at the basic level a pile holding only its
// template has nothing to swap, so the drop is refused.
bool cheatDropAllowed(const QString& card, int wildRank, bool premium, bool pileHasCard) {
    return !card.isEmpty() && !isJoker(card) && cardRank(card) != wildRank && (premium || pileHasCard);
}

void CheatPile_DragOver(Game& g, Seat seat, Visual* source, int state) {
    TableForm& f = g.table;
    if (isCentrePanel(source)) return SetNoDropIcon(g, source, state);
    // Any state other than kDragOver hides the outline, so it shows only while the pointer stays
    // over the pile.
    if (state != kDragOver) return HideCoveredPileOutline(g, seat);
    if (cheatState(g) <= 0) return;
    const int s = slotIn(f.Lbljilu14);
    // A caption outside 0..4 gives -1, and then no verdict is shown.
    if (s < 0) return;
    const bool allowed = cheatDropAllowed(f.Img1[s]->Tag, wildRankOf(f.Lbljilu13->Caption), premiumCheats(g),
                                          f.coveredLabels(seat).UBound() > 0);
    ShowCoveredPileOutline(g, seat, allowed ? kVerdictGreen : kVerdictRed);
}

void CheatPile_DragDrop(Game& g, Seat seat, Visual* source) {
    TableForm& f = g.table;
    if (isCentrePanel(source)) {
        source->DragIcon.reset();
        return;
    }
    // The verdict is not worked out again here: the outline's colour from the last drag-over
    // decides.
    if (!dragGate(g, slotIn(f.Lbljilu14))) return;
    const int h = slotIn(f.Lbljilu7);
    if (outlineAccepts(f.pileOutline(seat)) && h >= 0 && f.Img1[h]->Picture) transfer(g, seat);
    HidePlaySpotOutline(g);
    HideCoveredPileOutline(g, Seat::X);
    HideCoveredPileOutline(g, seat);
}

void wireCheatDrops(Game& g) {
    for (Seat seat : kComputerSeats) {
        Image* pile = g.table.coveredPile(seat);
        // The handlers keep g by reference, so g must outlive every pile's handlers.
        pile->onDragOver = [&g, seat](int, Visual* source, double, double, int state) {
            CheatPile_DragOver(g, seat, source, state);
        };
        pile->onDragDrop = [&g, seat](int, Visual* source, double, double) {
            CheatPile_DragDrop(g, seat, source);
        };
    }
}

}  // namespace qelvo
