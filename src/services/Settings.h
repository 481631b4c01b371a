#pragma once
// The per-user settings store: text values by application, section "Option" and key.
//
// Application, section and key names compare without regard to the case of Latin letters (the game
// spells some keys two ways); the file keeps a key as its last save spelled it. A missing key is not the same
// as an empty value. Every write is on disk at once, so a restarted program, or a second store on the same
// file, sees it; a write that fails keeps the value for this run (unless its committer asks that it be
// forgotten) and is reported to the handler the program sets. A handler that saves several keys holds a
// Batch: its saves are read back at once and reach the file together, in one write, when the batch ends. A
// handler that tells the player the outcome commits its batch and learns whether the write reached the file.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

struct stat;

namespace qelvo {

class IniDocument;

// A key's new value, or nullopt for its removal.
struct SettingEdit {
    QString key;
    std::optional<QString> value;
};

class Settings {
  public:
    virtual ~Settings() = default;
    // The stored text, or nullopt when the key is missing.
    virtual std::optional<QString> value(const QString& key) const = 0;
    virtual void save(const QString& key, const QString& value) = 0;
    // Removing a missing key is no failure.
    virtual void remove(const QString& key) = 0;
    // Changes whenever a value may have changed: at every save and removal, and when the store finds
    // its file changed on disk. No two stores ever show the same revision, so a reader may keep what
    // it read from a store for as long as the store's revision stays.
    virtual quint64 revision() const = 0;

    // The stored text, or the reader's default when the key is missing.
    QString get(const QString& key, const QString& defaultValue) const {
        return value(key).value_or(defaultValue);
    }
    QString get(const QString& key, int defaultValue) const {
        return get(key, QString::number(defaultValue));
    }
    bool contains(const QString& key) const { return value(key).has_value(); }

    // What a write that did not reach the file leaves of its values in memory.
    enum class Unsaved {
        Kept,       // read back for the rest of the run, as if saved
        Forgotten,  // dropped: the store reads as before them
    };

    // While a batch lives, saves and removals are kept (every read sees them) and written together when
    // the outermost batch ends: one write and one wait for the file, however many keys an event saves.
    // End it before telling the player anything was saved, or before another program reads the file.
    class [[nodiscard]] Batch {
      public:
        explicit Batch(Settings& store) : store_(&store) { ++store.batchDepth_; }
        ~Batch() { end(false); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        // Ends the batch at once, writing whatever the store has not written yet, and says whether it
        // reached the file. For a save the player asked for: the caller tells the player of a failure,
        // so the write-failure handler is not called for this write. A second call writes nothing.
        // unsaved says what a failed write leaves in memory: the values kept for this run, or the
        // store as it was before them (its file, and what earlier failed writes kept).
        bool commit(Unsaved unsaved = Unsaved::Kept) { return end(true, unsaved); }

      private:
        bool end(bool callerTells, Unsaved unsaved = Unsaved::Kept) {
            if (!store_) return true;
            Settings& store = *std::exchange(store_, nullptr);
            if (--store.batchDepth_ > 0 && !callerTells) return true;
            return store.write(callerTells, unsaved);
        }

        Settings* store_;
    };
    Batch batch() { return Batch(*this); }

    // Where the values are kept, as the player is told it (the file's path).
    virtual QString where() const = 0;

    // Called with the file's path each time a value could not be stored (a read-only folder, a full
    // disk, a file that would grow too large to be read again, a second copy holding the file), except
    // for a batch its caller commits and reports itself.
    void onWriteFailed(std::function<void(const QString& path)> handler) {
        writeFailed_ = std::move(handler);
    }
    // Called when a file that could not be read was moved aside so a save could start a new one: its
    // path and the path it is kept at.
    void onKeptAside(std::function<void(const QString& path, const QString& keptAs)> handler) {
        keptAside_ = std::move(handler);
    }
    // Called once, the first time a save went through without the lock that keeps two running copies
    // from losing each other's values, because something that cannot serve as one is in its place (a
    // folder, a FIFO, a link, a file the player cannot open): the lock's path.
    void onSavedUnlocked(std::function<void(const QString& lockPath)> handler) {
        savedUnlocked_ = std::move(handler);
    }

  protected:
    // A revision no store has shown yet.
    static quint64 newRevision();
    void reportWriteFailure(const QString& path) const {
        if (writeFailed_ && !callerTells_) writeFailed_(path);
    }
    void reportKeptAside(const QString& path, const QString& keptAs) const {
        if (keptAside_) keptAside_(path, keptAs);
    }
    void reportSavedUnlocked(const QString& lockPath) {
        if (std::exchange(toldUnlocked_, true)) return;
        if (savedUnlocked_) savedUnlocked_(lockPath);
    }
    bool batching() const { return batchDepth_ > 0; }
    // Whether the write under way drops its values from memory when it fails.
    bool forgetsUnsaved() const { return unsaved_ == Unsaved::Forgotten; }
    // Writes what the batch that just ended kept: false when it did not reach the file.
    virtual bool flush() { return true; }

  private:
    bool write(bool callerTells, Unsaved unsaved) {
        callerTells_ = callerTells;
        unsaved_ = unsaved;
        const bool ok = flush();
        callerTells_ = false;
        unsaved_ = Unsaved::Kept;
        return ok;
    }

    std::function<void(const QString& path)> writeFailed_;
    std::function<void(const QString& path, const QString& keptAs)> keptAside_;
    std::function<void(const QString& lockPath)> savedUnlocked_;
    bool toldUnlocked_ = false;
    bool callerTells_ = false;
    Unsaved unsaved_ = Unsaved::Kept;
    int batchDepth_ = 0;
};

// Keys folded for comparison: Latin letters lower-cased, everything else kept.
QString foldName(const QString& name);
QChar foldChar(QChar c);

// The real store: an INI file per application in the user's configuration folder
// ($XDG_CONFIG_HOME/<application>/<application>.ini), or any file given (tests). A read parses the file
// once and again only when its status (device, inode, size, time stamps) changed. A file that cannot be
// read at all (too large, not a regular file, no permission) reads as empty and is moved aside to
// "<file>.bak" before the first save. A write holds the kernel's advisory lock on "<file>.lock", reads
// the file again and applies its keys to the text on disk then, so two running copies keep each other's
// values: whether another copy changed the file is told by its text, never by its status, which may
// repeat for a new version where time stamps are coarse (a save renames a new file into place, and the
// freed inode comes straight back). A save that would make the file too large to read is refused. The
// lock ends with the process that held it, however it ended; the lock file stays, and nothing is ever
// read from it. A lock another copy holds is waited for up to 2 s in the kernel's queue (so a copy that
// saves again at once cannot keep it), then the write fails; what cannot serve as a lock (see FileLock)
// is passed over and the write goes on without it. A lock file removed and made again while a write
// held it may have let another copy in: the write is then made again under the new lock, on top of
// that copy's text.
class FileSettings : public Settings {
  public:
    // A version of the file as its status shows it.
    struct Stamp {
        bool exists = false;
        qint64 dev = 0, ino = 0, size = 0, mtimeNs = 0, ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    // How a status becomes a stamp: the real one, or a test's that makes every version look alike.
    using StampOf = std::function<Stamp(const struct stat&)>;

    // Removes the temporary files that interrupted saves left beside the file.
    explicit FileSettings(QString filePath, StampOf stampOf = {});
    // Writes what an unfinished batch kept.
    ~FileSettings() override;
    static QString defaultPath(const QString& applicationName);
    std::optional<QString> value(const QString& key) const override;
    void save(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    quint64 revision() const override;
    QString where() const override { return path_; }
    const QString& filePath() const { return path_; }

  private:
    struct Cache;
    struct Disk;
    Cache& current() const;  // the file as it is on disk now, with the kept edits
    Disk readDisk() const;
    void take(Disk disk) const;  // the cache describes what was read
    void change(QString key, std::optional<QString> value);
    bool flush() override;

    QString path_;
    StampOf stampOf_;
    std::unique_ptr<Cache> cache_;
    std::vector<SettingEdit> pending_;  // the saves of the running batch, in order
    mutable quint64 revision_ = newRevision();
};

// A store in memory, for tests of the game's behaviour. It counts the writes a file store would make.
class MemorySettings : public Settings {
  public:
    std::optional<QString> value(const QString& key) const override;
    void save(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    quint64 revision() const override { return revision_; }
    QString where() const override { return QStringLiteral("/memory/qelvo.ini"); }
    // The writes so far: one per save or removal outside a batch, one per batch that changed anything.
    int writes() const { return writes_; }

    // While set, every write fails as on a full disk: the values stay for this run, and each failure
    // is reported as a file store reports it.
    bool failing = false;

  private:
    void changed(const QString& key, std::optional<QString> was);
    bool flush() override;

    std::map<QString, QString> values_;
    // Each key changed since the last write, with its value before the first change.
    std::map<QString, std::optional<QString>> unwritten_;
    quint64 revision_ = newRevision();
    bool pending_ = false;
    int writes_ = 0;
};

}  // namespace qelvo
