/*
 * Carries a play or a cover of the raised card from the buttons, their backdrop strips or a double
 * click through shared steps. A click must pass the button's gate, find the raised slot and pass
 * the rule check again before the card moves and the turn is finished. The selected slot comes
 * from Lbljilu7's caption, which a click that raises a card sets. Ending the human's turn also
 * clears the peek record. Mouse moves keep each button's pointer in step with its caption.
 */
#include "human/PlayAndCover.h"

#include "forms/Val.h"
#include "human/CoverAllOffer.h"
#include "human/HumanHand.h"
#include "human/SuitChooser.h"
#include "table/Game.h"
#include "table/Options.h"
#include "table/SuitWheel.h"
#include "table/TurnEnd.h"

namespace qelvo {

namespace {

// The slot the buttons act on: the selected one while its card is still raised; -1 otherwise.
int raisedSlot(const Game& g) {
    // Val reads the selection caption as a number; any value that is not a whole 0..4, such as
    // "2.5" or "-1", names no slot.
    const double s = Val(g.table.Lbljilu7->Caption);
    if (s < 0 || s > 4 || s != int(s)) return -1;
    const Image* card = g.table.Img1[int(s)];
    // Lowering a card leaves its index in Lbljilu7, so the slot counts only while its card sits at
    // the raised top, 6400 rather than 6720, and still holds a tag.
    return card->Top == kCardRaised && !card->Tag.isEmpty() ? int(s) : -1;
}

// A button acts only with its active caption, on a still table, the chooser and the winner closed.
bool buttonGate(const Game& g, const Label* button, const char16_t* activeCaption) {
    const TableForm& f = g.table;
    return button->Caption == QStringView(activeCaption) && f.TableReady && !f.LblSYL->Visible &&
           !f.Frame4->Visible;
}

void followActiveLook(Label* button, const char16_t* activeCaption) {
    const bool active = button->Caption == QStringView(activeCaption);
    if (active && button->MousePointer == kDefaultPointer)
        button->MousePointer = kHandPointer;
    else if (!active && button->MousePointer == kHandPointer)
        button->MousePointer = kDefaultPointer;
}

}  // namespace

void LblCP_Click(Game& g) {
    TableForm& f = g.table;
    if (!buttonGate(g, f.LblCP, u"出牌")) return;
    const int s = raisedSlot(g);
    // The rule is checked again at click time rather than trusted from the button's look.
    if (s < 0 || !mayPlay(f.Img1[s]->Tag, humanAnswering(g))) return;
    PutCardOnSpot(g, s);
    GreyCoverAllAfterMove(g);
    FinishHumanPlay(g);
}

void LblKP_Click(Game& g) {
    TableForm& f = g.table;
    if (!buttonGate(g, f.LblKP, u"扣牌")) return;
    const int s = raisedSlot(g);
    if (s < 0 || !mayCover(f.Img1[s]->Tag, humanWildRank(g))) return;
    PutCardOnCoveredPile(g, s);
    greyPlayAndCover(g);
    GreyCoverAllAfterMove(g);
    FinishHumanCover(g);
}

void PutCardOnSpot(Game& g, int slot) {
    TableForm& f = g.table;
    Image* card = f.Img1[slot];
    f.ImgXC->Tag = card->Tag;
    f.ImgXC->Picture = card->Picture;
    card->Tag.clear();
    card->Picture.reset();
    // Every slot of the human's hand is lowered, not only the emptied one, so no card is left
    // raised.
    for (int k = 0; k < 5; ++k) f.handSlot(Seat::X, k)->Top = kCardAtRest;
}

void FinishHumanPlay(Game& g) {
    TableForm& f = g.table;
    const QString played = f.ImgXC->Tag;
    // A play that changes the suit leaves the buttons alone and the turn open until the suit pick.
    // The exception is an empty left-seat hand, where the round ends at once.
    if (changesSuit(played, f.ImgYC->Tag, humanWildRank(g))) {
        if (f.handEmpty(Seat::Z)) {
            // The left seat has nothing to answer with: no suit to pick, the round ends.
            f.TableReady = false;
            // The round end itself is left to Timer8; the table stops taking clicks in the
            // meantime.
            f.Timer8->setEnabled(true);
            return;
        }
        OpenSuitChooser(g, played);
        return;
    }
    greyPlayAndCover(g);
    // Only while Picture2's top is 0 does the wheel turn to the played card's suit.
    if (f.Picture2->Top == 0) StartSuitWheel(g, suitTarget(cardSuit(played)));
    f.HumanMayAct = false;
    EndHumanTurn(g);
}

void PutCardOnCoveredPile(Game& g, int slot) {
    TableForm& f = g.table;
    Image* card = f.Img1[slot];
    f.ImgXK->Tag = card->Tag;
    // Face down: the pile shows the back picture while its tag keeps the card's code.
    f.ImgXK->Picture = f.backPicture();
    card->Tag.clear();
    card->Picture.reset();
    for (int k = 0; k < 5; ++k) f.handSlot(Seat::X, k)->Top = kCardAtRest;
}

void FinishHumanCover(Game& g) {
    RecordHumanCover(g);
    EndHumanTurn(g);
    // Unlike a play, the cover clears HumanMayAct only after EndHumanTurn has run.
    g.table.HumanMayAct = false;
}

void RecordHumanCover(Game& g) { RecordCover(g, Seat::X); }

void EndHumanTurn(Game& g) {
    EndTurn(g, Seat::X);
    // Every end of the human's turn forgets what he peeked at.
    TableForm& f = g.table;
    f.Lbljilu21->Caption = QStringLiteral("0");
    for (int i = 0; i < 3; ++i) f.Lbljilu22[i]->Caption = QStringLiteral("-1");
}

void Img1_DblClick(Game& g, int) {
    TableForm& f = g.table;
    const Options options = g.options();
    // Play comes first. Once the option and the active caption let LblCP_Click run, the handler
    // returns even if that click did nothing. A cover is tried only when the play branch was not
    // taken.
    if (options.on(option::doubleClickPlays) && f.LblCP->Caption == QStringView(u"出牌")) {
        LblCP_Click(g);
        return;
    }
    if (options.on(option::doubleClickCovers) && f.LblKP->Caption == QStringView(u"扣牌")) LblKP_Click(g);
}

void ImgDB_Click(Game& g, int index) {
    // Index 0 plays, and any other index covers.
    if (index == 0)
        LblCP_Click(g);
    else
        LblKP_Click(g);
}

void LblCP_MouseMove(Game& g) { followActiveLook(g.table.LblCP, u"出牌"); }

void LblKP_MouseMove(Game& g) { followActiveLook(g.table.LblKP, u"扣牌"); }

void ImgXC_MouseMove(Game& g) {
    Label* button = g.table.LblCXKS;
    // The end-of-round button's font is reset only while it is still bold, so later moves over the
    // spot change nothing.
    if (button->Visible && button->font->bold) {
        button->font.set(&Font::bold, false);
        button->font.set(&Font::size, 13);
    }
}

void wirePlayAndCover(Game& g) {
    TableForm& f = g.table;
    // Each handler captures g by reference, so the game must outlive the form's controls.
    f.LblCP->onClick = [&g](int) { LblCP_Click(g); };
    f.LblKP->onClick = [&g](int) { LblKP_Click(g); };
    f.LblCP->onMouseMove = [&g](int, int, int, double, double) { LblCP_MouseMove(g); };
    f.LblKP->onMouseMove = [&g](int, int, int, double, double) { LblKP_MouseMove(g); };
    f.ImgXC->onMouseMove = [&g](int, int, int, double, double) { ImgXC_MouseMove(g); };
    for (auto& [index, card] : f.Img1) card->onDblClick = [&g](int i) { Img1_DblClick(g, i); };
    for (auto& [index, backdrop] : f.ImgDB) backdrop->onClick = [&g](int i) { ImgDB_Click(g, i); };
}

}  // namespace qelvo
