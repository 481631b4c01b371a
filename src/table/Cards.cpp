/*
 * Converts between seats and their letters, and card indices into codes. The letter table follows
 * the Seat values, and cardCode undoes cardIndex.
 */
#include "table/Cards.h"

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

CodeReading readCodeGenerally(QStringView code) {
    return {Val(code), code.isEmpty() ? char16_t(0) : code.back().unicode(), holdsCode(code)};
}

QString cardCode(int index) {
    if (index < 0 || index >= kCardsPerDeck) return {};
    // Index 14 gives rank 14 % 13 + 1 = 2 and letter 'A' + 1, making "2B". Index 53 gives "2E", a
    // joker.
    return QString::number(index % 13 + 1) + QChar(u'A' + index / 13);
}

}  // namespace qelvo
