// The rules of play every seat follows: which card may be played or covered (the human's buttons light
// by them), which play names the next suit, the wheel's places and the suit lookup of the drag verdict.
#include <gtest/gtest.h>

#include "support/QtPrinters.h"
#include "table/MatchingRule.h"

namespace qelvo {
namespace {

constexpr double kNone = 0, kA = -480, kB = -960, kC = -1440, kD = -1920;

struct ButtonCase {
    double wheel;
    const char* toAnswer;
    int wild;
    const char* card;
    bool play, cover;
};

TEST(MatchingRule, PlayAndCoverFollowTheWheelTheAnsweredCardAndTheWildRank) {
    const ButtonCase cases[] = {
        // No suit set: anything may be played; jokers and wild cards are still not covered.
        {kNone, "7C", -1, "9D", true, true},
        {kNone, "7C", -1, "2E", true, false},
        {kNone, "", 8, "8C", true, false},
        // Plain suit answers and a card that only covers.
        {kA, "7C", -1, "3A", true, true},
        {kA, "7C", -1, "9D", false, true},
        // Rank match against the card to answer, with or without the suit.
        {kA, "7C", -1, "7D", true, true},
        {kA, "7C", -1, "7A", true, true},
        // A joker to answer gives no rank match.
        {kB, "2E", -1, "2C", false, true},
        {kB, "2E", -1, "5B", true, true},
        {kB, "1E", -1, "1D", false, true},
        // Jokers answer anything and are never covered.
        {kD, "9A", -1, "1E", true, false},
        {kC, "9A", -1, "2E", true, false},
        // Wild rank 8: always played, never covered; wild cards off: an 8 is plain.
        {kC, "5A", 8, "8D", true, false},
        {kD, "5A", 8, "8C", true, false},
        {kC, "5A", -1, "8D", false, true},
        // An empty card to answer matches no real card's rank.
        {kA, "", -1, "4B", false, true},
        {kA, "", -1, "4A", true, true},
        // An empty slot is neither played nor covered, not even against an empty card to answer.
        {kA, "", -1, "", false, false},
        {kNone, "7C", -1, "", false, false},
        // A place between the suits sets no suit letter; the other alternatives still hold.
        {-2400, "7C", -1, "7A", true, true},
        {-2400, "7C", -1, "3A", false, true},
        // Codes are read leniently: the leading number and the last character; a blank code is no card.
        {kA, "7C", -1, " 7B", true, true},
        {kA, "7C", -1, "3A ", false, true},
        {kNone, "7C", -1, "  ", false, false},
        {kC, "5A", 1, "1.5B", true, false},
        {kB, " 5A", -1, "5D", true, true},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << "wheel " << c.wheel << ", answer '" << c.toAnswer << "', wild "
                                          << c.wild << ", card '" << c.card << "'");
        const Answering a{c.wheel, QString::fromLatin1(c.toAnswer), c.wild};
        EXPECT_EQ(mayPlay(QString::fromLatin1(c.card), a), c.play);
        EXPECT_EQ(mayCover(QString::fromLatin1(c.card), c.wild), c.cover);
    }
}

TEST(MatchingRule, RankMatchJokerAndWildCardChangeTheSuitWhateverTheWheel) {
    struct Case {
        const char* toAnswer;
        int wild;
        const char* card;
        bool changes;
    } const cases[] = {
        {"7C", -1, "7D", true}, {"7C", -1, "7C", true}, {"7C", -1, "9C", false}, {"2E", -1, "2C", false},
        {"9A", -1, "1E", true}, {"9A", -1, "2E", true}, {"9A", 8, "8B", true},   {"9A", -1, "8B", false},
        {"", -1, "5A", false},  {"", -1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "answer '" << c.toAnswer << "', card '" << c.card << "'");
        EXPECT_EQ(changesSuit(QString::fromLatin1(c.card), QString::fromLatin1(c.toAnswer), c.wild),
                  c.changes);
    }
}

TEST(MatchingRule, WheelPlacesAndTargetsNameTheSameSuits) {
    EXPECT_TRUE(wheelSuit(kNone).isNull());
    EXPECT_TRUE(wheelSuit(-2400).isNull());
    EXPECT_TRUE(wheelSuit(-500).isNull());
    const double places[] = {kA, kB, kC, kD};
    for (int i = 0; i < 4; ++i) {
        const QChar suit(u'A' + i);
        EXPECT_EQ(wheelSuit(places[i]), suit);
        EXPECT_EQ(suitTarget(suit).toDouble(), places[i]);
    }
    EXPECT_EQ(suitTarget(u'A'), QStringLiteral("-480"));
    EXPECT_EQ(suitTarget(u'D'), QStringLiteral("-1920"));
    EXPECT_TRUE(suitTarget(u'E').isEmpty());
    EXPECT_TRUE(suitTarget(QChar()).isEmpty());
}

TEST(MatchingRule, FindSuitCardPassesOverWildCardsJokersAndEmptySlots) {
    const HandCodes hand{"3C", "9C", "1E", "", "5A"};
    EXPECT_EQ(findSuitCard(hand, u'C', 3), 1);
    EXPECT_EQ(findSuitCard(hand, u'C', 9), 0);
    EXPECT_EQ(findSuitCard(hand, u'C', -1), 0);
    EXPECT_EQ(findSuitCard(hand, u'A', -1), 4);
    EXPECT_EQ(findSuitCard(hand, u'B', -1), -1);
    EXPECT_EQ(findSuitCard(HandCodes{"3C", "", "", "", ""}, u'C', 3), -1);
    EXPECT_EQ(findSuitCard(HandCodes{}, u'A', -1), -1);
}

}  // namespace
}  // namespace qelvo
