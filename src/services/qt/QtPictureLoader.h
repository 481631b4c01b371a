#pragma once
// Pictures decoded from files with QImageReader, within their use (PictureUse) at every step, each on
// a thread of its own within a deadline: the file's structure and the size its header gives are checked
// before anything is decoded (PictureStructure), Qt's allocation limit is lowered while any decode runs
// (for readers that tell no size or the wrong one), and what was decoded is checked again. A picture
// only ever shown small is decoded small.
#include <QString>
#include <chrono>
#include <map>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "services/PictureLoader.h"

namespace qelvo {

// How long a load may hold its caller: past it the picture counts as one that cannot be read.
inline constexpr std::chrono::milliseconds kPictureDeadline{1000};

class QtPictureLoader : public PictureLoader {
  public:
    explicit QtPictureLoader(std::chrono::milliseconds deadline = kPictureDeadline);
    // Waits for the decodes given up on, which stop at their next read.
    ~QtPictureLoader() override;
    QtPictureLoader(const QtPictureLoader&) = delete;
    QtPictureLoader& operator=(const QtPictureLoader&) = delete;

    // The caller waits for the decode, processing nothing else meanwhile: a picture is asked for in
    // the middle of a handler, which goes on with it, so no other event may come in between.
    Picture load(const QString& path, const PictureUse& use) override;

    struct FileVersion {
        quint64 device, inode;
        qint64 size, modifiedSeconds, modifiedNanoseconds;
        bool operator==(const FileVersion&) const = default;
    };

  private:
    struct Decode;
    // A picture decoded at its own size, while someone holds it: a picture decodes to far more than
    // its file, and the same file is asked for again for other uses (the card back and its preview).
    struct Whole {
        FileVersion version;
        std::weak_ptr<const PictureData> picture;
    };
    std::chrono::milliseconds deadline_;
    std::vector<std::pair<std::thread, std::shared_ptr<Decode>>> givenUp_;
    std::map<QString, Whole> whole_;
};

}  // namespace qelvo
