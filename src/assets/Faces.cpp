// The 54 card faces: pips, aces, court cards and jokers.
#include <QLinearGradient>
#include <QVector>
#include <QtMath>

#include "assets/Painting.h"

namespace qelvo::assets::detail {

namespace {

// Faces share the card size of the backs. twice() turns each half about kCentre, the exact middle
// of this rectangle.
const QRectF kCard(0, 0, 71, 96);
const QPointF kCentre(35.5, 48);
const QString kSans = QStringLiteral("DejaVu Sans");
const QString kSerif = QStringLiteral("DejaVu Serif");

// A straight blend channel by channel: t = 0 gives a, and t = 1 gives b. As an example, a channel
// of 0.2 blended 0.35 of the way toward white becomes 0.2 + 0.8 * 0.35 = 0.48. The result is
// always opaque, because fromRgbF is given no alpha.
QColor mix(const QColor& a, const QColor& b, qreal t) {
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t);
}

const QColor kGold(222, 172, 20);
const QColor kGoldDark(150, 110, 10);
const QColor kSkin(246, 216, 180);
const QColor kCream(255, 249, 230);

// Ranks run from 1 to 13: 1 and 11 to 13 become letters, and every other rank is written as its
// number.
QString rankText(int rank) {
    switch (rank) {
        case 1:
            return QStringLiteral("A");
        case 11:
            return QStringLiteral("J");
        case 12:
            return QStringLiteral("Q");
        case 13:
            return QStringLiteral("K");
        default:
            return QString::number(rank);
    }
}

// Draws `fn` once as is and once turned by 180 degrees about the card centre.
template <typename Fn>
void twice(QPainter& p, Fn fn) {
    // Turning about (35.5, 48) takes a point (x, y) to (71 - x, 96 - y), so a mark drawn near the
    // top-left corner appears again near the bottom-right. save() and restore() put the caller's
    // transform back afterwards.
    fn();
    p.save();
    p.translate(kCentre);
    p.rotate(180);
    p.translate(-kCentre);
    fn();
    p.restore();
}

// The rank and a small suit sign at the top-left corner; twice() repeats them turned at the
// bottom-right. The lambda sets its own pen and brush, because both passes need the same ones.
void drawIndex(QPainter& p, int rank, int suit) {
    const QColor ink = suitInk(suit);
    twice(p, [&] {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawPath(textPath(rankText(rank), kSans, true, 9.5, 7.5, 3.5, 11));
        drawSuit(p, suit, QPointF(7.5, 20), 8, ink);
    });
}

// Pip positions: column 0..2 (left, centre, right) and row as a fraction of the pip area's height.
struct Pip {
    int col;
    qreal row;
};

// Row 0 is the top pip and row 1 the bottom pip. Nine puts its side pips at thirds, and ten adds
// its two centre pips at 1/6 and 5/6. Ranks outside 2 to 10 get an empty list.
QVector<Pip> pipLayout(int rank) {
    const qreal t = 1.0 / 3, s = 1.0 / 6;
    switch (rank) {
        case 2:
            return {{1, 0}, {1, 1}};
        case 3:
            return {{1, 0}, {1, 0.5}, {1, 1}};
        case 4:
            return {{0, 0}, {2, 0}, {0, 1}, {2, 1}};
        case 5:
            return {{0, 0}, {2, 0}, {1, 0.5}, {0, 1}, {2, 1}};
        case 6:
            return {{0, 0}, {2, 0}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        case 7:
            return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {0, 1}, {2, 1}};
        case 8:
            return {{0, 0}, {2, 0}, {1, 0.25}, {0, 0.5}, {2, 0.5}, {1, 0.75}, {0, 1}, {2, 1}};
        case 9:
            return {{0, 0}, {2, 0}, {0, t}, {2, t}, {1, 0.5}, {0, 2 * t}, {2, 2 * t}, {0, 1}, {2, 1}};
        case 10:
            return {{0, 0},     {2, 0},     {1, s},     {0, t}, {2, t},
                    {0, 2 * t}, {2, 2 * t}, {1, 5 * s}, {0, 1}, {2, 1}};
        default:
            return {};
    }
}

void drawPips(QPainter& p, int rank, int suit) {
    const qreal cols[3] = {20.5, 35.5, 50.5};
    const qreal top = 17.5, bottom = 78.5;
    const QColor ink = suitInk(suit);
    for (const Pip& pip : pipLayout(rank)) {
        // Rows map linearly from y 17.5 to y 78.5. Row 0.5 gives 48, the card's centre, and row
        // 1/3 gives 17.5 + 61 / 3, about 37.8.
        const qreal y = top + (bottom - top) * pip.row;
        // Pips past the middle (rows 0.75, 2/3, 5/6 and 1) pass true as drawSuit's last argument.
        // The centre row 0.5 does not, and the 1e-6 keeps it out despite rounding.
        drawSuit(p, suit, QPointF(cols[pip.col], y), 12.5, ink, pip.row > 0.5 + 1e-6);
    }
}

void drawAce(QPainter& p, int suit) {
    const QColor ink = suitInk(suit);
    // Only suit 0 gets the decorated ace. Every other suit draws one plain pip 36 across at the
    // centre.
    if (suit == 0) {
        // The ace of spades gets a decorated pip: an outline around the big symbol.
        QTransform t;
        t.translate(kCentre.x(), kCentre.y());
        t.scale(40, 40);
        p.setPen(QPen(ink, 1.0));
        p.setBrush(Qt::NoBrush);
        QPainterPathStroker stroker;
        stroker.setWidth(0.09);
        stroker.setJoinStyle(Qt::RoundJoin);
        // The stroke is 0.09 wide in the suit path's own units, so it reaches 0.045 beyond the
        // shape. Scaled by 40, that is 1.8 pixels, and the united outline is then drawn with a
        // 1-pixel pen. simplified() merges the stroke and the shape into one outline.
        const QPainterPath outline = (stroker.createStroke(suitPath(0)) + suitPath(0)).simplified();
        p.drawPath(t.map(outline));
        drawSuit(p, 0, kCentre, 34, ink);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // A white star scaled by 4.2, set 1 pixel above the centre, on top of the big pip.
        p.drawPath(starPath(5, 0.45) * QTransform(4.2, 0, 0, 4.2, kCentre.x(), kCentre.y() - 1));
        return;
    }
    drawSuit(p, suit, kCentre, 36, ink);
}

// ---- court cards ----------------------------------------------------------------------------------

// One half of a court figure, drawn in the box (0,0)-(w,h) whose bottom edge is the panel's middle.
void drawCourtHalf(QPainter& p, int rank, int suit, qreal w, qreal h) {
    // Every y here is h minus a height, so the figure stands on the box's bottom edge and rises
    // toward y 0. drawCourt draws this half twice, the second time turned, to make the lower half
    // of the card.
    const QColor ink = suitInk(suit);
    const QColor robeLight = mix(ink, Qt::white, 0.35);
    const QColor outline(40, 34, 30);
    const qreal cx = w / 2;
    const QPen thin(outline, 0.6);

    // Attribute behind the figure: K a sceptre, Q a flower, J a halberd.
    p.setPen(QPen(kGoldDark, 1.2, Qt::SolidLine, Qt::RoundCap));
    // Rank 13's sceptre and rank 12's flower stand at the right edge (w - 6.5). Any other rank,
    // the jack in practice, gets a halberd at the left edge (x 6.5).
    if (rank == 13) {
        p.drawLine(QPointF(w - 6.5, h), QPointF(w - 6.5, h - 26));
        p.setPen(thin);
        p.setBrush(kGold);
        p.drawEllipse(QPointF(w - 6.5, h - 27.5), 2.2, 2.2);
        p.drawPath(starPath(4, 0.4) * QTransform(2.4, 0, 0, 2.4, w - 6.5, h - 31.5));
    } else if (rank == 12) {
        p.setPen(QPen(QColor(40, 110, 50), 1.0, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(w - 7, h - 6), QPointF(w - 6.5, h - 22));
        p.setPen(thin);
        p.setBrush(ink);
        for (int i = 0; i < 5; ++i) {
            // Five petals 72 degrees apart around the flower's centre, the first straight up at
            // -90 degrees.
            const qreal a = i * 2 * M_PI / 5 - M_PI / 2;
            p.drawEllipse(QPointF(w - 6.5 + 2.3 * qCos(a), h - 24.5 + 2.3 * qSin(a)), 1.6, 1.6);
        }
        p.setBrush(kGold);
        p.drawEllipse(QPointF(w - 6.5, h - 24.5), 1.3, 1.3);
    } else {
        p.drawLine(QPointF(6.5, h), QPointF(6.5, h - 28));
        p.setPen(thin);
        p.setBrush(QColor(205, 210, 220));
        QPainterPath blade;
        blade.moveTo(6.5, h - 33);
        blade.lineTo(8.3, h - 27);
        blade.lineTo(6.5, h - 25.5);
        blade.lineTo(4.7, h - 27);
        blade.closeSubpath();
        blade.moveTo(6.5, h - 26);
        blade.quadTo(1.5, h - 25, 1.8, h - 20);
        blade.quadTo(4.5, h - 22.5, 6.5, h - 22);
        blade.closeSubpath();
        p.drawPath(blade);
    }

    // Robe and shoulders.
    QPainterPath robe;
    robe.moveTo(cx - 11, h);
    robe.cubicTo(cx - 12.5, h - 3.5, 3, h - 4.5, 3.5, h - 9);
    robe.cubicTo(4, h - 13, 8, h - 14.5, cx - 6, h - 14.5);
    robe.lineTo(cx + 6, h - 14.5);
    robe.cubicTo(w - 8, h - 14.5, w - 4, h - 13, w - 3.5, h - 9);
    robe.cubicTo(w - 3, h - 4.5, cx + 12.5, h - 3.5, cx + 11, h);
    robe.closeSubpath();
    p.setPen(thin);
    p.setBrush(ink);
    p.drawPath(robe);
    // A light inner panel with a gold band down the chest.
    QPainterPath chest;
    chest.moveTo(cx - 6, h - 14);
    chest.lineTo(cx + 6, h - 14);
    chest.lineTo(cx + 4, h);
    chest.lineTo(cx - 4, h);
    chest.closeSubpath();
    p.setBrush(robeLight);
    p.drawPath(chest);
    p.setBrush(kGold);
    p.drawRect(QRectF(cx - 1, h - 13, 2, 13));
    for (int i = 0; i < 3; ++i) p.drawEllipse(QPointF(cx, h - 10 + i * 4), 0.9, 0.9);
    // Collar.
    QPainterPath collar;
    collar.moveTo(cx - 9, h - 14.5);
    collar.quadTo(cx, h - 10, cx + 9, h - 14.5);
    collar.lineTo(cx + 8, h - 16.5);
    collar.quadTo(cx, h - 13, cx - 8, h - 16.5);
    collar.closeSubpath();
    p.setBrush(rank == 12 ? Qt::white : kGold);
    p.drawPath(collar);

    // Hair behind the head (the queen's long hair).
    const QColor hair = rank == 13 ? QColor(110, 110, 118) : QColor(120, 80, 40);
    // Only rank 12 draws hair before the head, so the head and neck drawn next cover its top. Rank
    // 13's grey is used only for the beard below.
    if (rank == 12) {
        QPainterPath locks;
        locks.moveTo(cx - 6.5, h - 26);
        locks.cubicTo(cx - 9, h - 20, cx - 8, h - 17, cx - 6, h - 15.5);
        locks.lineTo(cx + 6, h - 15.5);
        locks.cubicTo(cx + 8, h - 17, cx + 9, h - 20, cx + 6.5, h - 26);
        locks.closeSubpath();
        p.setBrush(hair);
        p.drawPath(locks);
    }
    // Neck and head.
    p.setBrush(kSkin);
    p.drawRect(QRectF(cx - 2, h - 18, 4, 4));
    const QPointF head(cx, h - 23);
    p.drawEllipse(head, 5.2, 6.2);
    // Face.
    p.setPen(Qt::NoPen);
    p.setBrush(outline);
    p.drawEllipse(QPointF(cx - 2, h - 23.8), 0.65, 0.65);
    p.drawEllipse(QPointF(cx + 2, h - 23.8), 0.65, 0.65);
    p.setPen(QPen(QColor(170, 60, 60), 0.6));
    // The mouth line is red-tinted on red suits and brown on the others.
    if (!isRedSuit(suit)) p.setPen(QPen(QColor(110, 70, 60), 0.6));
    p.drawLine(QPointF(cx - 1.2, h - 20.3), QPointF(cx + 1.2, h - 20.3));
    p.setPen(thin);
    // The beard is drawn after the face, so it covers the chin and the lower part of the head.
    if (rank == 13) {
        // Beard and moustache.
        QPainterPath beard;
        beard.moveTo(cx - 5, h - 23);
        beard.cubicTo(cx - 5, h - 17, cx - 2, h - 15, cx, h - 15);
        beard.cubicTo(cx + 2, h - 15, cx + 5, h - 17, cx + 5, h - 23);
        beard.cubicTo(cx + 3.5, h - 20.5, cx + 2, h - 22, cx, h - 21.5);
        beard.cubicTo(cx - 2, h - 22, cx - 3.5, h - 20.5, cx - 5, h - 23);
        beard.closeSubpath();
        p.setBrush(hair);
        p.drawPath(beard);
    }

    // Headwear: K a tall crown, Q a rounded crown, J a cap with a feather.
    p.setPen(thin);
    if (rank == 13) {
        QPainterPath crown;
        crown.moveTo(cx - 6, h - 28);
        crown.lineTo(cx - 6.5, h - 35);
        crown.lineTo(cx - 3.2, h - 31.5);
        crown.lineTo(cx, h - 37);
        crown.lineTo(cx + 3.2, h - 31.5);
        crown.lineTo(cx + 6.5, h - 35);
        crown.lineTo(cx + 6, h - 28);
        crown.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(crown);
        p.setBrush(ink);
        p.drawEllipse(QPointF(cx, h - 30), 1.1, 1.1);
        p.setBrush(kGold);
        // Three gold balls on the crown's points, the middle one higher to match its taller point.
        for (qreal dx : {-6.5, 0.0, 6.5}) p.drawEllipse(QPointF(cx + dx, h - (dx == 0 ? 37.5 : 35.5)), 1, 1);
    } else if (rank == 12) {
        QPainterPath crown;
        crown.moveTo(cx - 5.5, h - 28);
        crown.lineTo(cx - 6, h - 32);
        crown.quadTo(cx - 4.5, h - 30, cx - 3, h - 33);
        crown.quadTo(cx - 1.5, h - 30, cx, h - 34);
        crown.quadTo(cx + 1.5, h - 30, cx + 3, h - 33);
        crown.quadTo(cx + 4.5, h - 30, cx + 6, h - 32);
        crown.lineTo(cx + 5.5, h - 28);
        crown.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(crown);
        p.setBrush(Qt::white);
        for (qreal dx : {-3.0, 0.0, 3.0})
            p.drawEllipse(QPointF(cx + dx, h - (dx == 0 ? 34.3 : 33.3)), 0.9, 0.9);
        p.setBrush(ink);
        p.drawEllipse(QPointF(cx, h - 30), 1, 1);
    } else {
        QPainterPath feather;
        feather.moveTo(cx + 3, h - 30);
        feather.cubicTo(cx + 6, h - 35, cx + 10, h - 37, cx + 13, h - 36);
        feather.cubicTo(cx + 10, h - 34, cx + 7, h - 31, cx + 4, h - 28.5);
        feather.closeSubpath();
        p.setBrush(kGold);
        p.drawPath(feather);
        QPainterPath cap;
        cap.moveTo(cx - 7.5, h - 26.5);
        cap.cubicTo(cx - 8, h - 33, cx - 3, h - 34.5, cx + 1, h - 34);
        cap.cubicTo(cx + 6, h - 33.5, cx + 8, h - 30, cx + 7, h - 26.5);
        cap.quadTo(cx, h - 29, cx - 7.5, h - 26.5);
        cap.closeSubpath();
        p.setBrush(ink);
        p.drawPath(cap);
        p.setBrush(kGold);
        p.drawRect(QRectF(cx - 6.8, h - 28.8, 13.6, 1.6));
    }

    // The suit in the free upper corner of the half.
    drawSuit(p, suit, QPointF(rank == 11 ? w - 5.5 : 5.5, 6), 7.5, ink);
}

void drawCourt(QPainter& p, int rank, int suit) {
    const QColor ink = suitInk(suit);
    // The panel is centred on the card: 15.5 in from each side and 9.5 from the top and bottom.
    // Its middle line is therefore y 48, the card's centre, where each half ends.
    const QRectF panel(15.5, 9.5, 40, 77);
    p.setPen(QPen(ink, 1.0));
    p.setBrush(kCream);
    p.drawRect(panel);
    p.save();
    // Clipped half a pixel inside the panel, so the figures stay off the inner half of the 1-pixel
    // border.
    p.setClipRect(panel.adjusted(0.5, 0.5, -0.5, -0.5));
    twice(p, [&] {
        p.save();
        p.translate(panel.topLeft());
        // The half's box is 40 by 38.5 from the panel's corner, so its bottom edge is y 9.5 + 38.5
        // = 48. The turn in twice() then puts the second copy in the lower half.
        drawCourtHalf(p, rank, suit, panel.width(), panel.height() / 2);
        p.restore();
    });
    p.restore();
    p.setPen(QPen(ink, 0.8));
    // A rule across the middle, drawn after the clip is gone, covers the seam where the two halves
    // meet.
    p.drawLine(QPointF(panel.left(), kCentre.y()), QPointF(panel.right(), kCentre.y()));
    p.setPen(QPen(kGold, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(panel.adjusted(1.5, 1.5, -1.5, -1.5));
}

// ---- jokers ---------------------------------------------------------------------------------------

void drawJoker(QPainter& p, bool red) {
    // Both inks come from shared helpers, so the jokers match the suit colours; index 53 is the
    // red one.
    const QColor ink = red ? redInk() : blackInk();
    const QColor tint = mix(ink, Qt::white, red ? 0.72 : 0.8);
    const QColor mid = mix(ink, Qt::white, 0.4);

    // "JOKER" down the corner, and turned in the opposite corner.
    twice(p, [&] {
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        const QString word = QStringLiteral("JOKER");
        for (int i = 0; i < word.size(); ++i)
            p.drawPath(textPath(word.mid(i, 1), kSans, true, 6.5, 7.5, 4 + i * 8.5, 8));
        p.drawPath(starPath() * QTransform(3.2, 0, 0, 3.2, 7.5, 50));
    });

    const QPen pen(ink, 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const qreal cx = kCentre.x();
    // The jester's hat: three curling points with bells.
    const QPointF head(cx, 49);
    struct Horn {
        QPointF base1, c1, c2, tip, c3, c4, base2;
    };
    // The left and right horns mirror each other about cx, and the centre one rises straight to y
    // 17. Only the centre horn is filled with the light tint.
    const Horn horns[3] = {
        {{cx - 10, 43},
         {cx - 14, 36},
         {cx - 20, 33},
         {cx - 21, 27},
         {cx - 15, 30},
         {cx - 9, 33},
         {cx - 3, 40}},
        {{cx - 5, 40}, {cx - 6, 31}, {cx - 3, 22}, {cx, 17}, {cx + 3, 22}, {cx + 6, 31}, {cx + 5, 40}},
        {{cx + 3, 40},
         {cx + 9, 33},
         {cx + 15, 30},
         {cx + 21, 27},
         {cx + 20, 33},
         {cx + 14, 36},
         {cx + 10, 43}},
    };
    for (int i = 0; i < 3; ++i) {
        const Horn& h = horns[i];
        QPainterPath path;
        path.moveTo(h.base1);
        path.cubicTo(h.c1, h.c2, h.tip);
        path.cubicTo(h.c3, h.c4, h.base2);
        path.closeSubpath();
        p.setPen(pen);
        p.setBrush(i == 1 ? tint : ink);
        p.drawPath(path);
    }
    p.setPen(pen);
    p.setBrush(mid);
    // The bells sit just beyond the horns' tips: the left tip is at (cx - 21, 27) and its bell at
    // (cx - 21.5, 26).
    for (const QPointF b : {QPointF(cx - 21.5, 26), QPointF(cx, 15.5), QPointF(cx + 21.5, 26)})
        p.drawEllipse(b, 2.3, 2.3);
    // Hat band.
    QPainterPath band;
    band.moveTo(cx - 11, 44);
    band.quadTo(cx, 37, cx + 11, 44);
    band.lineTo(cx + 10, 46.5);
    band.quadTo(cx, 40.5, cx - 10, 46.5);
    band.closeSubpath();
    p.setBrush(ink);
    p.drawPath(band);
    // Face.
    p.setBrush(Qt::white);
    QPainterPath face;
    face.moveTo(cx - 9.5, 45.5);
    face.quadTo(cx, 41, cx + 9.5, 45.5);
    face.cubicTo(cx + 10, 53, cx + 6, 59, cx, 59);
    face.cubicTo(cx - 6, 59, cx - 10, 53, cx - 9.5, 45.5);
    face.closeSubpath();
    p.drawPath(face);
    p.setBrush(ink);
    p.setPen(Qt::NoPen);
    // Diamond eyes and a grin.
    for (const qreal dx : {-3.8, 3.8}) {
        QPainterPath eye;
        eye.moveTo(cx + dx, 47.5);
        eye.lineTo(cx + dx + 1.4, 49.2);
        eye.lineTo(cx + dx, 50.9);
        eye.lineTo(cx + dx - 1.4, 49.2);
        eye.closeSubpath();
        p.drawPath(eye);
    }
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath grin;
    grin.moveTo(cx - 4.5, 53);
    grin.quadTo(cx, 57.5, cx + 4.5, 53);
    p.drawPath(grin);
    p.setPen(Qt::NoPen);
    p.setBrush(mid);
    p.drawEllipse(QPointF(cx - 6, 53), 1.3, 1.1);
    p.drawEllipse(QPointF(cx + 6, 53), 1.3, 1.1);
    // Collar of points.
    QPainterPath collar;
    const int n = 7;
    // Seven points across 30 pixels, each segment 30 / 7 wide. A point's depth falls by 0.8 for
    // each step from the middle one: index 3 hangs 8 below the top, and indexes 0 and 6 hang 5.6
    // below.
    const qreal left = cx - 15, right = cx + 15, top = 59, depth = 8;
    collar.moveTo(left, top - 1);
    for (int i = 0; i < n; ++i) {
        const qreal x0 = left + (right - left) * i / n, x1 = left + (right - left) * (i + 1) / n;
        collar.lineTo((x0 + x1) / 2, top + depth - qAbs(i - (n - 1) / 2.0) * 0.8);
        collar.lineTo(x1, top - 1);
    }
    // A shallow curve back to the start closes the collar's top edge under the chin.
    collar.quadTo(cx, top + 2, left, top - 1);
    collar.closeSubpath();
    p.setPen(pen);
    p.setBrush(tint);
    p.drawPath(collar);
    p.setBrush(mid);
    for (int i = 0; i < n; ++i) {
        const qreal x = left + (right - left) * (i + 0.5) / n;
        // A bead 0.6 below each point's tip, using the same depth formula as the points.
        p.drawEllipse(QPointF(x, top + depth - qAbs(i - (n - 1) / 2.0) * 0.8 + 0.6), 0.9, 0.9);
    }
    // A big star below and small ones scattered.
    p.setPen(pen);
    p.setBrush(ink);
    // The big star is scaled by 8.5 and centred at y 79, below the collar.
    p.drawPath(starPath() * QTransform(8.5, 0, 0, 8.5, cx, 79));
    p.setPen(Qt::NoPen);
    for (const QPointF s :
         {QPointF(cx - 16, 72), QPointF(cx + 16, 72), QPointF(cx - 15, 16), QPointF(cx + 15, 16)})
        p.drawPath(starPath() * QTransform(2.6, 0, 0, 2.6, s.x(), s.y()));
}

}  // namespace

void paintFace(QPainter& p, int index) {
    drawCardBlank(p, kCard);
    // Indexes 52 and 53 are the jokers: 52 is black and 53 is red.
    if (index >= 52) {
        drawJoker(p, index == 53);
        return;
    }
    // Thirteen cards per suit. For example, index 25 gives suit 1 and 25 % 13 + 1 = 13, a king,
    // which is drawn as a court card.
    const int suit = index / 13, rank = index % 13 + 1;
    drawIndex(p, rank, suit);
    if (rank == 1)
        drawAce(p, suit);
    else if (rank <= 10)
        drawPips(p, rank, suit);
    else
        drawCourt(p, rank, suit);
}

}  // namespace qelvo::assets::detail
