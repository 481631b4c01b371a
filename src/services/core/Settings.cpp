#include "services/Settings.h"

namespace qelvo {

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
    ++revision_;
}

void MemorySettings::remove(const QString& key) { revision_ += values_.erase(foldName(key)); }

}  // namespace qelvo
