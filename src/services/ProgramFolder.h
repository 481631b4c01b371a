#pragma once
// Files in the program's folder. An installed program's folder is read-only to the player, so its
// files are looked up in the player's own data folder first, then next to the executable, and a file
// the program writes goes next to the executable only when that folder is writable (a build tree, a
// portable copy). Tests may replace the file access to play faults that a test cannot cause for real
// (a file that cannot be opened even by root, a folder that even root cannot write).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace qelvo {

class ProgramFolder {
  public:
    // folder: the executable's folder; dataFolder: the player's own, empty for none (tests give
    // temporary ones).
    explicit ProgramFolder(QString folder, QString dataFolder = {});
    virtual ~ProgramFolder() = default;
    // The running executable's folder and $XDG_DATA_HOME/qelvo.
    static ProgramFolder ofExecutable();

    const QString& folder() const { return folder_; }
    const QString& dataFolder() const { return dataFolder_; }
    // The file that is read: the data folder's regular file, else the one next to the executable;
    // when neither exists, where it would be written (the place to put one by hand).
    QString path(const QString& fileName) const;
    // Where a write goes: the data folder when the file is read from there or the executable's folder
    // cannot be written, else next to the executable; so a file written is the file read back.
    QString writePath(const QString& fileName) const;

    // Only a regular file counts: a directory, a FIFO, a device or a broken link is no file.
    static bool isRegularFile(const QString& path);
    bool exists(const QString& fileName) const { return isRegularFile(path(fileName)); }
    // Whether anything at all is where a write of the name would go: a regular file, a folder, a FIFO,
    // a device, a link even to nothing.
    bool anythingAt(const QString& fileName) const;
    // Length in bytes; -1 when it is no regular file.
    virtual qint64 length(const QString& fileName) const;
    // At most maxBytes of a regular file; nullopt when it is no regular file or cannot be read.
    // opened (if given) tells a file that could not be opened from one whose reading failed.
    virtual std::optional<QByteArray> read(const QString& fileName, qint64 maxBytes,
                                           bool* opened = nullptr) const;
    // Written to writePath() completely or not at all (a temporary file renamed into place; the data
    // folder is created when needed); false on any failure, with the old file left whole. Only where
    // nothing or a regular file is (a link to a regular file writes that file, a link to nothing is
    // replaced); anything else at the name is left untouched, and the write fails.
    virtual bool writeAtomic(const QString& fileName, const QByteArray& bytes) const;
    // Removes the temporaries that writes of the name interrupted by a kill left where it is written, as
    // the settings store does for its file.
    void removeLeftoverTemporaries(const QString& fileName) const;

  protected:
    // Whether a new file can be created in folder.
    virtual bool canWriteIn(const QString& folder) const;

  private:
    QString folder_;
    QString dataFolder_;
};

}  // namespace qelvo
