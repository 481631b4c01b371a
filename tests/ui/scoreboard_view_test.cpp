// The scoreboard on screen: Esc and the title bar's close do what OK does, ending a finished game.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

#include "scoring/Commit.h"
#include "scoring/Scoreboard.h"
#include "support/GameFixture.h"
#include "view/FormView.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

struct ScoreboardOnScreen : ::testing::Test {
    testing::GameFixture f;
    QtHost host{f.rt};
    Game& g = f.start();
    Scoreboard& sb = Form4(g);

    // A game whose right player passed 200, the scoreboard open (modeless, so the test can drive it).
    FormView* showFinishedGame() {
        for (Seat s : kTurnOrder) {
            Label* row = sb.column(s).Load(1);
            row->Top = sb.header(s)->Top + 300;  // where the commit puts the first row
            row->Caption = s == Seat::Y ? QStringLiteral("200.5点") : QStringLiteral("10点");
            row->Visible = true;
            sb.header(s)->Tag = s == Seat::Y ? QStringLiteral("200.5") : QStringLiteral("10");
        }
        sb.Show(false);
        return host.view(sb);
    }
};

// A long name with the out mark wraps inside the human's one-line header: the first row below it
// shows exactly as it does under an empty header.
TEST_F(ScoreboardOnScreen, ALongHeaderStaysOffTheFirstRow) {
    FormView* view = showFinishedGame();
    ASSERT_NE(view, nullptr);
    Label* header = sb.header(Seat::X);
    const Label* row = sb.column(Seat::X)[1];
    ASSERT_EQ(row->Caption, QStringLiteral("10点"));
    const QRect cell(qRound(row->Left / kTwipsPerPixel), qRound(row->Top / kTwipsPerPixel),
                     qRound(row->Width / kTwipsPerPixel), qRound(row->Height / kTwipsPerPixel));
    auto rowPixels = [&](const QString& caption) {
        header->Caption = caption;
        host.refresh(sb);
        return view->grab(1).copy(cell);
    };
    const QImage under = rowPixels(QStringLiteral("一二三四五六七八九十一二三四（出局）"));
    EXPECT_EQ(under, rowPixels(QString()));
}

TEST_F(ScoreboardOnScreen, EscEndsTheGameLikeOk) {
    FormView* view = showFinishedGame();
    ASSERT_NE(view, nullptr);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &esc);
    EXPECT_FALSE(sb.Visible);
    EXPECT_EQ(sb.LblPL4.UBound(), 0);
    EXPECT_TRUE(sb.header(Seat::Y)->Tag.isEmpty());
}

TEST_F(ScoreboardOnScreen, TheCloseBoxEndsTheGameAndKeepsTheWindow) {
    FormView* view = showFinishedGame();
    ASSERT_NE(view, nullptr);
    view->window()->close();
    EXPECT_FALSE(sb.Visible);
    EXPECT_TRUE(sb.Loaded);
    EXPECT_EQ(sb.LblPL1.UBound(), 0);
    // Shown again, it is the same window with an empty sheet.
    sb.Show(false);
    EXPECT_EQ(host.view(sb), view);
    EXPECT_TRUE(sb.header(Seat::Y)->Tag.isEmpty());
}

}  // namespace
}  // namespace qelvo

namespace qelvo {
namespace {

// Each round's opening shows the window again, modally, until OK.
TEST_F(ScoreboardOnScreen, EveryOpeningShowsTheWindowUntilOk) {
    for (int opening = 1; opening <= 3; ++opening) {
        SCOPED_TRACE(opening);
        bool seen = false;
        QTimer::singleShot(50, [&] {
            FormView* view = host.view(sb);
            seen = sb.Visible && view && view->window()->isVisible();
            sb.Command1->raiseClick();
        });
        ShowScoreboard(g);
        EXPECT_TRUE(seen);
        EXPECT_FALSE(sb.Visible);
    }
}

}  // namespace
}  // namespace qelvo
