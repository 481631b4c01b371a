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

// Times a save is made again because its lock file was replaced under it: more means someone keeps
// replacing it, and the save fails rather than go on without a lock.
constexpr int kMostLockRetakes = 10;

// How long a save waits for a second copy of the program to finish its own.
constexpr int kLockWaitMs = 2000;

FileSettings::Stamp realStamp(const struct stat& st) {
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
    Stamp stamp;           // the status of the text below, taken from the descriptor it was read through
    QByteArray onDisk;     // the file's text when this copy last read or wrote it
    bool foreign = false;  // something is at the path that could not be read
    IniDocument doc{kSection};
};

// What is at the path now: its status, and its text unless it could not be read.
struct FileSettings::Disk {
    Stamp stamp;
    std::optional<QByteArray> bytes = QByteArray();
};

FileSettings::FileSettings(QString filePath, StampOf stampOf)
    : path_(std::move(filePath)),
      stampOf_(stampOf ? std::move(stampOf) : StampOf(realStamp)),
      cache_(std::make_unique<Cache>()) {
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

FileSettings::Disk FileSettings::readDisk() const {
    const QByteArray native = QFile::encodeName(path_);
    struct stat st;
    if (::stat(native.constData(), &st) != 0) return {};
    Disk disk{stampOf_(st), std::nullopt};
    if (!S_ISREG(st.st_mode) || st.st_size > kMaxFileBytes) return disk;
    const int fd = openRegularFile(path_);
    if (fd < 0) return disk;
    // The status of the very text read: the path may name a newer file by the time a stat would ask.
    auto bytes = readOpenFile(fd, kMaxFileBytes + 1, &st);
    ::close(fd);
    disk.stamp = stampOf_(st);
    if (bytes && bytes->size() <= kMaxFileBytes) disk.bytes = std::move(bytes);
    return disk;
}

void FileSettings::take(Disk disk) const {
    Cache& c = *cache_;
    // The same text as this copy last read or wrote keeps its parse and the edits held since a failed
    // write; another one is parsed again.
    if (c.loaded && !c.foreign && disk.bytes && disk.stamp.exists == c.stamp.exists &&
        *disk.bytes == c.onDisk) {
        c.stamp = disk.stamp;
        return;
    }
    c = Cache{};
    c.loaded = true;
    c.stamp = disk.stamp;
    revision_ = newRevision();
    if (disk.bytes) {
        c.onDisk = std::move(*disk.bytes);
        c.doc = IniDocument(c.onDisk, kSection);
    } else {
        c.foreign = true;
        qWarning("Settings: cannot read %s; every key reads as its default", qPrintable(path_));
    }
}

FileSettings::Cache& FileSettings::current() const {
    Cache& c = *cache_;
    struct stat st;
    const Stamp now = ::stat(QFile::encodeName(path_).constData(), &st) == 0 ? stampOf_(st) : Stamp{};
    // A quick answer for reads between saves; a save never trusts it (see flush).
    if (!c.loaded || now != c.stamp) take(readDisk());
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

bool FileSettings::flush() {
    if (pending_.empty()) return true;
    const bool folder = QDir().mkpath(QFileInfo(path_).absolutePath());
    const QString lockPath = path_ + QStringLiteral(".lock");
    bool ok = false, unlocked = false;
    QString keptAs;
    const std::vector<SettingEdit> edits = std::move(pending_);
    pending_.clear();
    // A lock file removed and made again while this copy held it may have let another copy in: the
    // save is made again under the lock now at the path, on top of what that copy wrote.
    for (int attempt = 0;; ++attempt) {
        const FileLock lock(lockPath, kLockWaitMs);
        // Read again at every save: another copy's new file may show the status this copy's version
        // had, so only its text tells. The kept edits go on top.
        take(readDisk());
        Cache& c = *cache_;
        // The text before these edits, shared rather than copied, for a failed write that forgets them.
        const QByteArray before = c.doc.bytes();
        c.doc.apply(edits);
        // A file the program wrote must read back.
        ok = folder && lock.state() != FileLock::State::Busy && c.doc.bytes().size() <= kMaxFileBytes;
        // What could not be read is never replaced by less: it goes aside first, and the player hears of it.
        if (ok && c.foreign) {
            keptAs = moveAside(path_);
            ok = !keptAs.isEmpty();
            if (ok) c = Cache{true, Stamp{}, QByteArray(), false, std::move(c.doc)};
        }
        bool replaced = false;
        const auto stillOurs = [&] {
            replaced = lock.state() == FileLock::State::Held && !lock.stillHeld();
            return !replaced;
        };
        ok = ok && writeFileAtomic(path_, c.doc.bytes(), stillOurs);
        if (replaced && attempt < kMostLockRetakes) {
            // The next attempt starts from the text before these edits, as this one did: kept, the
            // edited text would pass for what was read, and a failed retry could not forget them.
            c.doc = IniDocument(before, kSection);
            continue;
        }
        if (ok) {
            // Nothing else writes while the lock is held: what is at the path is this text.
            c.onDisk = c.doc.bytes();
            struct stat st;
            c.stamp = ::stat(QFile::encodeName(path_).constData(), &st) == 0 ? stampOf_(st) : Stamp{};
        }
        // After a failure the edits stay in memory for this run, until the file changes on disk: the
        // stamp and the text still describe the file as read. Forgotten, they leave what was read, with
        // what earlier failed writes kept.
        if (!ok && forgetsUnsaved()) {
            c.doc = IniDocument(before, kSection);
            revision_ = newRevision();
        }
        unlocked = lock.state() == FileLock::State::Unusable;
        break;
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
    return ok;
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
