#pragma once
// What any computer move must respect whatever led to it: shared by the property test and the fuzz
// target, which both throw arbitrary tables at the decision engine.
#include "computer/Decision.h"
#include "table/MatchingRule.h"

namespace qelvo::testing {

// Why the decision breaks the rules of the table, or nullptr when it keeps them: judged on the codes
// the seat read (`hand`, `toAnswer`) by the rules every seat follows, not by the seat's own reading.
inline const char* illegalMove(const Hand& hand, const QString& toAnswer, const SeatView& v,
                               const Decision& d) {
    const bool wheelTurns = !d.wheelTarget.isEmpty();
    if (wheelTurns && d.wheelTarget != "-480" && d.wheelTarget != "-960" && d.wheelTarget != "-1440" &&
        d.wheelTarget != "-1920")
        return "the wheel turns to no suit";
    if (d.preference.suit < u'A' || d.preference.suit > u'D') return "the preferred suit is no suit";
    if (d.kind == MoveKind::None)
        return wheelTurns || d.alert ? "no move, yet the wheel or the alert moves" : nullptr;
    if (d.slot < 0 || d.slot > 4 || hand[std::size_t(d.slot)].trimmed().isEmpty())
        return "moves an empty slot";
    const QString& card = hand[std::size_t(d.slot)];
    const bool joker = isJoker(card), wildRank = isWildRank(card, v.wildRank);
    if (d.alert != (d.kind == MoveKind::Play && !joker && wildRank))
        return "the alert does not follow a wild-rank play";
    if (d.kind == MoveKind::Cover)
        return joker || wildRank ? "covers a wild card" : wheelTurns ? "a cover turns the wheel" : nullptr;
    const QChar suit = wheelSuit(v.wheelTop);
    switch (d.play) {
        case PlayKind::Opening:
            if (v.wheelTop != 0) return "opens with a suit set";
            return wheelTurns ? nullptr : "an opening does not turn the wheel";
        case PlayKind::Plain:
            if (cardSuit(card) != suit || wildRank || cardRank(card) == cardRank(toAnswer))
                return "follows with a card that is not a plain card of the suit";
            return wheelTurns ? "following suit turns the wheel" : nullptr;
        case PlayKind::RankMatch:
            if (suit.isNull() || joker || wildRank || isJoker(toAnswer) ||
                cardRank(card) != cardRank(toAnswer))
                return "a rank match of another rank";
            break;
        case PlayKind::Wild:
            if (suit.isNull() || !(joker || wildRank)) return "a wild play of a plain card";
            break;
    }
    return wheelTurns == v.nextHandHasCard ? nullptr
                                           : "the suit changes although nobody can answer, or stays";
}

}  // namespace qelvo::testing
