#include "assets/Assets.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QtMath>
#include <functional>

#include "assets/Painting.h"

namespace qelvo::assets {

namespace {

using namespace detail;

struct Entry {
    QSize size;
    std::function<void(QPainter&)> paint;
};

// Parses a non-negative decimal number without sign or leading zeros ("0" itself is fine).
int parseIndex(const QString& s) {
    if (s.isEmpty() || s.size() > 2 || (s.size() > 1 && s[0] == u'0')) return -1;
    bool ok = false;
    const int n = s.toInt(&ok);
    return ok && n >= 0 ? n : -1;
}

bool lookup(const QString& name, Entry* out) {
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
    if (name.size() == 6 && name.startsWith(u"suit/")) {
        const int suit = name[5].unicode() - u'A';
        if (suit < 0 || suit > 3) return false;
        *out = {square, [suit](QPainter& p) { paintSuitIcon(p, suit); }};
        return true;
    }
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
        {"cursor/hand", {square, [](QPainter& p) { paintHandCursor(p); }}},
        {"cursor/nodrop", {square, [](QPainter& p) { paintNoDropCursor(p); }}},
    };
    const auto it = fixed.constFind(name);
    if (it == fixed.constEnd()) return false;
    *out = *it;
    return true;
}

qreal screenRatio() { return qGuiApp ? qGuiApp->devicePixelRatio() : 1.0; }

using PixmapCache = QHash<std::pair<QString, int>, QPixmap>;

PixmapCache& pixmapCache() {
    // Emptied while the application is still there: pixmaps must not outlive it.
    static PixmapCache cache;
    static const bool hooked = [] {
        qAddPostRoutine([] { pixmapCache().clear(); });
        return true;
    }();
    Q_UNUSED(hooked);
    return cache;
}

}  // namespace

QSize logicalSize(const QString& name) {
    Entry e;
    return lookup(name, &e) ? e.size : QSize();
}

QImage render(const QString& name, qreal dpr) {
    Entry e;
    if (!lookup(name, &e)) return {};
    if (!(dpr > 0) || dpr > 16) dpr = 1;
    QImage img(qCeil(e.size.width() * dpr - 1e-9), qCeil(e.size.height() * dpr - 1e-9),
               QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    img.setDevicePixelRatio(dpr);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    e.paint(p);
    p.end();
    return img;
}

QPixmap pixmap(const QString& name, qreal dpr) {
    auto& cache = pixmapCache();
    // Painting asks for pictures many times a frame: the key is cheap to build.
    const std::pair<QString, int> key(name, qRound(dpr * 1000));
    const auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    const QImage img = render(name, dpr);
    QPixmap pm = img.isNull() ? QPixmap() : QPixmap::fromImage(img);
    cache.insert(key, pm);
    return pm;
}

QCursor handCursor() { return QCursor(pixmap(QStringLiteral("cursor/hand"), screenRatio()), 12, 1); }

QCursor noDropCursor() { return QCursor(pixmap(QStringLiteral("cursor/nodrop"), screenRatio()), 15, 15); }

QIcon programIcon() {
    // One icon for every window: the desktop's copy of a window's icon goes through Qt's pixmap cache,
    // which keeps it by the icon's pictures, so a new icon per window (a dialog opened again and again)
    // would pile up there.
    static QIcon icon;
    if (icon.isNull()) {
        for (const int side : {16, 32, 48, 64}) {
            QPixmap pm = pixmap(QStringLiteral("icon/program"), side / 32.0);
            pm.setDevicePixelRatio(1.0);  // each entry is a plain side x side picture
            icon.addPixmap(pm);
        }
        // Pictures must not outlive the application.
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

}  // namespace qelvo::assets
