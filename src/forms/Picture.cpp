/*
 * Makes picture handles; each call yields a new, distinct picture identity.
 */
#include "forms/Picture.h"

namespace qelvo {

Picture makePicture(const QString& assetName, QSize logicalSize) {
    return std::make_shared<const PictureData>(PictureData{assetName, logicalSize, {}});
}

}  // namespace qelvo
