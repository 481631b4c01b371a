// The options dialog's rules over plain values: captions, renames, the rank list and the restart tests.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <string>

#include "options/OptionRules.h"
#include "support/QtPrinters.h"

namespace qelvo {
namespace {

// The cases show names of up to three characters whole, and longer ones cut to their first two
// characters plus "..". For example, "Johnny Walker" at level 3 gives "Jo..(3级)", and an empty
// name leaves only the suffix.
TEST(SeatCaption, ShortNamesShowWholeLongOnesAreCut) {
    struct Case {
        const char16_t* name;
        const char16_t* level;
        const char16_t* caption;
        const char16_t* tip;
    };
    const Case cases[] = {
        {u"逗你玩", u"3", u"逗你玩(3级)", u"单击这里更改电脑玩家姓名"},
        {u"小二黑", u"2", u"小二黑(2级)", u"单击这里更改电脑玩家姓名"},
        {u"", u"1", u"(1级)", u"单击这里更改电脑玩家姓名"},
        {u"ab", u"2", u"ab(2级)", u"单击这里更改电脑玩家姓名"},
        {u"张三李四", u"1", u"张三..(1级)", u"张三李四"},
        {u"Johnny Walker", u"3", u"Jo..(3级)", u"Johnny Walker"},
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QString caption = seatCaption(name, QString::fromUtf16(c.level));
        EXPECT_EQ(caption, QString::fromUtf16(c.caption));
        // A name shown whole gets the fixed tip text, while a cut one gets its full name as the
        // tip, so hovering shows what the caption hides.
        EXPECT_EQ(nameStripTip(name), QString::fromUtf16(c.tip));
        // The level suffix is always the last four characters, whatever the name.
        EXPECT_EQ(captionSuffix(caption),
                  QStringLiteral("(") + QString::fromUtf16(c.level) + QStringLiteral("级)"));
    }
}

// judgeRename keeps the first maxLength characters and refuses when that kept part holds the whole
// mark or only blanks. For example, "ab" plus the four-character mark is six characters; cut to
// five it keeps only three of the mark's characters and is stored, while "a" plus the mark fits in
// five and is refused.
TEST(Rename, RefusesOutMarksAndBlanksStoresTheKeptPart) {
    struct Case {
        const char* what;
        QString entry;
        int maxLength;
        RenameVerdict verdict;
        QString stored;
    };
    const QString mark = QStringLiteral("（出局）");
    const Case cases[] = {
        {"plain", QStringLiteral("阿飞"), 5, RenameVerdict::Store, QStringLiteral("阿飞")},
        {"cut to five", QStringLiteral("abcdefg"), 5, RenameVerdict::Store, QStringLiteral("abcde")},
        {"top seat takes fourteen", QStringLiteral("abcdefghijklmnopq"), 14, RenameVerdict::Store,
         QStringLiteral("abcdefghijklmn")},
        {"blanks kept around text", QStringLiteral(" ab "), 5, RenameVerdict::Store, QStringLiteral(" ab ")},
        {"cancel or empty", QString(), 5, RenameVerdict::Nothing, QString()},
        {"one character and the mark", QStringLiteral("a") + mark, 5, RenameVerdict::Refuse, QString()},
        {"two characters and the mark is cut", QStringLiteral("ab") + mark, 5, RenameVerdict::Store,
         QStringLiteral("ab（出局")},
        {"mark at 11..14 of the top seat", QStringLiteral("0123456789") + mark + QStringLiteral("xyzxyz"), 14,
         RenameVerdict::Refuse, QString()},
        {"mark alone", mark, 14, RenameVerdict::Refuse, QString()},
        {"three spaces", QStringLiteral("   "), 5, RenameVerdict::Refuse, QString()},
        {"ideographic spaces", QStringLiteral("\u3000\u3000"), 5, RenameVerdict::Refuse, QString()},
        // Only the first five would be stored, and those are blanks.
        {"blanks before the cut", QStringLiteral("     abc"), 5, RenameVerdict::Refuse, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RenameResult r = judgeRename(c.entry, c.maxLength);
        // The verdicts are cast to int so that a failing check prints both as numbers.
        EXPECT_EQ(int(r.verdict), int(c.verdict));
        EXPECT_EQ(r.stored, c.stored);
    }
}

// Entries map by list position, index i giving rank i + 1, so "J", "Q" and "K" give 11, 12 and 13.
// An empty text, "A", or any number outside 1..13 gives 0.
TEST(WildRankList, EntriesGiveTheirRanks) {
    const QStringList entries = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    for (int i = 0; i < entries.size(); ++i) EXPECT_EQ(wildRankOfEntry(entries[i]), i + 1) << i;
    for (const char* other : {"", "0", "14", "A", "-1"}) EXPECT_EQ(wildRankOfEntry(other), 0) << other;
}

// In these cases the rank counts as missing only when the first value is non-zero and the second
// is -1. A first value of 0, or a second value of 0, passes.
TEST(OkValidation, WildCardsOnNeedARank) {
    EXPECT_TRUE(wildRankMissing(1, -1));
    EXPECT_TRUE(wildRankMissing(2, -1));
    EXPECT_FALSE(wildRankMissing(1, 0));
    EXPECT_FALSE(wildRankMissing(0, -1));
}

// An entry of 0..3 saves that entry plus one deck. An entry of -1, or one past the list such as 7,
// saves the stored count unchanged.
TEST(OkDecks, NoEntryKeepsTheStoredCount) {
    EXPECT_EQ(decksToSave(0, 3), 1);
    EXPECT_EQ(decksToSave(3, 1), 4);
    EXPECT_EQ(decksToSave(-1, 3), 3);
    EXPECT_EQ(decksToSave(7, 2), 2);
}

// Each row changes the defaults (stored and chosen alike) into one situation; the first test that
// holds is the answer.
TEST(RestartTests, EachChangeFindsItsTestInOrder) {
    using Edit = std::function<void(StoredOptions&, ChosenOptions&)>;
    struct Case {
        const char* what;
        Edit edit;
        // This is the number of the first restart test that holds, or 0 when none does.
        int test;
    };
    // The level rows follow 4 + 3 × seat + (stored level − 1), with left, top and right as seats
    // 0, 1 and 2; for example, the top seat with its stored default 2 changed gives 4 + 3 + 1 = 8.
    // A chosen rank entry is zero-based, so entry 12 against stored rank 13 is the same rank and
    // needs no restart.
    const Case cases[] = {
        {"nothing changed", [](StoredOptions&, ChosenOptions&) {}, 0},
        {"normal to optimised", [](StoredOptions&, ChosenOptions& c) { c.animation = 2; }, 0},
        {"optimised to normal", [](StoredOptions& s, ChosenOptions&) { s.animation = 2; }, 0},
        {"decks", [](StoredOptions&, ChosenOptions& c) { c.deckEntry = 2; }, 1},
        {"deck list without entry", [](StoredOptions& s, ChosenOptions& c) { s.decks = 3, c.deckEntry = -1; },
         0},
        {"animation back on", [](StoredOptions& s, ChosenOptions& c) { s.animation = 3, c.animation = 2; },
         2},
        {"animation off", [](StoredOptions& s, ChosenOptions& c) { s.animation = 2, c.animation = 3; }, 3},
        {"left from 1", [](StoredOptions& s, ChosenOptions&) { s.levels[0] = 1; }, 4},
        {"left from 2", [](StoredOptions& s, ChosenOptions&) { s.levels[0] = 2; }, 5},
        {"left from 3", [](StoredOptions&, ChosenOptions& c) { c.levels[0] = 1; }, 6},
        {"top from 1", [](StoredOptions& s, ChosenOptions&) { s.levels[1] = 1; }, 7},
        {"top from 2", [](StoredOptions&, ChosenOptions& c) { c.levels[1] = 3; }, 8},
        {"top from 3", [](StoredOptions& s, ChosenOptions&) { s.levels[1] = 3; }, 9},
        {"right from 1", [](StoredOptions& s, ChosenOptions&) { s.levels[2] = 1; }, 10},
        {"right from 2", [](StoredOptions&, ChosenOptions& c) { c.levels[2] = 1; }, 11},
        {"right from 3", [](StoredOptions& s, ChosenOptions&) { s.levels[2] = 3; }, 12},
        {"random to pattern",
         [](StoredOptions&, ChosenOptions& c) { c.back = BackMode::Pattern, c.markerOn = 0; }, 13},
        {"random to own picture", [](StoredOptions&, ChosenOptions& c) { c.back = BackMode::Picture; }, 13},
        {"own picture to random",
         [](StoredOptions& s, ChosenOptions& c) { s.back = 9, s.backPath = c.backPath = "/p.png"; }, 14},
        {"own picture, same path",
         [](StoredOptions& s, ChosenOptions& c) {
             // The comma operator chains the assignments. The same path in the store and in the
             // choice, with the own picture still chosen, needs no restart.
             s.back = 9, s.backPath = c.backPath = "/p.png", c.back = BackMode::Picture;
         },
         0},
        {"own picture, other path",
         [](StoredOptions& s, ChosenOptions& c) {
             // A different path answers the picture-path test rather than the back-mode tests.
             s.back = 9, s.backPath = "/p.png", c.backPath = "/q.png", c.back = BackMode::Picture;
         },
         kPicturePathTest},
        {"own picture, path differs by a blank",
         [](StoredOptions& s, ChosenOptions& c) {
             // Paths are compared as typed, so one trailing blank already counts as a different
             // path.
             s.back = 9, s.backPath = "/p.png", c.backPath = "/p.png ", c.back = BackMode::Picture;
         },
         kPicturePathTest},
        {"rank chosen", [](StoredOptions&, ChosenOptions& c) { c.rankEntry = 11; }, 16},
        {"wild cards off", [](StoredOptions& s, ChosenOptions&) { s.wildRank = 5; }, 16},
        {"same rank", [](StoredOptions& s, ChosenOptions& c) { s.wildRank = 13, c.rankEntry = 12; }, 0},
        {"pattern 0 to 4",
         [](StoredOptions& s, ChosenOptions& c) { s.back = 0, c.back = BackMode::Pattern, c.markerOn = 4; },
         17},
        {"pattern to random", [](StoredOptions& s, ChosenOptions&) { s.back = 5; }, 17},
        {"same pattern",
         [](StoredOptions& s, ChosenOptions& c) { s.back = 5, c.back = BackMode::Pattern, c.markerOn = 5; },
         0},
        // Two changes at once: the earlier test answers.
        {"decks and left level", [](StoredOptions&, ChosenOptions& c) { c.deckEntry = 1, c.levels[0] = 2; },
         1},
        {"left level and back",
         [](StoredOptions&, ChosenOptions& c) { c.levels[0] = 2, c.back = BackMode::Picture; }, 6},
        {"restore defaults over levels 1, 1, 1",
         [](StoredOptions& s, ChosenOptions&) {
             // All three seats differ from their defaults at once, and the left seat's test, the
             // earliest, answers.
             s.levels = {1, 1, 1};
         },
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StoredOptions stored;
        // Each case starts from freshly built default options, so no row's edits carry over to the
        // next.
        ChosenOptions chosen;
        c.edit(stored, chosen);
        EXPECT_EQ(firstRestartTest(stored, chosen), c.test);
    }
}

}  // namespace
}  // namespace qelvo
