/*
 * Chooses a picture's decoded size from the largest size allowed and the size it is shown at.
 */
#include "services/PictureLoader.h"

namespace qelvo {

QSize decodedSize(QSize size, const PictureUse& use) {
    if (size.isEmpty() || size.width() > use.largest.width() || size.height() > use.largest.height())
        return {};
    if (!use.shown.isValid()) return size;
    // A 400 x 200 picture shown in 100 x 100 gives 100 x 50.
    if (use.keepsProportion)
        return size.scaled(size.boundedTo(use.shown), Qt::KeepAspectRatio).expandedTo({1, 1});
    return size.boundedTo(use.shown);
}

}  // namespace qelvo
