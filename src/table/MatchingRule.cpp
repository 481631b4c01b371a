#include "table/MatchingRule.h"

#include <array>

#include "forms/Val.h"
#include "table/Cards.h"

namespace qelvo {

namespace {

constexpr double kSuitStep = -480;

bool holdsCard(const QString& code) { return holdsCode(code); }

}  // namespace

QChar wheelSuit(double wheelTop) {
    for (int i = 0; i < 4; ++i)
        if (wheelTop == kSuitStep * (i + 1)) return QChar(u'A' + i);
    return {};
}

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

bool isWildRank(const QString& card, int wildRank) { return holdsCard(card) && cardRank(card) == wildRank; }

bool mayPlay(const QString& card, const Answering& a) {
    if (!holdsCard(card)) return false;
    if (a.wheelTop == 0) return true;
    const QChar suit = wheelSuit(a.wheelTop);
    const bool ofSuit = !suit.isNull() && cardSuit(card) == suit;
    const bool rankMatch = !isJoker(a.toAnswer) && cardRank(a.toAnswer) == cardRank(card);
    return ofSuit || rankMatch || isJoker(card) || isWildRank(card, a.wildRank);
}

bool mayCover(const QString& card, int wildRank) {
    return holdsCard(card) && !isJoker(card) && !isWildRank(card, wildRank);
}

bool changesSuit(const QString& card, const QString& toAnswer, int wildRank) {
    if (!holdsCard(card)) return false;
    const bool rankMatch = !isJoker(toAnswer) && cardRank(toAnswer) == cardRank(card);
    return rankMatch || isJoker(card) || isWildRank(card, wildRank);
}

int findSuitCard(const HandCodes& hand, QChar suit, int wildRank) {
    for (int k = 0; k < int(hand.size()); ++k)
        if (holdsCard(hand[k]) && cardSuit(hand[k]) == suit && !isWildRank(hand[k], wildRank)) return k;
    return -1;
}

}  // namespace qelvo
