#pragma once
// Where the corners of a picture of quarters() have gone, after a turn and a decode.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <array>
#include <cstdlib>

#include "support/EncodedPictures.h"

namespace qelvo::testing {

// Each corner of `image`, `in` pixels in, is the colour of the stored quarter `shows` names for it,
// within JPEG's error (24 levels a channel; the quarters' colours are 100 or more apart).
inline void expectCorners(const QImage& image, const std::array<Quarter, 4>& shows, int in = 1) {
    const int right = image.width() - 1 - in, bottom = image.height() - 1 - in;
    const QPoint at[] = {{in, in}, {right, in}, {in, bottom}, {right, bottom}};
    for (size_t i = 0; i < 4; ++i) {
        const QColor seen = image.pixelColor(at[i]), meant = kQuarterColours[shows[i]];
        EXPECT_TRUE(std::abs(seen.red() - meant.red()) <= 24 &&
                    std::abs(seen.green() - meant.green()) <= 24 &&
                    std::abs(seen.blue() - meant.blue()) <= 24)
            << "the corner at " << at[i].x() << "," << at[i].y() << " is " << seen.red() << ","
            << seen.green() << "," << seen.blue() << ", not quarter " << shows[i];
    }
}

}  // namespace qelvo::testing
