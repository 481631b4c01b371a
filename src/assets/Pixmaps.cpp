// The pictures as the windows use them: cached pixmaps, the first frame's drawn at build time, and
// the cursors and window icon made of them. Apart from render() (Assets.cpp), so that the build tool
// drawing the first frame's pictures needs none of its own output.
#include <QGuiApplication>
#include <QHash>
#include <utility>

#include "assets/Assets.h"
#include "assets/Prebuilt.h"

namespace qelvo::assets {

namespace {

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

QImage prebuilt(const QString& name, qreal dpr) {
    const int milli = qRound(dpr * 1000);
    for (int i = 0; i < detail::kPrebuiltPixelsCount; ++i) {
        const detail::PrebuiltPixels& p = detail::kPrebuiltPixels[i];
        if (p.dprMilli != milli || name != QLatin1String(p.name)) continue;
        // The pixels stay where the program holds them: no copy until a pixmap is made of them.
        QImage img(reinterpret_cast<const uchar*>(p.pixels), p.width, p.height, p.width * 4,
                   QImage::Format_ARGB32_Premultiplied);
        img.setDevicePixelRatio(p.dprMilli / 1000.0);
        return img;
    }
    return {};
}

QPixmap pixmap(const QString& name, qreal dpr) {
    auto& cache = pixmapCache();
    // Painting asks for pictures many times a frame: the key is cheap to build.
    const std::pair<QString, int> key(name, qRound(dpr * 1000));
    const auto it = cache.constFind(key);
    if (it != cache.constEnd()) return *it;
    QImage img = prebuilt(name, dpr);
    if (img.isNull()) img = render(name, dpr);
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
        for (const int side : kProgramIconSides) {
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
