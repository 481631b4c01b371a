#pragma once
// Pictures decoded from files within their use (PictureUse), each in a child process (the picture
// helper, qelvo-picture) that is killed at the deadline: a decode given up on stops at once, and
// nothing is left running or waited for later. The loader opens the file itself (a regular file
// only), the helper checks its structure (PictureStructure) and decodes it no larger than the use
// needs, and the loader checks the answer before it builds a picture. A picture still held is given
// again for the same file and use; a refusal is remembered for the run.
#include <QString>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "services/PictureLoader.h"

namespace qelvo {

// How long a load may hold its caller: past it the picture counts as one that cannot be read.
inline constexpr std::chrono::milliseconds kPictureDeadline{1000};

// The picture helper: beside the running program (the build tree, the tests), else where the install
// puts it relative to the program's folder.
QString pictureHelperPath();

class QtPictureLoader : public PictureLoader {
  public:
    explicit QtPictureLoader(std::chrono::milliseconds deadline = kPictureDeadline,
                             QString helper = pictureHelperPath());
    QtPictureLoader(const QtPictureLoader&) = delete;
    QtPictureLoader& operator=(const QtPictureLoader&) = delete;

    // The caller waits for the decode, processing nothing else meanwhile: a picture is asked for in
    // the middle of a handler, which goes on with it, so no other event may come in between.
    Picture load(const QString& path, const PictureUse& use) override;

    // The device pixels to a logical pixel of the screen the pictures are shown on, asked at each
    // load (1 until set): a picture stretched to a box is decoded at the pixels the box covers there.
    void setDeviceRatio(std::function<double()> ratio) { ratio_ = std::move(ratio); }

    // What the last load that started a helper cost: the time to its answer (or to the deadline), the
    // time until the helper was gone, and the helper's peak memory (-1 when it ended before it could
    // be read, as a crash does).
    struct Decode {
        std::chrono::microseconds answered{0}, gone{0};
        qint64 peakBytes = -1;
    };
    // How many helpers were started, and the last one's figures.
    int decodesStarted() const { return started_; }
    const Decode& lastDecode() const { return last_; }

    struct FileVersion {
        quint64 device, inode;
        qint64 size, modifiedSeconds, modifiedNanoseconds;
        bool operator==(const FileVersion&) const = default;
    };

  private:
    // One version of a file asked for one use: the picture given while someone holds it, or the
    // refusal. A picture decoded at its own size serves the file's smaller uses without a decode (the
    // card back and its preview).
    struct Kept {
        FileVersion version;
        PictureUse use;
        std::weak_ptr<const PictureData> picture;
        bool refused = false;
        bool whole = false;
    };
    Picture decode(int file, const QString& path, const PictureUse& use, bool& whole);

    std::chrono::milliseconds deadline_;
    QString helper_;
    bool helperMissingTold_ = false;
    int started_ = 0;
    Decode last_;
    std::map<QString, std::vector<Kept>> kept_;
    std::function<double()> ratio_;
};

}  // namespace qelvo
