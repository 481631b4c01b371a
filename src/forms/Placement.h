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
#include <optional>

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

// A window just shown, looked at on a timer until the window manager has framed it. Qt learns the
// frame piece by piece: for a moment it may report the new frame round the client's old size (seen
// under openbox: a message box of 361 x 146 reported at 100 x 30, with margins of 261 x 116 px), and a
// window placed by such a look lands beside its place. The frame is taken once it is known and two
// looks in a row see the same rectangles, with the client at the size it was shown at when that is
// known (a window of fixed size).
class FrameSettling {
  public:
    // Looked at every tick, for so many ticks at most (2 s).
    static constexpr int kTick = 20, kTicks = 100;
    explicit FrameSettling(QSize shown = {}) : shown_(shown) {}

    // One look at the window's client area and outer rectangle as Qt reports them now: the frame it
    // has settled in, or nothing yet.
    std::optional<QMargins> look(const QRect& client, const QRect& outer) {
        const QMargins frame = frameOf(outer, client);
        const bool sound = !frame.isNull() && frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 &&
                           frame.bottom() >= 0 && (!shown_.isValid() || client.size() == shown_);
        const bool still = client == lastClient_ && outer == lastOuter_;
        lastClient_ = client;
        lastOuter_ = outer;
        if (sound && still) return frame;
        return std::nullopt;
    }

  private:
    QSize shown_;
    QRect lastClient_, lastOuter_;
};

}  // namespace qelvo::placement
