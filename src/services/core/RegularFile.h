#pragma once
// Opening a path only when it is a regular file, so a FIFO or a device named by the user never blocks
// the program or wakes a device up.
#include <QByteArray>
#include <QString>
#include <optional>

namespace qelvo {

// A read-only descriptor of the regular file at path (symbolic links followed), or -1. The caller
// closes it.
int openRegularFile(const QString& path);

// At most maxBytes of the regular file at path; nullopt when it is no regular file or a read fails.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes);

}  // namespace qelvo
