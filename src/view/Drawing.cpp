#include "view/Drawing.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <unordered_map>

#include "assets/Assets.h"

namespace qelvo::view {

bool isWindowed(const Visual& v) {
    switch (v.kind()) {
        case Kind::Label:
        case Kind::Image:
        case Kind::Shape:
        case Kind::Line:
            return false;
        default:
            return true;
    }
}

QFont qtFont(const Font& f) {
    // The game's default face; the Noto serif has the same look and a real bold.
    QFont font(f.name == QStringLiteral("宋体") ? QStringLiteral("Noto Serif CJK SC") : f.name);
    // Points at the 96 dpi the layouts were made for (15 twips a pixel), whatever the screen claims,
    // so text keeps fitting its label.
    font.setPixelSize(std::max(1, qRound(f.size * 96.0 / 72.0)));
    font.setBold(f.bold);
    return font;
}

qreal deviceRatio(const QPainter& p) {
    // When a widget is rendered into an image, the painter's device is still the widget; the engine's
    // device is the image really painted.
    const QPaintEngine* engine = p.paintEngine();
    const QPaintDevice* dev = engine && engine->paintDevice() ? engine->paintDevice() : p.device();
    return dev ? dev->devicePixelRatioF() : 1.0;
}

namespace {

bool hasImage(const Picture& pic) { return pic && pic->payload.canConvert<QImage>(); }

QSizeF naturalSize(const Picture& pic) {
    if (pic->size.isValid()) return QSizeF(pic->size);
    if (hasImage(pic)) {
        const QImage img = pic->payload.value<QImage>();
        return QSizeF(img.size()) / img.devicePixelRatio();
    }
    return {};
}

// Device-pixel aligned, so unscaled pictures are copied pixel for pixel.
QPointF snapped(QPointF pt, qreal dpr) {
    return QPointF(std::round(pt.x() * dpr) / dpr, std::round(pt.y() * dpr) / dpr);
}

}  // namespace

QPixmap picturePixmap(const Picture& pic, qreal dpr) {
    if (!pic) return {};
    if (hasImage(pic)) return QPixmap::fromImage(pic->payload.value<QImage>());
    return assets::pixmap(pic->name, dpr);
}

void drawPicture(QPainter& p, const Picture& pic, QPointF topLeft) {
    if (!pic) return;
    const qreal dpr = deviceRatio(p);
    drawPicture(p, pic, QRectF(snapped(topLeft, dpr), naturalSize(pic)));
}

void drawPicture(QPainter& p, const Picture& pic, const QRectF& target) {
    if (!pic || target.isEmpty()) return;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (hasImage(pic)) {
        p.drawImage(target, pic->payload.value<QImage>());
    } else {
        const QPixmap pm = assets::pixmap(pic->name, deviceRatio(p));
        if (!pm.isNull()) {
            if (target.size() == pm.deviceIndependentSize())
                p.drawPixmap(target.topLeft(), pm);
            else
                p.drawPixmap(target, pm, QRectF(pm.rect()));
        }
    }
    p.restore();
}

void paintSurface(QPainter& p, const QRectF& area, Color back, const Picture& pic) {
    p.fillRect(area, qcolor(back));
    drawPicture(p, pic, area.topLeft());
}

void paintFrame(QPainter& p, const QRectF& area, const Frame& frame) {
    p.fillRect(area, qcolor(frame.BackColor));
    const QFont font = qtFont(frame.font);
    const QFontMetricsF fm(font);
    const qreal top = std::floor(fm.height() / 2);
    // An etched line: dark, with a light one a pixel below and to the right.
    const QRectF box = area.adjusted(0.5, top + 0.5, -1.5, -1.5);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QColor(160, 160, 160));
    p.drawRect(box);
    p.setPen(Qt::white);
    p.drawRect(box.translated(1, 1));
    if (!frame.Caption->isEmpty()) {
        const QRectF text(area.left() + 8, area.top(), fm.horizontalAdvance(frame.Caption) + 4, fm.height());
        p.fillRect(text, qcolor(frame.BackColor));
        p.setFont(font);
        p.setPen(qcolor(frame.ForeColor));
        p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine, frame.Caption);
    }
    p.restore();
}

namespace {

// Where a label draws: its back, and the box its text is drawn into.
struct LabelLayout {
    QString text;
    QFont font;
    int flags = 0;
    QRectF box, textRect;
};

LabelLayout labelLayout(const Label& l, const QRectF& r) {
    LabelLayout out;
    out.text = l.Caption;
    out.text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.text.replace(u'\r', u'\n');
    const int align = l.Alignment == kAlignRight    ? Qt::AlignRight
                      : l.Alignment == kAlignCenter ? Qt::AlignHCenter
                                                    : Qt::AlignLeft;
    out.flags = align | Qt::AlignTop;
    // A label that does not size itself wraps its words within its width; an auto-sized one grows
    // instead (downwards when WordWrap is set).
    if (!l.AutoSize || l.WordWrap) out.flags |= Qt::TextWordWrap;
    if (l.AutoSize) out.flags |= Qt::TextDontClip;
    out.font = qtFont(l.font);
    const QFontMetricsF fm(out.font);
    out.box = r;
    if (l.AutoSize) out.box = out.box.united(fm.boundingRect(r, out.flags, out.text));
    // The layouts were made for a font whose line is as tall as its size; the CJK face we draw with
    // has a taller line. Lift the text so its glyphs sit where the layout expects them, and let the
    // descent run past the label's bottom instead of cutting the characters off.
    const qreal lift = std::max<qreal>(0, fm.ascent() - out.font.pixelSize() * 0.9);
    out.textRect = QRectF(r.left(), r.top() - lift, r.width(), r.height() + lift + fm.height());
    return out;
}

// A label's lines as laid out for one text, face, alignment, box size and screen resolution.
struct BoxedLines {
    std::unique_ptr<QTextLayout> layout;
    qreal firstHeight = 0;
};

std::unordered_map<QString, BoxedLines>& keptLines() {
    static auto* const kept = [] {
        auto* lines = new std::unordered_map<QString, BoxedLines>;
        // The layouts hold fonts, which go before the application does.
        qAddPostRoutine([] { keptLines().clear(); });
        return lines;
    }();
    return *kept;
}

// Laying text out shapes it, the costly part of drawing a label; the lines are kept, so a label that
// did not change (one under a text box's blinking cursor, one a card passes over) is drawn again
// from them. A label's place is not part of them: they are drawn from its corner.
const BoxedLines& boxedLines(const LabelLayout& lay, const QRectF& r, QPaintDevice* device) {
    const QString key = lay.font.key() + u'|' + QString::number(lay.flags & Qt::AlignHorizontal_Mask) + u'|' +
                        QString::number(r.width(), 'g', 17) + u'|' + QString::number(r.height(), 'g', 17) +
                        u'|' + QString::number(device ? device->logicalDpiX() : 0) + u'|' +
                        QString::number(device ? device->logicalDpiY() : 0) + u'|' + lay.text;
    std::unordered_map<QString, BoxedLines>& kept = keptLines();
    if (const auto it = kept.find(key); it != kept.end()) return it->second;
    // Captions that change (scores, counts) would otherwise pile up.
    if (kept.size() >= 512) kept.clear();
    QString text = lay.text;
    text.replace(u'\n', QChar::LineSeparator);
    QTextOption option(Qt::Alignment::fromInt(lay.flags & Qt::AlignHorizontal_Mask));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    BoxedLines out;
    out.layout = std::make_unique<QTextLayout>(text, lay.font, device);
    out.layout->setTextOption(option);
    const qreal pitch = lay.font.pixelSize();
    out.layout->beginLayout();
    for (int i = 0;; ++i) {
        // Lines below the box are never laid out: a huge caption costs no more than a short one.
        if (i > 0 && (i + 0.5) * pitch > r.height()) break;
        QTextLine line = out.layout->createLine();
        if (!line.isValid()) break;
        line.setLineWidth(r.width());
        line.setPosition(QPointF(0, i * pitch));
        if (i == 0) out.firstHeight = line.height();
    }
    out.layout->endLayout();
    return kept.insert_or_assign(key, std::move(out)).first->second;
}

// A label that does not size itself keeps its text inside its own rectangle: the lines follow each
// other at the layout's pitch (one font size), long words break where they overflow, and whatever
// does not fit is cut at the edges instead of covering the controls around it. A line whose lower
// half falls below the box is left out rather than shown as a sliver of glyph tops; only the first
// line may let its descent run past a label lower than our face's line.
void paintBoxedText(QPainter& p, const LabelLayout& lay, const QRectF& r) {
    const BoxedLines& lines = boxedLines(lay, r, p.device());
    const qreal top = lay.textRect.top();
    const qreal bottom =
        lines.layout->lineCount() > 0 ? std::max(r.bottom(), top + lines.firstHeight) : r.bottom();
    p.setClipRect(QRectF(r.left(), r.top(), r.width(), bottom - r.top()), Qt::IntersectClip);
    lines.layout->draw(&p, QPointF(r.left(), top));
}

void paintLabel(QPainter& p, const Label& l, const QRectF& r) {
    const LabelLayout lay = labelLayout(l, r);
    p.setFont(lay.font);
    if (l.BackStyle == 1) p.fillRect(lay.box, qcolor(l.BackColor));
    p.setPen(qcolor(l.ForeColor));
    if (l.AutoSize)
        p.drawText(lay.textRect, lay.flags, lay.text);
    else
        paintBoxedText(p, lay, r);
}

QRectF labelBounds(const Label& l, const QRectF& r) {
    // No text and no back: nothing to measure, and no font loaded for it.
    if (l.Caption->isEmpty() && l.BackStyle != 1) return {};
    if (!l.AutoSize) {
        // Text clipped to its box from its top, and to its first line below when the box is lower than
        // that line, which is less than two font sizes tall: bounds without loading the font before
        // the first paint, and no taller than what the label can paint.
        const qreal em = qtFont(l.font).pixelSize();
        return QRectF(r.left(), r.top(), r.width(), std::max(r.height(), 2 * em));
    }
    const LabelLayout lay = labelLayout(l, r);
    QRectF out = lay.textRect;
    if (l.BackStyle == 1) out = out.united(lay.box);
    // Unclipped text may run past its box.
    return out.united(QFontMetricsF(lay.font).boundingRect(lay.textRect, lay.flags, lay.text));
}

void paintShape(QPainter& p, const Shape& s, QRectF r) {
    if (s.ShapeKind == kSquare || s.ShapeKind == kCircle) {
        const qreal side = std::min(r.width(), r.height());
        r = QRectF(r.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    }
    const bool border = s.BorderStyle != 0 && s.BorderWidth > 0;
    const qreal bw = border ? int(s.BorderWidth) : 0;
    // The border lies inside the shape's rectangle.
    const QRectF inner = r.adjusted(bw / 2, bw / 2, -bw / 2, -bw / 2);
    p.setPen(border ? QPen(qcolor(s.BorderColor), bw, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin)
                    : QPen(Qt::NoPen));
    p.setBrush(s.BackStyle == 1 ? QBrush(qcolor(s.BackColor)) : QBrush(Qt::NoBrush));
    switch (s.ShapeKind) {
        case kOval:
        case kCircle:
            p.setRenderHint(QPainter::Antialiasing);
            p.drawEllipse(inner);
            break;
        case kRoundedRectangle: {
            p.setRenderHint(QPainter::Antialiasing);
            const qreal radius = std::min(r.width(), r.height()) / 8;
            p.drawRoundedRect(inner, radius, radius);
            break;
        }
        default:
            p.drawRect(inner);
    }
}

void paintLine(QPainter& p, const Line& l) {
    // Through the middle of the pixels, so a one-pixel line covers exactly one row or column.
    const QPointF half(0.5, 0.5);
    p.setPen(QPen(qcolor(l.BorderColor), std::max<int>(1, l.BorderWidth), Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(pixels(l.X1), pixels(l.Y1)) + half, QPointF(pixels(l.X2), pixels(l.Y2)) + half);
}

}  // namespace

void paintWindowless(QPainter& p, const Form& form, const Visual* container,
                     const std::function<bool(const Visual&)>& wanted) {
    for (const Visual* v : form.children(container)) {
        if (!v->Visible || isWindowed(*v) || (wanted && !wanted(*v))) continue;
        const QRectF r(pixels(v->Left), pixels(v->Top), pixels(v->Width), pixels(v->Height));
        p.save();
        switch (v->kind()) {
            case Kind::Label:
                paintLabel(p, static_cast<const Label&>(*v), r);
                break;
            case Kind::Image: {
                const auto& img = static_cast<const Image&>(*v);
                if (img.Stretch)
                    drawPicture(p, img.Picture, r);
                else
                    drawPicture(p, img.Picture, r.topLeft());
                break;
            }
            case Kind::Shape:
                paintShape(p, static_cast<const Shape&>(*v), r);
                break;
            case Kind::Line:
                paintLine(p, static_cast<const Line&>(*v));
                break;
            default:
                break;
        }
        p.restore();
    }
}

QRect paintedRect(const Visual& v) {
    if (!v.Visible || isWindowed(v)) return {};
    const QRectF r(pixels(v.Left), pixels(v.Top), pixels(v.Width), pixels(v.Height));
    QRectF out;
    switch (v.kind()) {
        case Kind::Label:
            out = labelBounds(static_cast<const Label&>(v), r);
            break;
        case Kind::Image: {
            const auto& img = static_cast<const Image&>(v);
            if (!img.Picture) return {};
            out = img.Stretch ? r : QRectF(r.topLeft(), naturalSize(img.Picture));
            break;
        }
        case Kind::Shape:
            out = r;
            break;
        case Kind::Line: {
            const auto& l = static_cast<const Line&>(v);
            const qreal half = std::max<int>(1, l.BorderWidth) / 2.0 + 0.5;
            out = QRectF(QPointF(pixels(l.X1), pixels(l.Y1)), QPointF(pixels(l.X2), pixels(l.Y2)))
                      .normalized()
                      .adjusted(-half, -half, half + 1, half + 1);
            break;
        }
        default:
            return {};
    }
    if (out.isEmpty() && v.kind() != Kind::Line) return {};
    // A pixel more all round: antialiased edges and pixel snapping at any ratio.
    return out.toAlignedRect().adjusted(-1, -1, 1, 1);
}

}  // namespace qelvo::view
