// The settings file against hostile files and a second running copy of the program: memory and time
// in proportion to the file whatever its shape, a file the program wrote always reads back, a file that
// cannot be read is kept and named, interrupted saves leave nothing behind, two copies saving at once
// keep every key, and nothing at the lock's place, no stopped or killed copy holds a save for long.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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
    // The lock file stays, and nothing is ever written to it.
    EXPECT_EQ(fileBytes(path + ".lock"), QByteArray());
}

// Whatever is at the lock's place, a save ends within the wait and the file is whole. A regular file
// serves as the lock, whatever it holds; anything else is never opened through and the save goes on
// without a lock, told once.
TEST_F(SettingsFileOnDisk, NothingAtTheLocksPlaceHoldsASave) {
    struct Case {
        const char* name;
        std::function<void(TempDir&)> plant;
        bool locked;
        bool anotherUser = false;  // the lock file is another user's, who saves as themselves
    };
    const Case cases[] = {
        {"nothing", [](TempDir&) {}, true},
        {"an empty file, left by a copy killed as it made it",
         [](TempDir& d) { d.write("qelvo.ini.lock", ""); }, true},
        {"the lock file of an older version, its holder gone",
         [](TempDir& d) { d.write("qelvo.ini.lock", "99999999\nqelvo\nhost\n"); }, true},
        {"a 2 GB file",
         [](TempDir& d) {
             QFile f(d.write("qelvo.ini.lock", ""));
             EXPECT_TRUE(f.resize(qint64(2) << 30));
         },
         true},
        {"a read-only file, restored from a backup",
         [](TempDir& d) {
             EXPECT_TRUE(QFile::setPermissions(d.write("qelvo.ini.lock", ""), QFileDevice::ReadOwner));
         },
         true},
        {"a FIFO", [](TempDir& d) { d.makeFifo("qelvo.ini.lock"); }, false},
        {"a folder", [](TempDir& d) { d.makeDir("qelvo.ini.lock"); }, false},
        {"a link to /dev/zero", [](TempDir& d) { d.makeSymlink("qelvo.ini.lock", "/dev/zero"); }, false},
        {"a dangling link", [](TempDir& d) { d.makeSymlink("qelvo.ini.lock", d.filePath("gone/nowhere")); },
         false},
        {"a link to a regular file",
         [](TempDir& d) { d.makeSymlink("qelvo.ini.lock", d.write("elsewhere", "")); }, false},
        {"a device",
         [](TempDir& d) {
             // Where no device can be made, a link to one.
             if (d.makeDevice("qelvo.ini.lock") != d.filePath("qelvo.ini.lock"))
                 d.makeSymlink("qelvo.ini.lock", "/dev/null");
         },
         false},
        // Root opens anything: then the saver is another user, nobody.
        {"another user's file the player cannot open",
         [](TempDir& d) { EXPECT_TRUE(QFile::setPermissions(d.write("qelvo.ini.lock", ""), {})); }, false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const QString file = d.filePath("qelvo.ini");
        d.write("qelvo.ini", "; by hand\n[option]\nzm=x\n");
        c.plant(d);
        const QString lockAt = d.filePath("qelvo.ini.lock");
        const QString kindBefore = TempDir::kindAt(lockAt);
        const qint64 sizeBefore = QFileInfo(lockAt).size();
        // The saver may be nobody: the folder and the file are theirs to write too.
        ::chmod(QFile::encodeName(d.path()).constData(), 0777);
        ::chmod(QFile::encodeName(file).constData(), 0666);
        Child saver([&] {
            ::alarm(10);  // a hang ends the child, and the case fails
            if (c.anotherUser && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                return std::vector<qint64>{};
            FileSettings store(file);
            qint64 failed = 0, unlocked = 0;
            store.onWriteFailed([&](const QString&) { ++failed; });
            store.onSavedUnlocked([&](const QString& p) { unlocked += p == lockAt; });
            QElapsedTimer timer;
            timer.start();
            {
                const auto event = store.batch();
                store.save("ZM", "张三");
                store.save("SM", "李四");
            }
            store.save("YM", "王五");  // a second event: told no more
            return std::vector<qint64>{timer.elapsed(), failed, unlocked};
        });
        const auto out = saver.results();
        ASSERT_TRUE(out && out->size() == 3);
        EXPECT_LT((*out)[0], 2000);
        EXPECT_EQ((*out)[1], 0);
        EXPECT_EQ((*out)[2], c.locked ? 0 : 1);
        EXPECT_EQ(fileBytes(file), QByteArray("; by hand\n[option]\nZM=张三\nSM=李四\nYM=王五\n"));
        // What was there is as it was: nothing written through a link, nothing read or cut.
        EXPECT_EQ(TempDir::kindAt(lockAt), kindBefore == "nothing" ? "file" : kindBefore);
        if (kindBefore == "file") {
            EXPECT_EQ(QFileInfo(lockAt).size(), sizeBefore);
        }
        EXPECT_FALSE(QFileInfo::exists(d.filePath("gone")));
    }
}

// Takes the lock as a second copy of the program would, and stops there, as Ctrl+Z stops it.
pid_t stoppedHolder(const QString& lock) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WUNTRACED), pid);
    EXPECT_TRUE(WIFSTOPPED(status));
    return pid;
}

TEST_F(SettingsFileOnDisk, ACopyStoppedWhileHoldingTheLockCostsOneWaitPerEvent) {
    dir.write("qelvo.ini", "[option]\nzm=x\n");
    FileSettings store(path);
    QStringList reported;
    store.onWriteFailed([&](const QString& p) { reported << p; });
    const pid_t holder = stoppedHolder(path + ".lock");

    // An event saving many keys, as the options dialog's OK does: one wait, one failure told.
    constexpr int kKeys = 14;
    QElapsedTimer timer;
    timer.start();
    {
        const auto event = store.batch();
        for (int i = 0; i < kKeys; ++i) store.save("key " + QString::number(i), QString::number(i));
    }
    const qint64 waited = timer.elapsed();
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 2 * 2000);
    EXPECT_EQ(reported, QStringList{path});
    // This run keeps the values; the file is as the holder may still expect it.
    EXPECT_EQ(store.value("key 13"), "13");
    EXPECT_EQ(fileBytes(path), "[option]\nzm=x\n");

    // The copy is killed: the kernel ends its lock, and the next save goes through at once with the
    // values the failed one kept. A save that waited for the lock again would fail after its wait and
    // be told: no second report is the sign, as a time bound would also count the disk's own flush,
    // which takes seconds on a busy machine.
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    store.save("YM", "赵六");
    EXPECT_EQ(reported, QStringList{path});
    FileSettings again(path);
    EXPECT_EQ(again.value("YM"), "赵六");
    for (int i = 0; i < kKeys; ++i) EXPECT_EQ(again.value("key " + QString::number(i)), QString::number(i));
}

// Runs fn in a child traced system call by system call and kills it at the stop numbered killAt (never
// when it is -1). The stops the child made; -1 when it cannot be traced or did not end well.
int killedAt(const std::function<void()>& fn, int killAt) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) ::_exit(3);
        ::raise(SIGSTOP);
        fn();
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) return -1;
    for (int stops = 0;; ++stops) {
        if (stops == killAt) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return stops;
        }
        ::ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
        if (::waitpid(pid, &status, 0) != pid) return -1;
        if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? stops : -1;
        if (WIFSIGNALED(status)) return -1;
    }
}

TEST_F(SettingsFileOnDisk, ACopyKilledAtAnyStepOfASaveLeavesTheNextOneFreeToSaveAtOnce) {
    const QByteArray before = "[option]\nzm=x\n";
    const QStringList keys = {"ZM", "SM", "YM", "名字"};
    auto save = [&] {
        FileSettings store(path);
        const auto event = store.batch();
        for (const QString& key : keys) store.save(key, "new " + key);
    };
    dir.write("qelvo.ini", before);
    const int stops = killedAt(save, -1);
    if (stops < 0) GTEST_SKIP() << "a child cannot be traced here";
    ASSERT_GT(stops, 4);
    for (int at = 0; at <= stops; ++at) {
        SCOPED_TRACE(at);
        dir.write("qelvo.ini", before);
        ASSERT_EQ(killedAt(save, at), at);
        // The file is as it was or holds the whole event.
        FileSettings next(path);
        if (next.value("ZM") == "x") {
            EXPECT_EQ(fileBytes(path), before);
        } else {
            for (const QString& key : keys) EXPECT_EQ(next.value(key), "new " + key);
        }
        QStringList reported;
        next.onWriteFailed([&](const QString& p) { reported << p; });
        next.save("DJL", "C");
        // A save that found the lock held would fail after its wait and be told.
        EXPECT_EQ(reported, QStringList{});
        EXPECT_EQ(FileSettings(path).value("DJL"), "C");
    }
}

}  // namespace
}  // namespace qelvo
