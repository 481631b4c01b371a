// The font reading thread of the start-up: it ends whichever steps the program reached, and leaves
// Qt's font list filled once the application was there.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStringList>

#include "view/FontWarmUp.h"

namespace qelvo {
namespace {

TEST(FontWarmUp, EndsWhateverStepsTheProgramReached) {
    {  // the program ended before its application started (a bad display)
        FontWarmUp fonts;
    }
    {
        FontWarmUp fonts;
        fonts.waitForConfiguration();
        fonts.finish();
        fonts.finish();  // and again, from the destructor
    }
    {  // the usual order
        FontWarmUp fonts;
        fonts.applicationStarted();
        fonts.waitForConfiguration();
        EXPECT_GT(QFontMetricsF(QFont(QStringLiteral("Noto Serif CJK SC")))
                      .horizontalAdvance(QStringLiteral("游戏")),
                  0);
        fonts.finish();
        EXPECT_FALSE(QFontDatabase::families().isEmpty());
    }
}

}  // namespace
}  // namespace qelvo
