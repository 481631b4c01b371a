// The settings file on disk, parsed once per change. A write applies every edit kept since the last one
// in one pass under one lock, so an event that saves many keys costs one write of the file.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>
#include <cstdio>

#include "services/Settings.h"
#include "services/core/FileLock.h"
#include "services/core/IniDocument.h"
#include "services/core/RegularFile.h"

namespace qelvo {

namespace {

// Every value of the game lives in this section.
const QString kSection = QStringLiteral("Option");

// Larger than any settings file the program writes; a bigger one is not read, and kept aside.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

// How long a save waits for a second copy of the program to finish its own.
constexpr int kLockWaitMs = 2000;

// One version of the file. A save renames a new file into place, so the inode changes with it even
// when the size and the time stamp look the same.
struct Stamp {
    bool exists = false;
    qint64 dev = 0, ino = 0, size = 0, mtimeNs = 0, ctimeNs = 0;
    bool operator==(const Stamp&) const = default;
};

Stamp stampOf(const QString& path) {
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return {};
    return {true,
            qint64(st.st_dev),
            qint64(st.st_ino),
            qint64(st.st_size),
            qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec,
            qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec};
}

// Renames what is at path to the first free "<path>.bak", "<path>.bak.1", ...; the new path, or empty.
QString moveAside(const QString& path) {
    for (int n = 0; n < 100; ++n) {
        const QString backup = path + QStringLiteral(".bak") + (n ? QStringLiteral(".%1").arg(n) : QString());
        struct stat st;
        if (::lstat(QFile::encodeName(backup).constData(), &st) == 0) continue;
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) != 0)
            return {};
        qWarning("Settings: %s could not be read; it is kept as %s", qPrintable(path), qPrintable(backup));
        return backup;
    }
    return {};
}

}  // namespace

struct FileSettings::Cache {
    bool loaded = false;
    Stamp stamp;
    bool foreign = false;  // something is at the path that could not be read
    IniDocument doc{kSection};
};

FileSettings::FileSettings(QString filePath) : path_(std::move(filePath)), cache_(std::make_unique<Cache>()) {
    removeLeftoverTemporaries(path_);
}

FileSettings::~FileSettings() {
    if (!pending_.empty()) flush();
}

QString FileSettings::defaultPath(const QString& applicationName) {
    const QString app = foldName(applicationName);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(app + u'/' + app + QStringLiteral(".ini"));
}

FileSettings::Cache& FileSettings::current() const {
    Cache& c = *cache_;
    const Stamp now = stampOf(path_);
    if (c.loaded && now == c.stamp) return c;
    c = Cache{true, now};
    revision_ = newRevision();
    if (now.exists) {
        const auto bytes =
            now.size <= kMaxFileBytes ? readRegularFile(path_, kMaxFileBytes + 1) : std::nullopt;
        if (bytes && bytes->size() <= kMaxFileBytes) {
            c.doc = IniDocument(std::move(*bytes), kSection);
        } else {
            c.foreign = true;
            qWarning("Settings: cannot read %s; every key reads as its default", qPrintable(path_));
        }
    }
    return c;
}

void FileSettings::change(QString key, std::optional<QString> value) {
    // Removing a missing key is no change.
    if (!value && !this->value(key)) return;
    revision_ = newRevision();
    // Kept until the batch ends, read before the file: one pass over the text applies them all.
    pending_.push_back({std::move(key), std::move(value)});
    if (!batching()) flush();
}

void FileSettings::flush() {
    if (pending_.empty()) return;
    const bool folder = QDir().mkpath(QFileInfo(path_).absolutePath());
    const QString lockPath = path_ + QStringLiteral(".lock");
    bool ok = false, unlocked = false;
    QString keptAs;
    {
        const FileLock lock(lockPath, kLockWaitMs);
        // Read again under the lock only when a second copy changed the file; the edits go on top.
        Cache& c = current();
        c.doc.apply(pending_);
        pending_.clear();
        // A file the program wrote must read back.
        ok = folder && lock.state() != FileLock::State::Busy && c.doc.bytes().size() <= kMaxFileBytes;
        // What could not be read is never replaced by less: it goes aside first, and the player hears of it.
        if (ok && c.foreign) {
            keptAs = moveAside(path_);
            ok = !keptAs.isEmpty();
            c.foreign = !ok;
        }
        ok = ok && writeFileAtomic(path_, c.doc.bytes());
        // After a failure the values stay in memory for this run, until the file changes on disk.
        c.stamp = stampOf(path_);
        unlocked = lock.state() == FileLock::State::Unusable;
    }
    // Told once the lock is let go: a message box runs other events, which may save too.
    if (!keptAs.isEmpty()) reportKeptAside(path_, keptAs);
    if (!ok) {
        qWarning("Settings: cannot write %s", qPrintable(path_));
        reportWriteFailure(path_);
    } else if (unlocked) {
        qWarning("Settings: %s cannot serve as a lock; saved without it", qPrintable(lockPath));
        reportSavedUnlocked(lockPath);
    }
}

std::optional<QString> FileSettings::value(const QString& key) const {
    Cache& c = current();
    if (!pending_.empty()) {
        const QString folded = foldName(key);
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it)
            if (foldName(it->key) == folded) return it->value;
    }
    return c.doc.value(key);
}

quint64 FileSettings::revision() const {
    current();
    return revision_;
}

void FileSettings::save(const QString& key, const QString& value) { change(key, value); }

void FileSettings::remove(const QString& key) { change(key, std::nullopt); }

}  // namespace qelvo
