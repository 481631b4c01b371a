// The centre panel dragged with the pointer: dropped anywhere on the table, sent home on its home
// spot, refused by the suit chooser frame.
#include <gtest/gtest.h>

#include "support/GameFixture.h"
#include "table/CentrePanel.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// A press on the panel's middle, moves with the button held, a release: the player's drag.
void dragPanel(TableForm& f, std::initializer_list<QPointF> path) {
    // The press lands 240 in from the panel's corner, its middle. Because a drop centres the panel
    // there, the panel ends at the drop point minus 240.
    f.pointer.press(kLeftButton, 0, f.Picture1->Left + 240, f.Picture1->Top + 240);
    QPointF at;
    // Each point is a move with the button held, and the last one is kept so the release happens
    // where the drag ended.
    for (QPointF p : path) f.pointer.move(kLeftButton, 0, p.x(), p.y()), at = p;
    f.pointer.release(kLeftButton, 0, at.x(), at.y());
}

QPointF placeOf(const Visual* v) { return QPointF(v->Left, v->Top); }

// The cross counts as shown only when both of its lines are visible.
bool crossShown(const TableForm& f) { return f.Line1[0]->Visible && f.Line1[1]->Visible; }

TEST(CentrePanel, DropOnTheBareTableCentresThePanelAndItsCompanionsOnTheDropPoint) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    // Anywhere, the corners included: nothing keeps the panel inside the window.
    for (QPointF p : {QPointF(2000, 3000), QPointF(600, 8400), QPointF(9990, 15)}) {
        SCOPED_TRACE(::testing::Message() << p.x() << "," << p.y());
        dragPanel(f, {p});
        const double x = p.x(), y = p.y();
        // The panel lands with its middle on the drop point, and each companion image keeps its
        // fixed offset above, below, left or right of it.
        EXPECT_EQ(placeOf(f.Picture1), QPointF(x - 240, y - 240));
        EXPECT_EQ(placeOf(f.ImgSD), QPointF(x - 240, y - 460));
        EXPECT_EQ(placeOf(f.ImgSX), QPointF(x - 240, y - 563));
        EXPECT_EQ(placeOf(f.ImgXD), QPointF(x - 240, y + 270));
        EXPECT_EQ(placeOf(f.ImgXX), QPointF(x - 240, y + 490));
        EXPECT_EQ(placeOf(f.ImgZD), QPointF(x - 470, y - 240));
        EXPECT_EQ(placeOf(f.ImgZX), QPointF(x - 570, y - 240));
        EXPECT_EQ(placeOf(f.ImgYD), QPointF(x + 270, y - 240));
        EXPECT_EQ(placeOf(f.ImgYX), QPointF(x + 500, y - 240));
    }
}

TEST(CentrePanel, HomeSpotShowsItsCrossWhileThePanelIsOverItAndTakesItHome) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    dragPanel(f, {QPointF(2000, 3000)});
    // The panel is moved off home first, so the home drop below has something to undo.
    ASSERT_EQ(placeOf(f.Picture1), QPointF(1760, 2760));

    // Pressing at the old drop point hits the panel's middle again.
    f.pointer.press(kLeftButton, 0, 2000, 3000);
    f.pointer.move(kLeftButton, 0, 4300, 3700);  // entering the home spot
    EXPECT_FALSE(crossShown(f));
    // The cross appears on the second move inside the spot, not on the move that enters it.
    f.pointer.move(kLeftButton, 0, 4320, 3720);
    EXPECT_TRUE(crossShown(f));
    f.pointer.move(kLeftButton, 0, 3000, 2000);  // off the spot again
    EXPECT_FALSE(crossShown(f));
    f.pointer.move(kLeftButton, 0, 5500, 4800);
    f.pointer.move(kLeftButton, 0, 5510, 4810);
    EXPECT_TRUE(crossShown(f));
    f.pointer.release(kLeftButton, 0, 5510, 4810);  // anywhere on the spot
    EXPECT_FALSE(crossShown(f));
    // Home is the panel's starting place, where the other tests find it untouched, and the
    // companions return with it.
    EXPECT_EQ(placeOf(f.Picture1), QPointF(4710, 3960));
    EXPECT_EQ(placeOf(f.ImgSX), QPointF(4710, 3637));
    EXPECT_EQ(placeOf(f.ImgYX), QPointF(5450, 3960));
}

TEST(CentrePanel, AHandCardShowsNoCrossAndMovesNothingWhereThePanelWould) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    Image* card = f.Img1[0];
    card->Picture = f.facePicture("5B");
    // The press handler starts the card's own drag, so the pointer carries the card and not the
    // panel.
    card->onMouseDown = [card](int, int, int, double, double) { card->Drag(); };
    for (QPointF drop : {QPointF(3600, 5000), QPointF(4300, 3700)}) {
        f.pointer.press(kLeftButton, 0, card->Left + 100, card->Top + 100);
        f.pointer.move(kLeftButton, 0, 4300, 3700);
        f.pointer.move(kLeftButton, 0, 4310, 3710);
        // A card dragged over the home spot never shows the panel's cross.
        EXPECT_FALSE(crossShown(f));
        f.pointer.move(kLeftButton, 0, drop.x(), drop.y());
        f.pointer.release(kLeftButton, 0, drop.x(), drop.y());
        // Neither drop moves the panel, and the card stays where it started.
        EXPECT_EQ(placeOf(f.Picture1), QPointF(4710, 3960));
        EXPECT_EQ(placeOf(card), QPointF(2280, 6720));
    }
}

TEST(CentrePanel, SuitChooserFrameShowsTheNoEntryCursorAndTakesNoDrop) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    // Showing Frame4 puts the suit chooser frame on the table under the drag.
    f.Frame4->Visible = true;
    // 4950,4200 is the middle of the panel at home, so this press starts a panel drag.
    f.pointer.press(kLeftButton, 0, 4950, 4200);
    f.pointer.move(kLeftButton, 0, 3750, 5300);  // the frame's corner, off its icons
    // Over the frame, the panel's drag icon becomes Frame1's, the no-entry cursor.
    EXPECT_TRUE(samePicture(f.Picture1->DragIcon, f.Frame1->DragIcon));
    f.pointer.move(kLeftButton, 0, 3000, 5300);
    EXPECT_EQ(f.Picture1->DragIcon, nullptr) << "leaving the frame gives the plain outline back";
    f.pointer.move(kLeftButton, 0, 3750, 5300);
    f.pointer.release(kLeftButton, 0, 3750, 5300);
    EXPECT_EQ(f.Picture1->DragIcon, nullptr);
    // Released over the frame, the panel stays home.
    EXPECT_EQ(placeOf(f.Picture1), QPointF(4710, 3960));
}

}  // namespace
}  // namespace qelvo
