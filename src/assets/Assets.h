#pragma once
// Every picture the windows carry, drawn by our own code with QPainter.
//
// Pictures are named; the form models refer to them by name only (see forms/Picture.h), and the view
// asks this module for pixels. Names:
//   face/0 .. face/53       card faces by card index (71 x 96)
//   back/0 .. back/9        the ten card backs, all different (71 x 96)
//   suit/A .. suit/D        suit icons of the suit wheel and the suit chooser (32 x 32)
//   wheel/none, wheel/joker the suit wheel's no-suit and joker frames (32 x 32)
//   emblem/1, emblem/2, emblem/3, emblem/design   cheat-state emblems (32 x 32)
//   lamp/h/lit, lamp/h/off (32 x 5), lamp/v/lit, lamp/v/off (5 x 32)      turn lamps
//   marker/h/lit, marker/h/off (32 x 13), marker/v/lit, marker/v/off (13 x 32)  dealer markers
//   button/backdrop         the play buttons' backdrop (48 x 22)
//   icon/program            the program icon (32 x 32)
//   icon/more               the button of a menu bar too narrow for its menus (16 x 16)
//   box/critical, box/question, box/warning, box/information   the message boxes' icons (32 x 32)
//   cursor/hand, cursor/nodrop   cursor pictures (32 x 32)
#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <vector>

namespace qelvo::assets {

// Size in logical pixels of a named picture; an invalid QSize for an unknown name.
QSize logicalSize(const QString& name);

// The named picture drawn at the given device pixel ratio (its devicePixelRatio is set, so it paints
// at logicalSize). A null image for an unknown name.
QImage render(const QString& name, qreal dpr);

// render(), cached per name and device pixel ratio; the pictures of firstFrame() come as drawn at
// build time, so the first paint draws none of them.
QPixmap pixmap(const QString& name, qreal dpr);

struct Prebuilt {
    QString name;
    qreal dpr = 1;
};
// The pictures drawn at build time (qelvo_render_pictures): those of the table window's first frame.
const std::vector<Prebuilt>& firstFrame();
// A picture of firstFrame() as drawn at build time; a null image for any other.
QImage prebuilt(const QString& name, qreal dpr);

// The sizes of the window icon's pictures.
inline constexpr int kProgramIconSides[] = {16, 32, 48, 64};

// The hand cursor of the label buttons (hot spot 12, 1) and the no-entry drag cursor (hot spot 15, 15).
QCursor handCursor();
QCursor noDropCursor();

// The program's icon, 16 to 64 pixels: one icon for the whole run, which every window shares.
QIcon programIcon();

}  // namespace qelvo::assets
