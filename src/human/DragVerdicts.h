#pragma once
// What a drop of a dragged hand card would do, as the colour of the target's outline: pure rules
// over the card, the hand and what the human answers.
#include <QString>
#include <optional>

#include "forms/Color.h"
#include "table/MatchingRule.h"

namespace qelvo {

// Verdict colours. Green, yellow and blue accept a drop; red refuses it; grey: a card is dragged but
// no verdict is given yet.
constexpr Color kVerdictGreen = RGB(0, 255, 0);
constexpr Color kVerdictBlue = RGB(0, 0, 255);  // a wild card spent while a plain card of the suit is held
constexpr Color kVerdictYellow = RGB(255, 255, 0);  // a card covered while one could be played
constexpr Color kVerdictRed = RGB(255, 0, 0);
constexpr Color kVerdictGrey = RGB(128, 128, 128);

// Over the human's played-card spot: green with no suit yet; with a suit, red unless the card may be
// played, blue for a wild card while a plain card of the suit is held, green otherwise. Any other
// wheel position gives no verdict (the outline keeps its colour).
std::optional<Color> playSpotVerdict(const QString& card, const HandCodes& hand, const Answering& a);
// Over the human's covered pile: red for a joker or a wild card, yellow while some card of the hand
// may be played now, green otherwise.
Color coveredPileVerdict(const QString& card, int wildRank, bool handHasPlayableCard);
// The pointer has left the press point: more than 30 twips in X or in Y.
bool beyondDragThreshold(double dx, double dy);

}  // namespace qelvo
