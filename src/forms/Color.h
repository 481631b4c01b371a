/*
 * A 24-bit colour of three 8-bit channels, built by RGB and compared memberwise.
 */
#pragma once
#include <QtGlobal>

namespace qelvo {

struct Color {
    quint8 r = 0, g = 0, b = 0;
    friend bool operator==(Color, Color) = default;
};

constexpr Color RGB(int r, int g, int b) { return Color{quint8(r), quint8(g), quint8(b)}; }

}  // namespace qelvo
