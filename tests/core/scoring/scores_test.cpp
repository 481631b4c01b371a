// Round scores, the winner, places and the highest-total marks, over whole tenths.
#include "scoring/Scores.h"

#include <gtest/gtest.h>

#include "support/QtPrinters.h"

namespace qelvo {
namespace {

// Captions are read into whole tenths and written back. A trailing 点 is ignored, and text that
// does not parse, such as "" or "x3", reads as 0. The written form drops a zero tenth, so 170
// gives "17", while 125 gives "12.5" and -5 gives "-0.5".
TEST(Tenths, ReadAndWriteTheCaptionsOfTheGame) {
    struct Case {
        const char* text;
        Tenths tenths;
        const char* written;
    } cases[] = {
        {"17点", 170, "17"},  {"12.5点", 125, "12.5"}, {"0.5点", 5, "0.5"},
        {"", 0, "0"},         {"x3", 0, "0"},          {"37.5", 375, "37.5"},
        {"165", 1650, "165"}, {"-0.5", -5, "-0.5"},    {"10.4", 104, "10.4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tenthsOf(QString::fromUtf8(c.text)), c.tenths);
        EXPECT_EQ(tenthsText(c.tenths), QString::fromUtf8(c.written));
    }
    // scoreCaption is the written form followed by 点, so 5 tenths gives "0.5点".
    EXPECT_EQ(scoreCaption(5), QStringLiteral("0.5点"));
}

TEST(Tenths, SumsDoNotDrift) {
    Tenths total = 0;
    // The three rows read as 98 + 3 + 3 = 104 tenths. Being integers, they add with no rounding
    // error, so the total writes as exactly "10.4".
    for (const char* row : {"9.8点", "0.3点", "0.3点"}) total += tenthsOf(QString::fromUtf8(row));
    EXPECT_EQ(tenthsText(total), QStringLiteral("10.4"));
    // A long game of halves and tenths stays exact.
    total = 0;
    // A thousand single tenths make 1000 tenths, which writes as the whole number "100".
    for (int i = 0; i < 1000; ++i) total += tenthsOf(u"0.1");
    EXPECT_EQ(tenthsText(total), QStringLiteral("100"));
}

TEST(SeatScore, CountsRanksOrThePointsTable) {
    // The table is indexed by rank minus one: rank 1 scores 5 and ranks 10 to 13 score 100.
    PointsTable table = std::array<Tenths, 13>{5, 20, 30, 40, 50, 60, 70, 80, 90, 100, 100, 100, 100};
    struct Case {
        QStringList codes;
        bool withTable;
        Tenths score;
    } cases[] = {
        {{}, false, 0},
        {{}, true, 0},
        {{"13C", "1A", "5D"}, false, 190},
        {{"13C", "1A", "5D"}, true, 155},
        {{"1B"}, true, 5},
        // A joker dropped in by a cheat counts like rank 1 or 2.
        {{"2E"}, false, 20},
        {{"2E"}, true, 20},
        // Garbage outside the table counts its own number, never reads outside the table.
        {{"0A", "99Z"}, true, 990},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.codes.join(',').toStdString() + (c.withTable ? " with table" : ""));
        EXPECT_EQ(seatScore(c.codes, c.withTable ? table : std::nullopt), c.score);
    }
}

// The lowest score wins. Ties go to the earliest seat in the order X, Z, S, Y, so X, the human,
// wins any tie it is in. For example, 120 for both Z and S names Z.
TEST(RoundWinner, LowestWinsEarliestComputerOnTiesHumanOnEveryTie) {
    struct Case {
        SeatTenths scores;  // X, Z, S, Y
        Seat winner;
    } cases[] = {
        {{150, 120, 120, 200}, Seat::Z},  // left before top on a tie
        {{150, 150, 200, 180}, Seat::X},  // the human wins a tie
        {{0, 0, 0, 0}, Seat::X},
        {{10, 20, 30, 5}, Seat::Y},
        {{100, 90, 40, 40}, Seat::S},
        {{5, 200, 300, 5}, Seat::X},
        {{99990, 99990, 99990, 99980}, Seat::Y},  // far above 999 still names a winner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.scores));
        EXPECT_EQ(roundWinner(c.scores), c.winner);
    }
}

// The human's place is 1 plus the number of seats with a strictly lower total. For {300, 100, 200,
// 300}, Z and S are lower, so X is third (季军). The red marks fall on every seat holding the
// highest total, and on none when all totals are 0.
TEST(Places, FromTheTotalsWithTiesSharingTheBetterPlace) {
    struct Case {
        SeatTenths totals;  // X, Z, S, Y
        const char16_t* place;
        std::array<bool, 4> red;
    } cases[] = {
        {{300, 300, 200, 500}, u"亚军", {false, false, false, true}},
        {{400, 400, 400, 400}, u"冠军", {true, true, true, true}},
        {{100, 900, 900, 300}, u"冠军", {false, true, true, false}},
        {{900, 100, 200, 300}, u"垫底", {true, false, false, false}},
        {{300, 100, 300, 300}, u"亚军", {true, false, true, true}},
        {{300, 100, 200, 300}, u"季军", {true, false, false, true}},
        {{0, 0, 0, 0}, u"冠军", {false, false, false, false}},
        // Four decks and cover-all reach totals far above 600.
        {{7000, 6500, 9000, 100}, u"季军", {false, false, true, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.totals));
        EXPECT_EQ(placeName(humanPlace(c.totals)), QString::fromUtf16(c.place));
        EXPECT_EQ(highestTotals(c.totals), c.red);
    }
    // Places 1 to 4 map to blue, magenta, orange and red.
    EXPECT_EQ(placeColor(1), RGB(0, 0, 255));
    EXPECT_EQ(placeColor(2), RGB(255, 0, 255));
    EXPECT_EQ(placeColor(3), RGB(255, 128, 0));
    EXPECT_EQ(placeColor(4), RGB(255, 0, 0));
}

// The game ends only strictly above 200 points, that is above 2000 tenths, so 2001 tenths already
// passes.
TEST(GameEnd, OnlyATotalAbove200) {
    EXPECT_FALSE(passedGameEnd(tenthsOf(u"200")));
    EXPECT_TRUE(passedGameEnd(tenthsOf(u"200.5")));
    EXPECT_TRUE(passedGameEnd(tenthsOf(u"200.1")));
}

// The shortening depends on the seat and on the out marks. For S, a five-character name becomes
// three characters plus "..." even when nobody is out, while Y keeps "abcde" whole. Z cuts "四个字符"
// to "四个.." only when Z itself is out. S cuts "长长的名字" to two characters plus ".." once anybody is
// out. Only the seat that is out gets "（出局）".
TEST(ColumnHeader, ShortensLongNamesAndKeepsTheOutMark) {
    struct Case {
        Seat seat;
        const char16_t* name;
        bool anybodyOut, out;
        const char16_t* header;
    } cases[] = {
        {Seat::Z, u"逗你玩", false, false, u"逗你玩"},
        {Seat::Z, u"逗你玩", true, true, u"逗你玩（出局）"},
        {Seat::Z, u"四个字符", false, false, u"四个字符"},
        {Seat::Z, u"四个字符", true, false, u"四个字符"},
        {Seat::Z, u"四个字符", true, true, u"四个..（出局）"},
        {Seat::S, u"小二黑", true, false, u"小二黑"},
        {Seat::S, u"长长的名字", false, false, u"长长的..."},
        {Seat::S, u"长长的名字", true, false, u"长长.."},
        {Seat::S, u"长长的名字", true, true, u"长长..（出局）"},
        {Seat::Y, u"好大胆", true, true, u"好大胆（出局）"},
        {Seat::Y, u"abcde", true, true, u"ab..（出局）"},
        {Seat::Y, u"abcde", false, false, u"abcde"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString());
        EXPECT_EQ(columnHeader(c.seat, QString::fromUtf16(c.name), c.anybodyOut, c.out),
                  QString::fromUtf16(c.header));
    }
}

}  // namespace
}  // namespace qelvo
