// The font reading thread of the start-up: it ends whichever steps the program reached, lists the
// families of the menus' script as Qt's font database does, and the font list it filled measures
// the menus' text on the main thread as one filled there would.
#include <gtest/gtest.h>

#include <QApplication>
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
    {  // asked for the list though no application started: nothing to list, and no wait
        FontWarmUp fonts;
        EXPECT_TRUE(fonts.families().isEmpty());
        fonts.finish();
        fonts.finish();  // and again, from the destructor
    }
    {  // started only after the thread was told to end: an empty list, not a wait for ever
        FontWarmUp fonts;
        fonts.finish();
        fonts.applicationStarted(QFontDatabase::SimplifiedChinese);
        EXPECT_TRUE(fonts.families().isEmpty());
    }
    {  // the usual order, with text measured on the main thread before the end
        FontWarmUp fonts;
        fonts.applicationStarted(QFontDatabase::SimplifiedChinese);
        fonts.families();
        EXPECT_GT(QFontMetricsF(QFont(QStringLiteral("Noto Serif CJK SC")))
                      .horizontalAdvance(QStringLiteral("游戏")),
                  0);
        fonts.finish();
        EXPECT_FALSE(QFontDatabase::families().isEmpty());
    }
}

TEST(FontWarmUp, ListsTheFamiliesOfTheScriptItWasGiven) {
    for (const QFontDatabase::WritingSystem script :
         {QFontDatabase::SimplifiedChinese, QFontDatabase::Latin, QFontDatabase::Korean}) {
        FontWarmUp fonts;
        fonts.applicationStarted(script);
        EXPECT_EQ(fonts.families(), QFontDatabase::families(script)) << int(script);
    }
}

TEST(FontWarmUp, MenuTextMeasuresAlikeBesideTheThread) {
    const QString sample = QFontDatabase::writingSystemSample(QFontDatabase::SimplifiedChinese);
    const QFont menu = QApplication::font("QMenuBar");
    QRectF during;
    {
        FontWarmUp fonts;
        fonts.applicationStarted(QFontDatabase::SimplifiedChinese);
        fonts.families();
        during = QFontMetricsF(menu).boundingRect(sample);
    }
    EXPECT_GT(during.width(), 0);
    EXPECT_EQ(QFontMetricsF(menu).boundingRect(sample), during);
}

}  // namespace
}  // namespace qelvo
