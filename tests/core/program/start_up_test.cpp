// The program's start: the table, then the start dialog where the player expects it.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace qelvo
