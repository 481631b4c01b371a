#pragma once
// Pictures from files (bitmap, GIF, JPEG, icon, PNG), bounded by what each picture is for.
#include <QSize>
#include <QString>

#include "forms/Picture.h"

namespace qelvo {

// What a picture is for: the largest picture such a file may hold, and how large it is ever shown. A
// file is never decoded larger than its use needs, so a small file that unpacks to a huge picture
// costs no more memory than a picture of the right size.
struct PictureUse {
    QSize largest;                 // a picture wider or taller than this cannot be read
    QSize shown = QSize();         // when valid: never shown larger, so decoded at most this large
    bool keepsProportion = false;  // shown whole (an icon) rather than stretched to a box
    // Drawn at its own size from its box's top-left corner: only the top-left `shown` part is ever
    // seen, so only that part is kept (a crop, never a scale).
    bool clipped = false;
    bool operator==(const PictureUse&) const = default;
};

// Larger than any screen shows.
inline constexpr QSize kLargestShownPicture{8192, 8192};
// The widest and tallest picture a file may hold when it is decoded at the size it is shown at: JPEG's
// own limit. What the decode costs decides the rest.
inline constexpr QSize kLargestFilePicture{65535, 65535};
// A picture bounded only by the screen, decoded at its own size.
inline constexpr PictureUse kWholePicture{kLargestShownPicture, QSize(), false};

// The size to decode a picture of `size` at for `use` (for a clipped use, the size of the part kept); an
// invalid size when it is too large to read.
QSize decodedSize(QSize size, const PictureUse& use);

class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // A new picture holding the decoded file, or null when the path is no regular file, cannot be read
    // as a picture, holds a picture larger than `use` allows or more data than such a picture needs,
    // or takes more work to decode than any sound picture (never a crash, never a block on a FIFO or
    // device). The same unchanged file asked for the same use again, while its picture is still held,
    // gives that same picture, decoded once.
    virtual Picture load(const QString& path, const PictureUse& use) = 0;
    // Says that `path` is about to be loaded for `use`, so its decode may start now, beside whatever
    // the caller does until it asks. The load gives what it would have given; by default nothing starts.
    virtual void expect(const QString& path, const PictureUse& use) {
        (void)path;
        (void)use;
    }
    // Whether the last load that gave no picture failed through the file itself: it is no regular file
    // that may be read, or holds no picture that can be read within its use and the decode's bounds.
    // Any other failure (the means of decoding missing, stopped or killed from outside, short of
    // processes, memory or descriptors) says nothing of the file: the service tells it itself, and
    // the next load of the file tries again.
    virtual bool lastLoadBlamesTheFile() const = 0;
};

}  // namespace qelvo
