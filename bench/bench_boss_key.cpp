// Peak memory of the real program after boss-key presses with a hostile HIDE.ICO: an icon file of
// about 126 KB whose one picture (a PNG inside the icon container) decodes to 5,700 x 5,700 pixels.
// The program runs from a copy in a temporary folder, with the icon beside it, on a private X server:
// the name typed into the start dialog, the round dealt, then Esc pressed (the boss key is on by
// default) a few seconds apart; the peak resident memory (VmHWM) is read from /proc. Without a
// notification area the key only minimises, but it loads the icon each time all the same.
//
//   bench_boss_key [PROGRAM] [PRESSES]   default: the Qelvo beside this benchmark, 3 presses
#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>

#include "PrivateDisplay.h"
#include "support/PictureFiles.h"

namespace {

// One colour: deflate packs it about a thousand to one.
QByteArray hugeIcon() {
    QImage image(5700, 5700, QImage::Format_ARGB32);
    image.fill(QColor(0, 96, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG", 0);
    return qelvo::testing::iconHoldingPng(png);
}

// The process's peak resident memory in MB, or -1.
double peakMegabytes(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// A run of a copy of the program in `folder`: start, name, deal, presses; the peak memory.
double run(const bench::PrivateDisplay& x, const QString& program, int presses) {
    bench::Program p(x, program, {});
    QThread::sleep(3);  // the start dialog up
    x.xdotool({"type", "--delay", "20", "bench"});
    x.xdotool({"key", "Return"});
    QThread::sleep(4);  // the deal under way
    for (int i = 0; i < presses; ++i) {
        x.xdotool({"search", "--onlyvisible", "--class", "Qelvo", "windowfocus", "--sync", "key", "Escape"});
        QThread::sleep(2);
    }
    if (!p.running()) return -1;
    return peakMegabytes(p.pid());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString program =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QCoreApplication::applicationDirPath() + "/Qelvo";
    const int presses = argc > 2 ? std::max(1, atoi(argv[2])) : 3;
    if (!QFile::exists(program)) {
        std::printf("bench_boss_key: no program at %s\n", qPrintable(program));
        return 1;
    }
    bench::PrivateDisplay x;
    if (!x.start()) {
        std::printf("bench_boss_key: no private X server (Xvfb); skipped\n");
        return 0;
    }
    QTemporaryDir folder;
    const QString copy = folder.filePath("Qelvo");
    if (!QFile::copy(program, copy)) {
        std::printf("bench_boss_key: cannot copy %s\n", qPrintable(program));
        return 1;
    }
    const double without = run(x, copy, presses);
    QFile icon(folder.filePath("HIDE.ICO"));
    const QByteArray bytes = hugeIcon();
    if (!icon.open(QIODevice::WriteOnly) || icon.write(bytes) != bytes.size()) return 1;
    icon.close();
    const double with = run(x, copy, presses);
    std::printf(
        "%s, %d boss-key presses: peak memory (VmHWM) %.1f MB without HIDE.ICO, %.1f MB with a "
        "%.0f KB HIDE.ICO of 5700 x 5700 pixels\n",
        qPrintable(program), presses, without, with, bytes.size() / 1024.0);
    return 0;
}
