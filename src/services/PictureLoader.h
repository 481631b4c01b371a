#pragma once
// Pictures from files (bitmap, GIF, JPEG, icon, PNG).
#include <QString>

#include "forms/Picture.h"

namespace qelvo {

class PictureLoader {
  public:
    virtual ~PictureLoader() = default;
    // A new picture holding the decoded file, or null when the path is no regular file or cannot be
    // read as a picture (never a crash, never a block on a FIFO or device).
    virtual Picture load(const QString& path) = 0;
};

}  // namespace qelvo
