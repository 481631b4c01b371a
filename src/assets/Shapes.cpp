// Vector suit symbols, stars, text as paths and the blank card.
#include <QFont>
#include <QTransform>
#include <QtMath>

#include "assets/Painting.h"

namespace qelvo::assets::detail {

// suitInk uses redInk for suits 1 and 3 (diamonds and hearts) and blackInk for suits 0 and 2.
QColor redInk() { return QColor(204, 16, 32); }
QColor blackInk() { return QColor(22, 22, 26); }

namespace {

// Starts at the bottom tip (0, 0.5) and goes round the left lobe, which peaks at y -0.49, down
// into the notch at (0, -0.29), then round the right lobe back to the tip, so the heart fills the
// unit box that suitPath promises.
QPainterPath heart() {
    QPainterPath p;
    p.moveTo(0, 0.5);
    p.cubicTo(-0.12, 0.34, -0.5, 0.12, -0.5, -0.18);
    p.cubicTo(-0.5, -0.38, -0.37, -0.49, -0.24, -0.49);
    p.cubicTo(-0.11, -0.49, -0.03, -0.41, 0, -0.29);
    p.cubicTo(0.03, -0.41, 0.11, -0.49, 0.24, -0.49);
    p.cubicTo(0.37, -0.49, 0.5, -0.38, 0.5, -0.18);
    p.cubicTo(0.5, 0.12, 0.12, 0.34, 0, 0.5);
    p.closeSubpath();
    return p;
}

// A neck 0.07 wide at y = top that flares along two curves to a base 2 * halfBase wide on the
// box's bottom edge (y 0.5). The spade uses it from y 0.12 and the club from y 0, both with
// halfBase 0.2.
QPainterPath stem(qreal top, qreal halfBase) {
    QPainterPath p;
    p.moveTo(-0.035, top);
    p.lineTo(0.035, top);
    p.cubicTo(0.04, 0.3, 0.1, 0.44, halfBase, 0.5);
    p.lineTo(-halfBase, 0.5);
    p.cubicTo(-0.1, 0.44, -0.04, 0.3, -0.035, top);
    p.closeSubpath();
    return p;
}

QPainterPath spade() {
    QPainterPath body;
    body.moveTo(0, -0.5);
    body.cubicTo(0.12, -0.32, 0.48, -0.12, 0.48, 0.12);
    body.cubicTo(0.48, 0.29, 0.36, 0.37, 0.24, 0.37);
    body.cubicTo(0.12, 0.37, 0.04, 0.3, 0, 0.2);
    body.cubicTo(-0.04, 0.3, -0.12, 0.37, -0.24, 0.37);
    body.cubicTo(-0.36, 0.37, -0.48, 0.29, -0.48, 0.12);
    body.cubicTo(-0.48, -0.12, -0.12, -0.32, 0, -0.5);
    body.closeSubpath();
    // Body and stem overlap, so they are united and simplified into one outline; a fill then has
    // no seam where they meet.
    return body.united(stem(0.12, 0.2)).simplified();
}

// Narrower than tall (x ±0.39 against y ±0.5). Each quadratic's control point lies nearer the
// centre than the straight side would, so the four sides bow inward.
QPainterPath diamond() {
    QPainterPath p;
    p.moveTo(0, -0.5);
    p.quadTo(0.16, -0.22, 0.39, 0);
    p.quadTo(0.16, 0.22, 0, 0.5);
    p.quadTo(-0.16, 0.22, -0.39, 0);
    p.quadTo(-0.16, -0.22, 0, -0.5);
    p.closeSubpath();
    return p;
}

QPainterPath club() {
    QPainterPath p;
    const qreal r = 0.215;
    p.addEllipse(QPointF(0, -0.275), r, r);
    p.addEllipse(QPointF(-0.265, 0.1), r, r);
    p.addEllipse(QPointF(0.265, 0.1), r, r);
    QPainterPath core;
    core.moveTo(0, -0.2);
    core.lineTo(0.16, 0.08);
    core.lineTo(0, 0.22);
    core.lineTo(-0.16, 0.08);
    core.closeSubpath();
    // The lobes do not touch: the top and side centres are about 0.459 apart against 2r = 0.43,
    // and the side centres 0.53 apart. The core fills the middle gap so that the club is one piece
    // before the stem is added.
    p = p.united(core);
    return p.united(stem(0.0, 0.2)).simplified();
}

}  // namespace

QPainterPath suitPath(int suit) {
    // Built once, on the first call. qBound clamps the index, so 7 gives the heart and -1 gives
    // the spade.
    static const QPainterPath paths[4] = {spade(), diamond(), club(), heart()};
    return paths[qBound(0, suit, 3)];
}

// In points, the scale applies first, then the rotation, then the move. The unit path is sized
// about its own centre, turned about that centre and placed last. With height 22 at (16, 16), the
// symbol spans about 5..27 in each direction.
void drawSuit(QPainter& p, int suit, QPointF centre, qreal height, const QColor& color, bool flipped) {
    QTransform t;
    t.translate(centre.x(), centre.y());
    if (flipped) t.rotate(180);
    t.scale(height, height);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPath(t.map(suitPath(suit)));
    p.restore();
}

// Makes 2 * points vertices 180/points degrees apart, alternating radius 1 and inner. The first
// vertex points straight up (-90 degrees, with y pointing down). With points 5 the step is 36
// degrees; with 4 it is 45.
QPainterPath starPath(int points, qreal inner) {
    QPainterPath p;
    for (int i = 0; i < points * 2; ++i) {
        const qreal a = -M_PI / 2 + i * M_PI / points;
        const qreal r = (i % 2) ? inner : 1.0;
        const QPointF pt(r * qCos(a), r * qSin(a));
        if (i == 0)
            p.moveTo(pt);
        else
            p.lineTo(pt);
    }
    p.closeSubpath();
    return p;
}

QPainterPath textPath(const QString& text, const QString& family, bool bold, qreal height, qreal centreX,
                      qreal top, qreal maxWidth) {
    QFont font(family);
    // Laid out at a fixed 100 px. Only the ratio between the "H" and the text matters, because
    // both are scaled again below.
    font.setPixelSize(100);
    font.setBold(bold);
    font.setStyleStrategy(QFont::PreferOutline);
    QPainterPath ref;
    ref.addText(0, 0, font, QStringLiteral("H"));
    QPainterPath path;
    path.addText(0, 0, font, text);
    const QRectF refBox = ref.boundingRect();
    const QRectF box = path.boundingRect();
    // Returns nothing for empty text or for a font with no outlines. This also keeps the divisions
    // below off a zero height or width.
    if (refBox.height() <= 0 || box.isEmpty()) return {};
    const qreal s = height / refBox.height();
    qreal sx = s;
    // Only x is squeezed. If the "H" were 70 high and height were 14, s would be 0.2. Text 300
    // wide would then be 60 wide; with maxWidth 50, sx becomes 50 / 300 and the letters stay 14
    // high.
    if (maxWidth > 0 && box.width() * s > maxWidth) sx = maxWidth / box.width();
    QTransform t;
    t.translate(centreX, top);
    t.scale(sx, s);
    // Moves the text's horizontal centre to x 0 and the top of the "H" to y 0, then scales, then
    // places them at (centreX, top). Descenders and accents therefore reach beyond the band from
    // top to top + height.
    t.translate(-box.center().x(), -refBox.top());
    return t.map(path);
}

QPainterPath cardShape(const QRectF& r) {
    QPainterPath p;
    p.addRoundedRect(r, 4.5, 4.5);
    return p;
}

void drawCardBlank(QPainter& p, const QRectF& r) {
    p.save();
    p.setPen(QPen(QColor(60, 60, 66), 1.0));
    p.setBrush(Qt::white);
    // Inset by half a pixel so that the centred 1-pixel border falls just inside r instead of
    // straddling its edge.
    p.drawPath(cardShape(r.adjusted(0.5, 0.5, -0.5, -0.5)));
    p.restore();
}

}  // namespace qelvo::assets::detail
