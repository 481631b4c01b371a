#pragma once
// A temporary folder for a test, removed with it, and helpers for the special files tests need.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <functional>

namespace qelvo::testing {

class TempDir {
  public:
    TempDir();  // a failed creation is a test failure

    const QString& path() const { return path_; }
    QString filePath(const QString& name) const;
    // Writes bytes to name (creating folders on the way) and returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;
    QString makeDir(const QString& name) const;
    QString makeFifo(const QString& name) const;
    QString makeSymlink(const QString& name, const QString& target) const;
    // A character device like /dev/null, made in the folder where the user may (root); elsewhere
    // /dev/null itself, which such a user may not replace either.
    QString makeDevice(const QString& name) const;
    // What is at a path, without following it: "nothing", "file", "folder", "FIFO", "device", or
    // "link to " and what the link leads to.
    static QString kindAt(const QString& path);

  private:
    QTemporaryDir dir_;
    QString path_;
};

// Runs fn on a worker thread and reports whether it returned within the limit. When it did not (it
// most likely waits for a writer on fifoPath), the FIFO is opened for writing so the worker wakes up
// and the test can end with a failure instead of hanging.
bool returnsWithoutBlocking(const std::function<void()>& fn, const QString& fifoPath,
                            std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace qelvo::testing
