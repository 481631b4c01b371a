/*
 * Drag handlers for the centre panel, each gated by isCentrePanel so that a dragged hand card is
 * ignored. Form_DragDrop moves the panel and its eight companion images together around the drop
 * point. A drop on the home image instead hides its cross and hands placement to PlaceCentrePanel.
 * Frame4 shows the no-drop cursor and clears the source's drag icon on a drop.
 */
#include "table/CentrePanel.h"

#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

constexpr int kHomeLeft = 4710, kHomeTop = 3960;

void showHomeCross(Game& g, bool shown) {
    for (const auto& [i, line] : g.table.Line1) line->Visible = shown;
}

}  // namespace

bool isCentrePanel(const Visual* source) {
    // A control that is neither an Image nor a PictureBox is never the panel.
    if (const auto* img = dynamic_cast<const Image*>(source)) return !img->Picture;
    if (const auto* box = dynamic_cast<const PictureBox*>(source)) return !box->Picture;
    return false;
}

void Picture1_MouseDown(Game& g) { g.table.Picture1->Drag(); }

void Form_DragDrop(Game& g, Visual* source, double x, double y) {
    if (!isCentrePanel(source)) return;
    TableForm& f = g.table;
    // Single precision, as the panel's own places are: the panel centred on the drop point, the top
    // and bottom companions centred across it, the side ones centred along it.
    const float px = float(x), py = float(y);
    const float w = float(f.Picture1->Width), h = float(f.Picture1->Height);
    // With the drop at (5000, 4000) and a panel 1200 by 800, its top-left lands at (4400, 3600),
    // and ImgSD's top at 4000 - 400 - 220 = 3380.
    f.Picture1->Move(px - w / 2, py - h / 2);
    const struct {
        Image* img;
        float offset;
    } across[] = {{f.ImgSD, -220}, {f.ImgSX, -323}, {f.ImgXD, 510}, {f.ImgXX, 730}},
      along[] = {{f.ImgZD, -230}, {f.ImgZX, -330}, {f.ImgYD, 510}, {f.ImgYX, 740}};
    for (const auto& c : across) c.img->Move(px - float(c.img->Width) / 2, py - h / 2 + c.offset);
    for (const auto& c : along) c.img->Move(px - w / 2 + c.offset, py - float(c.img->Height) / 2);
}

void ImgZTD_DragOver(Game& g, Visual* source, int state) {
    // Leaving the home spot, or any state other than kDragOver, hides the cross again.
    if (isCentrePanel(source)) showHomeCross(g, state == kDragOver);
}

void ImgZTD_DragDrop(Game& g, Visual* source) {
    if (!isCentrePanel(source)) return;
    showHomeCross(g, false);
    PlaceCentrePanel(g, kHomeLeft, kHomeTop);
}

void Frame4_DragOver(Game& g, Visual* source, int state) { SetNoDropIcon(g, source, state); }

void Frame4_DragDrop(Game&, Visual* source) {
    if (source) source->DragIcon.reset();
}

void wireCentrePanel(Game& g) {
    TableForm& f = g.table;
    f.Picture1->onMouseDown = [&g](int, int, int, double, double) { Picture1_MouseDown(g); };
    f.onDragDrop = [&g](Visual* source, double x, double y) { Form_DragDrop(g, source, x, y); };
    f.ImgZTD->onDragOver = [&g](int, Visual* source, double, double, int state) {
        ImgZTD_DragOver(g, source, state);
    };
    f.ImgZTD->onDragDrop = [&g](int, Visual* source, double, double) { ImgZTD_DragDrop(g, source); };
    f.Frame4->onDragOver = [&g](int, Visual* source, double, double, int state) {
        Frame4_DragOver(g, source, state);
    };
    f.Frame4->onDragDrop = [&g](int, Visual* source, double, double) { Frame4_DragDrop(g, source); };
}

}  // namespace qelvo
