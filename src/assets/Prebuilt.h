#pragma once
// The pixels of assets::firstFrame(), written out at build time by qelvo_render_pictures into a
// source file of the build folder and compiled into the program.
#include <QtGlobal>

namespace qelvo::assets::detail {

struct PrebuiltPixels {
    const char* name;
    int dprMilli;  // the device pixel ratio times 1000
    int width, height;
    const quint32* pixels;  // premultiplied ARGB, row after row
};

extern const PrebuiltPixels kPrebuiltPixels[];
extern const int kPrebuiltPixelsCount;

}  // namespace qelvo::assets::detail
