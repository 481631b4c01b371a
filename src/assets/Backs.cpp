// The ten card backs, each a different pattern in a different colour inside a white margin.
#include <QRadialGradient>
#include <QtMath>

#include "assets/Painting.h"

namespace qelvo::assets::detail {

namespace {

// The whole card, the same 71 by 96 that lookup() gives for backs.
const QRectF kCard(0, 0, 71, 96);
const QRectF kField(4.5, 4.5, 62, 87);

// Two families of diagonals 7 apart, one rising and one falling across the 96-pixel height.
// Starting at -100 and running to 200 covers the field at either slope, and the clip set in
// paintBack trims everything beyond the field.
void lattice(QPainter& p) {
    p.fillRect(kField, QColor(28, 62, 150));
    p.setPen(QPen(QColor(140, 175, 235), 0.8));
    const qreal step = 7;
    for (qreal d = -100; d < 200; d += step) {
        p.drawLine(QPointF(d, 0), QPointF(d + 96, 96));
        p.drawLine(QPointF(d, 96), QPointF(d + 96, 0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 232, 255));
    // Dots in the middle of each lattice diamond.
    for (qreal y = 0; y < 100; y += step / 2)
        for (qreal x = 0; x < 80; x += step) {
            // Every odd half-step row moves right by half a step, so the dots sit between the
            // crossings. For example, y = 3.5 is row 1 and moves right by 3.5.
            const qreal ox = (qRound(y / (step / 2)) % 2) ? step / 2 : 0;
            p.drawEllipse(QPointF(x + ox + step / 2, y), 0.7, 0.7);
        }
}

// Staggered dots: each odd row starts half a spacing (2.75) further right. Both loops run one
// spacing past the field's far edges, so no gap shows at the right or the bottom.
void dots(QPainter& p) {
    p.fillRect(kField, QColor(190, 28, 44));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 236, 236));
    const qreal dx = 5.5, dy = 4.8;
    int row = 0;
    for (qreal y = kField.top(); y < kField.bottom() + dy; y += dy, ++row)
        for (qreal x = kField.left() + (row % 2 ? dx / 2 : 0); x < kField.right() + dx; x += dx)
            p.drawEllipse(QPointF(x, y), 1.4, 1.4);
}

// Rows 5 apart, each wave built from two quadratic arcs per 8 pixels, up 2.2 and then down 2.2.
// The path is stroked only, in colours that alternate by row.
void waves(QPainter& p) {
    p.fillRect(kField, QColor(0, 118, 122));
    const qreal step = 5;
    int i = 0;
    for (qreal y = 0; y < 100; y += step, ++i) {
        QPainterPath wave;
        wave.moveTo(0, y);
        for (qreal x = 0; x < 76; x += 8) {
            wave.quadTo(x + 2, y - 2.2, x + 4, y);
            wave.quadTo(x + 6, y + 2.2, x + 8, y);
        }
        p.setPen(QPen(i % 2 ? QColor(120, 215, 210) : QColor(230, 250, 248), 1.1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
    }
}

void checker(QPainter& p) {
    p.fillRect(kField, QColor(92, 40, 138));
    const qreal s = 5.5;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(176, 130, 214));
    for (int r = 0; r * s < 100; ++r)
        for (int c = 0; c * s < 80; ++c)
            if ((r + c) % 2) p.drawRect(QRectF(kField.left() + c * s - 1, kField.top() + r * s - 0.5, s, s));
}

// Nested rounded rectangles, each 2.5 in from the last on every side, in alternating colours,
// until one would be 2 or less across. The 62-wide field gives 12 of them, the last one 7 wide.
void frames(QPainter& p) {
    const QColor a(196, 96, 20), b(250, 214, 140);
    QRectF r = kField;
    for (int i = 0; r.width() > 2 && r.height() > 2; ++i) {
        p.setPen(Qt::NoPen);
        p.setBrush(i % 2 ? b : a);
        p.drawRoundedRect(r, 2, 2);
        r.adjust(2.5, 2.5, -2.5, -2.5);
    }
}

void stripes(QPainter& p) {
    p.fillRect(kField, QColor(24, 110, 56));
    p.setPen(QPen(QColor(150, 210, 120), 2.0));
    for (qreal d = -100; d < 100; d += 6) p.drawLine(QPointF(d, 0), QPointF(d + 96, 96));
    p.setPen(QPen(QColor(230, 245, 210), 0.6));
    for (qreal d = -97; d < 100; d += 6) p.drawLine(QPointF(d, 0), QPointF(d + 96, 96));
}

void rosette(QPainter& p) {
    p.fillRect(kField, QColor(122, 18, 52));
    const QColor gold(238, 196, 90);
    // A fine diamond texture.
    p.setPen(QPen(QColor(160, 50, 85), 0.6));
    // The same crossing diagonals as the lattice, but 4 apart and in a colour close to the ground.
    for (qreal d = -100; d < 200; d += 4) {
        p.drawLine(QPointF(d, 0), QPointF(d + 96, 96));
        p.drawLine(QPointF(d, 96), QPointF(d + 96, 0));
    }
    const QPointF c = kField.center();
    // A disc of the ground colour covers the texture under the rosette before its gold ring is
    // drawn.
    p.setBrush(QColor(122, 18, 52));
    p.setPen(QPen(gold, 1.2));
    p.drawEllipse(c, 24, 24);
    p.setBrush(Qt::NoBrush);
    // Flower of life: six circles through the centre, and an outer ring of twelve.
    p.setPen(QPen(gold, 0.9));
    const qreal r = 10;
    p.drawEllipse(c, r, r);
    // Six circles of radius 10, centred 60 degrees apart on the middle circle, so each one passes
    // through the centre.
    for (int i = 0; i < 6; ++i) {
        const qreal a = i * M_PI / 3;
        p.drawEllipse(c + QPointF(r * qCos(a), r * qSin(a)), r, r);
    }
    p.setPen(QPen(gold, 0.7));
    // Twelve small rings, 30 degrees apart on a circle of radius 21, just inside the 24-radius
    // disc.
    for (int i = 0; i < 12; ++i) {
        const qreal a = i * M_PI / 6;
        p.drawEllipse(c + QPointF(21 * qCos(a), 21 * qSin(a)), 2, 2);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawEllipse(c, 2, 2);
    // A star 7 in from each corner of the field, scaled by 4 and moved to that point.
    for (const QPointF k : {kField.topLeft() + QPointF(7, 7), kField.topRight() + QPointF(-7, 7),
                            kField.bottomLeft() + QPointF(7, -7), kField.bottomRight() + QPointF(-7, -7)})
        p.drawPath(starPath(8, 0.45) * QTransform(4, 0, 0, 4, k.x(), k.y()));
}

void tartan(QPainter& p) {
    p.fillRect(kField, QColor(20, 70, 40));
    // Draws bands of the given width every period, first upright across the width and then lying
    // across the height. Each call draws over the earlier ones, so the translucent colours show
    // through one another where they cross.
    auto bands = [&](const QColor& color, qreal width, qreal offset, qreal period) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        for (qreal x = offset; x < 80; x += period) p.drawRect(QRectF(x, 0, width, 96));
        for (qreal y = offset; y < 100; y += period) p.drawRect(QRectF(0, y, 71, width));
    };
    // All three layers share a 16-pixel period at different offsets, so the pattern repeats like a
    // woven check.
    bands(QColor(20, 30, 90, 150), 6, 2, 16);
    bands(QColor(200, 40, 40, 170), 1.5, 11, 16);
    bands(QColor(250, 220, 90, 150), 0.8, 14.5, 16);
}

// Each scale is a cubic arc hanging from (x, y) to (x + w, y). When filled, it closes along its
// straight top. Odd rows shift by half a width, and every row starts one width left of 0 so the
// shifted rows still reach the left edge.
void scales(QPainter& p) {
    p.fillRect(kField, QColor(40, 100, 160));
    const qreal w = 8, h = 5;
    p.setPen(QPen(QColor(190, 225, 250), 0.8));
    int row = 0;
    for (qreal y = 0; y < 104; y += h, ++row) {
        for (qreal x = (row % 2 ? w / 2 : 0) - w; x < 80; x += w) {
            QPainterPath arc;
            arc.moveTo(x, y);
            arc.cubicTo(x, y + h * 1.1, x + w, y + h * 1.1, x + w, y);
            // The gradient is set per scale, running from the top of its row to 5 below, so every
            // scale shades from light to dark the same way.
            QLinearGradient g(0, y, 0, y + h);
            g.setColorAt(0, QColor(70, 140, 200));
            g.setColorAt(1, QColor(30, 80, 140));
            p.setBrush(g);
            p.drawPath(arc);
        }
    }
}

void stars(QPainter& p) {
    QLinearGradient sky(0, kField.top(), 0, kField.bottom());
    sky.setColorAt(0, QColor(16, 20, 60));
    sky.setColorAt(1, QColor(40, 30, 90));
    p.fillRect(kField, sky);
    const QColor gold(250, 214, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    // A scatter of stars on a fixed pseudo-random pattern.
    quint32 seed = 12345;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        // Takes 15 bits of the state and scales them into 0 to 1.
        return ((seed >> 16) & 0x7fff) / 32767.0;
    };
    for (int i = 0; i < 40; ++i) {
        const QPointF s(kField.left() + next() * kField.width(), kField.top() + next() * kField.height());
        const qreal r = 0.8 + next() * 1.6;
        // Stars that would fall within 17 of the centre are skipped, which leaves room for the
        // moon of radius 11.
        if (QLineF(s, kField.center()).length() < 17) continue;
        p.drawPath(starPath(4, 0.35) * QTransform(r, 0, 0, r, s.x(), s.y()));
    }
    // A crescent moon in the middle.
    QPainterPath moon;
    moon.addEllipse(kField.center(), 11, 11);
    QPainterPath bite;
    bite.addEllipse(kField.center() + QPointF(5, -3), 9.5, 9.5);
    // The moon circle minus a slightly smaller circle moved up and to the right leaves a crescent
    // open toward that side.
    p.drawPath(moon.subtracted(bite));
}

}  // namespace

// Draws the white card, then the design clipped to the rounded field, so every pattern may draw
// past the field freely. restore() drops the clip before the white rule is drawn. Designs 0 to 8
// each pick a pattern, and 9 (or any other number) falls to stars.
void paintBack(QPainter& p, int design) {
    drawCardBlank(p, kCard);
    p.save();
    QPainterPath field;
    field.addRoundedRect(kField, 2.5, 2.5);
    p.setClipPath(field);
    switch (design) {
        case 0:
            lattice(p);
            break;
        case 1:
            dots(p);
            break;
        case 2:
            waves(p);
            break;
        case 3:
            checker(p);
            break;
        case 4:
            frames(p);
            break;
        case 5:
            stripes(p);
            break;
        case 6:
            rosette(p);
            break;
        case 7:
            tartan(p);
            break;
        case 8:
            scales(p);
            break;
        default:
            stars(p);
            break;
    }
    p.restore();
    // A thin white rule inside the field, like printed backs.
    p.setPen(QPen(QColor(255, 255, 255, 200), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(kField.adjusted(1.8, 1.8, -1.8, -1.8), 1.5, 1.5);
}

}  // namespace qelvo::assets::detail
