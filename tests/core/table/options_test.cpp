// The typed reader of the options: each key's reading, the dialog's helpers beside the keys, and the
// readings kept per store revision.
#include "table/Options.h"

#include <gtest/gtest.h>

#include <optional>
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
    EXPECT_EQ(o.get(option::roundRecordLeftLevel), "3");
    EXPECT_EQ(o.get(option::basicCheats), "");
    EXPECT_EQ(o.get(option::playerName), "");
    EXPECT_EQ(o.get(option::playerName, "tarnevik"), "tarnevik");
}

// Each conversion over the same stored texts: the decks (a whole number within 1..4), the animation
// mode (the whole text as a number, any number), the boss key (its leading number) and the game
// record's points (any number within what tenths can hold).
TEST(Options, EachKeyReadsItsTextByItsConversion) {
    struct Case {
        const char* stored;  // nullptr: missing
        int decks;
        double animation, bossKey, recordPoints;
    };
    const Case cases[] = {
        {nullptr, 1, 1, 2, 165}, {"", 1, 1, 0, 165},
        {"3", 3, 3, 3, 3},       {" 4 ", 4, 4, 4, 4},
        {"4.0", 4, 4, 4, 4},     {"2.5", 1, 2.5, 2.5, 2.5},
        {"5", 1, 5, 5, 5},       {"0", 1, 0, 0, 0},
        {"-1", 1, -1, -1, -1},   {"-2.5", 1, -2.5, -2.5, -2.5},
        {"1x", 1, 1, 1, 165},    {"x1", 1, 1, 0, 165},
        {"abc", 1, 1, 0, 165},   {"nan", 1, 1, 0, 165},
        {"inf", 1, 1, 0, 165},   {"1e400", 1, 1, 1, 165},
        {"1e9", 1, 1e9, 1, 1e9}, {"1e13", 1, 1e13, 1, 165},
        {"&H3", 1, 1, 0, 165},   {"3,0", 1, 1, 3, 165},
        {"２", 1, 1, 0, 165},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        MemorySettings s;
        if (c.stored)
            for (const char* key : {"几副牌", "动画模式", "老板键", "单局点"}) s.save(key, c.stored);
        const Options o(s);
        EXPECT_EQ(o.get(option::decks), c.decks);
        EXPECT_EQ(o.get(option::animationMode), c.animation);
        EXPECT_EQ(o.get(option::bossKey), c.bossKey);
        EXPECT_EQ(o.get(option::gameRecordPoints), c.recordPoints);
    }
}

// A number is shown as it is stored; what reads as the default shows the default. A text that is no
// number is told apart from a missing key.
TEST(Options, StoredNumbersAndTheirTexts) {
    struct Case {
        const char* stored;  // nullptr: missing
        std::optional<double> number;
        const char* text;
    };
    const Case cases[] = {
        {nullptr, 0, "0"},          {"1", 1, "1"},           {" 1 ", 1, " 1 "}, {"-0.5", -0.5, "-0.5"},
        {"abc", std::nullopt, "0"}, {"", std::nullopt, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        MemorySettings s;
        if (c.stored) s.save("SPP", c.stored);
        const Options o(s);
        EXPECT_EQ(o.stored(option::applyPointsFile), c.number);
        EXPECT_EQ(o.text(option::applyPointsFile), c.text);
    }
}

// What the table and the options dialog make of stored numbers they cannot show as themselves.
TEST(Options, HelpersBesideTheKeys) {
    struct Case {
        double stored;
        int backIndex, backChoice, checkBox, choice, rankEntry;
        bool stretches;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, -1, false},     {1, 1, 1, 1, 1, 0, false},      {2, 2, 2, 2, 2, 1, false},
        {3, 3, 3, 1, 3, 2, false},      {7, 7, 7, 1, 0, 6, false},      {8, 8, 10, 1, 0, 7, false},
        {8.5, 10, 10, 1, 0, -1, false}, {9, 9, 9, 1, 0, 8, true},       {9.5, 9, 9, 1, 0, -1, false},
        {10, 10, 10, 1, 0, 9, false},   {13, 9, 9, 1, 0, 12, false},    {14, 9, 9, 1, 0, -1, false},
        {-1, 10, 10, 0, 0, -1, false},  {0.5, 10, 10, 1, 0, -1, false}, {2.5, 10, 10, 1, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(option::cardBackIndex(c.stored), c.backIndex);
        EXPECT_EQ(option::cardBackChoice(c.stored), c.backChoice);
        EXPECT_EQ(option::stretchesCardBack(c.stored), c.stretches);
        EXPECT_EQ(option::checkBoxShows(c.stored), c.checkBox);
        EXPECT_EQ(option::optionChoice(c.stored), c.choice);
        EXPECT_EQ(option::wildRankEntry(c.stored), c.rankEntry);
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

// The pile counter: kept with animation off or with the option above 0; a value that is no number is
// the option's default, off.
TEST(Options, ShowPileCount) {
    struct Case {
        const char *show, *animation;
        bool want;
    };
    const Case cases[] = {
        {nullptr, nullptr, false}, {"1", nullptr, true},   {"2", nullptr, true}, {"3", nullptr, true},
        {"0.5", nullptr, true},    {"-1", nullptr, false}, {"0", "3", true},     {"1x", nullptr, false},
        {"x", "2", false},         {"1x", "3x", false},    {"0", "3.0", true},   {"0", "2.5", false},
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

// Readings are kept per store revision, and every change reaches the next read: a save through the
// store, a save through a second store on the same file, a hand edit of the file, a removal.
TEST(Options, EveryChangeIsSeenAtTheNextRead) {
    testing::TempDir dir;
    const QString path = dir.write("qelvo.ini", "[Option]\n动画模式=2\nZM=甲\n");
    FileSettings store(path);
    const Options o(store);
    EXPECT_EQ(o.get(option::animationMode), 2);
    EXPECT_EQ(o.get(option::leftName), "甲");

    const quint64 before = store.revision();
    EXPECT_EQ(store.revision(), before) << "an unchanged file keeps its revision";
    store.save("动画模式", "3");
    EXPECT_NE(store.revision(), before);
    EXPECT_EQ(o.get(option::animationMode), 3);

    FileSettings other(path);
    Options(other).set(option::leftName, QStringLiteral("乙"));
    EXPECT_EQ(o.get(option::leftName), "乙");

    dir.write("qelvo.ini", "[option]\n动画模式=1\n");
    EXPECT_EQ(o.get(option::animationMode), 1);
    EXPECT_EQ(o.get(option::leftName), "逗你玩");

    store.save("ZM", "丙");
    EXPECT_EQ(o.get(option::leftName), "丙");
    store.remove("ZM");
    EXPECT_EQ(o.get(option::leftName), "逗你玩");

    // Two stores never share a revision, so one store's readings are never taken for another's.
    MemorySettings a, b;
    a.save("动画模式", "2");
    b.save("动画模式", "3");
    EXPECT_EQ(Options(a).get(option::animationMode), 2);
    EXPECT_EQ(Options(b).get(option::animationMode), 3);
    EXPECT_EQ(Options(a).get(option::animationMode), 2);
    const quint64 r = a.revision();
    a.remove("missing");
    EXPECT_EQ(a.revision(), r) << "removing nothing changes nothing";
}

}  // namespace
}  // namespace qelvo
