// The round reset: the one place that puts the table's per-round state back to its start values.
#include <vector>

#include "scoring/Commit.h"
#include "table/Game.h"

namespace qelvo {

void RoundReset(Game& g) {
    TableForm& f = g.table;
    const int decks = f.decks();
    f.layOutPile();
    for (int i = 1; i <= decks * kCardsPerDeck; ++i) f.Imgmi[i]->Visible = false;
    f.TableReady = false;
    f.HumanMayAct = false;
    f.Shape2->Left = -1000;
    f.LblCXKS->font.set(&Font::size, 13);
    for (Label* button : {f.LblCP, f.LblKP}) {
        button->ForeColor = RGB(128, 128, 128);
        button->font.set(&Font::bold, false);
    }
    f.LblCP->Caption = QStringLiteral("出 牌");
    f.LblKP->Caption = QStringLiteral("扣 牌");
    f.Lbljilu1->Caption = QStringLiteral("0");
    f.Lbljilu4->Caption = QStringLiteral("0");
    f.Lbljilu6->Caption = QStringLiteral("14");
    f.Lbljilu7->Caption = QStringLiteral("5");
    for (Label* l : {f.Lbljilu8, f.Lbljilu9, f.Lbljilu18, f.Lbljilu19}) l->Caption = QStringLiteral("0");
    f.Lbljilu10->Caption = QStringLiteral("999");
    for (Seat s : kTurnOrder) f.resultLabel(s)->ToolTipText.clear();

    // Every marker and lamp out, then the next dealer's marker lit: the winner, or the seat picked on
    // the scoreboard. No seat named: the next round draws its dealer by the roulette.
    f.putOutMarkers();
    f.putOutLamps();
    Seat dealer;
    if (seatFromLetter(f.Lbljilu10->Tag, &dealer)) f.setMarker(dealer, true);
    f.Lbljilu10->Tag.clear();

    f.Timer7->setEnabled(false);
    for (Seat s : kComputerSeats) {
        f.turnTimer(s)->setEnabled(false);
        f.refillTimer(s)->setEnabled(false);
    }
    f.TXZ->setEnabled(false);

    // The cover-all offer is withdrawn and the seats play at their own pace again.
    f.ImgDB[2]->Visible = false;
    f.LblQK->Visible = false;
    f.LblQK->MousePointer = 0;
    f.LblQK->Caption = QStringLiteral("全 扣");
    f.LblQK->ForeColor = RGB(128, 128, 128);
    f.LblQK->font.set(&Font::bold, false);
    f.CoverAllMode = false;
    for (Seat s : kComputerSeats) f.turnTimer(s)->setInterval(f.savedTurnInterval(s));
    f.LblXJD->Tag = QStringLiteral("0");

    // The covered cards and their revealed faces all go in one pass over the window's controls.
    std::vector<Control*> gone;
    for (Seat s : kTurnOrder) f.coveredLabels(s).takeAbove0(gone);
    for (Seat s : kTurnOrder) f.revealImages(s).takeAbove0(gone);
    f.remove(gone);
    for (int i = 0; i <= kCardsPerDeck; ++i) f.Imgmi[i]->Tag.clear();
    for (int i = 0; i < kCardsPerDeck; ++i) f.Face[i]->Tag = QStringLiteral("0");
    for (Seat s : kTurnOrder) {
        f.resultLabel(s)->Caption.clear();
        f.resultLabel(s)->Visible = false;
    }
    f.LblSYL->Caption.clear();
    f.LblSYL->Visible = false;
    f.Picture2->Top = 0;
    for (int i = 0; i <= 4; ++i) {
        f.Img2[i]->Visible = true;
        f.Img4[i]->Visible = true;
    }
    f.Timer1->setEnabled(true);
    f.LblCXKS->Visible = false;
    f.NextPileSlot = 1;
}

}  // namespace qelvo
