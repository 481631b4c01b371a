#include "human/DragVerdicts.h"

#include <cmath>

#include "table/Cards.h"

namespace qelvo {

std::optional<Color> playSpotVerdict(const QString& card, const HandCodes& hand, const Answering& a) {
    if (a.wheelTop == 0) return kVerdictGreen;
    const QChar suit = wheelSuit(a.wheelTop);
    if (suit.isNull()) return std::nullopt;
    if (!mayPlay(card, a)) return kVerdictRed;
    // A wild card never counts as a plain card of the suit, so the dragged one never makes it blue.
    if (isWildRank(card, a.wildRank) && findSuitCard(hand, suit, a.wildRank) >= 0) return kVerdictBlue;
    return kVerdictGreen;
}

Color coveredPileVerdict(const QString& card, int wildRank, bool handHasPlayableCard) {
    if (isJoker(card) || isWildRank(card, wildRank)) return kVerdictRed;
    return handHasPlayableCard ? kVerdictYellow : kVerdictGreen;
}

bool beyondDragThreshold(double dx, double dy) { return std::abs(dx) > 30 || std::abs(dy) > 30; }

}  // namespace qelvo
