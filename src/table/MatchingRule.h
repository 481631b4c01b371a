#pragma once
// The rules of play every seat follows, as pure functions: which card answers which, which may be
// covered, which play names the next suit, and the suit wheel's places. The human's handlers ask them
// of his hand; the computer seats' engine reads codes its own way and asks for the wheel's suit.
#include <QChar>
#include <QString>
#include <array>

namespace qelvo {

// The five codes of a hand, slot 0 to 4; the empty text is an empty slot.
using HandCodes = std::array<QString, 5>;

// What a card is measured against: the suit wheel's resting place (0 no suit yet, -480 A, -960 B,
// -1440 C, -1920 D), the card to answer (the previous seat's spot) and the wild rank (-1 none).
struct Answering {
    double wheelTop = 0;
    QString toAnswer;
    int wildRank = -1;
};

// The wheel's place for suit A; each later suit lies one more step on.
inline constexpr double kSuitStep = -480;
// The suit letter 'A'..'D' the wheel rests on; a null QChar for no suit or any other place. Asked at
// every move and every card the human weighs: inline.
inline QChar wheelSuit(double wheelTop) {
    for (int i = 0; i < 4; ++i)
        if (wheelTop == kSuitStep * (i + 1)) return QChar(u'A' + i);
    return {};
}
// The wheel target that turns the wheel to a suit letter ("-480" for A ... "-1920" for D); the
// empty text for any other letter.
QString suitTarget(QChar suit);

bool isWildRank(const QString& card, int wildRank);
// With no suit set every card may be played; otherwise a card of the suit, of the rank of the card
// to answer (unless that is a joker), a joker or a wild-rank card. No card is played from an
// empty slot.
bool mayPlay(const QString& card, const Answering& a);
// Every card but jokers and wild-rank cards may be covered.
bool mayCover(const QString& card, int wildRank);
// A rank match, a joker or a wild-rank card lets the player name the next suit, whatever the
// current suit.
bool changesSuit(const QString& card, const QString& toAnswer, int wildRank);
// The first slot holding a card of the suit that is not of the wild rank; -1 when there is none.
int findSuitCard(const HandCodes& hand, QChar suit, int wildRank);

}  // namespace qelvo
