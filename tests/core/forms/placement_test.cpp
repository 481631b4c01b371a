// Window places by outer rectangles: the frame's corner, centring by outer sizes, what Qt is asked for
// while the frame is known, guessed or added by Qt itself, and keeping a window on its screen.
#include "forms/Placement.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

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

// A box centred on its owner, then kept on a small screen: an owner in the middle, dragged past each
// edge and into each corner, with the box unframed (no window manager) and framed. `area` is the
// screen's available area: an 800x600 screen, and one right of a larger screen with a panel on top.
TEST(Placement, ABoxCentredOnItsOwnerStaysOnTheScreen) {
    const QRect small(0, 0, 800, 600), besideWithPanel(1280, 24, 800, 576);
    const QSize client(300, 100);
    const QMargins none, frame(1, 20, 1, 4);  // outer 302 x 124
    struct Case {
        const char* name;
        QRect area, owner;
        QMargins frame;
        QPoint corner;
    };
    const Case cases[] = {
        {"owner in the middle", small, {200, 200, 400, 200}, none, {250, 250}},
        {"owner in the middle, framed", small, {200, 200, 400, 200}, frame, {249, 238}},
        {"owner past the right edge", small, {600, 200, 400, 200}, none, {500, 250}},
        {"owner past the right edge, framed", small, {600, 200, 400, 200}, frame, {498, 238}},
        {"owner past the left edge", small, {-300, 200, 400, 200}, frame, {0, 238}},
        {"owner past the top edge", small, {200, -180, 400, 200}, none, {250, 0}},
        {"owner past the bottom edge", small, {200, 550, 400, 200}, none, {250, 500}},
        {"owner past the bottom edge, framed", small, {200, 550, 400, 200}, frame, {249, 476}},
        {"owner in the lower right corner", small, {650, 500, 400, 200}, none, {500, 500}},
        {"owner in the lower right corner, framed", small, {650, 500, 400, 200}, frame, {498, 476}},
        {"owner in the upper left corner, framed", small, {-300, -150, 400, 200}, frame, {0, 0}},
        {"owner in the upper right corner", small, {700, -100, 400, 200}, none, {500, 0}},
        {"owner in the lower left corner, framed", small, {-350, 520, 400, 200}, frame, {0, 476}},
        {"box just inside the lower right corner stays", small, {549, 514, 200, 48}, frame, {498, 476}},
        {"second screen: past its right edge", besideWithPanel, {1900, 0, 400, 200}, none, {1780, 50}},
        {"second screen: under its panel, framed", besideWithPanel, {1200, -50, 400, 200}, frame, {1280, 24}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QSize outer = client.grownBy(c.frame);
        const QPoint corner = keptInside(QRect(centredOn(c.owner, outer), outer), c.area);
        EXPECT_EQ(corner, c.corner);
        EXPECT_TRUE(c.area.contains(QRect(corner, outer)));
    }
}

// A window placed by its own Left and Top keeps them where it fits; one larger than the screen shows
// its top-left part, where its title bar is.
TEST(Placement, KeepingOnTheScreenMovesOnlyWhatWouldLeaveIt) {
    const QRect screen(0, 0, 800, 600);
    struct Case {
        const char* name;
        QRect outer;
        QPoint corner;
    };
    const Case cases[] = {
        {"fits", {40, 80, 395, 210}, {40, 80}},
        {"fills the screen exactly", {0, 0, 800, 600}, {0, 0}},
        {"one pixel past the right edge", {406, 80, 395, 210}, {405, 80}},
        {"one pixel past the bottom edge", {40, 391, 395, 210}, {40, 390}},
        {"wider than the screen, placed right", {100, 10, 900, 200}, {0, 10}},
        {"taller than the screen, placed low", {10, 300, 200, 700}, {10, 0}},
        {"left of and above the screen", {-5, -30, 100, 100}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keptInside(c.outer, screen), c.corner);
    }
}

// Looks at a window after its show, as Qt reported them under openbox and without a window manager:
// the frame is taken only once it is known, held still between two looks and (for a window of fixed
// size) round the size the window was shown at.
TEST(Placement, AFrameIsTakenOnceItHoldsStill) {
    struct Look {
        QRect client, outer;
    };
    struct Case {
        const char* name;
        QSize shown;
        std::vector<Look> looks;
        int takenAt;  // the look that gives the frame, -1 for none
        QMargins frame;
    };
    const QRect box(459, 448, 361, 146), framed(458, 428, 363, 167);
    const QRect oldSize(459, 448, 100, 30);
    const Case cases[] = {
        {"framed at once: the second look takes it",
         {361, 146},
         {{box, framed}, {box, framed}},
         1,
         {1, 20, 1, 1}},
        {"openbox: the old size inside the new frame, then the frame",
         {361, 146},
         {{oldSize, oldSize},
          {QRect(458, 428, 100, 30), QRect(458, 428, 100, 30)},
          {oldSize, QRect(459, 448, 361, 146)},
          {oldSize, QRect(459, 448, 361, 146)},
          {box, framed},
          {box, framed}},
         5,
         {1, 20, 1, 1}},
        {"a look at the old size is never taken, however long it stays",
         {361, 146},
         {{oldSize, framed}, {oldSize, framed}, {oldSize, framed}},
         -1,
         {}},
        {"moved by the window manager: taken where it comes to rest",
         {},
         {{box, framed},
          {box.translated(40, 0), framed.translated(40, 0)},
          {box.translated(40, 0), framed.translated(40, 0)}},
         2,
         {1, 20, 1, 1}},
        {"no window manager: never framed", {361, 146}, {{box, box}, {box, box}, {box, box}}, -1, {}},
        {"a client reported outside its frame",
         {},
         {{box, box.adjusted(5, 0, 0, 0)}, {box, box.adjusted(5, 0, 0, 0)}},
         -1,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameSettling settling(c.shown);
        int takenAt = -1;
        QMargins frame;
        for (std::size_t i = 0; i < c.looks.size() && takenAt < 0; ++i)
            if (const std::optional<QMargins> taken = settling.look(c.looks[i].client, c.looks[i].outer)) {
                takenAt = int(i);
                frame = *taken;
            }
        EXPECT_EQ(takenAt, c.takenAt);
        EXPECT_EQ(frame, c.frame);
    }
}

}  // namespace
}  // namespace qelvo::placement
