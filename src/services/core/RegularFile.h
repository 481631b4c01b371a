#pragma once
// Opening a path only when it is a regular file, so a FIFO or a device named by the user never blocks
// the program or wakes a device up; and replacing a file so that a failed write never harms it.
#include <sys/stat.h>
#include <sys/types.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

namespace qelvo {

// A read-only descriptor of the regular file at path (symbolic links followed), or -1. The caller
// closes it.
int openRegularFile(const QString& path);
// path opened with flags (and mode, for O_CREAT), again when a signal interrupted the open; -1 when it
// cannot be opened or what was opened is no regular file (swapped in after a check).
int openIfRegular(const QByteArray& path, int flags, mode_t mode = 0);

// At most maxBytes of the regular file at path; nullopt when it is no regular file or a read fails.
// opened (if given) is set to whether the file could be opened.
std::optional<QByteArray> readRegularFile(const QString& path, qint64 maxBytes, bool* opened = nullptr);
// At most maxBytes from an open descriptor, from where it stands; nullopt when a read fails. status (if
// given) gets the descriptor's own status, taken before the read, so it describes the text read even
// when the path names another file by then.
std::optional<QByteArray> readOpenFile(int fd, qint64 maxBytes, struct stat* status = nullptr);

// Replaces the file at path with bytes, completely or not at all: a temporary file beside it is
// written, synced and checked at every step before it is renamed into place, so a full disk leaves
// the old file whole and returns false. A symbolic link to a regular file is followed, so the link
// itself stays; a link to nothing is replaced, never followed; anything else that is not a regular file
// (a folder, a FIFO, a device, a link to one of those) is left as it is, and the write fails.
// stillYours, when given, is asked just before the rename: false leaves the file as it was, and the
// write fails.
bool writeFileAtomic(const QString& path, const QByteArray& bytes,
                     const std::function<bool()>& stillYours = {});

// Removes the temporary files that writeFileAtomic left beside path when it was interrupted (a kill, a
// power loss): only those of its own naming, of a process no longer running, a while old.
void removeLeftoverTemporaries(const QString& path);

}  // namespace qelvo
