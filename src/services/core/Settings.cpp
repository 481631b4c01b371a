/*
 * Stores settings in memory under case-folded keys. Each change takes a new process-wide revision
 * and remembers the key's earlier value until the next flush. When failing is set, that flush may
 * restore those values and reports the failure.
 */
#include "services/Settings.h"

#include <atomic>

namespace qelvo {

quint64 Settings::newRevision() {
    static std::atomic<quint64> last{0};
    return ++last;
}

// Only ASCII A to Z fold, so É and é remain different keys.
QChar foldChar(QChar c) { return c >= u'A' && c <= u'Z' ? QChar(c.unicode() + (u'a' - u'A')) : c; }

QString foldName(const QString& name) {
    QString folded = name;
    for (QChar& c : folded) c = foldChar(c);
    return folded;
}

// --- MemorySettings

std::optional<QString> MemorySettings::value(const QString& key) const {
    const auto it = values_.find(foldName(key));
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void MemorySettings::save(const QString& key, const QString& value) {
    const QString folded = foldName(key);
    const std::optional<QString> was = this->value(folded);
    values_[folded] = value;
    changed(folded, was);
}

void MemorySettings::remove(const QString& key) {
    const QString folded = foldName(key);
    const std::optional<QString> was = value(folded);
    if (values_.erase(folded)) changed(folded, was);
}

void MemorySettings::changed(const QString& key, std::optional<QString> was) {
    // try_emplace keeps the earliest old value: a key saved twice before a flush is restored to
    // what it held before both saves.
    unwritten_.try_emplace(key, std::move(was));
    revision_ = newRevision();
    pending_ = true;
    if (!batching()) flush();
}

bool MemorySettings::flush() {
    // With nothing pending it succeeds without counting a write.
    if (!std::exchange(pending_, false)) return true;
    ++writes_;
    const auto unwritten = std::exchange(unwritten_, {});
    if (!failing) return true;
    if (forgetsUnsaved()) {
        for (const auto& [key, was] : unwritten)
            if (was)
                values_[key] = *was;
            else
                values_.erase(key);
        revision_ = newRevision();
    }
    reportWriteFailure(where());
    return false;
}

}  // namespace qelvo
