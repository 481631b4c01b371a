#pragma once
// Files in the program's folder (the folder of the executable). Tests may replace the file access to
// play faults that a test cannot cause for real (a file that cannot be opened even by root).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qelvo {

class ProgramFolder {
  public:
    // folder: the program's folder (tests give a temporary one).
    explicit ProgramFolder(QString folder);
    virtual ~ProgramFolder() = default;
    static ProgramFolder ofExecutable();

    const QString& folder() const { return folder_; }
    QString path(const QString& fileName) const;

    // Only a regular file counts: a directory, a FIFO, a device or a broken link is no file.
    static bool isRegularFile(const QString& path);
    bool exists(const QString& fileName) const { return isRegularFile(path(fileName)); }
    // Whether anything at all is at the name: a regular file, a folder, a FIFO, a device, a link even
    // to nothing.
    bool anythingAt(const QString& fileName) const;
    // Length in bytes; -1 when it is no regular file.
    virtual qint64 length(const QString& fileName) const;
    // At most maxBytes of a regular file; nullopt when it is no regular file or cannot be read.
    // opened (if given) tells a file that could not be opened from one whose reading failed.
    virtual std::optional<QByteArray> read(const QString& fileName, qint64 maxBytes,
                                           bool* opened = nullptr) const;
    // Written completely or not at all (a temporary file renamed into place); false on any failure,
    // with the old file left whole. Only where nothing or a regular file is (a link to a regular file
    // writes that file, a link to nothing is replaced); anything else at the name is left untouched,
    // and the write fails.
    virtual bool writeAtomic(const QString& fileName, const QByteArray& bytes) const;

  private:
    QString folder_;
};

}  // namespace qelvo
