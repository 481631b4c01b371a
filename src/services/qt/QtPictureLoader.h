#pragma once
// Pictures decoded from files with QImageReader.
#include "services/PictureLoader.h"

namespace qelvo {

class QtPictureLoader : public PictureLoader {
  public:
    Picture load(const QString& path, const PictureUse& use) override;
};

}  // namespace qelvo
