/*
 * Handles a click on a hand card and two lookups over the hand. A click on a resting card lowers
 * every card, raises this one and notes its slot in Lbljilu7. A click on a raised card lowers it.
 * Both buttons are then lit from the rules for the card, if it is now raised.
 */
#include "human/Selection.h"

#include "forms/Val.h"
#include "human/HumanHand.h"
#include "human/SuitChooser.h"
#include "table/Game.h"

namespace qelvo {

namespace {

bool showsCard(const Image* slot) { return bool(slot->Picture); }

}  // namespace

void Img1_Click(Game& g, int index) {
    TableForm& f = g.table;
    if (index < 0 || index > 4) return;
    Image* card = f.Img1[index];
    // Besides the table being ready, the human's lamp must be lit, he must be allowed to act and
    // the slot must show a picture.
    if (!f.TableReady || !f.lampLit(Seat::X) || !f.HumanMayAct || !showsCard(card)) return;
    if (SuitChooserOpen(g)) {
        TakeBackPlay(g);
        return;
    }
    if (card->Top == kCardAtRest) {
        for (int k = 0; k < 5; ++k) f.handSlot(Seat::X, k)->Top = kCardAtRest;
        card->Top = kCardRaised;
        f.Lbljilu7->Caption = NumText(index);
    } else {
        // Lbljilu7 keeps this slot. Because the card is no longer raised, both buttons go grey
        // below.
        card->Top = kCardAtRest;
    }
    const bool raised = card->Top == kCardRaised;
    setPlayButtonActive(g, raised && mayPlay(card->Tag, humanAnswering(g)));
    setCoverButtonActive(g, raised && mayCover(card->Tag, humanWildRank(g)));
}

void UpdateHumanHasPlayableCard(Game& g) {
    const Answering a = humanAnswering(g);
    bool playable = false;
    for (const QString& code : humanHand(g)) playable = playable || mayPlay(code, a);
    g.table.HumanHasPlayableCard = playable;
}

int FindSuitCardInHand(const Game& g, const QString& suit) {
    // A suit string of any length other than one is passed as a null QChar.
    return findSuitCard(humanHand(g), suit.size() == 1 ? suit[0] : QChar(), humanWildRank(g));
}

void wireSelection(Game& g) {
    for (auto& [index, card] : g.table.Img1) card->onClick = [&g](int i) { Img1_Click(g, i); };
}

}  // namespace qelvo
