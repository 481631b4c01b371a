#include "table/TurnEnd.h"

#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

void RecordCover(Game& g, Seat seat) {
    TableForm& f = g.table;
    // A cover answers nothing, so the card to answer travels on to the next seat.
    f.spot(seat)->Tag = f.spot(previousSeat(seat))->Tag;
    if (Label* notice = f.notice(seat)) {
        notice->Visible = true;
        f.noticeTimer(seat)->setEnabled(true);
    }
    ControlArray<Label>& covered = f.coveredLabels(seat);
    covered.Load(covered.UBound() + 1)->Tag = f.coveredPile(seat)->Tag;
    f.Lbljilu6->Caption = QStringLiteral("14");
    f.coveredCount(seat)->Visible = true;
    f.coveredCount(seat)->Caption = countText(covered.UBound());
    g.hooks.coverBooked();
}

void EndTurn(Game& g, Seat seat) {
    TableForm& f = g.table;
    const Seat next = nextSeat(seat);
    if (Timer* own = f.turnTimer(seat)) own->setEnabled(false);
    f.refillTimer(seat)->setEnabled(true);
    if (next == Seat::X)
        f.HumanMayAct = true;
    else
        f.turnTimer(next)->setEnabled(true);
    // Only the next seat's lamp lit: each lamp set once.
    for (Seat s : kTopFirstOrder) f.setLamp(s, s == next);
    // A seat that played leaves only its own card on view; after a cover the last card played stays.
    if (f.spot(seat)->Picture)
        for (Seat other : kTurnOrder)
            if (other != seat) f.spot(other)->Picture.reset();
    g.hooks.turnHandedOn(next);
    if (f.handEmpty(next)) {
        f.TableReady = false;
        f.Timer8->setEnabled(true);
        return;
    }
    if (next == Seat::X) g.hooks.humanToMove();
}

}  // namespace qelvo
