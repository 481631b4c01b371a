// How large a picture file is decoded for its use: refused above the largest size, shrunk to what is
// shown, an icon in proportion.
#include <gtest/gtest.h>

#include "services/PictureLoader.h"
#include "support/QtPrinters.h"

namespace qelvo {
namespace {

TEST(PictureUse, DecodedSize) {
    const PictureUse icon{{256, 256}, {64, 64}, true};
    const PictureUse box{{8192, 8192}, {180, 226}};
    struct Case {
        const char* name;
        QSize picture;
        PictureUse use;
        QSize decoded;  // invalid: cannot be read
    };
    const Case cases[] = {
        {"whole, at the largest size", {8192, 8192}, kWholePicture, {8192, 8192}},
        {"whole, a pixel too wide", {8193, 1}, kWholePicture, {}},
        {"whole, a pixel too tall", {1, 8193}, kWholePicture, {}},
        {"no pixels", {0, 10}, kWholePicture, {}},
        {"an unknown size", {}, kWholePicture, {}},
        {"stretched into a box, each side on its own", {1000, 100}, box, {180, 100}},
        {"smaller than the box", {90, 113}, box, {90, 113}},
        {"an icon keeps its proportion", {256, 128}, icon, {64, 32}},
        {"a thin icon keeps a pixel", {256, 1}, icon, {64, 1}},
        {"a small icon stays", {16, 16}, icon, {16, 16}},
        {"an icon too large", {16, 257}, icon, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodedSize(c.picture, c.use), c.decoded);
    }
}

}  // namespace
}  // namespace qelvo
