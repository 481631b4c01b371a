#pragma once
// A stored text read as a number. The store is a text file a user can edit, so a number is read
// strictly; the reader of each key adds its range and default.
#include <QString>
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

}  // namespace qelvo
