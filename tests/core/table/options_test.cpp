// The typed reader of the options: one strict reading and one fall-back for every key.
#include "table/Options.h"

#include <gtest/gtest.h>

#include <set>

#include "services/Settings.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

using testing::GameFixture;

TEST(Options, AFirstRunReadsTheDefaults) {
    testing::TempDir dir;
    FileSettings firstRun(dir.filePath("qelvo.ini"));
    const Options o(firstRun);
    EXPECT_EQ(o.get(option::decks), 1);
    EXPECT_EQ(o.get(option::cardBack), 10);
    EXPECT_EQ(o.get(option::cardBackPicture), "");
    EXPECT_EQ(o.get(option::flickerTipsShown), 0);
    EXPECT_EQ(o.get(option::wildRank), 0);
    EXPECT_EQ(o.get(option::animationMode), 1);
    EXPECT_EQ(o.get(option::leftLevel), 3);
    EXPECT_EQ(o.get(option::topLevel), 2);
    EXPECT_EQ(o.get(option::rightLevel), 2);
    EXPECT_EQ(o.get(option::leftName), "逗你玩");
    EXPECT_EQ(o.get(option::topName), "小二黑");
    EXPECT_EQ(o.get(option::rightName), "好大胆");
    EXPECT_EQ(o.get(option::bossKey), 2);
    EXPECT_EQ(o.get(option::trayTip), "System Tray");
    EXPECT_EQ(o.get(option::doubleClickPlays), 2);
    EXPECT_EQ(o.get(option::doubleClickCovers), 1);
    EXPECT_FALSE(o.on(option::dragToPlay));
    EXPECT_FALSE(o.on(option::showPileCount));
    EXPECT_EQ(o.get(option::fitBackgroundPicture), 2);
    EXPECT_FALSE(o.get(option::restarting));
    EXPECT_EQ(o.get(option::gameRecordPoints), 165);
    EXPECT_EQ(o.get(option::roundRecordPoints), 2);
    EXPECT_EQ(o.get(option::gameRecordHolder), "H");
    EXPECT_EQ(o.get(option::gameRecordName), "tarnevik");
    EXPECT_EQ(o.get(option::roundRecordName), "tarnevik");
    EXPECT_EQ(o.get(option::roundRecordLeftLevel), 3);
    EXPECT_EQ(o.get(option::basicCheats), "");
    EXPECT_EQ(o.get(option::playerName), "");
    EXPECT_EQ(o.get(option::playerName, "tarnevik"), "tarnevik");
}

// Whole numbers within the key's range; anything else, blanks around a number aside, is the default.
TEST(Options, NumbersAreReadStrictlyWithinTheirRange) {
    struct Case {
        const char* stored;  // nullptr: missing
        int decks;           // 1..4, default 1
        double tipsShown;    // 0 and up, default 0
    };
    const Case cases[] = {
        {nullptr, 1, 0}, {"", 1, 0},      {"3", 3, 3},   {" 4 ", 4, 4}, {"4.0", 4, 4},   {"2.5", 1, 2.5},
        {"1x", 1, 0},    {"x1", 1, 0},    {"5", 1, 5},   {"0", 1, 0},   {"-2", 1, 0},    {"nan", 1, 0},
        {"inf", 1, 0},   {"1e400", 1, 0}, {"&H3", 1, 0}, {"3,0", 1, 0}, {"1e9", 1, 1e9}, {"２", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        MemorySettings s;
        if (c.stored) {
            s.save("几副牌", c.stored);
            s.save("SSTS", c.stored);
        }
        const Options o(s);
        EXPECT_EQ(o.get(option::decks), c.decks);
        EXPECT_EQ(o.get(option::flickerTipsShown), c.tipsShown);
    }
}

TEST(Options, TextsAndSwitches) {
    MemorySettings s;
    Options o(s);
    // A stored empty text is a text, not a missing key.
    s.save("ZM", "");
    EXPECT_EQ(o.get(option::leftName), "");
    EXPECT_EQ(o.get(option::topName), "小二黑");
    for (const auto& [stored, want] : std::initializer_list<std::pair<const char*, bool>>{
             {"True", true}, {"true", true}, {"False", false}, {"1", false}, {"yes", false}, {"", false}}) {
        s.save("关闭", stored);
        EXPECT_EQ(o.get(option::restarting), want) << stored;
    }
}

TEST(Options, WhatIsWrittenReadsBack) {
    MemorySettings s;
    Options o(s);
    o.set(option::decks, 3);
    o.set(option::flickerTipsShown, 2);
    o.set(option::backgroundPicture, " /tmp/a b=c.png ");
    o.set(option::restarting, true);
    EXPECT_EQ(s.value("几副牌"), "3");
    EXPECT_EQ(s.value("SSTS"), "2");
    EXPECT_EQ(o.get(option::decks), 3);
    EXPECT_EQ(o.get(option::flickerTipsShown), 2);
    EXPECT_EQ(o.get(option::backgroundPicture), " /tmp/a b=c.png ");
    EXPECT_TRUE(o.get(option::restarting));
    EXPECT_EQ(s.value("关闭"), "True");
    // The cheat keys are read as the cheat switch writes them, whatever the case.
    s.save("basic cheats", kCheatOnMark);
    EXPECT_EQ(o.get(option::basicCheats), kCheatOnMark);
    o.remove(option::basicCheats);
    EXPECT_FALSE(s.contains("Basic Cheats"));
}

TEST(Options, EveryKeyIsNamedOnce) {
    std::set<QString> seen;
    for (const QString& key : option::allKeys())
        EXPECT_TRUE(seen.insert(foldName(key)).second) << key.toStdString();
    // 28 options, 12 record keys and the 2 cheat keys.
    EXPECT_EQ(seen.size(), 42u);
}

// The pile counter: kept with animation off or with the option on; a value that is no number is off.
TEST(Options, ShowPileCount) {
    struct Case {
        const char *show, *animation;
        bool want;
    };
    const Case cases[] = {
        {nullptr, nullptr, false}, {"1", nullptr, true}, {"2", nullptr, true},  {"0", "3", true},
        {"1x", nullptr, false},    {"x", "2", false},    {"3", nullptr, false}, {"1x", "3x", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << (c.show ? c.show : "-") << " / " << (c.animation ? c.animation : "-"));
        GameFixture fx;
        if (c.show) fx.settings.save("显示牌数", c.show);
        if (c.animation) fx.settings.save("动画模式", c.animation);
        EXPECT_EQ(showPileCount(fx.build()), c.want);
    }
}

}  // namespace
}  // namespace qelvo
