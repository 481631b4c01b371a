// Two copies of the program saving at once: two processes save 300 keys each into one settings file,
// then the file is read and the keys it kept are counted (all 600 when no save is lost).
//
//   bench_settings                        the measurement, in a temporary folder
//   bench_settings save FILE PREFIX N     one saver (run by the measurement)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

#include "services/Settings.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QStringLiteral("save")) {
        qelvo::FileSettings store(args[2]);
        int failed = 0;
        store.onWriteFailed([&](const QString&) { ++failed; });
        for (int i = 0; i < args[4].toInt(); ++i)
            store.save(args[3] + QString::number(i), QString::number(i));
        return failed ? 1 : 0;
    }
    constexpr int kKeys = 300;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("qelvo.ini"));
    QElapsedTimer timer;
    timer.start();
    QProcess first, second;
    for (QProcess* p : {&first, &second})
        p->start(
            app.applicationFilePath(),
            {QStringLiteral("save"), path, p == &first ? QStringLiteral("first ") : QStringLiteral("second "),
             QString::number(kKeys)});
    int failedSavers = 0;
    for (QProcess* p : {&first, &second}) {
        p->waitForFinished(-1);
        failedSavers += p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0;
    }
    const qint64 ms = timer.elapsed();
    const qelvo::FileSettings store(path);
    int kept = 0;
    for (const char* prefix : {"first ", "second "})
        for (int i = 0; i < kKeys; ++i)
            kept += store.value(prefix + QString::number(i)) == QString::number(i);
    std::printf(
        "two processes saving %d keys each at once: %d of %d kept, %d saver(s) told of a failed save, "
        "%lld ms\n",
        kKeys, kept, 2 * kKeys, failedSavers, ms);
    return kept == 2 * kKeys ? 0 : 1;
}
