/*
 * Lets the cheat mode pick the last scoreboard row's winner. A cell is armed only on a mouse move
 * with Ctrl alone, and only while cheatState is above zero, the sheet was not opened with Lbljilu3
 * at "no", and the cell is in the last, non-header row. A click on an armed cell recolours that
 * row and writes the seat letter into the table's Lbljilu10 tag. RoundReset reads that tag for the
 * next dealer.
 */
#include "scoring/RowPick.h"

#include "scoring/Scoreboard.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

constexpr int kHandPointer = 99, kDefaultPointer = 0;
constexpr int kCtrlOnly = 2;

bool pickAllowed(const Game& g, const Scoreboard& sb, Seat seat, int index) {
    const int last = sb.column(seat).UBound();
    // The condition last > 0 keeps the header (element 0) from ever being picked when no round
    // rows exist.
    return cheatState(g) > 0 && sb.Lbljilu3->Caption != QStringLiteral("no") && index == last && last > 0;
}

}  // namespace

void LblPL_MouseMove(Game& g, Scoreboard& sb, Seat seat, int index, int shift) {
    const bool arm = pickAllowed(g, sb, seat, index) && shift == kCtrlOnly;
    sb.column(seat)[index]->MousePointer = arm ? kHandPointer : kDefaultPointer;
}

void LblPL_Click(Game& g, Scoreboard& sb, Seat seat, int index) {
    // The hand pointer doubles as the armed flag, so a click without a preceding Ctrl mouse move
    // does nothing.
    if (!pickAllowed(g, sb, seat, index) || sb.column(seat)[index]->MousePointer != kHandPointer) return;
    for (Seat s : kTurnOrder) sb.column(s)[index]->ForeColor = s == seat ? kWinnerBlue : RGB(0, 0, 0);
    g.table.Lbljilu10->Tag = QString(seatLetter(seat));
}

void wireRowPick(Game& g, Scoreboard& sb) {
    for (Seat seat : kTurnOrder)
        for (const auto& [i, cell] : sb.column(seat)) {
            // A cell wired at an earlier round (or loaded as a copy of a wired one) already calls these.
            if (cell->onClick && cell->onMouseMove) continue;
            // The index comes from the event, so one handler serves every row of its column.
            cell->onMouseMove = [&g, &sb, seat](int index, int, int shift, double, double) {
                LblPL_MouseMove(g, sb, seat, index, shift);
            };
            cell->onClick = [&g, &sb, seat](int index) { LblPL_Click(g, sb, seat, index); };
        }
}

}  // namespace qelvo
