#pragma once
// Pictures decoded from files with QImageReader, within their use (PictureUse) at every step: the size
// the file's header gives is checked before anything is decoded, Qt's allocation limit is lowered to
// what the use needs while the reader runs (for readers that tell no size or the wrong one), and what
// was decoded is checked again. A picture only ever shown small is decoded small.
#include "services/PictureLoader.h"

namespace qelvo {

class QtPictureLoader : public PictureLoader {
  public:
    Picture load(const QString& path, const PictureUse& use) override;
};

}  // namespace qelvo
