// The settings file against hostile files and a second running copy of the program: memory and time
// in proportion to the file whatever its shape, a file the program wrote always reads back, a file that
// cannot be read is kept and named, interrupted saves leave nothing behind, and two copies saving at
// once keep every key.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "services/Settings.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::TempDir;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;  // its shadow memory and slow allocator make figures meaningless
#else
constexpr bool kSanitized = false;
#endif

constexpr qsizetype kMiB = 1024 * 1024;
constexpr qsizetype kReadCap = 16 * kMiB;  // the largest file the store reads

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<cannot be read>");
}

// A forked copy of this test running fn; results() waits for it and gives what fn returned, or
// nothing when the child did not end well.
class Child {
  public:
    explicit Child(const std::function<std::vector<qint64>()>& fn) {
        int fds[2];
        EXPECT_EQ(::pipe(fds), 0);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const std::vector<qint64> out = fn();
            const auto size = ssize_t(out.size() * sizeof(qint64));
            ::_exit(::write(fds[1], out.data(), size_t(size)) == size ? 0 : 1);
        }
        ::close(fds[1]);
        out_ = fds[0];
    }

    std::optional<std::vector<qint64>> results() {
        QByteArray bytes;
        char buffer[256];
        for (ssize_t n; (n = ::read(out_, buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
        ::close(out_);
        int status = 0;
        if (::waitpid(pid_, &status, 0) != pid_ || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return std::nullopt;
        std::vector<qint64> out(size_t(bytes.size()) / sizeof(qint64));
        std::memcpy(out.data(), bytes.constData(), out.size() * sizeof(qint64));
        return out;
    }

  private:
    pid_t pid_ = -1;
    int out_ = -1;
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM").
qint64 statusKb(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Lines repeated up to just under the read cap, after a head.
QByteArray filled(const QByteArray& head, const std::function<QByteArray(qsizetype)>& line) {
    QByteArray text = head;
    text.reserve(kReadCap);
    for (qsizetype i = 0;; ++i) {
        const QByteArray next = line(i);
        if (text.size() + next.size() > kReadCap - 64) break;
        text += next;
    }
    return text;
}

TEST(SettingsFileShapes, MemoryAndTimeStayInProportionToTheFile) {
    struct Case {
        const char* name;
        std::function<QByteArray()> make;
    };
    const Case cases[] = {
        {"line breaks", [] { return QByteArray(kReadCap - 64, '\n'); }},
        {"one key on every line", [] { return filled("[option]\n", [](qsizetype) { return "a=\n"; }); }},
        {"keys outside the section", [] { return filled("", [](qsizetype) { return "a=\n"; }); }},
        {"a new key on every line",
         [] {
             return filled("[option]\n", [](qsizetype i) { return 'k' + QByteArray::number(i, 36) + "=\n"; });
         }},
        {"section headers", [] { return filled("", [](qsizetype) { return "[option]\n"; }); }},
        {"one huge value", [] { return "[option]\nzm=" + QByteArray(kReadCap - 64, 'x'); }},
        {"one huge line of brackets", [] { return QByteArray(kReadCap - 64, '['); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const QString path = dir.filePath("qelvo.ini");
        const QByteArray text = c.make();
        const qsizetype size = text.size();
        dir.write("qelvo.ini", text);
        Child child([&] {
            // The peak is measured from here: what the store costs, not what the test held before.
            QFile clear(QStringLiteral("/proc/self/clear_refs"));
            if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) return std::vector<qint64>{};
            clear.close();
            const qint64 before = statusKb("VmRSS");
            QElapsedTimer timer;
            timer.start();
            FileSettings store(path);
            const bool read = !store.contains("ym");
            const qint64 readMs = timer.elapsed();
            store.save("ym", QStringLiteral("王五"));
            return std::vector<qint64>{statusKb("VmHWM") - before, readMs, read};
        });
        const auto out = child.results();
        ASSERT_TRUE(out && out->size() == 3);
        const qint64 peakKb = (*out)[0], readMs = (*out)[1];
        EXPECT_TRUE((*out)[2]);
        // The save added its line and kept every other byte.
        EXPECT_TRUE(fileBytes(path).startsWith(text));
        EXPECT_EQ(FileSettings(path).value("YM"), QStringLiteral("王五"));
        if (kSanitized) continue;
        // An object per line cost over 80 times the file and seconds to read; a busy machine may
        // double the time.
        EXPECT_LT(peakKb * 1024, 5 * size) << peakKb << " kB";
        EXPECT_LT(readMs, 2000);
    }
}

class SettingsFileOnDisk : public ::testing::Test {
  protected:
    TempDir dir;
    QString path = dir.filePath("qelvo.ini");
};

TEST_F(SettingsFileOnDisk, ASaveThatWouldTakeTheFilePastTheReadCapIsRefused) {
    struct Case {
        const char* name;
        qsizetype value;  // the new value's length in bytes
        bool written;
    };
    const qsizetype room = kReadCap - qsizetype(sizeof "[option]\nzm=\n") + 1;
    const Case cases[] = {
        {"a value that fills the file to the cap", room, true},
        {"one byte more", room + 1, false},
        {"a short value", 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("qelvo.ini", "[option]\nzm=" + QByteArray(room - 10, 'y') + '\n');
        const QByteArray before = fileBytes(path);
        FileSettings store(path);
        QStringList reported;
        store.onWriteFailed([&](const QString& p) { reported << p; });
        const QString value(c.value, u'x');
        store.save("ZM", value);

        EXPECT_EQ(reported, c.written ? QStringList{} : QStringList{path});
        // This run keeps the value either way; the file either holds it or is as it was.
        EXPECT_EQ(store.value("zm"), value);
        FileSettings again(path);
        EXPECT_EQ(again.value("zm"), c.written ? value : QString(room - 10, u'y'));
        if (!c.written) {
            EXPECT_EQ(fileBytes(path), before);
        }
        EXPECT_LE(QFileInfo(path).size(), kReadCap);
    }
}

// Last changed a minute ago.
void makeOld(const QString& path) {
    const timespec times[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0) << path.toStdString();
}

TEST_F(SettingsFileOnDisk, TheTemporariesOfInterruptedSavesAreRemovedAtTheNextStart) {
    // No process runs with this id: pids stay below 2^22.
    const QString gone = QStringLiteral("99999999");
    const QString alive = QString::number(::getppid());
    struct Case {
        QString name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {"qelvo.ini.tmp-" + gone + "-1x2y3z", true, true},
        {"qelvo.ini.tmp-" + gone + "-0", true, true},
        {"qelvo.ini.tmp-" + gone + "-abc", false, false},  // may still be being written
        {"qelvo.ini.tmp-" + alive + "-abc", true, false},  // its writer still runs
        {"qelvo.ini.tmp-" + gone + "-abc.keep", true, false},
        {"qelvo.ini.tmp-" + gone + "-ABC", true, false},
        {"qelvo.ini.tmp--abc", true, false},
        {"qelvo.ini.tmp-x-abc", true, false},
        {"other.ini.tmp-" + gone + "-abc", true, false},
        {"qelvo.ini.bak", true, false},
        {"sub/qelvo.ini.tmp-" + gone + "-abc", true, false},
    };
    dir.write("qelvo.ini", "[option]\nzm=x\n");
    for (const Case& c : cases) {
        dir.write(c.name, "half a save");
        if (c.old) makeOld(dir.filePath(c.name));
    }
    // A folder of the pattern is no temporary file.
    const QString folder = dir.makeDir("qelvo.ini.tmp-" + gone + "-dir");
    makeOld(folder);

    FileSettings store(path);
    for (const Case& c : cases)
        EXPECT_NE(QFileInfo::exists(dir.filePath(c.name)), c.removed) << c.name.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(store.value("zm"), "x");

    // Through a link the temporaries are beside the file it names, where the saves write them.
    const QString target = dir.write("real/qelvo.ini", "[option]\nzm=y\n");
    const QString leftover = dir.write("real/qelvo.ini.tmp-" + gone + "-abc", "half a save");
    makeOld(leftover);
    dir.makeDir("link");
    const QString link = dir.makeSymlink("link/qelvo.ini", target);
    FileSettings linked(link);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(linked.value("zm"), "y");
}

TEST_F(SettingsFileOnDisk, TwoCopiesSavingAtOnceKeepEveryKey) {
    constexpr int kKeys = 300;
    auto saver = [&](const QString& prefix) {
        return [&, prefix] {
            FileSettings store(path);
            qint64 failed = 0;
            store.onWriteFailed([&](const QString&) { ++failed; });
            for (int i = 0; i < kKeys; ++i) store.save(prefix + QString::number(i), QString::number(i * 7));
            return std::vector<qint64>{failed};
        };
    };
    dir.write("qelvo.ini", "; by hand\n[option]\nzm=张三\n");
    Child first(saver("first "));
    Child second(saver("second "));
    EXPECT_EQ(first.results(), std::vector<qint64>{0});
    EXPECT_EQ(second.results(), std::vector<qint64>{0});

    FileSettings store(path);
    for (const char* prefix : {"first ", "second "})
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(store.value(prefix + QString::number(i)), QString::number(i * 7)) << prefix << i;
    EXPECT_EQ(store.value("zm"), "张三");
    EXPECT_TRUE(fileBytes(path).startsWith("; by hand\n[option]\nzm=张三\n"));
    EXPECT_FALSE(QFileInfo::exists(path + ".lock"));
}

TEST_F(SettingsFileOnDisk, ASaveWhileAnotherCopyHoldsTheFileFailsAsAnyFailedSave) {
    dir.write("qelvo.ini", "[option]\nzm=x\n");
    FileSettings store(path);
    QStringList reported;
    store.onWriteFailed([&](const QString& p) { reported << p; });
    {
        // Another copy in the middle of its save, for longer than a save waits.
        Child holder([&] {
            QLockFile lock(path + ".lock");
            if (!lock.tryLock(0)) return std::vector<qint64>{};
            ::sleep(3);
            return std::vector<qint64>{1};
        });
        QElapsedTimer timer;
        timer.start();
        while (!QFileInfo::exists(path + ".lock") && timer.elapsed() < 2000) ::usleep(1000);
        store.save("SM", "王五");
        EXPECT_EQ(reported, QStringList{path});
        EXPECT_EQ(store.value("SM"), "王五");
        EXPECT_FALSE(FileSettings(path).contains("SM"));
        EXPECT_EQ(holder.results(), std::vector<qint64>{1});
    }
    // Once it is done, saves go through again.
    store.save("YM", "赵六");
    EXPECT_EQ(reported, QStringList{path});
    EXPECT_EQ(FileSettings(path).value("YM"), "赵六");
}

TEST_F(SettingsFileOnDisk, ALockLeftByACopyThatWasKilledIsTakenOver) {
    Child killed([&] {
        // Never unlocked: the process ends as if killed in the middle of a save.
        auto* lock = new QLockFile(path + ".lock");
        return std::vector<qint64>{lock->tryLock(0)};
    });
    ASSERT_EQ(killed.results(), std::vector<qint64>{1});
    ASSERT_TRUE(QFileInfo::exists(path + ".lock"));

    FileSettings store(path);
    QStringList reported;
    store.onWriteFailed([&](const QString& p) { reported << p; });
    store.save("SM", "王五");
    EXPECT_EQ(reported, QStringList{});
    EXPECT_EQ(FileSettings(path).value("SM"), "王五");
}

}  // namespace
}  // namespace qelvo
