#pragma once
// Where top-level windows go. The game places a window by its outer rectangle: its Left and Top are
// the frame's corner, and centring weighs outer sizes, frame and menu bar included. Qt moves a
// created window by its client area, and a window manager adds a frame that Qt learns only once it
// has framed the window; these rules say what to ask of Qt, with the frame known or guessed.
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <algorithm>

namespace qelvo::placement {

// The outer rectangle round a window's client area (a QMainWindow's geometry: menu bar included).
inline QRect outerRect(const QRect& client, const QMargins& frame) { return client.marginsAdded(frame); }

// The frame round a window as Qt knows it; null before a window manager has framed it, and always
// without a window manager.
inline QMargins frameOf(const QRect& outer, const QRect& client) {
    return {client.left() - outer.left(), client.top() - outer.top(), outer.right() - client.right(),
            outer.bottom() - client.bottom()};
}

// The outer corner of a window of outer size `size` centred on `area` (its owner's outer rectangle, or
// the screen's).
inline QPoint centredOn(const QRect& area, const QSize& size) {
    return {area.left() + (area.width() - size.width()) / 2,
            area.top() + (area.height() - size.height()) / 2};
}

// What to hand QWidget::move for a window's frame corner to land on `corner`. A window not created yet
// is placed by its frame (Qt asks the window manager to put the frame there). A created one is moved
// by its client area, put inside the frame Qt knows (its `known` frame, which Qt adds itself) or, when
// Qt knows none (hidden, or not framed yet), inside the frame guessed from the windows framed so far.
inline QPoint moveTarget(QPoint corner, bool created, const QMargins& known, const QMargins& guess) {
    if (!created || !known.isNull()) return corner;
    return corner + QPoint(guess.left(), guess.top());
}

// The outer corner that keeps a window whose outer rectangle is `outer` inside `area` (the available
// area of its screen). A window that fits stays where it is; one that would leave moves back just
// far enough; one larger than the area keeps its top-left corner on the area's, where its title bar and
// its first buttons are.
inline QPoint keptInside(const QRect& outer, const QRect& area) {
    const auto axis = [](int at, int size, int from, int extent) {
        return std::max(from, std::min(at, from + extent - size));
    };
    return {axis(outer.left(), outer.width(), area.left(), area.width()),
            axis(outer.top(), outer.height(), area.top(), area.height())};
}

}  // namespace qelvo::placement
