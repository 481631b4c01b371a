#pragma once
// The per-user settings store: text values by application, section "Option" and key.
//
// Application, section and key names compare without regard to the case of Latin letters (the game
// spells some keys two ways); the file keeps a key as its last save spelled it. A missing key is not the same
// as an empty value. Every write is on disk at once, so a restarted program, or a second store on the same
// file, sees it; a write that fails keeps the value for this run and is reported to the handler the program
// sets.
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qelvo {

class IniDocument;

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

    // Called with the file's path each time a value could not be stored (a read-only folder, a full
    // disk, a file that would grow too large to be read again, a second copy holding the file).
    void onWriteFailed(std::function<void(const QString& path)> handler) {
        writeFailed_ = std::move(handler);
    }
    // Called when a file that could not be read was moved aside so a save could start a new one: its
    // path and the path it is kept at.
    void onKeptAside(std::function<void(const QString& path, const QString& keptAs)> handler) {
        keptAside_ = std::move(handler);
    }

  protected:
    // A revision no store has shown yet.
    static quint64 newRevision();
    void reportWriteFailure(const QString& path) const {
        if (writeFailed_) writeFailed_(path);
    }
    void reportKeptAside(const QString& path, const QString& keptAs) const {
        if (keptAside_) keptAside_(path, keptAs);
    }

  private:
    std::function<void(const QString& path)> writeFailed_;
    std::function<void(const QString& path, const QString& keptAs)> keptAside_;
};

// Keys folded for comparison: Latin letters lower-cased, everything else kept.
QString foldName(const QString& name);
QChar foldChar(QChar c);

// The real store: an INI file per application in the user's configuration folder
// ($XDG_CONFIG_HOME/<application>/<application>.ini), or any file given (tests). The file is parsed
// once and again only when it changed on disk. A file that cannot be read at all (too large, not a
// regular file, no permission) reads as empty and is moved aside to "<file>.bak" before the first save.
// A save holds a lock beside the file ("<file>.lock") and applies its one key to the file as it is on
// disk then, so two running copies keep each other's values; a save that would make the file too large
// to read is refused.
class FileSettings : public Settings {
  public:
    // Removes the temporary files that interrupted saves left beside the file.
    explicit FileSettings(QString filePath);
    ~FileSettings() override;
    static QString defaultPath(const QString& applicationName);
    std::optional<QString> value(const QString& key) const override;
    void save(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    quint64 revision() const override;
    const QString& filePath() const { return path_; }

  private:
    struct Cache;
    Cache& current() const;  // the file as it is on disk now
    // Applies edit to the file under the lock and writes it when edit changed something.
    void change(const std::function<bool(IniDocument&)>& edit);

    QString path_;
    std::unique_ptr<Cache> cache_;
    mutable quint64 revision_ = newRevision();
};

// A store in memory, for tests of the game's behaviour.
class MemorySettings : public Settings {
  public:
    std::optional<QString> value(const QString& key) const override;
    void save(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    quint64 revision() const override { return revision_; }

  private:
    std::map<QString, QString> values_;
    quint64 revision_ = newRevision();
};

}  // namespace qelvo
