// Two copies of the program saving at once: two processes save 300 keys each into one settings file,
// then the file is read and the keys it kept are counted (all 600 when no save is lost). Then the
// options dialog's OK on a 16 MiB settings file: its 14 keys saved one by one, as every save was
// written once, against one batch, as the dialog saves them now; and one batch on a settings file of
// the usual size.
//
//   bench_settings                        the measurements, in a temporary folder
//   bench_settings save FILE PREFIX N     one saver (run by the measurement)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "services/Settings.h"

namespace {

// The keys the options dialog's OK saves.
const char16_t* const kOkKeys[] = {u"牌背",     u"老板键",   u"提示",     u"万能牌",   u"万能牌数",
                                   u"几副牌",   u"双击出牌", u"双击扣牌", u"拖动出牌", u"显示牌数",
                                   u"动画模式", u"左难度",   u"上难度",   u"右难度"};

constexpr qsizetype kLargeFile = 16 * 1024 * 1024 - 4096;  // just under the store's read cap
constexpr qsizetype kUsualFile = 1024;

// A settings file of short lines up to size bytes, the keys among them.
void writeFile(const QString& path, qsizetype cap) {
    QByteArray text = "[Option]\n";
    for (const char16_t* key : kOkKeys) text += QString::fromUtf16(key).toUtf8() + "=1\n";
    for (int i = 0; text.size() < cap; ++i) text += 'k' + QByteArray::number(i, 36) + "=\n";
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// Microseconds of one OK's saves, the median of a few, on a store that has read the file already.
qint64 okUs(const QString& path, qsizetype size, bool batched) {
    std::vector<qint64> runs;
    for (int run = 0; run < 5; ++run) {
        writeFile(path, size);
        qelvo::FileSettings store(path);
        store.value(QStringLiteral("几副牌"));
        QElapsedTimer timer;
        timer.start();
        {
            std::optional<qelvo::Settings::Batch> event;
            if (batched) event.emplace(store);
            for (const char16_t* key : kOkKeys)
                store.save(QString::fromUtf16(key), QString::number(run % 2 + 2));
        }
        runs.push_back(timer.nsecsElapsed() / 1000);
    }
    std::sort(runs.begin(), runs.end());
    return runs[runs.size() / 2];
}

}  // namespace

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

    const QString large = dir.filePath(QStringLiteral("large.ini"));
    std::printf(
        "the options dialog's OK on a 16 MiB settings file (median of 5): %lld ms saving its %d keys one by "
        "one, %lld ms in one batch\n",
        okUs(large, kLargeFile, false) / 1000, int(std::size(kOkKeys)), okUs(large, kLargeFile, true) / 1000);
    std::printf("the options dialog's OK in one batch on a settings file of %lld bytes: %lld us\n",
                qint64(kUsualFile), okUs(large, kUsualFile, true));
    return kept == 2 * kKeys ? 0 : 1;
}
