#pragma once
// What a picture the player picks is loaded for, from the box (twips) of the control that shows it:
// every caller asks through these, so no such picture is decoded larger than its control shows it.
// The sizes are logical pixels; the picture service knows the screen and decodes a stretched picture
// at the device pixels its box covers there.
#include <QSize>

#include "forms/Controls.h"
#include "services/PictureLoader.h"

namespace qelvo {

// Stretched to its box: the box's logical pixels, which the picture service brings to the screen's
// own (twice as many each way on a screen of twice the usual density).
inline PictureUse stretchedUse(double width, double height) {
    const QSize box(int(width / kTwipsPerPixel), int(height / kTwipsPerPixel));
    return {kLargestFilePicture, box.expandedTo({1, 1})};
}

// Drawn at its own size from its box's top-left corner, one picture pixel to a logical pixel on any
// screen: only the part within the box is ever seen.
inline PictureUse clippedUse(double width, double height) {
    const QSize box(int(width / kTwipsPerPixel), int(height / kTwipsPerPixel));
    return {kLargestFilePicture, box.expandedTo({1, 1}), false, true};
}

}  // namespace qelvo
