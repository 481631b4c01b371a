#include "human/SuitChooser.h"

#include "forms/Val.h"
#include "human/HumanHand.h"
#include "table/Game.h"
#include "table/MatchingRule.h"

namespace qelvo {

namespace {

// Where the frame opens once it has been closed, and where it waits while the drawn copy shows.
constexpr double kFrameTop = 5400, kFrameOutOfView = -1560;

void showDrawnChooser(TableForm& f, bool visible) {
    for (auto& [i, line] : f.LinBianse) line->Visible = visible;
    for (auto& [i, icon] : f.ImgBianse) icon->Visible = visible;
    f.ShpBianse->Visible = visible;
    f.LblBianse->Visible = visible;
}

bool tableShowsPicture(const TableForm& f) { return f.Picture || f.ImgTiao->Picture; }

void moveHighlight(Shape* highlight, const Image* icon) {
    const double left = icon->Left - 10;
    if (highlight->Left != left) highlight->Left = left;
}

}  // namespace

bool SuitChooserOpen(const Game& g) { return g.table.Frame4->Visible; }

void OpenSuitChooser(Game& g, const QString& played) {
    TableForm& f = g.table;
    f.Frame4->Visible = true;
    if (isWildRank(played, humanWildRank(g)) && !isJoker(played)) f.LblXT->Visible = true;
    if (tableShowsPicture(f)) {
        showDrawnChooser(f, true);
        f.Frame4->Top = kFrameOutOfView;
    }
}

void CloseSuitChooser(Game& g) {
    TableForm& f = g.table;
    f.LblXT->Visible = false;
    f.Frame4->Visible = false;
    showDrawnChooser(f, false);
    f.Frame4->Top = kFrameTop;
}

void HideDrawnSuitChooser(Game& g) { showDrawnChooser(g.table, false); }

void TakeBackPlay(Game& g) {
    TableForm& f = g.table;
    CloseSuitChooser(g);
    // The card goes back to the slot it was played from; should that slot not be free, to the first
    // free one, so the card is never lost.
    const double selected = Val(f.Lbljilu7->Caption);
    int slot = selected >= 0 && selected <= 4 ? int(selected) : -1;
    if (slot < 0 || !f.Img1[slot]->Tag.isEmpty()) {
        slot = -1;
        for (int k = 4; k >= 0; --k)
            if (f.Img1[k]->Tag.isEmpty()) slot = k;
    }
    if (slot >= 0) {
        f.Img1[slot]->Tag = f.ImgXC->Tag;
        f.Img1[slot]->Picture = f.ImgXC->Picture;
        f.ImgXC->Tag.clear();
        f.ImgXC->Picture.reset();
    }
    greyPlayAndCover(g);
}

void ImgBS_MouseMove(Game& g, int index) {
    if (g.table.ImgBS.exists(index)) moveHighlight(g.table.Shape2, g.table.ImgBS[index]);
}

void ImgBianse_MouseMove(Game& g, int index) {
    if (g.table.ImgBianse.exists(index)) moveHighlight(g.table.ShpBianse, g.table.ImgBianse[index]);
}

}  // namespace qelvo
