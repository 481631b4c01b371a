#pragma once
// Seats, card codes and card indices: the vocabulary of the whole table.
#include <QString>
#include <array>

#include "forms/Val.h"

namespace qelvo {

// Seats in turn and deal order: X bottom (the human), Z left, S top, Y right.
enum class Seat { X = 0, Z = 1, S = 2, Y = 3 };

using SeatOrder = std::array<Seat, 4>;
// Turn and deal order; also the order in which the dealer's lit lamp is looked for.
inline constexpr SeatOrder kTurnOrder{Seat::X, Seat::Z, Seat::S, Seat::Y};
// Top seat first: the order in which lamps and markers are put out and the dealer marker is found.
inline constexpr SeatOrder kTopFirstOrder{Seat::S, Seat::X, Seat::Z, Seat::Y};
// The computer seats, left, top, right.
inline constexpr std::array<Seat, 3> kComputerSeats{Seat::Z, Seat::S, Seat::Y};

constexpr int seatIndex(Seat s) { return int(s); }
constexpr Seat seatAt(int index) { return Seat(((index % 4) + 4) % 4); }
constexpr Seat nextSeat(Seat s) { return seatAt(seatIndex(s) + 1); }
constexpr Seat previousSeat(Seat s) { return seatAt(seatIndex(s) + 3); }
QChar seatLetter(Seat s);
// The seat of a letter "X", "Z", "S" or "Y"; false for anything else.
bool seatFromLetter(const QString& letter, Seat* seat);

constexpr int kCardsPerDeck = 54;
constexpr int kMaxDecks = 4;

// Card index 0..53 of a code ("1A".."13D", "1E", "2E"): (suit letter - 'A') * 13 + rank - 1.
// -1 for a code that names no card (empty, unknown letter, rank out of range).
int cardIndex(const QString& code);
// The code of a card index 0..53; the empty text for any other number.
QString cardCode(int index);
// The number a code starts with, as Val reads it. A code of one or two digits and a letter, the
// form of every card, is read here without the general reading: codes are read at every move.
inline double codeNumber(const QString& code) {
    const auto digit = [](char16_t c) { return char16_t(c - u'0') <= 9; };
    const auto stops = [&](char16_t c) { return !digit(c) && c != u'.'; };
    const char16_t* p = QStringView(code).utf16();
    if (code.size() == 3 && digit(p[0]) && digit(p[1]) && stops(p[2]))
        return (p[0] - u'0') * 10 + (p[1] - u'0');
    if (code.size() == 2 && digit(p[0]) && stops(p[1])) return p[0] - u'0';
    return Val(code);
}
// Rank 1..13 of a code (lenient: leading digits), suit letter of a code (its last character).
inline int cardRank(const QString& code) { return int(codeNumber(code)); }
// The wild rank a hidden label holds, as the rules compare it with a card's rank: a whole number, or
// -1 (no card's rank) for "-1" and for any number no card can have, such as 2.5.
int wildRankOf(const QString& caption);
// These three are asked about every card of a hand at every move: they are inline.
inline QChar cardSuit(const QString& code) { return code.isEmpty() ? QChar() : code.back(); }
inline bool isJoker(const QString& code) { return cardSuit(code) == u'E'; }
// A slot holds a card unless its code is blank: empty or white space only.
inline bool holdsCode(QStringView code) {
    for (QChar c : code)
        if (!c.isSpace()) return true;
    return false;
}

// Left of pile slot i (1-based) for the given number of decks, the template slot 0 lying at left0:
// every decks-th card steps 20 twips to the right.
double pileSlotLeft(double left0, int slot, int decks);

}  // namespace qelvo
