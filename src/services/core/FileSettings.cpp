// The settings file on disk, parsed once per change.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtDebug>
#include <cstdio>

#include "services/Settings.h"
#include "services/core/IniDocument.h"
#include "services/core/RegularFile.h"

namespace qelvo {

namespace {

// Every value of the game lives in this section.
const QString kSection = QStringLiteral("Option");

// Larger than any settings file the program writes; a bigger one is not read, and kept aside.
constexpr qint64 kMaxFileBytes = 16 * 1024 * 1024;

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

// Renames what is at path to the first free "<path>.bak", "<path>.bak.1", ...
bool moveAside(const QString& path) {
    for (int n = 0; n < 100; ++n) {
        const QString backup = path + QStringLiteral(".bak") + (n ? QStringLiteral(".%1").arg(n) : QString());
        struct stat st;
        if (::lstat(QFile::encodeName(backup).constData(), &st) == 0) continue;
        if (::rename(QFile::encodeName(path).constData(), QFile::encodeName(backup).constData()) != 0)
            return false;
        qWarning("Settings: %s could not be read; it is kept as %s", qPrintable(path), qPrintable(backup));
        return true;
    }
    return false;
}

}  // namespace

struct FileSettings::Cache {
    bool loaded = false;
    Stamp stamp;
    bool foreign = false;  // something is at the path that could not be read
    IniDocument doc{kSection};
};

FileSettings::FileSettings(QString filePath)
    : path_(std::move(filePath)), cache_(std::make_unique<Cache>()) {}

FileSettings::~FileSettings() = default;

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
    if (!now.exists) return c;
    const auto bytes = now.size <= kMaxFileBytes ? readRegularFile(path_, kMaxFileBytes + 1) : std::nullopt;
    if (bytes && bytes->size() <= kMaxFileBytes) {
        c.doc = IniDocument(*bytes, kSection);
    } else {
        c.foreign = true;
        qWarning("Settings: cannot read %s; every key reads as its default", qPrintable(path_));
    }
    return c;
}

void FileSettings::write() {
    Cache& c = *cache_;
    bool ok = QDir().mkpath(QFileInfo(path_).absolutePath());
    // What could not be read is never replaced by less: it goes aside first.
    if (ok && c.foreign) {
        ok = moveAside(path_);
        c.foreign = !ok;
    }
    ok = ok && writeFileAtomic(path_, c.doc.bytes());
    // After a failure the value stays in memory for this run, until the file changes on disk.
    c.stamp = stampOf(path_);
    if (!ok) {
        qWarning("Settings: cannot write %s", qPrintable(path_));
        reportWriteFailure(path_);
    }
}

std::optional<QString> FileSettings::value(const QString& key) const { return current().doc.value(key); }

void FileSettings::save(const QString& key, const QString& value) {
    current().doc.set(key, value);
    revision_ = newRevision();
    write();
}

void FileSettings::remove(const QString& key) {
    if (!current().doc.remove(key)) return;
    revision_ = newRevision();
    write();
}

quint64 FileSettings::revision() const {
    current();
    return revision_;
}

}  // namespace qelvo
