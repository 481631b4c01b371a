/*
 * Three timer handlers share hideNotice: a tick disables that seat's notice timer and hides its
 * notice, so each notice goes after one tick.
 */
#include "computer/SeatTurnEnd.h"

#include "table/Game.h"

namespace qelvo {

namespace {

void hideNotice(Game& g, Seat seat) {
    g.table.noticeTimer(seat)->setEnabled(false);
    g.table.notice(seat)->Visible = false;
}

}  // namespace

void TZDK_Timer(Game& g) { hideNotice(g, Seat::Z); }
void TSDK_Timer(Game& g) { hideNotice(g, Seat::S); }
void TYDK_Timer(Game& g) { hideNotice(g, Seat::Y); }

}  // namespace qelvo
