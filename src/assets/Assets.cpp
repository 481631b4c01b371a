/*
 * Maps each picture name to a logical size and a function that paints it in logical pixels, then
 * draws it into a transparent premultiplied image at the asked device pixel ratio. lookup() is the
 * one place names are read: the numbered kinds (faces, backs, suits) are decoded from the name
 * itself, and every other name comes from a fixed table, so logicalSize() and render() always
 * agree on what a name means. firstFrame() lists the name and ratio pairs that the build step
 * draws ahead of time.
 */
#include "assets/Assets.h"

#include <QHash>
#include <QPainter>
#include <QtMath>
#include <functional>

#include "assets/Painting.h"

namespace qelvo::assets {

namespace {

using namespace detail;

// A picture's logical size and the code that paints it, in those logical coordinates.
struct Entry {
    QSize size;
    std::function<void(QPainter&)> paint;
};

// Parses a non-negative decimal number without sign or leading zeros ("0" itself is fine).
int parseIndex(const QString& s) {
    // At most two digits, so 99 is the largest number this can return, and each caller narrows the
    // range further. "", "00" and "07" all give -1.
    if (s.isEmpty() || s.size() > 2 || (s.size() > 1 && s[0] == u'0')) return -1;
    bool ok = false;
    const int n = s.toInt(&ok);
    // A negative such as "-1" parses, but the n >= 0 test turns it away.
    return ok && n >= 0 ? n : -1;
}

bool lookup(const QString& name, Entry* out) {
    // Card pictures are 71 by 96 and most icons are 32 by 32; both sizes are built once.
    static const QSize card(71, 96), square(32, 32);
    if (name.startsWith(u"face/")) {
        const int n = parseIndex(name.mid(5));
        if (n < 0 || n > 53) return false;
        *out = {card, [n](QPainter& p) { paintFace(p, n); }};
        return true;
    }
    if (name.startsWith(u"back/")) {
        const int n = parseIndex(name.mid(5));
        if (n < 0 || n > 9) return false;
        *out = {card, [n](QPainter& p) { paintBack(p, n); }};
        return true;
    }
    // Exactly one letter after "suit/": A is suit 0 through D as suit 3. Any other letter, or a
    // longer name, matches no suit picture.
    if (name.size() == 6 && name.startsWith(u"suit/")) {
        const int suit = name[5].unicode() - u'A';
        if (suit < 0 || suit > 3) return false;
        *out = {square, [suit](QPainter& p) { paintSuitIcon(p, suit); }};
        return true;
    }
    // Built on the first call and kept for the rest of the run. It holds every name that carries
    // no number.
    static const QHash<QString, Entry> fixed = {
        {"wheel/none", {square, [](QPainter& p) { paintWheel(p, false); }}},
        {"wheel/joker", {square, [](QPainter& p) { paintWheel(p, true); }}},
        {"emblem/1", {square, [](QPainter& p) { paintEmblem(p, 1); }}},
        {"emblem/2", {square, [](QPainter& p) { paintEmblem(p, 2); }}},
        {"emblem/3", {square, [](QPainter& p) { paintEmblem(p, 3); }}},
        {"emblem/design", {square, [](QPainter& p) { paintEmblem(p, 0); }}},
        {"lamp/h/lit", {QSize(32, 5), [](QPainter& p) { paintLamp(p, true, true); }}},
        {"lamp/h/off", {QSize(32, 5), [](QPainter& p) { paintLamp(p, true, false); }}},
        {"lamp/v/lit", {QSize(5, 32), [](QPainter& p) { paintLamp(p, false, true); }}},
        {"lamp/v/off", {QSize(5, 32), [](QPainter& p) { paintLamp(p, false, false); }}},
        {"marker/h/lit", {QSize(32, 13), [](QPainter& p) { paintMarker(p, true, true); }}},
        {"marker/h/off", {QSize(32, 13), [](QPainter& p) { paintMarker(p, true, false); }}},
        {"marker/v/lit", {QSize(13, 32), [](QPainter& p) { paintMarker(p, false, true); }}},
        {"marker/v/off", {QSize(13, 32), [](QPainter& p) { paintMarker(p, false, false); }}},
        {"button/backdrop", {QSize(48, 22), [](QPainter& p) { paintButtonBackdrop(p); }}},
        {"icon/program", {square, [](QPainter& p) { paintProgramIcon(p); }}},
        {"icon/more", {QSize(16, 16), [](QPainter& p) { paintMoreIcon(p); }}},
        {"box/critical", {square, [](QPainter& p) { paintBoxIcon(p, BoxIcon::Critical); }}},
        {"box/question", {square, [](QPainter& p) { paintBoxIcon(p, BoxIcon::Question); }}},
        {"box/warning", {square, [](QPainter& p) { paintBoxIcon(p, BoxIcon::Warning); }}},
        {"box/information", {square, [](QPainter& p) { paintBoxIcon(p, BoxIcon::Information); }}},
        {"cursor/hand", {square, [](QPainter& p) { paintHandCursor(p); }}},
        {"cursor/nodrop", {square, [](QPainter& p) { paintNoDropCursor(p); }}},
    };
    const auto it = fixed.constFind(name);
    if (it == fixed.constEnd()) return false;
    *out = *it;
    return true;
}

}  // namespace

QSize logicalSize(const QString& name) {
    Entry e;
    // An unknown name gives a default QSize, which is (-1, -1) and not valid.
    return lookup(name, &e) ? e.size : QSize();
}

QImage render(const QString& name, qreal dpr) {
    Entry e;
    if (!lookup(name, &e)) return {};
    // A ratio that is zero, negative, NaN or above 16 is drawn at 1. The !(dpr > 0) form is what
    // catches NaN.
    if (!(dpr > 0) || dpr > 16) dpr = 1;
    // The small epsilon keeps a product that is a whole number, but computed just above it, from
    // gaining a pixel. For example, 32 * 1.25 gives 40 pixels, not 41.
    QImage img(qCeil(e.size.width() * dpr - 1e-9), qCeil(e.size.height() * dpr - 1e-9),
               QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels are not initialised, and the painters draw on the assumption of a
    // transparent ground.
    img.fill(Qt::transparent);
    // Set before the painter starts, so QPainter scales its coordinates by dpr and each paint
    // function can draw in logical pixels.
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    e.paint(p);
    // The painter is ended before the image is returned from under it.
    p.end();
    return img;
}

const std::vector<Prebuilt>& firstFrame() {
    // What the table window shows before its first paint and right after (the menu bar's overflow
    // button, the window icon): every small picture, at the common screen's ratio; the icon at the
    // sizes the window's icon holds.
    static const std::vector<Prebuilt> list = [] {
        // There are 22 small pictures at ratio 1, then the program icon once for each of the 4
        // entries of kProgramIconSides at side / 32. A side of 16 gives 0.5 and 64 gives 2, so 26
        // pictures in all.
        std::vector<Prebuilt> out;
        for (const char* name :
             {"button/backdrop", "marker/h/lit", "marker/h/off", "marker/v/lit", "marker/v/off", "lamp/h/lit",
              "lamp/h/off",      "lamp/v/lit",   "lamp/v/off",   "emblem/1",     "emblem/2",     "emblem/3",
              "emblem/design",   "suit/A",       "suit/B",       "suit/C",       "suit/D",       "wheel/none",
              "wheel/joker",     "icon/more",    "cursor/hand",  "cursor/nodrop"})
            out.push_back({QString::fromLatin1(name), 1.0});
        for (const int side : kProgramIconSides) out.push_back({QStringLiteral("icon/program"), side / 32.0});
        return out;
    }();
    return list;
}

}  // namespace qelvo::assets
