#pragma once
// The per-user settings store: text values by application, section "Option" and key.
//
// Application, section and key names compare without regard to the case of Latin letters (the game
// spells some keys two ways). A missing key is not the same as an empty value. Every write is on disk
// at once, so a restarted program, or a second store on the same file, sees it.
#include <QString>
#include <map>
#include <optional>

namespace qelvo {

class Settings {
  public:
    virtual ~Settings() = default;
    // The stored text, or nullopt when the key is missing.
    virtual std::optional<QString> value(const QString& key) const = 0;
    virtual void save(const QString& key, const QString& value) = 0;
    // Removing a missing key is no failure.
    virtual void remove(const QString& key) = 0;

    // The stored text, or the reader's default when the key is missing.
    QString get(const QString& key, const QString& defaultValue) const {
        return value(key).value_or(defaultValue);
    }
    QString get(const QString& key, int defaultValue) const {
        return get(key, QString::number(defaultValue));
    }
    QString get(const QString& key) const;  // with the key's default from the option table
    bool contains(const QString& key) const { return value(key).has_value(); }
};

// The option keys with their defaults: the one place that lists them. Readers that need another
// default pass it themselves.
struct OptionKey {
    const char16_t* key;
    const char16_t* defaultValue;
};
const OptionKey* optionKeys(int* count);
// The default of a key of the option table (the empty text for keys not in it).
QString optionDefault(const QString& key);

// Keys folded for comparison: Latin letters lower-cased, everything else kept.
QString foldName(const QString& name);

// The real store: an INI file per application in the user's configuration folder
// ($XDG_CONFIG_HOME/<application>/<application>.ini), or any file given (tests).
class FileSettings : public Settings {
  public:
    explicit FileSettings(QString filePath);
    static QString defaultPath(const QString& applicationName);
    std::optional<QString> value(const QString& key) const override;
    void save(const QString& key, const QString& value) override;
    void remove(const QString& key) override;
    const QString& filePath() const { return path_; }

  private:
    QString path_;
};

// A store in memory, for tests of the game's behaviour.
class MemorySettings : public Settings {
  public:
    std::optional<QString> value(const QString& key) const override;
    void save(const QString& key, const QString& value) override;
    void remove(const QString& key) override;

  private:
    std::map<QString, QString> values_;
};

}  // namespace qelvo
