#include "scoring/Commit.h"

#include <cmath>

#include "scoring/DiscountDraw.h"
#include "scoring/Records.h"
#include "scoring/RowPick.h"
#include "scoring/Scoreboard.h"
#include "table/Game.h"

namespace qelvo {

namespace {

// Where each column's strike line starts (upper right) and ends on the left.
struct StrikePlace {
    double x1, y1, x2;
};
constexpr StrikePlace kStrikes[4] = {
    {1560, 120, 240}, {3360, 120, 2040}, {5160, 120, 3840}, {6960, 120, 5640}};

void addRows(Game& g, Scoreboard& sb) {
    for (Seat s : kTurnOrder) {
        ControlArray<Label>& column = sb.column(s);
        const int n = column.UBound() + 1;
        Label* row = column.Load(n);
        row->Top = column[n - 1]->Top + 300;
        row->Visible = true;
        row->MousePointer = 0;
        row->Caption = g.table.resultLabel(s)->ToolTipText;
        row->ToolTipText = row->Caption;
    }
    Seat winner;
    if (seatFromLetter(g.table.Lbljilu10->Tag, &winner)) {
        ControlArray<Label>& column = sb.column(winner);
        column[column.UBound()]->ForeColor = kWinnerBlue;
    }
}

void recomputeTotals(Scoreboard& sb) {
    for (Seat s : kTurnOrder) {
        ControlArray<Label>& column = sb.column(s);
        Tenths total = 0;
        for (int i = 1; i <= column.UBound(); ++i) total += tenthsOf(column[i]->Caption);
        column[0]->Tag = tenthsText(total);
    }
}

// A colour component drawn as the game always did: a half rounds to the even neighbour, 256 is 255.
int randomComponent(Game& g) { return std::min(255, int(std::nearbyint(g.Rnd() * 256))); }

void strikeOut(Game& g, Scoreboard& sb, Seat s) {
    Line* line = sb.strike(s);
    const StrikePlace& at = kStrikes[seatIndex(s)];
    ControlArray<Label>& column = sb.column(s);
    line->X1 = at.x1;
    line->Y1 = at.y1;
    line->X2 = at.x2;
    line->Y2 = column[column.UBound()]->Top + 300;
    const int r = randomComponent(g), gr = randomComponent(g), b = randomComponent(g);
    line->BorderColor = RGB(r, gr, b);
    line->Visible = true;
    sb.header(s)->Caption += kOutMark;
}

}  // namespace

void LblCXKS_Click(Game& g) {
    // While the discount draw spins the button only stops it; the next click commits.
    if (g.table.Timer10->Enabled()) return StopDiscountDraw(g);
    g.sv.random.Randomize();
    Scoreboard& sb = Form4(g);
    wireRowPick(g, sb);
    addRows(g, sb);
    recomputeTotals(sb);
    for (Seat s : kTurnOrder) {
        if (!passedGameEnd(tenthsOf(sb.header(s)->Tag))) continue;
        strikeOut(g, sb, s);
        if (GameRecordCheck(g)) break;
    }
    RoundRecordCheck(g);
    ShowScoreboard(g);
    if (g.ended) return;
    RoundReset(g);
}

void ShowScoreboard(Game& g) {
    Scoreboard& sb = Form4(g);
    sb.Timer1->setEnabled(true);
    sb.Timer2->setEnabled(true);
    // The window centres itself on the table (its StartUpPosition) by the sizes it shows.
    sb.Show(true);
}

void wireCommit(Game& g) {
    g.table.LblCXKS->onClick = [&g](int) { LblCXKS_Click(g); };
}

}  // namespace qelvo
