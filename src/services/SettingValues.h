#pragma once
// Settings read as numbers. The store is a text file a user can edit, so a value used as a number or
// an index is checked where it is read: anything that is not a whole number within range reads as
// the default.
#include <cmath>

#include "forms/Val.h"
#include "services/Settings.h"

namespace qelvo {

inline int settingInt(const Settings& s, const QString& key, int defaultValue, int lo, int hi) {
    const auto stored = s.value(key);
    if (!stored) return defaultValue;
    const double v = Val(*stored);
    if (v != std::floor(v) || v < lo || v > hi) return defaultValue;
    return int(v);
}

// Clamped instead of replaced: for colour components and similar ranges.
inline int settingClamped(const Settings& s, const QString& key, int defaultValue, int lo, int hi) {
    const auto stored = s.value(key);
    if (!stored) return defaultValue;
    const double v = Val(*stored);
    if (v < lo) return lo;
    if (v > hi) return hi;
    return int(v);
}

}  // namespace qelvo
