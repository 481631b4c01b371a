#pragma once
// Internal drawing helpers of the assets module: vector suit symbols, text as paths, and the painters
// of each family of pictures. Every painter draws in logical pixels on a painter that is already
// scaled for the device pixel ratio and has antialiasing on.
#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

namespace qelvo::assets::detail {

// Suits by their index: 0 spades, 1 diamonds, 2 clubs, 3 hearts.
inline bool isRedSuit(int suit) { return suit == 1 || suit == 3; }

QColor redInk();
QColor blackInk();
inline QColor suitInk(int suit) { return isRedSuit(suit) ? redInk() : blackInk(); }

// The suit symbol as a path in the unit box centred on the origin (about -0.5..0.5 both ways).
QPainterPath suitPath(int suit);

// Fills the suit symbol of the given height centred on `centre`; `flipped` turns it by 180 degrees.
void drawSuit(QPainter& p, int suit, QPointF centre, qreal height, const QColor& color, bool flipped = false);

// A five-pointed star centred on the origin with outer radius 1 (the inner radius is `inner`).
QPainterPath starPath(int points = 5, qreal inner = 0.42);

// `text` in the font as a path, scaled so that its cap height is `height` and squeezed horizontally to
// at most `maxWidth` (if positive), centred horizontally on `centreX` with its top at `top`.
QPainterPath textPath(const QString& text, const QString& family, bool bold, qreal height, qreal centreX,
                      qreal top, qreal maxWidth = 0);

// The card outline: a white rounded card with a thin dark border, 71 x 96.
QPainterPath cardShape(const QRectF& r);
void drawCardBlank(QPainter& p, const QRectF& r);

// Families of pictures (sizes: see Assets.h).
void paintFace(QPainter& p, int index);
void paintBack(QPainter& p, int design);
void paintSuitIcon(QPainter& p, int suit);
void paintWheel(QPainter& p, bool joker);
void paintEmblem(QPainter& p, int which);  // 1, 2, 3; 0 = the design emblem
void paintLamp(QPainter& p, bool horizontal, bool lit);
void paintMarker(QPainter& p, bool horizontal, bool lit);
void paintButtonBackdrop(QPainter& p);
void paintProgramIcon(QPainter& p);
void paintMoreIcon(QPainter& p);
enum class BoxIcon { Critical, Question, Warning, Information };
void paintBoxIcon(QPainter& p, BoxIcon which);
void paintHandCursor(QPainter& p);
void paintNoDropCursor(QPainter& p);

}  // namespace qelvo::assets::detail
