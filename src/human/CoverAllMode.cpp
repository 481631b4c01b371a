#include "human/CoverAllMode.h"

#include "human/CoverAllOffer.h"
#include "human/HumanHand.h"
#include "human/PlayAndCover.h"
#include "human/Selection.h"
#include "human/SuitChooser.h"
#include "table/Game.h"

namespace qelvo {

namespace {

constexpr int kFullSpeed = 1;

}  // namespace

void LblQK_Click(Game& g) {
    TableForm& f = g.table;
    if (f.LblQK->Caption != QStringView(u"全扣") || !f.TableReady || f.LblSYL->Visible || SuitChooserOpen(g))
        return;
    f.ImgDB[2]->Visible = false;
    f.LblQK->Visible = false;
    f.LblQK->MousePointer = kDefaultPointer;
    setCoverAllActive(g, false);
    f.CoverAllMode = true;
    for (Seat s : kComputerSeats) {
        f.savedTurnInterval(s) = f.turnTimer(s)->Interval();
        f.turnTimer(s)->setInterval(kFullSpeed);
    }
    // With no card left (a drop emptied the hand) the mode is on and nothing is covered.
    const int slot = firstHumanCardSlot(g);
    if (slot < 0) return;
    if (f.Img1[slot]->Top == kCardAtRest) Img1_Click(g, slot);
    LblKP_Click(g);
}

void CoverFirstCardInCoverAllMode(Game& g) {
    const int slot = firstHumanCardSlot(g);
    if (!g.table.CoverAllMode || slot < 0) return;
    Img1_Click(g, slot);
    LblKP_Click(g);
}

void wireCoverAll(Game& g) {
    g.table.LblQK->onClick = [&g](int) { LblQK_Click(g); };
    // Every seat's turn end, which lives below the human, keeps his offer and his mode going.
    g.hooks.coverBooked.set([&g] { UpdateCoverAllOffer(g); });
    g.hooks.turnHandedOn.set([&g](Seat next) {
        CountCoverRunAtEndOfTurn(g);
        if (next == Seat::X) ActivateCoverAllOffer(g);
    });
    g.hooks.humanToMove.set([&g] { CoverFirstCardInCoverAllMode(g); });
}

}  // namespace qelvo
