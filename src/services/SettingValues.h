#pragma once
// Settings read as numbers. The store is a text file a user can edit, so a value used as a number or
// an index is checked where it is read: anything that is not wholly a number within range reads as
// the default.
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>

#include "services/Settings.h"

namespace qelvo {

// A stored text as a number, strictly: blanks around it are allowed, anything else is no number.
inline std::optional<double> settingNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// A whole number within lo..hi, else the default.
inline int settingInt(const Settings& s, const QString& key, int defaultValue, int lo, int hi) {
    const auto stored = s.value(key);
    const auto v = stored ? settingNumber(*stored) : std::nullopt;
    if (!v || *v != std::floor(*v) || *v < lo || *v > hi) return defaultValue;
    return int(*v);
}

// Clamped into lo..hi instead of replaced (colour components); no number at all reads as the default.
inline int settingClamped(const Settings& s, const QString& key, int defaultValue, int lo, int hi) {
    const auto stored = s.value(key);
    const auto v = stored ? settingNumber(*stored) : std::nullopt;
    if (!v) return defaultValue;
    return int(std::lround(std::clamp(*v, double(lo), double(hi))));
}

}  // namespace qelvo
