/*
 * Counts a run of covering turns while the pile is empty, and offers cover-all once the run
 * reaches kLongestRun and the hand qualifies. Lbljilu18's caption holds the run and Lbljilu19's
 * caption the run seen at the last turn end. UpdateCoverAllOffer raises the run after a cover, and
 * CountCoverRunAtEndOfTurn resets it after a turn that did not raise it. ActivateCoverAllOffer and
 * GreyCoverAllAfterMove switch the shown button between its two looks.
 */
#include "human/CoverAllOffer.h"

#include "forms/Val.h"
#include "human/HumanHand.h"
#include "table/Cards.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

constexpr double kLongestRun = 3;

}  // namespace

bool coverAllOffered(const HandCodes& hand, int wildRank, int cheatState) {
    int cards = 0;
    for (const QString& code : hand) {
        // Empty slots are skipped; a joker or a wild-rank card ends the test at once.
        if (!holdsCode(code)) continue;
        if (isJoker(code) || isWildRank(code, wildRank)) return false;
        ++cards;
    }
    // Example: two plain cards with cheat state 1 qualify; a single card, or state 2, does not.
    return cards >= 2 && cheatState < 2;
}

void setCoverAllActive(Game& g, bool active) {
    Label* button = g.table.LblQK;
    button->Caption = active ? QStringLiteral("全扣") : QStringLiteral("全 扣");
    button->ForeColor = active ? RGB(0, 0, 255) : RGB(128, 128, 128);
    button->font.set(&Font::bold, active);
}

void UpdateCoverAllOffer(Game& g) {
    TableForm& f = g.table;
    if (f.PileCount != 0 || f.CoverAllMode) return;
    const double run = Val(f.Lbljilu18->Caption);
    if (run < kLongestRun) {
        // Example: runs of 0, 1 and 2 rise by one and return; only a call that finds 3 tests the
        // hand.
        f.Lbljilu18->Caption = NumText(run + 1);
        return;
    }
    if (!coverAllOffered(humanHand(g), humanWildRank(g), cheatState(g))) return;
    f.ImgDB[2]->Visible = true;
    f.LblQK->Visible = true;
    f.LblQK->MousePointer = kHandPointer;
    // Offered at the right seat's cover, the turn is the human's next: active at once.
    setCoverAllActive(g, f.lampLit(Seat::Y));
}

void CountCoverRunAtEndOfTurn(Game& g) {
    TableForm& f = g.table;
    if (f.PileCount != 0) return;
    // Equal values mean no cover raised the run since the last turn end, so both are reset.
    if (Val(f.Lbljilu19->Caption) == Val(f.Lbljilu18->Caption)) {
        f.Lbljilu18->Caption = QStringLiteral("0");
        f.Lbljilu19->Caption = QStringLiteral("0");
    } else {
        f.Lbljilu19->Caption = f.Lbljilu18->Caption;
    }
}

void ActivateCoverAllOffer(Game& g) {
    TableForm& f = g.table;
    if (f.PileCount != 0 || firstHumanCardSlot(g) < 0 || !f.LblQK->Visible) return;
    setCoverAllActive(g, true);
    f.LblQK->MousePointer = kHandPointer;
}

void GreyCoverAllAfterMove(Game& g) {
    TableForm& f = g.table;
    if (!f.LblQK->Visible) return;
    setCoverAllActive(g, false);
    f.LblQK->MousePointer = kDefaultPointer;
    if (firstHumanCardSlot(g) < 0) {
        f.ImgDB[2]->Visible = false;
        f.LblQK->Visible = false;
    }
}

}  // namespace qelvo
