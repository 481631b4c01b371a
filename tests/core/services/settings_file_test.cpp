// The settings file against hostile files and a second running copy of the program: memory and time
// in proportion to the file whatever its shape, a file the program wrote always reads back, a file that
// cannot be read is kept and named, interrupted saves leave nothing behind, two copies saving at once
// keep every key (also where a new version of the file shows an old one's time stamps, and when the lock
// file is replaced), nothing at the lock's place, no stopped or killed copy holds a save for long, and
// the lock file is the player's alone.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "services/Settings.h"
#include "services/core/FileLock.h"
#include "support/TempDir.h"

// This program's flock, which stands for a file system without locks: the kernel's own, unless a child
// sets the error that every lock taken answers then (a lock let go is let go), or that only a lock
// that would wait for its holder answers, as where a lock server stops answering.
namespace {
int flockFailure = 0;
bool flockFailsOnlyQueued = false;
}  // namespace

extern "C" int flock(int fd, int operation) noexcept {
    if (flockFailure != 0 && !(operation & LOCK_UN) && !(flockFailsOnlyQueued && (operation & LOCK_NB))) {
        errno = flockFailure;
        return -1;
    }
    return int(::syscall(SYS_flock, fd, operation));
}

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

// The processor time this process has used, in milliseconds.
qint64 cpuMs() {
    timespec used{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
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
            const qint64 cpuBefore = cpuMs();
            FileSettings store(path);
            const bool read = !store.contains("ym");
            const qint64 readMs = cpuMs() - cpuBefore;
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
        // An object per line cost over 80 times the file and seconds to read. The read's own processor
        // time, which other work on the machine does not add to, is 0.6 s at most here (a new key on
        // every line): the bound leaves a margin of ten.
        EXPECT_LT(peakKb * 1024, 5 * size) << peakKb << " kB";
        EXPECT_LT(readMs, 10 * 600) << readMs << " ms";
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

// Whatever is at the lock's place, a save never waits on it and the file is whole. A regular file
// serves as the lock, whatever it holds; anything else is never opened through and the save goes on
// without a lock, told once. A lock asked to wait a minute answers at once: held, or unusable.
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
            const qint64 state = qint64(FileLock(lockAt, 60 * 1000).state());
            FileSettings store(file);
            qint64 failed = 0, unlocked = 0;
            store.onWriteFailed([&](const QString&) { ++failed; });
            store.onSavedUnlocked([&](const QString& p) { unlocked += p == lockAt; });
            {
                const auto event = store.batch();
                store.save("ZM", "张三");
                store.save("SM", "李四");
            }
            store.save("YM", "王五");  // a second event: told no more
            return std::vector<qint64>{state, failed, unlocked};
        });
        const auto out = saver.results();
        ASSERT_TRUE(out && out->size() == 3);
        EXPECT_EQ((*out)[0], qint64(c.locked ? FileLock::State::Held : FileLock::State::Unusable));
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
        // A group of its own: should the test's group be orphaned (its runner started in the
        // background, then left by its shell), the kernel would wake its stopped members with SIGHUP
        // whenever another of them ends, and the lock would go with the holder.
        ::setpgid(0, 0);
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
    // The whole wait, once: a wait per key would take 14 of them, far above the margin of ten a busy
    // machine may need.
    EXPECT_GE(waited, 2000);
    EXPECT_LT(waited, 10 * 2000);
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

// --- Versions whose stamps repeat, a lock file replaced, the lock's owner

// Every version of every file looks alike, as on a file system of coarse time stamps where the freed
// inode number comes straight back and a new version has the old one's size.
FileSettings::Stamp sameStamp(const struct stat&) { return {true, 1, 1, 1, 1, 1}; }

// A folder on a small ext2 file system mounted from an image: its time stamps count whole seconds and
// a freed inode number is handed out again at once. Empty when it cannot be mounted here.
class CoarseStampFolder {
  public:
    CoarseStampFolder() {
        const QStringList system = {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")};
        const QString mkfs = QStandardPaths::findExecutable(QStringLiteral("mkfs.ext2"), system);
        if (::geteuid() != 0 || mkfs.isEmpty()) return;
        QFile image(dir_.write("ext2.img", ""));
        const QString mountAt = dir_.makeDir("mnt");
        if (!image.resize(8 * kMiB) || QProcess::execute(mkfs, {"-q", "-F", image.fileName()}) != 0 ||
            QProcess::execute(QStringLiteral("mount"), {"-o", "loop", image.fileName(), mountAt}) != 0)
            return;
        path_ = mountAt;
    }
    ~CoarseStampFolder() {
        if (!path_.isEmpty()) QProcess::execute(QStringLiteral("umount"), {path_});
    }
    const QString& path() const { return path_; }

  private:
    TempDir dir_;
    QString path_;
};

// Two copies saving in turns, the file keeping its size: the first saves one key, the second two, each
// value as long as the last. After every save the file holds the latest value of every key.
void saveInTurns(const QString& path, const FileSettings::StampOf& stampOf) {
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[option]\na=000\nb=000\nc=000\n");
    }
    FileSettings first(path, stampOf), second(path, stampOf);
    int failed = 0;
    for (FileSettings* store : {&first, &second}) store->onWriteFailed([&](const QString&) { ++failed; });
    std::map<QString, QString> expected = {{"a", "000"}, {"b", "000"}, {"c", "000"}};
    for (int round = 1; round <= 200; ++round) {
        const QString v = QStringLiteral("%1").arg(round, 3, 10, QChar(u'0'));
        for (auto [store, key] : {std::pair{&first, "a"}, {&second, "b"}, {&second, "c"}}) {
            store->save(key, v);
            expected[key] = v;
            const FileSettings disk(path);
            for (const auto& [k, value] : expected)
                ASSERT_EQ(disk.value(k), value) << "round " << round << ", after " << key << "'s save";
        }
    }
    EXPECT_EQ(failed, 0);
}

TEST(SettingsFileVersions, TwoCopiesSavingInTurnsKeepEveryKeyWhenEveryVersionShowsTheSameStamp) {
    TempDir dir;
    saveInTurns(dir.filePath("qelvo.ini"), sameStamp);
}

TEST(SettingsFileVersions, TwoCopiesSavingInTurnsKeepEveryKeyOnAFileSystemOfCoarseStamps) {
    const CoarseStampFolder folder;
    if (folder.path().isEmpty())
        GTEST_SKIP() << "no ext2 image can be mounted here (needs root, mkfs.ext2 and a loop device)";
    saveInTurns(folder.path() + "/qelvo.ini", {});
}

// Whether a process waits in the kernel's queue for the flock on the file fd has open, as /proc/locks
// shows a waiter blocked behind the holder; asked until one does, for ten seconds at least.
bool aWaiterQueuesOn(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    const QByteArray inode = ':' + QByteArray::number(qulonglong(st.st_ino)) + ' ';
    for (int tries = 0; tries < 10000; ++tries) {
        QFile locks(QStringLiteral("/proc/locks"));
        if (!locks.open(QIODevice::ReadOnly)) return false;
        for (const QByteArray& line : locks.readAll().split('\n'))
            if (line.contains("-> FLOCK") && line.contains(inode)) return true;
        ::usleep(1000);
    }
    return false;
}

// A second copy of the program holding the lock, in a child.
struct QueuedHolder {
    pid_t pid;
    int release;  // closing it lets the holder go on
};

// Holds the lock as a second copy of the program does: once another copy waits in the kernel's queue
// for it, it puts a new version of the file in place by a rename, as a save does, then ends, and its lock
// with it: at once, or with letGoLater only when release is closed.
QueuedHolder queuedHolder(const QString& lock, const QString& file, const QByteArray& newVersion,
                          bool letGoLater) {
    int ready[2], release[2];
    EXPECT_EQ(::pipe(ready), 0);
    EXPECT_EQ(::pipe(release), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(ready[0]);
        ::close(release[1]);
        ::alarm(10);
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0 || ::write(ready[1], "x", 1) != 1) ::_exit(1);
        if (!aWaiterQueuesOn(fd)) ::_exit(1);
        const QString temporary = file + ".holder";
        QFile next(temporary);
        if (!next.open(QIODevice::WriteOnly) || next.write(newVersion) != newVersion.size()) ::_exit(1);
        next.close();
        if (::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(file).constData()) != 0)
            ::_exit(1);
        char x;
        if (letGoLater) (void)::read(release[0], &x, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(release[0]);
    char x;
    EXPECT_EQ(::read(ready[0], &x, 1), 1);  // it holds the lock now
    ::close(ready[0]);
    return {pid, release[1]};
}

// A copy that holds the lock while this one waits, and puts a new version of the file in place: the
// waiting save, and a later one after a wait that failed, keep that copy's value, whatever the stamps.
TEST_F(SettingsFileOnDisk, ASaveAfterAWaitKeepsWhatTheHolderWrote) {
    struct Case {
        const char* name;
        FileSettings::StampOf stampOf;
        bool firstSaved;  // whether the save that waited went through: the holder let go within the wait
    };
    const Case cases[] = {
        {"let go within the wait", {}, true},
        {"let go within the wait, every stamp alike", sameStamp, true},
        {"let go after the wait, every stamp alike", sameStamp, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write("qelvo.ini", "[option]\nzm=x\nsm=1\n");
        FileSettings store(path, c.stampOf);
        ASSERT_EQ(store.value("sm"), "1");
        QStringList failed;
        store.onWriteFailed([&](const QString& p) { failed << p; });
        // The same size as before: nothing in the status need tell the versions apart.
        const QueuedHolder holder =
            queuedHolder(path + ".lock", path, "[option]\nzm=x\nsm=2\n", !c.firstSaved);
        store.save("YM", "王五");
        EXPECT_EQ(failed, c.firstSaved ? QStringList{} : QStringList{path});
        ::close(holder.release);
        int status = 0;
        ASSERT_EQ(::waitpid(holder.pid, &status, 0), holder.pid);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        store.save("DM", "赵六");
        const FileSettings disk(path);
        EXPECT_EQ(disk.value("sm"), "2");
        EXPECT_EQ(disk.value("DM"), "赵六");
        // A failed save's value stays for the run, on top of the file it read: the next save writes it.
        EXPECT_EQ(disk.value("YM"), "王五");
    }
}

// The lock file removed and made again while a copy waits on it: the old file's lock is no lock any
// more, so the waiting save takes the new one, and waits for the copy that holds that.
TEST_F(SettingsFileOnDisk, ALockFileReplacedWhileACopyWaitsIsNotHeldTwice) {
    const QString lock = path + ".lock";
    dir.write("qelvo.ini", "[option]\nzm=x\n");
    const QByteArray native = QFile::encodeName(lock);
    const int oldLock = ::open(native.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(oldLock, 0);
    ASSERT_EQ(::flock(oldLock, LOCK_EX), 0);
    Child waiter([&] {
        ::close(oldLock);  // the parent's hold, not this child's
        ::alarm(10);
        FileSettings store(path);
        qint64 failed = 0;
        store.onWriteFailed([&](const QString&) { ++failed; });
        store.save("YM", "王五");
        timespec done;
        ::clock_gettime(CLOCK_MONOTONIC, &done);
        return std::vector<qint64>{failed, qint64(done.tv_sec) * 1000 + done.tv_nsec / 1000000};
    });
    ASSERT_TRUE(aWaiterQueuesOn(oldLock));
    ASSERT_EQ(::unlink(native.constData()), 0);
    const int newLock = ::open(native.constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(newLock, 0);
    ASSERT_EQ(::flock(newLock, LOCK_EX), 0);
    ::close(oldLock);
    // The new lock's holder saves meanwhile, then lets go.
    ASSERT_TRUE(aWaiterQueuesOn(newLock));
    dir.write("qelvo.ini.new", "[option]\nzm=x\nsm=李四\n");
    ASSERT_EQ(::rename(QFile::encodeName(path + ".new").constData(), QFile::encodeName(path).constData()), 0);
    timespec letGo;
    ::clock_gettime(CLOCK_MONOTONIC, &letGo);
    ::close(newLock);
    const auto out = waiter.results();
    ASSERT_TRUE(out && out->size() == 2);
    EXPECT_EQ((*out)[0], 0);
    EXPECT_GE((*out)[1], qint64(letGo.tv_sec) * 1000 + letGo.tv_nsec / 1000000);
    const FileSettings disk(path);
    EXPECT_EQ(disk.value("sm"), "李四");
    EXPECT_EQ(disk.value("YM"), "王五");
}

// The lock file removed and made again while a copy holds it, in the middle of that copy's save: a
// second copy takes the new file and saves at once. The first copy, which read the file before that
// save, must not rename its older text over it: it finds its lock gone from the path and saves again
// under the new one, on top of the second copy's text.
TEST_F(SettingsFileOnDisk, ALockFileReplacedWhileACopyHoldsItLosesNoSave) {
    const QString lock = path + ".lock";
    const QByteArray native = QFile::encodeName(lock);
    dir.write("qelvo.ini", "[option]\nzm=x\n");
    int calls = -1;  // counted from the save below: the file's status is asked before and after it is read
    FileSettings first(path, [&](const struct stat& st) {
        if (calls >= 0 && ++calls == 2) {
            EXPECT_EQ(::unlink(native.constData()), 0);
            FileSettings second(path);
            int failed = 0;
            second.onWriteFailed([&](const QString&) { ++failed; });
            second.save("SM", "李四");
            EXPECT_EQ(failed, 0);
        }
        return sameStamp(st);
    });
    int failed = 0;
    first.onWriteFailed([&](const QString&) { ++failed; });
    calls = 0;
    first.save("YM", "王五");
    EXPECT_GE(calls, 2);
    EXPECT_EQ(failed, 0);
    const FileSettings disk(path);
    EXPECT_EQ(disk.value("SM"), "李四");
    EXPECT_EQ(disk.value("YM"), "王五");
    EXPECT_EQ(disk.value("ZM"), "x");
}

// A lock file held by this process for the test's length.
struct HeldLock {
    explicit HeldLock(const QString& path)
        : fd(::open(QFile::encodeName(path).constData(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600)) {
        EXPECT_EQ(::flock(fd, LOCK_EX), 0);
    }
    ~HeldLock() { ::close(fd); }
    int fd;
};

// The lock file removed and made again under a save whose values go when it fails, as the options
// dialog's OK saves: the save made again under the new lock fails too, as another copy holds that one.
// The store then reads as before the save, with what an earlier failed save kept, and the file is as it
// was; the next save writes the kept value and nothing of the dropped ones.
TEST_F(SettingsFileOnDisk, ASaveMadeAgainUnderANewLockFileForgetsItsValuesWhenThatFails) {
    const QString lock = path + ".lock";
    const QByteArray native = QFile::encodeName(lock);
    const QByteArray before = "[option]\nzm=x\n";
    dir.write("qelvo.ini", before);
    std::optional<HeldLock> newLock;
    bool armed = false;
    // The first status asked once armed is the save's own, under the lock it took.
    FileSettings store(path, [&](const struct stat& st) {
        if (std::exchange(armed, false)) {
            EXPECT_EQ(::unlink(native.constData()), 0);
            newLock.emplace(lock);
        }
        return sameStamp(st);
    });
    int failed = 0;
    store.onWriteFailed([&](const QString&) { ++failed; });
    {
        const HeldLock holder(lock);
        store.save("SM", "李四");  // fails after its wait, and is kept for the run
    }
    ASSERT_EQ(failed, 1);
    bool written = true;
    {
        auto event = store.batch();
        store.save("YM", "王五");
        store.remove("ZM");
        armed = true;
        written = event.commit(Settings::Unsaved::Forgotten);
    }
    ASSERT_TRUE(newLock.has_value());
    EXPECT_FALSE(written);
    EXPECT_EQ(failed, 1);  // the committer tells
    EXPECT_EQ(store.value("YM"), std::nullopt);
    EXPECT_EQ(store.value("ZM"), "x");
    EXPECT_EQ(store.value("SM"), "李四");
    EXPECT_EQ(fileBytes(path), before);

    newLock.reset();
    store.save("DM", "赵六");
    EXPECT_EQ(failed, 1);
    const FileSettings disk(path);
    EXPECT_EQ(disk.value("SM"), "李四");
    EXPECT_EQ(disk.value("DM"), "赵六");
    EXPECT_EQ(disk.value("ZM"), "x");
    EXPECT_EQ(disk.value("YM"), std::nullopt);
}

// A system file of another account, readable here, to stand for another account's lock file: only
// ever opened to be read and locked, never written.
QByteArray anotherAccountsSystemFile() {
    for (const char* candidate : {"/usr/bin/env", "/bin/sh", "/etc/passwd"}) {
        struct stat st;
        if (::stat(candidate, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid != ::geteuid() &&
            ::access(candidate, R_OK) == 0)
            return candidate;
    }
    return {};
}

// What a child answers when it could not make a file another account's, and why.
constexpr qint64 kNoOtherAccount = -1;
constexpr const char* kNoOtherAccountWhy =
    "a file cannot be another account's here: not root, and no user namespace with a mount of its own";

// Makes the regular file at path another account's as this process sees it from now on; for a child
// forked for it. Root gives the file to nobody. Anyone else enters a user and a mount namespace of its
// own, where it is root and its own files are its own, and mounts over path a system file of an
// account that namespace does not map, which shows as nobody's there. False where neither can be had.
bool becomeAnotherAccountsFile(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    if (::geteuid() == 0) return ::chown(native.constData(), 65534, 65534) == 0;
    const QByteArray system = anotherAccountsSystemFile();
    const QByteArray uid = QByteArray::number(::geteuid()), gid = QByteArray::number(::getegid());
    if (system.isEmpty() || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    const auto put = [](const char* file, const QByteArray& text) {
        const int fd = ::open(file, O_WRONLY | O_CLOEXEC);
        const bool ok = fd >= 0 && ::write(fd, text.constData(), size_t(text.size())) == text.size();
        if (fd >= 0) ::close(fd);
        return ok;
    };
    return put("/proc/self/setgroups", "deny") && put("/proc/self/uid_map", "0 " + uid + " 1") &&
           put("/proc/self/gid_map", "0 " + gid + " 1") &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           ::mount(system.constData(), native.constData(), nullptr, MS_BIND, nullptr) == 0;
}

// A lock file is made for the player alone; one another account owns is passed over as unusable (that
// account could hold it, or remove it, at will), and the save goes on without it, told once.
TEST_F(SettingsFileOnDisk, TheLockFileIsThePlayersAlone) {
    const QString lock = path + ".lock";
    const mode_t umaskWas = ::umask(022);
    FileSettings store(path);
    int failed = 0, unlocked = 0;
    store.onWriteFailed([&](const QString&) { ++failed; });
    store.onSavedUnlocked([&](const QString& p) { unlocked += p == lock; });
    store.save("ZM", "张三");
    ::umask(umaskWas);
    struct stat st;
    ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(unlocked, 0);

    // One an earlier version left open to others is the player's alone after the next save; one left
    // read-only stays so, and serves.
    const std::pair<mode_t, mode_t> modes[] = {{0644, 0600}, {0666, 0600}, {0640, 0600}, {0444, 0400}};
    for (const auto& [before, after] : modes) {
        SCOPED_TRACE(before);
        ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), before), 0);
        store.save("ZM", QString::number(before));
        ASSERT_EQ(::lstat(QFile::encodeName(lock).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, after);
    }
    store.save("ZM", "张三");
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(unlocked, 0);

    ASSERT_EQ(::chmod(QFile::encodeName(lock).constData(), 0644), 0);
    Child saver([&] {
        ::alarm(10);
        if (!becomeAnotherAccountsFile(lock)) return std::vector<qint64>{kNoOtherAccount};
        struct stat before {
        }, after{};
        ::lstat(QFile::encodeName(lock).constData(), &before);
        // Held by that account meanwhile: a save that took it would wait, then fail.
        const pid_t holder = stoppedHolder(lock);
        store.save("SM", "李四");
        store.save("YM", "王五");
        ::kill(holder, SIGKILL);
        ::waitpid(holder, nullptr, 0);
        ::lstat(QFile::encodeName(lock).constData(), &after);
        const bool another = before.st_uid != ::geteuid() && after.st_uid == before.st_uid;
        // Another account's mode is theirs to set.
        const bool modeKept = after.st_mode == before.st_mode;
        return std::vector<qint64>{failed, unlocked, another, modeKept};
    });
    const auto out = saver.results();
    ASSERT_TRUE(out.has_value());
    if (*out == std::vector<qint64>{kNoOtherAccount}) GTEST_SKIP() << kNoOtherAccountWhy;
    EXPECT_EQ(*out, (std::vector<qint64>{0, 1, 1, 1}));
    EXPECT_EQ(fileBytes(path), QByteArray("[Option]\nZM=张三\nSM=李四\nYM=王五\n"));
}

// Descriptor 0 is a descriptor like any other: the lock may get it when standard input is closed, and
// a lock that cannot be used never closes it, nor takes it for the lock. Standard input is a file that
// can be locked, as a lock taken on it by mistake would go unnoticed on a closed one.
TEST_F(SettingsFileOnDisk, StandardInputNeitherDisturbsTheLockNorIsClosedByIt) {
    enum class AtLock { Nothing, Folder, AnotherAccountsFile };
    struct Case {
        const char* name;
        bool stdinOpen;
        AtLock atLock;
    };
    const Case cases[] = {
        {"something odd at the lock's place", true, AtLock::Folder},
        {"another account's lock file", true, AtLock::AnotherAccountsFile},
        {"standard input closed", false, AtLock::Nothing},
    };
    const char* skipped = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const QString file = d.filePath("qelvo.ini");
        const QString lock = d.filePath("qelvo.ini.lock");
        if (c.atLock == AtLock::Folder) d.makeDir("qelvo.ini.lock");
        if (c.atLock == AtLock::AnotherAccountsFile) d.write("qelvo.ini.lock", "");
        Child saver([&] {
            ::alarm(10);
            if (c.atLock == AtLock::AnotherAccountsFile && !becomeAnotherAccountsFile(lock))
                return std::vector<qint64>{kNoOtherAccount};
            if (c.stdinOpen) {
                const int null = ::open("/dev/null", O_RDONLY);
                if (null != 0 && (::dup2(null, 0) != 0 || ::close(null) != 0)) return std::vector<qint64>{};
            } else {
                ::close(0);
            }
            struct stat before {};
            ::fstat(0, &before);
            FileSettings store(file);
            qint64 failed = 0, unlocked = 0, toldAtFirst = 0;
            store.onWriteFailed([&](const QString&) { ++failed; });
            store.onSavedUnlocked([&](const QString&) { ++unlocked; });
            store.save("ZM", "张三");
            toldAtFirst = unlocked;
            store.save("SM", "李四");
            // Open as it was, and still the same file; or, closed before, free again.
            struct stat after {};
            const bool open = ::fcntl(0, F_GETFD) != -1 && ::fstat(0, &after) == 0;
            const bool same = open && after.st_dev == before.st_dev && after.st_ino == before.st_ino;
            return std::vector<qint64>{failed, unlocked, toldAtFirst, open, same};
        });
        const auto out = saver.results();
        ASSERT_TRUE(out.has_value());
        if (*out == std::vector<qint64>{kNoOtherAccount}) {
            skipped = kNoOtherAccountWhy;
            continue;
        }
        ASSERT_EQ(out->size(), 5u);
        EXPECT_EQ((*out)[0], 0);
        EXPECT_EQ((*out)[1], c.atLock != AtLock::Nothing ? 1 : 0);
        EXPECT_EQ((*out)[2], c.atLock != AtLock::Nothing ? 1 : 0);
        EXPECT_EQ((*out)[3], c.stdinOpen);
        EXPECT_EQ((*out)[4], c.stdinOpen);
        EXPECT_EQ(fileBytes(file), QByteArray("[Option]\nZM=张三\nSM=李四\n"));
    }
    if (skipped) GTEST_SKIP() << "another account's lock file: " << skipped;
}

// --- The wait for the lock

// Every real-time signal, which the wait's wake is one of.
sigset_t realTimeSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&set, sig);
    return set;
}

// The waits leave the thread as they found it: no timer left, nothing pending, the signal mask as it
// was (every real-time signal blocked, as a program may have it), whether a wait ended at its bound or
// took the lock when its holder let go; and the process lives on past the wake's later ticks.
TEST(FileLockWait, AWaitLeavesNoTimerNoPendingSignalAndTheMaskAsItWas) {
    TempDir d;
    const QString lock = d.filePath("qelvo.ini.lock");
    HeldLock held(lock);
    int busyDone[2];
    ASSERT_EQ(::pipe(busyDone), 0);
    Child waiter([&] {
        ::alarm(10);
        ::close(busyDone[0]);
        const sigset_t blocked = realTimeSignals();
        ::pthread_sigmask(SIG_BLOCK, &blocked, nullptr);
        qint64 busy = 0;
        for (int i = 0; i < 20; ++i) busy += FileLock(lock, 1 + i % 3).state() == FileLock::State::Busy;
        ::close(busyDone[1]);
        const bool heldAfterAWait = FileLock(lock, 60 * 1000).state() == FileLock::State::Held;
        ::usleep(50 * 1000);  // a timer left armed would tick meanwhile
        QFile timers(QStringLiteral("/proc/self/timers"));
        const qint64 timersLeft = timers.open(QIODevice::ReadOnly) ? timers.readAll().count("ID:") : -1;
        sigset_t pending, mask;
        sigemptyset(&pending);
        ::sigpending(&pending);
        ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        qint64 pendingCount = 0, maskSame = 1;
        for (int sig = 1; sig < NSIG; ++sig) {
            pendingCount += sigismember(&pending, sig) == 1;
            maskSame &= sigismember(&mask, sig) == sigismember(&blocked, sig);
        }
        return std::vector<qint64>{busy, heldAfterAWait, timersLeft, pendingCount, maskSame};
    });
    ::close(busyDone[1]);
    char x;
    EXPECT_EQ(::read(busyDone[0], &x, 1), 0);  // the waits that end at their bound are over
    ::close(busyDone[0]);
    ASSERT_TRUE(aWaiterQueuesOn(held.fd));
    ::flock(held.fd, LOCK_UN);
    EXPECT_EQ(waiter.results(), (std::vector<qint64>{20, 1, 0, 0, 1}));
}

// Waits whose bound has passed by the time their wake timer is armed: the first wake may come before
// the wait in the kernel begins, and is then lost on nothing; the wakes that follow it end the wait at
// once. Every such wait ends, whether the thread lets real-time signals through or blocks them.
TEST(FileLockWait, AWakeThatComesBeforeTheWaitBeginsIsFollowedByAnother) {
    TempDir d;
    const QString lock = d.filePath("qelvo.ini.lock");
    HeldLock held(lock);
    // Enough waits that some lose their first wake: a wait with no wake after it never ends.
    constexpr int kWaits = 50;
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "real-time signals blocked" : "real-time signals let through");
        Child waiter([&] {
            ::alarm(20);  // a wait that never ends is ended with the child, and the case fails
            const sigset_t realTime = realTimeSignals();
            if (blocked) ::pthread_sigmask(SIG_BLOCK, &realTime, nullptr);
            qint64 busy = 0;
            for (int i = 0; i < kWaits; ++i) busy += FileLock(lock, 0).state() == FileLock::State::Busy;
            return std::vector<qint64>{busy};
        });
        EXPECT_EQ(waiter.results(), std::vector<qint64>{kWaits});
    }
}

// Where the program handles or ignores every real-time signal itself, the wake is not taken from it:
// the wait goes in short steps, still bounded, and still takes a lock its holder lets go.
TEST(FileLockWait, AWaitWithoutItsWakeSignalGoesInStepsAndEnds) {
    struct Case {
        const char* name;
        bool letGo;
        FileLock::State state;
    };
    const Case cases[] = {
        {"held all along", false, FileLock::State::Busy},
        {"let go meanwhile", true, FileLock::State::Held},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const QString lock = d.filePath("qelvo.ini.lock");
        HeldLock held(lock);
        Child waiter([&] {
            ::alarm(10);  // a wait no wake ends is a hang: the child is ended, and the case fails
            for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) ::signal(sig, SIG_IGN);
            const qint64 state = qint64(FileLock(lock, c.letGo ? 60 * 1000 : 300).state());
            qint64 taken = 0;
            for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) {
                struct sigaction now {};
                taken += ::sigaction(sig, nullptr, &now) != 0 || now.sa_handler != SIG_IGN;
            }
            return std::vector<qint64>{state, taken};
        });
        if (c.letGo) {
            ::usleep(100 * 1000);  // the wait has begun by now, or begins with the lock free
            ::flock(held.fd, LOCK_UN);
        }
        EXPECT_EQ(waiter.results(), (std::vector<qint64>{qint64(c.state), 0}));
    }
}

// --- A file system without locks

// Where the file system has no locks (flock fails with an error other than "held"), the lock is told
// unusable at once, never busy and never after a wait: the save goes on without it and is told once.
// So also where only a lock that would wait fails, as a lock server that stops answering leaves it.
TEST(FileLockWithoutLocks, AFileSystemWithoutLocksIsToldAsSuchAtOnce) {
    struct Case {
        const char* name;
        int error;
        bool onlyQueued;  // held by another copy meanwhile, and failing only the wait for it
    };
    const Case cases[] = {
        {"no locks at all", ENOLCK, false},
        {"locks not supported", EOPNOTSUPP, false},
        {"an invalid operation", EINVAL, false},
        {"no lock for a copy that would wait", ENOLCK, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir d;
        const QString file = d.write("qelvo.ini", "[option]\nzm=x\n");
        const QString lock = d.filePath("qelvo.ini.lock");
        std::optional<HeldLock> held;
        if (c.onlyQueued) held.emplace(lock);
        Child saver([&] {
            ::alarm(10);  // a wait for a lock that never comes ends the child, and the case fails
            flockFailure = c.error;
            flockFailsOnlyQueued = c.onlyQueued;
            const qint64 state = qint64(FileLock(lock, 60 * 1000).state());
            FileSettings store(file);
            qint64 failed = 0, unlocked = 0;
            store.onWriteFailed([&](const QString&) { ++failed; });
            store.onSavedUnlocked([&](const QString& p) { unlocked += p == lock; });
            store.save("ZM", "张三");
            store.save("SM", "李四");
            return std::vector<qint64>{state, failed, unlocked};
        });
        EXPECT_EQ(saver.results(), (std::vector<qint64>{qint64(FileLock::State::Unusable), 0, 1}));
        EXPECT_EQ(fileBytes(file), QByteArray("[option]\nZM=张三\nSM=李四\n"));
    }
}

}  // namespace
}  // namespace qelvo
