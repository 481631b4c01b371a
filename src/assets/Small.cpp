// The small pictures: suit icons, wheel frames, emblems, lamps, dealer markers, the button backdrop,
// the program icon and the cursors.
#include <QLinearGradient>
#include <QRadialGradient>
#include <QtMath>

#include "assets/Painting.h"

namespace qelvo::assets::detail {

namespace {

// The 32 x 32 logical square of the tile-based pictures (suit icons and wheel frames).
const QRectF kSquare(0, 0, 32, 32);

void lightTile(QPainter& p) {
    QLinearGradient g(0, 0, 0, 32);
    g.setColorAt(0, QColor(255, 255, 252));
    g.setColorAt(1, QColor(232, 232, 224));
    p.setPen(QPen(QColor(150, 150, 140), 1.0));
    p.setBrush(g);
    // The half-pixel inset keeps the 1-pixel rim wholly inside the 32 x 32 square.
    p.drawRoundedRect(kSquare.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}

// A round medallion of the given colours with a star, for the emblems and the wheel's joker frame.
void medallion(QPainter& p, QPointF c, qreal r, const QColor& light, const QColor& dark, const QColor& star) {
    // The gradient's centre sits up and to the left of the disc, and its radius is 1.5 r, so the
    // lightest spot is near the top-left and the far edge is fully dark.
    QRadialGradient g(c + QPointF(-r * 0.35, -r * 0.4), r * 1.5);
    g.setColorAt(0, light);
    g.setColorAt(1, dark);
    p.setPen(QPen(dark.darker(150), 1.0));
    p.setBrush(g);
    p.drawEllipse(c, r, r);
    p.setPen(QPen(light.lighter(115), 0.8));
    p.setBrush(Qt::NoBrush);
    // A thin light ring 2.5 inside the rim.
    p.drawEllipse(c, r - 2.5, r - 2.5);
    p.setPen(QPen(dark.darker(170), 0.7));
    p.setBrush(star);
    // The unit star is scaled to 0.62 r and set slightly low. For r 14 its points reach 8.68 from
    // (16, 16.7).
    p.drawPath(starPath(5, 0.45) * QTransform(r * 0.62, 0, 0, r * 0.62, c.x(), c.y() + r * 0.05));
}

}  // namespace

void paintSuitIcon(QPainter& p, int suit) {
    lightTile(p);
    // A 22-high symbol in the middle of the 32 tile, about 5 px from each edge.
    drawSuit(p, suit, QPointF(16, 16), 22, suitInk(suit));
}

void paintWheel(QPainter& p, bool joker) {
    lightTile(p);
    const QPointF c(16, 16);
    if (joker) {
        // Radius 11 stays inside the tile's rounded rim.
        medallion(p, c, 11, QColor(200, 150, 235), QColor(96, 40, 140), QColor(255, 214, 60));
        return;
    }
    // A neutral grey disc with the four suits faintly around it: no suit chosen.
    QRadialGradient g(c + QPointF(-3, -4), 16);
    g.setColorAt(0, QColor(246, 246, 246));
    g.setColorAt(1, QColor(196, 196, 196));
    p.setPen(QPen(QColor(150, 150, 150), 1.0));
    p.setBrush(g);
    p.drawEllipse(c, 11.5, 11.5);
    const QColor faint(165, 165, 165);
    // Spade above, diamond right, club below and heart left, each 5.5 from the centre and 7 high.
    // They reach at most 9 from the centre, inside the 11.5 disc.
    drawSuit(p, 0, c + QPointF(0, -5.5), 7, faint);
    drawSuit(p, 1, c + QPointF(5.5, 0), 7, faint);
    drawSuit(p, 2, c + QPointF(0, 5.5), 7, faint);
    drawSuit(p, 3, c + QPointF(-5.5, 0), 7, faint);
}

void paintEmblem(QPainter& p, int which) {
    const QPointF c(16, 16);
    // Only 1, 2 and 3 give a medallion (radius 14 in the 32 square). Any other value, 0 included,
    // draws the design badge.
    switch (which) {
        case 1:  // used: gold
            medallion(p, c, 14, QColor(255, 236, 130), QColor(196, 138, 0), QColor(255, 250, 220));
            break;
        case 2:  // off: grey
            medallion(p, c, 14, QColor(215, 215, 215), QColor(110, 110, 110), QColor(170, 170, 170));
            break;
        case 3:  // on: purple
            medallion(p, c, 14, QColor(214, 160, 255), QColor(100, 30, 160), QColor(255, 240, 255));
            break;
        default: {  // the design emblem: a teal diamond badge with a four-pointed star
            QPainterPath badge;
            // A square standing on its corner, 1.5 in from each edge, with half-diagonal 14.5. The
            // inner outline below has half-diagonal 10.5.
            badge.moveTo(16, 1.5);
            badge.lineTo(30.5, 16);
            badge.lineTo(16, 30.5);
            badge.lineTo(1.5, 16);
            badge.closeSubpath();
            QLinearGradient g(0, 0, 32, 32);
            g.setColorAt(0, QColor(120, 220, 210));
            g.setColorAt(1, QColor(10, 110, 115));
            p.setPen(QPen(QColor(5, 70, 75), 1.0));
            p.setBrush(g);
            p.drawPath(badge);
            p.setPen(QPen(QColor(220, 255, 250), 0.8));
            p.setBrush(Qt::NoBrush);
            QPainterPath inner;
            inner.moveTo(16, 5.5);
            inner.lineTo(26.5, 16);
            inner.lineTo(16, 26.5);
            inner.lineTo(5.5, 16);
            inner.closeSubpath();
            p.drawPath(inner);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // A four-pointed star with outer radius 8 and inner radius 2.4 (0.3 of 8), centred on
            // the badge.
            p.drawPath(starPath(4, 0.3) * QTransform(8, 0, 0, 8, 16, 16));
            break;
        }
    }
}

void paintLamp(QPainter& p, bool horizontal, bool lit) {
    // A 32 x 5 strip, or 5 x 32 when upright. The half-pixel offset and 1-pixel pen fill exactly
    // that area.
    const QRectF r = horizontal ? QRectF(0.5, 0.5, 31, 4) : QRectF(0.5, 0.5, 4, 31);
    // The gradient runs across the short side, so the shading is the same in either orientation.
    QLinearGradient g = horizontal ? QLinearGradient(0, 0, 0, 5) : QLinearGradient(0, 0, 5, 0);
    if (lit) {
        g.setColorAt(0, QColor(255, 250, 190));
        g.setColorAt(0.45, QColor(255, 214, 40));
        g.setColorAt(1, QColor(236, 130, 0));
        p.setPen(QPen(QColor(180, 90, 0), 1.0));
    } else {
        g.setColorAt(0, QColor(78, 72, 58));
        g.setColorAt(1, QColor(38, 34, 28));
        p.setPen(QPen(QColor(22, 20, 16), 1.0));
    }
    p.setBrush(g);
    p.drawRoundedRect(r, 2, 2);
}

void paintMarker(QPainter& p, bool horizontal, bool lit) {
    // A 32 x 13 bar, or 13 x 32 when upright. c is its centre, (16, 6.5) for the horizontal one.
    const QRectF r = horizontal ? QRectF(0.5, 0.5, 31, 12) : QRectF(0.5, 0.5, 12, 31);
    const QPointF c = r.center();
    QLinearGradient g = horizontal ? QLinearGradient(0, 0, 0, 13) : QLinearGradient(0, 0, 13, 0);
    QColor rim, disc, letter;
    if (lit) {
        g.setColorAt(0, QColor(240, 90, 80));
        g.setColorAt(1, QColor(150, 10, 20));
        rim = QColor(230, 180, 40);
        disc = QColor(255, 244, 210);
        letter = QColor(160, 20, 20);
    } else {
        g.setColorAt(0, QColor(80, 80, 80));
        g.setColorAt(1, QColor(44, 44, 44));
        rim = QColor(100, 100, 96);
        disc = QColor(120, 120, 116);
        letter = QColor(70, 70, 70);
    }
    p.setPen(QPen(rim, 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, 6, 6);
    p.setPen(QPen(rim, 0.8));
    p.setBrush(disc);
    p.drawEllipse(c, 4.6, 4.6);
    // The dealer's "D" drawn as strokes: markers are on the first paint, before any text needs a font.
    QPainterPath d;
    d.moveTo(c + QPointF(-1.6, -2.4));
    d.lineTo(c + QPointF(-0.2, -2.4));
    // Both control points are 2.6 right of c, so the bowl bulges to x c + 1.9 at its middle. The
    // closing line at c - 1.6 is the stem.
    d.cubicTo(c + QPointF(2.6, -2.4), c + QPointF(2.6, 2.4), c + QPointF(-0.2, 2.4));
    d.lineTo(c + QPointF(-1.6, 2.4));
    d.closeSubpath();
    // Mitre joins keep the D's corners square where the stem meets the bowl.
    p.setPen(QPen(letter, 1.1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(d);
    p.setPen(Qt::NoPen);
    // Small studs on either side of the disc.
    p.setBrush(rim);
    // The studs sit 9.5 from the centre along the long side (x 6.5 and 25.5 when horizontal),
    // between the 4.6 disc and the rounded ends.
    const QPointF off = horizontal ? QPointF(9.5, 0) : QPointF(0, 9.5);
    p.drawEllipse(c - off, 1.2, 1.2);
    p.drawEllipse(c + off, 1.2, 1.2);
}

void paintButtonBackdrop(QPainter& p) {
    // A 48 x 22 backdrop whose 1-pixel rim lies inside the picture.
    const QRectF r(0.5, 0.5, 47, 21);
    QLinearGradient g(0, 0, 0, 22);
    g.setColorAt(0, QColor(62, 66, 64));
    g.setColorAt(0.5, QColor(34, 37, 36));
    g.setColorAt(1, QColor(20, 22, 21));
    p.setPen(QPen(QColor(8, 10, 9), 1.0));
    p.setBrush(g);
    p.drawRoundedRect(r, 5, 5);
    // Bevel: a light top edge and a darker bottom edge inside the rim.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 46), 1.0));
    // The bevel lines run from 5 to 43, so they stop short of the corners of radius 5. They are
    // translucent (alpha 46 and 90) so the gradient shows through.
    p.drawLine(QPointF(5, 1.5), QPointF(43, 1.5));
    p.setPen(QPen(QColor(0, 0, 0, 90), 1.0));
    p.drawLine(QPointF(5, 20.5), QPointF(43, 20.5));
}

void paintProgramIcon(QPainter& p) {
    const QPointF pivot(16, 28.5);
    // Both cards are drawn upward from the pivot near the bottom centre (y -23..0), so each
    // rotation fans its top out.
    const QRectF card(-8, -23, 16, 23);
    // Leaves the painter saved. Each card ends with a restore, which also drops the clip set for
    // the back's hatching.
    auto place = [&](qreal angle, qreal dx) {
        p.save();
        p.translate(pivot + QPointF(dx, 0));
        p.rotate(angle);
    };
    // The card behind: a blue back.
    place(-16, -1.5);
    p.setPen(QPen(QColor(50, 50, 60), 0.8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(28, 62, 150));
    p.drawRoundedRect(card.adjusted(2, 2, -2, -2), 1, 1);
    p.setPen(QPen(QColor(140, 175, 235), 0.6));
    // Clipping keeps the hatch lines inside the blue panel.
    p.setClipRect(card.adjusted(2, 2, -2, -2));
    // Lines in both diagonal directions every 3.5 px, over a range wider than the card, cross to
    // cover the whole panel in a lattice.
    for (qreal d = -30; d < 30; d += 3.5) {
        p.drawLine(QPointF(d - 8, -23), QPointF(d + 15, 0));
        p.drawLine(QPointF(d + 15, -23), QPointF(d - 8, 0));
    }
    p.restore();
    // The card in front: the ace of hearts.
    place(14, 1.5);
    p.setPen(QPen(QColor(50, 50, 60), 0.8));
    p.setBrush(Qt::white);
    p.drawRoundedRect(card, 2, 2);
    // The heart is 11 high, centred 1 below the card's centre at (0, -11.5).
    drawSuit(p, 3, card.center() + QPointF(0, 1), 11, redInk());
    // The corner "A" drawn as strokes: the window icon is painted before any text, and loading a
    // font for one letter would hold up the first paint.
    const QPointF a(card.left() + 3.4, card.top() + 2.2);
    p.setPen(QPen(redInk(), 1.1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({a + QPointF(-1.7, 4.6), a + QPointF(0, 0), a + QPointF(1.7, 4.6)}));
    p.drawLine(a + QPointF(-0.9, 2.9), a + QPointF(0.9, 2.9));
    p.restore();
}

void paintMoreIcon(QPainter& p) {
    // Two chevrons pointing right, in the dark grey of menu text.
    p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // Each chevron is 3.5 wide and 7 tall around y 8. Together they span x 4..12.5.
    for (const qreal x : {4.0, 9.0})
        p.drawPolyline(QPolygonF({QPointF(x, 4.5), QPointF(x + 3.5, 8), QPointF(x, 11.5)}));
}

void paintBoxIcon(QPainter& p, BoxIcon which) {
    // A disc (a triangle for a warning) with a white sign drawn as strokes, so that it stays sharp at
    // every density.
    const QColor dark = which == BoxIcon::Critical  ? QColor(190, 30, 30)
                        : which == BoxIcon::Warning ? QColor(150, 100, 0)
                                                    : QColor(25, 85, 175);
    const QColor fill = which == BoxIcon::Critical  ? QColor(225, 50, 45)
                        : which == BoxIcon::Warning ? QColor(250, 195, 30)
                                                    : QColor(45, 120, 215);
    p.setPen(QPen(dark, 1.2));
    p.setBrush(fill);
    if (which == BoxIcon::Warning) {
        QPainterPath triangle;
        triangle.moveTo(16, 2.5);
        triangle.lineTo(30.5, 28.5);
        triangle.lineTo(1.5, 28.5);
        triangle.closeSubpath();
        p.drawPath(triangle);
    } else {
        // A disc 28 across, inset 2 from each side of the 32 square.
        p.drawEllipse(QRectF(2, 2, 28, 28));
    }
    // The sign is dark on the yellow triangle and white on the discs.
    const QColor ink = which == BoxIcon::Warning ? QColor(30, 30, 30) : QColor(Qt::white);
    // Both helpers set the pen and brush. A dot turns the pen off, so a line drawn after a dot
    // needs stroke() again, as in the information case.
    const auto stroke = [&](qreal width) {
        p.setPen(QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    };
    const auto dot = [&](QPointF centre, qreal radius) {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawEllipse(centre, radius, radius);
    };
    switch (which) {
        case BoxIcon::Critical:
            stroke(3.5);
            p.drawLine(QPointF(11, 11), QPointF(21, 21));
            p.drawLine(QPointF(21, 11), QPointF(11, 21));
            break;
        case BoxIcon::Warning:
            stroke(3.2);
            // The mark sits low because the triangle's centre lies near y 19.8, not 16.
            p.drawLine(QPointF(16, 11), QPointF(16, 19.5));
            dot(QPointF(16, 24.2), 1.9);
            break;
        case BoxIcon::Information:
            dot(QPointF(16, 9.5), 2.2);
            stroke(3.4);
            p.drawLine(QPointF(16, 14.5), QPointF(16, 23.5));
            break;
        case BoxIcon::Question: {
            stroke(3.2);
            QPainterPath hook;
            hook.moveTo(11.5, 12.5);
            // The first curve makes the question mark's arch and the second the S-bend down to
            // (16, 19.5), above the dot.
            hook.cubicTo(11.5, 6.5, 20.5, 6.5, 20.5, 12);
            hook.cubicTo(20.5, 15.5, 16, 15.5, 16, 19.5);
            p.drawPath(hook);
            dot(QPointF(16, 24.2), 1.9);
            break;
        }
    }
}

void paintHandCursor(QPainter& p) {
    QPainterPath hand;
    // The raised finger's tip (x 10.5..14.5, from y 1.5) is where handCursor puts the hot spot,
    // (12, 1).
    hand.addRoundedRect(QRectF(10.5, 1.5, 4, 17), 2, 2);
    QPainterPath k1, k2, k3;
    k1.addRoundedRect(QRectF(14.5, 10.5, 4, 10), 2, 2);
    k2.addRoundedRect(QRectF(18.5, 11.5, 4, 10), 2, 2);
    k3.addRoundedRect(QRectF(22.5, 13.5, 3.5, 9), 1.75, 1.75);
    QPainterPath palm;
    palm.moveTo(10.5, 16);
    palm.lineTo(26, 17.5);
    palm.lineTo(26, 23.5);
    palm.cubicTo(26, 26, 24.5, 28, 23.5, 29);
    palm.lineTo(23.5, 30.5);
    palm.lineTo(13.5, 30.5);
    palm.lineTo(13.5, 29.5);
    palm.cubicTo(12, 28, 10.5, 26, 10.5, 23);
    palm.closeSubpath();
    QPainterPath thumb;
    thumb.moveTo(11, 19);
    thumb.cubicTo(9, 17, 6, 15.5, 4.5, 16.5);
    thumb.cubicTo(3, 17.5, 3.5, 19.5, 5.5, 21.5);
    thumb.cubicTo(7.5, 23.5, 10, 27, 12, 28.5);
    thumb.lineTo(12, 19);
    thumb.closeSubpath();
    // Uniting and simplifying leaves one outline, so the black pen traces only the hand's
    // silhouette and none of the overlaps between the fingers, palm and thumb.
    hand = hand.united(k1).united(k2).united(k3).united(palm).united(thumb).simplified();
    p.setPen(QPen(Qt::black, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(hand);
    // Creases between the folded fingers.
    p.setPen(QPen(Qt::black, 0.8, Qt::SolidLine, Qt::RoundCap));
    // Each crease lies on the left edge of a folded finger (x 14.5, 18.5 and 22.5).
    p.drawLine(QPointF(14.5, 14), QPointF(14.5, 18.5));
    p.drawLine(QPointF(18.5, 15), QPointF(18.5, 19.5));
    p.drawLine(QPointF(22.5, 16), QPointF(22.5, 20.5));
}

void paintNoDropCursor(QPainter& p) {
    // The centre (15.5, 15.5) is close to noDropCursor's hot spot at (15, 15).
    const QPointF c(15.5, 15.5);
    QPainterPath ring;
    ring.addEllipse(c, 13, 13);
    QPainterPath hole;
    hole.addEllipse(c, 9.2, 9.2);
    // The ring band is 13 - 9.2 = 3.8 wide, the same as the bar's thickness.
    ring = ring.subtracted(hole);
    QPainterPath bar;
    bar.addRect(QRectF(-10, -1.9, 20, 3.8));
    // The bar is turned 45 degrees about the centre. Its ends lie 10 out, inside the band from 9.2
    // to 13, so the bar joins the ring.
    bar = QTransform().translate(c.x(), c.y()).rotate(45).map(bar);
    const QPainterPath sign = ring.united(bar).simplified();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 150));
    // The inside of the ring, minus the bar, is lightened with translucent white before the red
    // sign is drawn over it.
    p.drawPath(hole.subtracted(bar));
    p.setPen(QPen(QColor(90, 0, 0), 1.0));
    p.setBrush(QColor(220, 20, 30));
    p.drawPath(sign);
}

}  // namespace qelvo::assets::detail
