// The small table operations many handlers share: centre panel placement, tip line, drag cursor and
// cheat state.
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/GameFixture.h"
#include "table/TableHelpers.h"

namespace qelvo {
namespace {

using testing::GameFixture;

TEST(TableHelpers, CentrePanelCarriesItsCompanionsToAnyPoint) {
    struct Companion {
        const char* name;
        double dx, dy, width, height;
    };
    // Offsets and sizes relative to Picture1's top-left corner. Markers (…D) lie nearer the panel
    // than lamps (…X). The side pieces are turned, 195 or 75 wide by 480 high, where the top and
    // bottom ones are 480 wide.
    const Companion companions[] = {
        {"ImgSD", 0, -220, 480, 195}, {"ImgSX", 0, -323, 480, 75},  {"ImgXD", 0, 510, 480, 195},
        {"ImgXX", 0, 730, 480, 75},   {"ImgZD", -230, 0, 195, 480}, {"ImgZX", -330, 0, 75, 480},
        {"ImgYD", 510, 0, 195, 480},  {"ImgYX", 740, 0, 75, 480},
    };
    struct Point {
        int x, y;
    };
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    // Away and back home: nothing keeps the companions inside the window.
    for (Point p : {Point{-500, -700}, Point{9000, 100}, Point{4710, 3960}}) {
        SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
        // The negative and far-right points show that no clamping is done. Ending at (4710, 3960)
        // returns everything to its design place.
        PlaceCentrePanel(fx.g(), p.x, p.y);
        EXPECT_EQ(f.Picture1->Left, p.x);
        EXPECT_EQ(f.Picture1->Top, p.y);
        EXPECT_EQ(f.Picture1->Width, 480);
        for (const Companion& c : companions) {
            SCOPED_TRACE(c.name);
            auto* img = dynamic_cast<Image*>(f.find(c.name));
            ASSERT_TRUE(img);
            EXPECT_EQ(img->Left, p.x + c.dx);
            EXPECT_EQ(img->Top, p.y + c.dy);
            EXPECT_EQ(img->Width, c.width);
            EXPECT_EQ(img->Height, c.height);
        }
    }
}

TEST(TableHelpers, TipShowsTwoLinesForThreeAndAHalfSeconds) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    // The two lines are joined with "\r" into one caption.
    ShowTip(fx.g(), "检测到点数配置文件，", "并已自动应用。");
    EXPECT_TRUE(f.LblTSY->Visible);
    EXPECT_EQ(f.LblTSY->Caption, QStringLiteral("检测到点数配置文件，\r并已自动应用。"));

    // Timer11's 3500 ms: the tip is still shown after 3499 ms and hidden at exactly 3500.
    fx.clock.advance(3499);
    EXPECT_TRUE(f.LblTSY->Visible);
    fx.clock.advance(1);
    EXPECT_FALSE(f.LblTSY->Visible);
    // Hiding also empties the caption, and Timer11 turns itself off, leaving nothing armed on the
    // clock.
    EXPECT_TRUE(f.LblTSY->Caption->isEmpty());
    EXPECT_FALSE(f.Timer11->Enabled()) << "the tip hides once";
    EXPECT_EQ(fx.clock.armedCount(), 0);
}

TEST(TableHelpers, NoDropCursorOnlyWhileOverARefusingControl) {
    GameFixture fx;
    fx.start();
    TableForm& f = fx.table();
    Image* source = f.Img1[0];
    ASSERT_TRUE(f.Frame1->DragIcon);
    const Picture other = makePicture("cursor/other", {32, 32});
    struct Case {
        int state;
        bool noDrop;
    };
    // Enter and over give the source Frame1's drag icon, whatever cursor it had before. Leave
    // clears the cursor to none. Each state is tried starting from no cursor and from another
    // cursor.
    for (Case c : {Case{kDragEnter, true}, Case{kDragOver, true}, Case{kDragLeave, false}})
        for (const Picture& before : {Picture(), other}) {
            SCOPED_TRACE(::testing::Message() << "state " << c.state << (before ? " with a cursor" : ""));
            source->DragIcon = before;
            SetNoDropIcon(fx.g(), source, c.state);
            if (c.noDrop) {
                EXPECT_TRUE(samePicture(source->DragIcon, f.Frame1->DragIcon));
            } else {
                EXPECT_FALSE(source->DragIcon);
            }
            EXPECT_TRUE(f.Frame1->DragIcon) << "the holder keeps its cursor";
        }
}

TEST(TableHelpers, CheatStateFromEveryStateByEveryMode) {
    enum Emblem { Used, Off, On };  // Image1, Image2, Image3
    struct Look {
        const char* tag;
        Emblem emblem;
        Color colour;
    };
    // Tag "2" shows Image1 in yellow, "0" shows Image2 in grey, and "1" shows Image3 in purple.
    const Look looks[] = {
        {"2", Used, RGB(255, 255, 0)}, {"0", Off, RGB(128, 128, 128)}, {"1", On, RGB(128, 0, 128)}};
    // On an unknown tag, records the failure and falls back to the first look so the remaining
    // checks can still run.
    auto lookOf = [&](const QString& tag) {
        for (const Look& l : looks)
            if (tag == l.tag) return l;
        ADD_FAILURE() << "no state " << tag.toStdString();
        return looks[0];
    };
    // The mode that leads to each state, and the state each mode leads to (none: unchanged).
    const int modeFor[] = {2, 3, 1};                          // states "0", "1", "2"
    // Example: from state 1, mode 2 leads to after[2], which is "0". Modes 0 and 4 leave state 1
    // unchanged, so the look expected is that of "1".
    const char* after[] = {nullptr, "2", "0", "1", nullptr};  // modes 0..4

    // Every start state is crossed with every mode from 0 to 4, each on a fresh fixture.
    for (int from = 0; from <= 2; ++from)
        for (int mode = 0; mode <= 4; ++mode) {
            SCOPED_TRACE(::testing::Message() << "from " << from << " mode " << mode);
            GameFixture fx;
            fx.start();
            TableForm& f = fx.table();
            SetCheatState(fx.g(), modeFor[from]);
            // cheatState is the tag read as a number, so it must agree with atoi of the expected
            // tag.
            ASSERT_EQ(cheatState(fx.g()), from);

            SetCheatState(fx.g(), mode);

            const Look want = lookOf(after[mode] ? QString(after[mode]) : QString::number(from));
            EXPECT_EQ(f.Lbljilu20->Tag, want.tag);
            EXPECT_EQ(cheatState(fx.g()), std::atoi(want.tag));
            const Image* emblems[] = {f.Image1, f.Image2, f.Image3};
            // The emblem is checked at both ImgHS[0] and ImgHS[5], and the colour on all five
            // Shape1 shapes.
            EXPECT_TRUE(samePicture(f.ImgHS[0]->Picture, emblems[want.emblem]->Picture));
            EXPECT_TRUE(samePicture(f.ImgHS[5]->Picture, emblems[want.emblem]->Picture));
            for (int i = 0; i <= 4; ++i) EXPECT_EQ(f.Shape1[i]->BackColor, want.colour) << i;
        }
}

TEST(TableHelpers, CountCaptionsForAnyCount) {
    const struct {
        int n;
        const char* caption;
    } cases[] = {{0, "x0"},     {1, "x1"},       {54, "x54"}, {216, "x216"},
                 {217, "x217"}, {1000, "x1000"}, {-1, "x-1"}};
    // The caption is "x" followed by the count in decimal, negative counts included, with no cap
    // at a deck limit.
    for (const auto& c : cases) EXPECT_EQ(countText(c.n), QString::fromLatin1(c.caption)) << c.n;
    // Asked again, every count answers the same text it gave, in or out of the usual range.
    for (const auto& c : cases) {
        // The first reference must still name the same object, holding the same text, after the
        // second call. So countText hands back a stored string per count rather than a new one
        // each time.
        const QString& first = countText(c.n);
        EXPECT_EQ(&countText(c.n), &first) << c.n;
        EXPECT_EQ(first, QString::fromLatin1(c.caption)) << c.n;
    }
}

}  // namespace
}  // namespace qelvo
