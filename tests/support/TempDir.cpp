/*
 * Wraps a QTemporaryDir whose path every helper joins names onto. The helpers return the path they
 * made, and a failure is a gtest expectation that does not stop the test. kindAt classifies a path
 * with lstat and follows a link only by recursing on its target. returnsWithoutBlocking runs a
 * callable on a worker thread, and if it overruns, opens the FIFO for writing to release it before
 * joining.
 */
#include "support/TempDir.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <future>
#include <thread>

namespace qelvo::testing {

// path_ is read from dir_ here, which works because dir_ is declared first and so is built first.
TempDir::TempDir() : path_(dir_.path()) { EXPECT_TRUE(dir_.isValid()) << dir_.errorString().toStdString(); }

QString TempDir::filePath(const QString& name) const { return QDir(path_).filePath(name); }

QString TempDir::write(const QString& name, const QByteArray& bytes) const {
    const QString p = filePath(name);
    // Makes the parent folders, so a name such as "a/b.json" works in a fresh folder.
    QDir().mkpath(QFileInfo(p).absolutePath());
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << p.toStdString();
    EXPECT_EQ(f.write(bytes), bytes.size());
    return p;
}

QString TempDir::makeDir(const QString& name) const {
    const QString p = filePath(name);
    EXPECT_TRUE(QDir().mkpath(p)) << p.toStdString();
    return p;
}

QString TempDir::makeFifo(const QString& name) const {
    const QString p = filePath(name);
    EXPECT_EQ(::mkfifo(QFile::encodeName(p).constData(), 0600), 0) << p.toStdString();
    return p;
}

QString TempDir::makeSymlink(const QString& name, const QString& target) const {
    const QString p = filePath(name);
    EXPECT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(p).constData()), 0)
        << p.toStdString();
    return p;
}

QString TempDir::makeDevice(const QString& name) const {
    const QString p = filePath(name);
    // On success the made node is returned; a failure falls back to /dev/null.
    if (::mknod(QFile::encodeName(p).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) return p;
    // Only a process that is not root may fail mknod without failing the test.
    EXPECT_NE(::geteuid(), 0u) << "root may make a device: " << p.toStdString();
    return QStringLiteral("/dev/null");
}

QString TempDir::kindAt(const QString& path) {
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return QStringLiteral("nothing");
    // symLinkTarget gives an absolute path, so a dangling link reads "link to nothing".
    if (S_ISLNK(st.st_mode)) return QStringLiteral("link to ") + kindAt(QFileInfo(path).symLinkTarget());
    if (S_ISREG(st.st_mode)) return QStringLiteral("file");
    if (S_ISDIR(st.st_mode)) return QStringLiteral("folder");
    if (S_ISFIFO(st.st_mode)) return QStringLiteral("FIFO");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return QStringLiteral("device");
    return QStringLiteral("other");
}

bool returnsWithoutBlocking(const std::function<void()>& fn, const QString& fifoPath,
                            std::chrono::milliseconds limit) {
    // packaged_task keeps any exception fn throws in the future, so a throw still counts as
    // returning in time.
    std::packaged_task<void()> task(fn);
    auto done = task.get_future();
    std::thread worker(std::move(task));
    const bool inTime = done.wait_for(limit) == std::future_status::ready;
    if (!inTime) {
        // A reader stuck in open() gets its writer; one stuck in read() gets end of file when we close.
        const int fd = ::open(QFile::encodeName(fifoPath).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    // A joinable std::thread must be joined before it is destroyed, so this waits even after a
    // timeout and relies on the write end to wake the worker.
    worker.join();
    return inTime;
}

}  // namespace qelvo::testing
