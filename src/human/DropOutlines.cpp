#include "human/DropOutlines.h"

#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

// Every line of one outline alike: first its visibility, then its colour.
void setOutline(ControlArray<Line>& outline, bool visible, Color colour) {
    for (const auto& [i, line] : outline) {
        line->Visible = visible;
        line->BorderColor = colour;
    }
}

constexpr Color kHiddenOutline = RGB(0, 0, 0);

// The refusing pair: the no-entry cursor while over the control, and a drop there only takes the
// cursor off the dragged control.
void refuseDrops(Game& g, Visual* v) {
    v->onDragOver = [&g](int, Visual* source, double, double, int state) { SetNoDropIcon(g, source, state); };
    v->onDragDrop = [](int, Visual* source, double, double) {
        if (source) source->DragIcon.reset();
    };
}

template <class T>
void refuseDrops(Game& g, const ControlArray<T>& array) {
    for (const auto& [i, v] : array) refuseDrops(g, v);
}

}  // namespace

void ShowPlaySpotOutline(Game& g, Color verdict) { setOutline(g.table.LineXC, true, verdict); }

void HidePlaySpotOutline(Game& g) { setOutline(g.table.LineXC, false, kHiddenOutline); }

void ShowCoveredPileOutline(Game& g, Seat seat, Color verdict) {
    setOutline(g.table.pileOutline(seat), true, verdict);
}

void HideCoveredPileOutline(Game& g, Seat seat) {
    setOutline(g.table.pileOutline(seat), false, kHiddenOutline);
}

bool outlineAccepts(const ControlArray<Line>& outline) {
    const Color c = outline[0]->BorderColor;
    return c == kVerdictGreen || c == kVerdictYellow || c == kVerdictBlue;
}

void wireRefusedDrops(Game& g) {
    TableForm& f = g.table;
    for (Seat s : kComputerSeats) {
        refuseDrops(g, f.hand(s));
        refuseDrops(g, f.spot(s));
    }
    refuseDrops(g, f.Imgmi);
    refuseDrops(g, f.ImgBS);
    refuseDrops(g, f.ImgBianse);
    refuseDrops(g, f.ImgDB);
    for (Visual* v : {f.LblCP, f.LblKP, f.LblQK, f.LblXM, f.LblSM}) refuseDrops(g, v);
    refuseDrops(g, f.LblZM);
    refuseDrops(g, f.LblYM);
}

}  // namespace qelvo
