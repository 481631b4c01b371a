// Window places by outer rectangles: the frame's corner, centring by outer sizes, and what Qt is asked
// for while the frame is known, guessed or added by Qt itself.
#include "view/Placement.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace qelvo::placement {
namespace {

TEST(Placement, CentringWeighsOuterRectangles) {
    struct Case {
        const char* name;
        QRect area;
        QSize size;
        QPoint corner;
    };
    const Case cases[] = {
        {"smaller window", {100, 50, 400, 300}, {200, 100}, {200, 150}},
        {"odd difference rounds towards the owner's corner", {0, 0, 301, 201}, {100, 100}, {100, 50}},
        {"window larger than its owner overhangs it evenly", {100, 100, 200, 100}, {400, 300}, {0, 0}},
        {"owner left of and above the screen's origin", {-300, -200, 400, 300}, {200, 100}, {-200, -100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint corner = centredOn(c.area, c.size);
        EXPECT_EQ(corner, c.corner);
        const QRect placed(corner, c.size);
        EXPECT_LE(std::abs(placed.center().x() - c.area.center().x()), 1);
        EXPECT_LE(std::abs(placed.center().y() - c.area.center().y()), 1);
    }
}

// A table window as a window manager frames it: its client area (menu bar included) inside a frame
// with a title bar; its outer rectangle is what the scoreboard is centred on.
TEST(Placement, OuterRectangleAndFrameAreEachOthersInverse) {
    const QRect client(301, 237, 673, 589);
    for (const QMargins frame : {QMargins(), QMargins(1, 20, 1, 4), QMargins(4, 30, 4, 4)}) {
        const QRect outer = outerRect(client, frame);
        EXPECT_EQ(frameOf(outer, client), frame);
        EXPECT_EQ(outer.topLeft(), client.topLeft() - QPoint(frame.left(), frame.top()));
        EXPECT_EQ(outer.size(),
                  client.size() + QSize(frame.left() + frame.right(), frame.top() + frame.bottom()));
    }
}

// What Qt is handed, and where the frame's corner then lands as Qt and the window manager place it.
TEST(Placement, MoveTargetPutsTheFrameCornerOnTheWantedPoint) {
    const QPoint corner(343, 297);
    const QMargins frame(1, 20, 1, 4), none;
    const QSize client(200, 100);
    struct Case {
        const char* name;
        bool created;
        QMargins known, guess;
    };
    const Case cases[] = {
        {"not created: Qt asks for the frame's corner", false, none, frame},
        {"framed: Qt adds the frame it knows", true, frame, none},
        {"hidden after a show: inside the guessed frame", true, none, frame},
        {"no window manager: no frame anywhere", true, none, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPoint target = moveTarget(corner, c.created, c.known, c.guess);
        // Qt's own arithmetic: a created window's client area goes to the target plus the frame it knows.
        const QPoint clientAt = c.created ? target + QPoint(c.known.left(), c.known.top()) : target;
        const QMargins got = c.known.isNull() ? c.guess : c.known;
        const QRect outer = c.created ? outerRect(QRect(clientAt, client), got) : QRect(target, client);
        EXPECT_EQ(outer.topLeft(), corner);
    }
}

}  // namespace
}  // namespace qelvo::placement
