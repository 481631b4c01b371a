#include "table/Cards.h"

#include <cmath>

#include "forms/Val.h"

namespace qelvo {

QChar seatLetter(Seat s) {
    static const char16_t letters[] = u"XZSY";
    return QChar(letters[seatIndex(s)]);
}

bool seatFromLetter(const QString& letter, Seat* seat) {
    static const QString letters = QStringLiteral("XZSY");
    if (letter.size() != 1) return false;
    const int i = letters.indexOf(letter[0]);
    if (i < 0) return false;
    if (seat) *seat = seatAt(i);
    return true;
}

int cardIndex(const QString& code) {
    if (code.size() < 2) return -1;
    const QChar suit = cardSuit(code);
    const int rank = cardRank(code);
    if (suit >= u'A' && suit <= u'D' && rank >= 1 && rank <= 13)
        return (suit.unicode() - u'A') * 13 + rank - 1;
    if (suit == u'E' && (rank == 1 || rank == 2)) return 51 + rank;
    return -1;
}

QString cardCode(int index) {
    if (index < 0 || index >= kCardsPerDeck) return {};
    return QString::number(index % 13 + 1) + QChar(u'A' + index / 13);
}

double pileSlotLeft(double left0, int slot, int decks) {
    if (decks < 1) decks = 1;
    return left0 + 20.0 * (slot / decks);
}

int wildRankOf(const QString& caption) {
    const double v = Val(caption);
    return v >= 1 && v <= 13 && v == std::floor(v) ? int(v) : -1;
}

}  // namespace qelvo
