#include "table/Refills.h"

#include "table/Game.h"
#include "table/HandSort.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

// The seat takes cards from the pile into its empty slots, then `spotToClear` forgets its card.
void refill(Game& g, Seat seat, Seat spotToClear) {
    TableForm& f = g.table;
    f.refillTimer(seat)->setEnabled(false);
    if (seat == Seat::Y) f.HumanMayAct = true;
    const bool pileWasEmpty = f.PileCount == 0;
    for (int i = 0; i <= 4 && f.PileCount > 0; ++i) {
        Image* slot = f.handSlot(seat, i);
        if (!slot->Tag.isEmpty()) continue;
        Image* top = f.Imgmi[f.PileCount];
        slot->Picture = seat == Seat::X ? f.facePicture(top->Tag) : f.backPicture();
        // The card leaves the pile before pending events run, so another refill that runs in
        // that moment cannot take it too. Its code moves without a copy; the pile slot is left
        // with no text at all, as a cleared tag.
        slot->Tag.swap(top->Tag);
        top->Tag = QString();
        top->Visible = false;
        top->Picture.reset();
        CountCardTaken(g, f.PileCount);
        --f.PileCount;
        g.rt.DoEvents();
        if (seat == Seat::X) SortHumanHand(g);
    }
    if (pileWasEmpty && (seat == Seat::Z || seat == Seat::Y))
        for (int i = 0; i <= 4; ++i)
            if (Image* slot = f.handSlot(seat, i); slot->Tag.isEmpty()) slot->Visible = false;
    f.spot(spotToClear)->Tag.clear();
}

}  // namespace

void TXZ_Timer(Game& g) { refill(g, Seat::X, Seat::S); }
void TZZ_Timer(Game& g) { refill(g, Seat::Z, Seat::Y); }
void TSZ_Timer(Game& g) { refill(g, Seat::S, Seat::X); }
void TYZ_Timer(Game& g) { refill(g, Seat::Y, Seat::Z); }

void wireRefills(Game& g) {
    TableForm& f = g.table;
    f.TXZ->onTimer = [&g] { TXZ_Timer(g); };
    f.TZZ->onTimer = [&g] { TZZ_Timer(g); };
    f.TSZ->onTimer = [&g] { TSZ_Timer(g); };
    f.TYZ->onTimer = [&g] { TYZ_Timer(g); };
}

}  // namespace qelvo
