#include "table/MatchingRule.h"

#include <array>

#include "forms/Val.h"
#include "table/Cards.h"

namespace qelvo {

QString suitTarget(QChar suit) {
    // Named at nearly every play: the four texts are made once and shared.
    static const std::array<QString, 4> targets = [] {
        std::array<QString, 4> all;
        for (int i = 0; i < 4; ++i) all[std::size_t(i)] = NumText(int(kSuitStep) * (i + 1));
        return all;
    }();
    if (suit < u'A' || suit > u'D') return {};
    return targets[std::size_t(suit.unicode() - u'A')];
}

bool isWildRank(const QString& card, int wildRank) {
    const CodeReading c = readCode(card);
    return c.held && c.rank() == wildRank;
}

bool mayPlay(const QString& card, const Answering& a) {
    // Each code is read once; the answers below compare its parts.
    const CodeReading c = readCode(card);
    if (!c.held) return false;
    if (a.wheelTop == 0) return true;
    const QChar suit = wheelSuit(a.wheelTop);
    const bool ofSuit = !suit.isNull() && c.last == suit;
    if (ofSuit || c.joker() || c.rank() == a.wildRank) return true;
    // Only a rank match is left: only then is the card to answer read.
    const CodeReading answer = readCode(a.toAnswer);
    return !answer.joker() && answer.rank() == c.rank();
}

bool mayCover(const QString& card, int wildRank) {
    const CodeReading c = readCode(card);
    return c.held && !c.joker() && c.rank() != wildRank;
}

bool changesSuit(const QString& card, const QString& toAnswer, int wildRank) {
    const CodeReading c = readCode(card);
    if (!c.held) return false;
    const CodeReading answer = readCode(toAnswer);
    const bool rankMatch = !answer.joker() && answer.rank() == c.rank();
    return rankMatch || c.joker() || c.rank() == wildRank;
}

int findSuitCard(const HandCodes& hand, QChar suit, int wildRank) {
    for (int k = 0; k < int(hand.size()); ++k) {
        const CodeReading c = readCode(hand[std::size_t(k)]);
        if (c.held && c.last == suit && c.rank() != wildRank) return k;
    }
    return -1;
}

}  // namespace qelvo
