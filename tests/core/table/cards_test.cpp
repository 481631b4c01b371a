// Card codes, seats and pile slots: the vocabulary every part of the table shares.
#include "table/Cards.h"

#include <gtest/gtest.h>

namespace qelvo {
namespace {

// Indices run from rank minus one plus 13 per suit from A to D, then 52 and 53 for the jokers 1E
// and 2E. For example, 13D is 12 + 39 = 51, and 05B is 4 + 13 = 17. A trailing space makes the
// last character a space, so "3A " has no index.
TEST(Cards, CodeToIndex) {
    struct Case {
        const char* code;
        int index;
    };
    const Case cases[] = {
        {"1A", 0},
        {"13A", 12},
        {"1B", 13},
        {"13D", 51},
        {"1E", 52},
        {"2E", 53},
        {"3E", -1},
        {"14A", -1},
        {"0A", -1},
        {"", -1},
        {"A", -1},
        {"1F", -1},
        {"1a", -1},
        {"E", -1},
        {"-1A", -1},
        // Read leniently, as every rule reads a code: the leading number and the last letter.
        {" 3A", 2},
        {"05B", 17},
        {"1.5A", 0},
        {"3A ", -1},
        {"2.E", 53},
        {"3", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(cardIndex(c.code), c.index) << '"' << c.code << '"';
}

TEST(Cards, CodesReadAsValReadsTheirNumbers) {
    // Cards in their own form, and texts a hand never holds that the in-place reading must hand on.
    const char* const codes[] = {"1A",  "13D", "2E",  "0A",   "99Z", "9",   "13",  "1.5A", "12.",  "3.",
                                 " 3A", "-1A", "+2B", "123A", "",    "A",   "..",  "1 A",  "12D ", "٣A",
                                 "  ",  "\t",  "7　", "3 ",   "1E",  "10E", "05B", "5.B",  "9-",   "1\n"};
    // For every text, the single readCode pass must agree with Val on the number, keep the last
    // character, and mark any non-blank text as held.
    for (const char* text : codes) {
        SCOPED_TRACE(::testing::Message() << '"' << text << '"');
        const QString code = QString::fromUtf8(text);
        const CodeReading read = readCode(code);
        EXPECT_EQ(read.number, Val(code));
        EXPECT_EQ(read.last, code.isEmpty() ? u'\0' : code.back().unicode());
        EXPECT_EQ(read.held, !code.trimmed().isEmpty());
        EXPECT_EQ(read.rank(), int(Val(code)));
        EXPECT_EQ(read.joker(), code.endsWith(u'E'));
        EXPECT_EQ(codeNumber(code), Val(code));
        EXPECT_EQ(cardRank(code), int(Val(code)));
    }
}

TEST(Cards, WildRankIsAWholeRankOrNone) {
    struct Case {
        const char* caption;
        int rank;
    };
    // Only a leading whole number from 1 to 13 is a wild rank. 2.5, 0, 14 and an overflowing
    // number give -1, while 12.0, 7abc and 1e3 read as 12, 7 and 1.
    const Case cases[] = {
        {"1", 1}, {"7", 7},    {"13", 13}, {"-1", -1},   {"0", -1}, {"14", -1}, {"2.5", -1},
        {"", -1}, {"7abc", 7}, {" 3", 3},  {"12.0", 12}, {"x", -1}, {"1e3", 1}, {"99999999999", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(wildRankOf(c.caption), c.rank) << '"' << c.caption << '"';
}

TEST(Cards, EveryIndexRoundTripsThroughItsCode) {
    // Every index below kCardsPerDeck must survive the trip to its code and back, and only 52 and
    // up are jokers.
    for (int i = 0; i < kCardsPerDeck; ++i) {
        const QString code = cardCode(i);
        EXPECT_EQ(cardIndex(code), i) << code.toStdString();
        EXPECT_EQ(isJoker(code), i >= 52) << code.toStdString();
    }
    // Indices outside the deck give an empty code.
    EXPECT_EQ(cardCode(-1), "");
    EXPECT_EQ(cardCode(kCardsPerDeck), "");
}

TEST(Seats, TurnOrderIsXZSY) {
    struct Case {
        Seat seat, next, previous;
        char letter;
    };
    // Turn order runs X, Z, S, Y and then back to X.
    const Case cases[] = {
        {Seat::X, Seat::Z, Seat::Y, 'X'},
        {Seat::Z, Seat::S, Seat::X, 'Z'},
        {Seat::S, Seat::Y, Seat::Z, 'S'},
        {Seat::Y, Seat::X, Seat::S, 'Y'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.letter);
        EXPECT_EQ(nextSeat(c.seat), c.next);
        EXPECT_EQ(previousSeat(c.seat), c.previous);
        EXPECT_EQ(seatLetter(c.seat), QChar(c.letter));
        // The out value starts on a different seat so a successful read visibly overwrites it.
        Seat back = Seat::X == c.seat ? Seat::Y : Seat::X;
        EXPECT_TRUE(seatFromLetter(QString(QChar(c.letter)), &back));
        EXPECT_EQ(back, c.seat);
    }
    // -1 wraps to the last seat, Y.
    EXPECT_EQ(seatAt(-1), Seat::Y);
    // Invalid text returns false, even with a null out pointer.
    EXPECT_FALSE(seatFromLetter("x", nullptr));
    EXPECT_FALSE(seatFromLetter("XZ", nullptr));
}

TEST(Cards, PileSlotsStepEveryDecksthCard) {
    struct Case {
        int decks, slot;
        double left;
    };
    // The expected lefts fit 1440 plus 20 for each whole group of decks slots. With 4 decks, slots
    // 1 to 3 stay at 1440, slot 4 steps to 1460, and slot 216 gives 216 / 4 = 54 steps, reaching
    // 2520.
    const Case cases[] = {
        {1, 1, 1460}, {1, 2, 1480}, {1, 54, 2520}, {4, 1, 1440},   {4, 2, 1440},
        {4, 3, 1440}, {4, 4, 1460}, {4, 5, 1460},  {4, 216, 2520},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pileSlotLeft(1440, c.slot, c.decks), c.left) << c.decks << " decks, slot " << c.slot;
}

}  // namespace
}  // namespace qelvo
