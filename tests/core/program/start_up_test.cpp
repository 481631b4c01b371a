// The program's start: the table, then the start dialog where the player expects it.
#include <gtest/gtest.h>

#include <algorithm>

#include "options/StartDialog.h"
#include "program/Program.h"
#include "support/GameFixture.h"
#include "support/HeadlessHost.h"

namespace qelvo {
namespace {

// Wherever the table stands, the start dialog opens 600 twips right of and 1200 below its corner,
// placed once its load step has run and before it shows.
TEST(StartUp, TheStartDialogOpensByTheTablesCorner) {
    for (const QPointF tableAt : {QPointF(0, 0), QPointF(1965, 330)}) {
        SCOPED_TRACE(tableAt.x());
        testing::GameFixture fx;
        testing::HeadlessHost host(fx.rt);
        Game& g = fx.build();
        g.table.Left = tableAt.x();
        g.table.Top = tableAt.y();
        QPointF shownAt(-1, -1);
        host.setModalScript("Form2", [&](Form& d) { shownAt = QPointF(d.Left, d.Top); });
        Main(g);
        EXPECT_EQ(shownAt, tableAt + QPointF(600, 1200));
        EXPECT_TRUE(g.startDialog->Visible) << "shown modally, and left open by the script";
    }
}

// A stored background that can be looked at is said to be coming before the table shows, for the
// very file and use the start dialog's load asks for first, so that load finds its decode under way;
// without one, nothing is said.
TEST(StartUp, TheStoredBackgroundIsExpectedAsItsFirstLoadAsksForIt) {
    struct Case {
        const char* name;
        const char* stored;  // in the folder; "" for none
        const char* autoFit;
        bool exists;
    };
    const Case cases[] = {
        {"stretched", "back.jpg", "2", true},
        {"at its own size", "back.jpg", "0", true},
        {"none stored", "", "2", false},
        {"gone since", "gone.jpg", "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameFixture fx;
        testing::HeadlessHost host(fx.rt);
        const QString path = *c.stored ? fx.dir.filePath(QString::fromUtf8(c.stored)) : QString();
        if (c.exists) fx.pictures.allow(fx.dir.write(QString::fromUtf8(c.stored), "pixels"), {2000, 1500});
        fx.settings.save("路径", path);
        fx.settings.save("颜色索引", "8");
        fx.settings.save("自动调整", c.autoFit);
        Game& g = fx.build();
        host.setModalScript("Form2", [](Form&) {});
        Main(g);
        if (!c.exists) {
            EXPECT_TRUE(fx.pictures.expected().empty());
            continue;
        }
        ASSERT_EQ(fx.pictures.expected().size(), 1u);
        EXPECT_EQ(fx.pictures.expected().front().first, path);
        const auto first = std::ranges::find(fx.pictures.requested(), path);
        ASSERT_NE(first, fx.pictures.requested().end());
        EXPECT_EQ(fx.pictures.expected().front().second,
                  fx.pictures.uses()[size_t(first - fx.pictures.requested().begin())]);
    }
}

}  // namespace
}  // namespace qelvo
