// Photos and hostile picture files through the real picture loader, each in a fresh process: how
// long the load holds its caller, how long until its work is gone, and the peak memory of the decode.
//
//   bench_pictures          prints, for each file and use: the load's milliseconds, whether a picture
//                           came back, the milliseconds until the decode was gone, the peak resident
//                           memory the load added to a process that has done nothing else, and the
//                           picture helper's own peak
//   bench_pictures --before DIR
//                           the same, side by side with the picture helper (qelvo-picture) found in
//                           DIR: an earlier build's, to compare with (a copy of this program is put
//                           beside it, since the loader runs the helper beside its program)
//   bench_pictures DIR      writes the files into DIR instead (picture-1 ...), to try in the program
//   bench_pictures --photos DIR
//                           writes a 1920x1080 photo into DIR as photo.jpg and photo.png, the stored
//                           backgrounds bench/stored_background.sh shows, and a camera's 6000x4000
//                           as camera.jpg and camera.png (bench/picture_instructions.sh)
// The photos are a camera's and a phone's sizes; the hostile files are the ones a user could name as
// the background, the card back, its preview or HIDE.ICO, made byte by byte at the start.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>

#include "services/qt/QtPictureLoader.h"
#include "support/EncodedPictures.h"
#include "support/PictureFiles.h"

namespace {

using namespace qelvo;

// This process's own peak (VmHWM): unlike getrusage's, it does not carry the parent's over the start.
long peakRssKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// The uses the game loads a player's picture for.
struct Use {
    const char* name;
    PictureUse use;
};
const Use kUses[] = {
    {"background or card back", kWholePicture},
    {"card-back preview", {kLargestShownPicture, {180, 226}}},
    {"HIDE.ICO", {{256, 256}, {64, 64}, true}},
    // The table's client size, stretched or at the picture's own size, and a card.
    {"background stretched", {kLargestFilePicture, {1346, 1132}}},
    {"background at its own size", {kLargestFilePicture, {673, 566}, false, true}},
    {"card back", {kLargestFilePicture, {142, 192}}},
};

struct File {
    const char* name;
    QByteArray bytes;
    int use;  // index in kUses
};

// The child: loads one file for one use and prints milliseconds, whether it loaded, its own peak memory,
// the milliseconds until the decode was gone and the helper's peak.
int loadOnce(const QString& path, int use) {
    QtPictureLoader loader;
    QElapsedTimer t;
    t.start();
    const Picture picture = path.isEmpty() ? nullptr : loader.load(path, kUses[use].use);
    std::printf("%lld %d %ld %lld %lld\n", t.elapsed(), picture ? 1 : 0, peakRssKb(),
                qint64(loader.lastDecode().gone.count() / 1000), loader.lastDecode().peakBytes >> 10);
    std::fflush(stdout);
    std::_Exit(0);
}

QList<QByteArray> child(const QString& program, const QString& path, int use) {
    QProcess p;
    p.start(program, {"--load", path, QString::number(use)});
    p.waitForFinished(120000);
    return p.readAllStandardOutput().trimmed().split(' ');
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc == 4 && QByteArray(argv[1]) == "--load")
        return loadOnce(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
    if (argc == 3 && QByteArray(argv[1]) == "--photos") {
        const QImage screen = testing::photo({1920, 1080}), camera = testing::photo({6000, 4000});
        for (const auto& [name, bytes] : {std::pair("photo.jpg", testing::encodedAs(screen, "jpeg", 85)),
                                          std::pair("photo.png", testing::encodedAs(screen, "png", 50)),
                                          std::pair("camera.jpg", testing::encodedAs(camera, "jpeg", 85)),
                                          std::pair("camera.png", testing::encodedAs(camera, "png", 50))}) {
            QFile out(QDir(QString::fromLocal8Bit(argv[2])).filePath(QString::fromLatin1(name)));
            if (bytes.isEmpty() || !out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
                out.write(bytes) != bytes.size())
                return 1;
        }
        return 0;
    }

    const QImage camera = testing::photo({8688, 5792}), phone = testing::photo({6000, 4000});
    const QByteArray baseline = testing::encodedAs(camera, "jpeg", 85),
                     progressive = testing::encodedAs(phone, "jpeg", 85, true),
                     png = testing::encodedAs(phone, "png", 50),
                     grainyPng = testing::encodedAs(testing::photo({6000, 4000}, true), "png", 90);
    const File files[] = {
        {"50 MP baseline JPEG 8688x5792", baseline, 3},
        {"50 MP baseline JPEG 8688x5792", baseline, 4},
        {"50 MP baseline JPEG 8688x5792", baseline, 5},
        {"24 MP progressive JPEG 6000x4000", progressive, 3},
        {"24 MP progressive JPEG 6000x4000", progressive, 4},
        {"24 MP progressive JPEG 6000x4000", progressive, 5},
        {"PNG 6000x4000", png, 3},
        {"PNG 6000x4000", png, 4},
        {"PNG 6000x4000", png, 5},
        {"grainy PNG 6000x4000", grainyPng, 3},
        {"grainy PNG 6000x4000", grainyPng, 4},
        {"grainy PNG 6000x4000", grainyPng, 5},
        {"progressive JPEG 1024x768, last scan 20,000 times",
         testing::jpegRepeatingLastScan(testing::progressiveJpeg({1024, 768}), 20000), 0},
        {"the same JPEG with a stray byte after its start",
         testing::jpegWithStray(testing::jpegRepeatingLastScan(testing::progressiveJpeg({1024, 768}), 20000)),
         3},
        {"icon naming a cut-short 2896x2896 PNG 3,000 times",
         testing::iconNamingPng(testing::pngOfZeros({2896, 2896}).chopped(16), 3000), 3},
        {"PNG 100x100 holding 3.6 GB of pixel data", testing::pngOfZeros({100, 100}, 8, 3600ll << 20), 0},
        {"PNG 100x100 holding 3.6 GB of pixel data", testing::pngOfZeros({100, 100}, 8, 3600ll << 20), 2},
        {"progressive JPEG 5790x5790", testing::progressiveJpeg({5790, 5790}), 1},
        {"16-bit PNG 4000x4000", testing::pngOfZeros({4000, 4000}, 16), 1},
        {"icon wrapping a 5792x5792 PNG", testing::iconHoldingPng(testing::pngOfZeros({5792, 5792})), 1},
        // The most scans over the most blocks a JPEG may hold: how long it holds the caller.
        {"progressive JPEG 3000x3000, last scan to 79 scans",
         testing::jpegRepeatingLastScan(testing::progressiveJpeg({3000, 3000}), 70), 0},
    };
    const QString program = QCoreApplication::applicationFilePath();
    QString before;
    if (argc == 3 && QByteArray(argv[1]) == "--before") {
        before = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("bench_pictures"));
        QFile::remove(before);
        if (!QFile::copy(program, before)) return 1;
    } else if (argc == 2) {
        int n = 0;
        for (const File& f : files) {
            QFile out(QDir(QString::fromLocal8Bit(argv[1])).filePath(QStringLiteral("picture-%1").arg(++n)));
            if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(f.bytes) != f.bytes.size())
                return 1;
            std::printf("%s: %s\n", qPrintable(out.fileName()), f.name);
        }
        return 0;
    }
    QTemporaryDir dir;
    const long idle = child(program, QString(), 0).value(2).toLong();
    std::printf("idle process: %.1f MB peak\n", idle / 1024.0);
    const auto report = [&](const QList<QByteArray>& r) {
        std::printf("%6s ms  %-7s gone at %6s ms  +%6.1f MB peak, helper %6.1f MB", r.value(0).constData(),
                    r.value(1) == "1" ? "loaded" : "refused", r.value(3).constData(),
                    (r.value(2).toLong() - idle) / 1024.0, r.value(4).toLong() / 1024.0);
    };
    for (const File& f : files) {
        const QString path = dir.filePath(QStringLiteral("picture"));
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(f.bytes) != f.bytes.size())
            return 1;
        out.close();
        std::printf("%-52s %8.0f KB as %-26s ", f.name, f.bytes.size() / 1024.0, kUses[f.use].name);
        if (!before.isEmpty()) {
            std::printf("before: ");
            report(child(before, path, f.use));
            std::printf("  | after: ");
        }
        report(child(program, path, f.use));
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
