// The settings file's writer and reader as plain values: what round-trips, what a written file looks
// like, and what a broken file gives (its error code and how many steps were read before it).
#include <gtest/gtest.h>

#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <functional>
#include <vector>

#include "options/SettingsFile.h"
#include "support/QtPrinters.h"

namespace qelvo {
namespace {

SettingsChoices defaults() {
    SettingsChoices c;
    c.names = {QStringLiteral("逗你玩"), QStringLiteral("小二黑"), QStringLiteral("好大胆")};
    c.tip = QStringLiteral("System Tray");
    return c;
}

// Each case is written and then read straight back. A case passes only if the reader reports
// success after every import step and hands back a value equal to the one written.
TEST(SettingsFile, WrittenChoicesReadBackTheSame) {
    struct Case {
        const char* name;
        SettingsChoices c;
    };
    std::vector<Case> cases;
    cases.push_back({"the defaults", defaults()});
    {
        SettingsChoices c = defaults();
        // Four check-box values, reading 0,0,1,1. The next test writes only 0 to 2 on these lines,
        // and the broken-file test refuses a 3.
        c.checks = {0, 0, 1, 1};
        c.deckEntry = 3;
        c.animation = 3;
        c.levels = {1, 3, 2};
        c.back = BackMode::Pattern;
        c.pattern = 5;
        c.wildRank = 12;
        c.bossKey = 0;
        cases.push_back({"pattern, animation off, queens wild, boss key off", c});
    }
    {
        SettingsChoices c = defaults();
        c.checks = {2, 2, 2, 2};
        c.animation = 2;
        // The middle name is fourteen characters, the longest the start dialog keeps. The others
        // begin or end with blanks, which have to survive the fixed-place reading of name lines.
        c.names = {QStringLiteral("老 王 "), QStringLiteral("一二三四五六七八九十一二三四"),
                   QStringLiteral(" ")};
        c.back = BackMode::Picture;
        c.backPath = QStringLiteral("/home/玩家/图片/牌 背.png");
        c.wildRank = 13;
        c.tip = QStringLiteral("  老板来了  ");
        cases.push_back({"own picture at an absolute path, names with blanks", c});
    }
    {
        SettingsChoices c = defaults();
        c.back = BackMode::Picture;
        // A path with a drive letter and backslashes has to read back as a picture path, just as
        // the absolute path in the case above does.
        c.backPath = QStringLiteral("D:\\牌背\\back.bmp");
        c.wildRank = 1;
        // Here the deck entry is -1 and the tip is empty. Reading "decks 0" also gives -1 (see the
        // last test), so an empty entry must round-trip.
        c.deckEntry = -1;
        c.tip.clear();
        cases.push_back({"own picture with a drive letter, no deck entry, empty tip", c});
    }
    {
        SettingsChoices c = defaults();
        // GB18030 can encode every Unicode character. So a character outside GBK, and one outside
        // the Basic Multilingual Plane, must come back unchanged, and so must an empty name.
        c.names = {QStringLiteral("€"), QStringLiteral("😀龘"), QStringLiteral("")};
        c.back = BackMode::Pattern;
        c.pattern = 0;
        cases.push_back({"characters beyond GBK, an empty name", c});
    }
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The writer's bytes go straight to the reader, with no file in between.
        const SettingsImport in = readSettingsFile(writeSettingsFile(k.c));
        EXPECT_EQ(in.errorCode, kSettingsFileOk);
        EXPECT_EQ(in.steps, kImportSteps);
        EXPECT_EQ(in.values.names, k.c.names);
        EXPECT_EQ(in.values.backPath, k.c.backPath);
        EXPECT_EQ(in.values.tip, k.c.tip);
        EXPECT_TRUE(in.values == k.c);
    }
}

TEST(SettingsFile, WrittenLinesAreGb18030WithCrLf) {
    SettingsChoices c = defaults();
    c.back = BackMode::Pattern;
    c.pattern = 4;
    c.wildRank = 11;
    // The expected file is fourteen lines: a warning line, then one line per setting, each as a
    // label, three blanks and a value.
    const QByteArray bytes = writeSettingsFile(c);
    const QStringList want = {
        "除非您了解参数的确切作用，否则请不要在此修改参数，以免程序无法读取或读取错误!",
        "双击出牌   2",
        "双击扣牌   1",
        "拖动出/扣牌   0",
        "显示剩余牌数   0",
        "要使用的牌数（副）   1",
        "动画模式   普通",
        "逗你玩   3级",
        "小二黑   2级",
        "好大胆   2级",
        "牌背花色   4",
        "万能牌   11",
        "老板键   2",
        "提示文本   System Tray",
    };
    QStringEncoder gb("GB18030");
    // Every line, the last one included, ends in CR LF, and the whole text is encoded as GB18030.
    // A missing final break or a bare LF would make the bytes differ.
    EXPECT_EQ(bytes, QByteArray(gb.encode(want.join("\r\n") + "\r\n")));
}

// A good file with one line replaced (index) by text, or cut or padded as the case says.
QByteArray fileWith(int index, const QString& text) {
    QStringDecoder gb("GB18030");
    // The written text ends in CR LF, so splitting on it leaves an empty last element. Removing
    // that element leaves exactly the fourteen lines, so index 0 to 13 picks one of them.
    QStringList lines = QString(gb.decode(writeSettingsFile(defaults()))).split("\r\n");
    lines.removeLast();
    // An index of -1 replaces nothing, which gives back an unchanged good file.
    if (index >= 0) lines[index] = text;
    QStringEncoder enc("GB18030");
    // The trailing CR LF is added back so that only the chosen line differs from what the writer
    // produced.
    return enc.encode(lines.join("\r\n") + "\r\n");
}

TEST(SettingsFile, BrokenFilesStopAtTheirFirstBadStep) {
    const QByteArray good = fileWith(-1, {});
    // Three variants check that LF alone, CR alone, or a missing final break still divide the
    // lines the same way.
    QByteArray lfOnly = good, crOnly = good, noLastBreak = good;
    lfOnly.replace("\r\n", "\n");
    crOnly.replace("\r\n", "\r");
    noLastBreak.chop(2);
    const QByteArray thirteen = good.left(good.lastIndexOf("\r\n", good.size() - 3) + 2);
    QByteArray gbkName = fileWith(7, "x");
    // The placeholder line is swapped for raw escaped bytes rather than for a QString encoded as
    // GB18030. The name line then arrives in the older encoding the case is named for.
    gbkName.replace("x\r\n", "\xc0\xcf\xcd\xf5   1\xbc\xb6\r\n");
    // Here good.size() plus (max - size + 1) gives max+1 bytes in all, and atLimit comes to
    // exactly max. The filler forms an extra line after the fourteenth, which the reader ignores,
    // so only the size decides these two cases.
    QByteArray oversize = good + QByteArray(kSettingsFileMaxBytes - good.size() + 1, 'x');
    QByteArray atLimit = good + QByteArray(kSettingsFileMaxBytes - good.size(), 'x');

    const int all = kImportSteps;
    // The card-back line has index 10, and the wild-rank and boss-key lines that follow it count
    // as backStep+1 and backStep+2.
    const int backStep = int(ImportStep::CardBack);
    struct Case {
        const char* name;
        QByteArray bytes;
        int code, steps;
    };
    const Case cases[] = {
        {"a file the program wrote", good, kSettingsFileOk, all},
        {"line feeds only", lfOnly, kSettingsFileOk, all},
        {"carriage returns only", crOnly, kSettingsFileOk, all},
        {"no break after the last line", noLastBreak, kSettingsFileOk, all},
        {"lines after the last are ignored", good + "more\r\nand more\r\n", kSettingsFileOk, all},
        {"any warning line", fileWith(0, "x"), kSettingsFileOk, all},
        {"an edited label", fileWith(1, "dbl   2"), kSettingsFileOk, all},
        {"an older GBK name", gbkName, kSettingsFileOk, all},
        {"empty", {}, kSettingsFileTooFewLines, 0},
        {"thirteen lines", thirteen, kSettingsFileTooFewLines, 0},
        {"a check box at 3", fileWith(1, "双击出牌   3"), kSettingsFileBadValue, 0},
        {"a check box at a letter", fileWith(3, "拖动出/扣牌   x"), kSettingsFileBadValue, 2},
        {"an empty check-box line", fileWith(4, ""), kSettingsFileBadValue, 3},
        {"five decks", fileWith(5, "要使用的牌数（副）   5"), kSettingsFileBadValue, 4},
        {"no deck digit", fileWith(5, "要使用的牌数（副）   x"), kSettingsFileOk, all},
        {"an unknown animation", fileWith(6, "动画模式   快速"), kSettingsFileOk, all},
        {"a short left name line", fileWith(7, "3级"), kSettingsFileShortNameLine, 6},
        {"a short right name line", fileWith(9, "abcd"), kSettingsFileShortNameLine, 8},
        {"an unknown level", fileWith(8, "小二黑   9级"), kSettingsFileOk, all},
        {"pattern 8", fileWith(10, "牌背花色   8"), kSettingsFileBadPattern, backStep},
        {"pattern -1", fileWith(10, "牌背花色   -1"), kSettingsFileBadPattern, backStep},
        {"a path ending in a number", fileWith(10, "牌背花色   /home/a/back12"), kSettingsFileBadPattern,
         backStep},
        {"a path ending in a half", fileWith(10, "牌背花色   /home/a/back.5"), kSettingsFileBadPattern,
         backStep},
        {"pattern 2.5", fileWith(10, "牌背花色   2.5"), kSettingsFileBadPattern, backStep},
        {"a relative path", fileWith(10, "牌背花色   pics/back.png"), kSettingsFileRefused, backStep},
        {"a network path", fileWith(10, "牌背花色   \\\\server\\back.png"), kSettingsFileRefused, backStep},
        {"an empty card back", fileWith(10, "牌背花色   "), kSettingsFileRefused, backStep},
        {"an absolute path", fileWith(10, "牌背花色   /b.png"), kSettingsFileOk, all},
        {"a drive path", fileWith(10, "牌背花色   D:\\b.png"), kSettingsFileOk, all},
        {"wild rank 14", fileWith(11, "万能牌   14"), kSettingsFileBadValue, backStep + 1},
        {"a negative wild rank", fileWith(11, "万能牌   -1"), kSettingsFileRefused, backStep + 1},
        {"boss key 7", fileWith(12, "老板键   7"), kSettingsFileBadValue, backStep + 2},
        {"a phrase with blanks as tip", fileWith(13, "提示文本    plain fox stays calm "),
         kSettingsFileRefused, all - 1},
        {"a phrase with capitals as tip", fileWith(13, "提示文本   Plain fox stays calm"), kSettingsFileOk,
         all},
        {"just within the size limit", atLimit, kSettingsFileOk, all},
        {"one byte over the size limit", oversize, kSettingsFileRefused, 0},
        {"bytes that are no text", QByteArray(200, '\xff').replace(50, 1, "\n"), kSettingsFileTooFewLines, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsImport in = readSettingsFile(c.bytes);
        EXPECT_EQ(in.errorCode, c.code);
        EXPECT_EQ(in.steps, c.steps);
    }
}

TEST(SettingsFile, ValuesReadByTheirPlaceInTheLine) {
    struct Case {
        const char* name;
        int index;
        const char16_t* line;
        std::function<bool(const SettingsChoices&)> holds;
    };
    // Each case replaces one line and checks only the field that line sets. The values come from
    // fixed character positions, not from the label, so labels here may be anything.
    const Case cases[] = {
        {"a blank before a pattern", 10, u"牌背花色    3",
         [](const SettingsChoices& v) { return v.back == BackMode::Pattern && v.pattern == 3; }},
        {"random", 10, u"x随机", [](const SettingsChoices& v) { return v.back == BackMode::Random; }},
        {"an absolute path is an own picture", 10, u"牌背花色   /图片/b 1.png",
         [](const SettingsChoices& v) {
             return v.back == BackMode::Picture && v.backPath == u"/图片/b 1.png";
         }},
        {"an absolute path ending in a letter and a digit", 10, u"牌背花色   /pics/back2",
         [](const SettingsChoices& v) {
             return v.back == BackMode::Picture && v.backPath == u"/pics/back2";
         }},
        {"a drive path from character 8", 10, u"XXXXXXXC:\\b.png",
         [](const SettingsChoices& v) { return v.back == BackMode::Picture && v.backPath == u"C:\\b.png"; }},
        {"wild rank 0 is none", 11, u"万能牌   0", [](const SettingsChoices& v) { return v.wildRank == 0; }},
        {"a deck digit 0 is no entry", 5, u"decks 0",
         [](const SettingsChoices& v) { return v.deckEntry == -1; }},
        {"only places count in a name line", 7, u"老王ab 2级",
         [](const SettingsChoices& v) { return v.names[0] == u"老王" && v.levels[0] == 2; }},
        {"a character beyond the BMP counts as one", 7, u"王   😀2级",
         [](const SettingsChoices& v) { return v.names[0] == u"王 " && v.levels[0] == 2; }},
        {"an unknown level leaves it", 7, u"老王   4级",
         [](const SettingsChoices& v) { return v.names[0] == u"老王" && v.levels[0] == 0; }},
        {"a name keeps its blanks", 8, u" 阿 Q   1级",
         [](const SettingsChoices& v) { return v.names[1] == u" 阿 Q" && v.levels[1] == 1; }},
        {"the tip from character 8, blanks kept", 13, u"提示文本     hi ",
         [](const SettingsChoices& v) { return v.tip == u"  hi "; }},
        {"optimised animation", 6, u"动画模式   优化",
         [](const SettingsChoices& v) { return v.animation == 2; }},
        {"an unknown animation leaves it", 6, u"动画模式   快速",
         [](const SettingsChoices& v) { return v.animation == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingsImport in = readSettingsFile(fileWith(c.index, QString::fromUtf16(c.line)));
        // ASSERT rather than EXPECT is used here, so a failed read skips the field check, which
        // would mean nothing on a broken read.
        ASSERT_EQ(in.errorCode, kSettingsFileOk);
        EXPECT_TRUE(c.holds(in.values));
    }
}

}  // namespace
}  // namespace qelvo
