#include "services/Settings.h"

#include <atomic>

namespace qelvo {

quint64 Settings::newRevision() {
    static std::atomic<quint64> last{0};
    return ++last;
}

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
    values_[foldName(key)] = value;
    changed();
}

void MemorySettings::remove(const QString& key) {
    if (values_.erase(foldName(key))) changed();
}

void MemorySettings::changed() {
    revision_ = newRevision();
    pending_ = true;
    if (!batching()) flush();
}

bool MemorySettings::flush() {
    if (!std::exchange(pending_, false)) return true;
    ++writes_;
    if (failing) reportWriteFailure(where());
    return !failing;
}

}  // namespace qelvo
