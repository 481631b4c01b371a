// Build step: renders the program icon into the hicolor theme's layout (SIZExSIZE/apps/NAME.png), so
// the desktop menu shows the same picture as the running program.
//   qelvo_render_icons OUTPUT-FOLDER ICON-NAME SIZE...
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>

#include "assets/Assets.h"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fputs("usage: qelvo_render_icons OUTPUT-FOLDER ICON-NAME SIZE...\n", stderr);
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QSize logical = qelvo::assets::logicalSize(QStringLiteral("icon/program"));
    for (int i = 3; i < argc; ++i) {
        bool ok = false;
        const int side = QString::fromLocal8Bit(argv[i]).toInt(&ok);
        if (!ok || side < 8 || side > 1024) {
            std::fprintf(stderr, "qelvo_render_icons: bad size '%s'\n", argv[i]);
            return 2;
        }
        QImage img = qelvo::assets::render(QStringLiteral("icon/program"), double(side) / logical.width());
        img.setDevicePixelRatio(1.0);
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(out).arg(side);
        if (img.size() != QSize(side, side) || !QDir().mkpath(folder) ||
            !img.save(QStringLiteral("%1/%2.png").arg(folder, name), "PNG")) {
            std::fprintf(stderr, "qelvo_render_icons: cannot write the %dx%d icon\n", side, side);
            return 1;
        }
    }
    return 0;
}
