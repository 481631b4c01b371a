// The options dialog on screen: opened and cancelled again and again, it leaves nothing behind.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <set>

#include "options/OptionsDialog.h"
#include "options/OptionsMenu.h"
#include "support/GameFixture.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

struct OptionsOnScreen : ::testing::Test {
    testing::GameFixture f;
    QtHost host{f.rt};
    Game& g = f.start();

    // The game menu's "选项" from inside the event loop, as its shortcut runs it, then Cancel; the
    // icon the dialog's window showed.
    qint64 openAndCancel() {
        qint64 icon = 0;
        QEventLoop loop;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(0, [&] {
                auto& d = static_cast<OptionsDialog&>(*g.optionsDialog);
                if (QWidget* w = host.window(d)) icon = w->windowIcon().cacheKey();
                d.Command2->raiseClick();
            });
            Xuanxiang_Click(g);
            loop.quit();
        });
        loop.exec();
        return icon;
    }
};

// Each opening's window goes when the dialog closes, and every one shows the one program icon: a new
// icon per window left its pictures in Qt's pixmap cache, some 28 KB an opening.
TEST_F(OptionsOnScreen, OpenedAndCancelledAgainAndAgainItLeavesNothingBehind) {
    g.table.Show(false);
    std::set<qint64> icons{openAndCancel()};
    const auto widgets = QApplication::allWidgets().size();
    for (int i = 0; i < 5; ++i) icons.insert(openAndCancel());
    EXPECT_EQ(QApplication::allWidgets().size(), widgets);
    EXPECT_EQ(icons.size(), 1u);
    EXPECT_NE(*icons.begin(), 0);
}

}  // namespace
}  // namespace qelvo
