#include "table/TableHelpers.h"

#include "forms/Val.h"
#include "table/Game.h"

namespace qelvo {

void PlaceCentrePanel(Game& g, int x, int y) {
    TableForm& f = g.table;
    f.Picture1->Left = x;
    f.Picture1->Top = y;
    f.ImgSD->Move(x, y - 220);
    f.ImgSX->Move(x, y - 323);
    f.ImgXD->Move(x, y + 510);
    f.ImgXX->Move(x, y + 730);
    f.ImgZD->Move(x - 230, y);
    f.ImgZX->Move(x - 330, y);
    f.ImgYD->Move(x + 510, y);
    f.ImgYX->Move(x + 740, y);
}

void ShowTip(Game& g, const QString& line1, const QString& line2) {
    TableForm& f = g.table;
    f.LblTSY->Visible = true;
    f.LblTSY->Caption = line1 + QChar(13) + line2;
    f.Timer11->setEnabled(true);
}

void Timer11_Timer(Game& g) {
    TableForm& f = g.table;
    f.Timer11->setEnabled(false);
    f.LblTSY->Caption.clear();
    f.LblTSY->Visible = false;
}

void SetNoDropIcon(Game& g, Visual* source, int state) {
    if (!source) return;
    source->DragIcon = state == kDragLeave ? Picture() : g.table.Frame1->DragIcon;
}

void SetCheatState(Game& g, int mode) {
    TableForm& f = g.table;
    Image* emblem;
    Color colour;
    QString tag;
    switch (mode) {
        case 1:
            emblem = f.Image1, colour = RGB(255, 255, 0), tag = QStringLiteral("2");
            break;
        case 2:
            emblem = f.Image2, colour = RGB(128, 128, 128), tag = QStringLiteral("0");
            break;
        case 3:
            emblem = f.Image3, colour = RGB(128, 0, 128), tag = QStringLiteral("1");
            break;
        default:
            return;
    }
    f.ImgHS[0]->Picture = emblem->Picture;
    f.ImgHS[5]->Picture = emblem->Picture;
    for (int i = 0; i <= 4; ++i) f.Shape1[i]->BackColor = colour;
    f.Lbljilu20->Tag = tag;
}

int cheatState(const Game& g) { return int(Val(g.table.Lbljilu20->Tag)); }

}  // namespace qelvo
