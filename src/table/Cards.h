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

// A slot holds a card unless its code is blank: empty or white space only.
inline bool holdsCode(QStringView code) {
    for (QChar c : code)
        if (!c.isSpace()) return true;
    return false;
}
inline bool holdsCode(const QString& code) { return holdsCode(QStringView(code)); }

// A code as the rules ask about it, read once: the number it starts with (as Val reads it), its last
// character (the suit letter of a card) and whether it holds a card at all. Every card of a hand is
// read at every move: the reading is inline and the codes are not copied.
struct CodeReading {
    double number = 0;
    char16_t last = 0;  // 0 for the empty code
    bool held = false;
    int rank() const { return int(number); }
    bool joker() const { return last == u'E'; }
};
// Any code, read the general way (Val for the number).
CodeReading readCodeGenerally(QStringView code);
// A code of one or two digits and a letter, the form of every card, is read here in place; any other
// text the general way, with the same results.
inline CodeReading readCode(QStringView code) {
    const qsizetype n = code.size();
    const char16_t* p = code.utf16();
    if (n == 2 || n == 3) {
        const unsigned first = unsigned(p[0]) - u'0', second = unsigned(p[1]) - u'0';
        const char16_t last = p[n - 1];
        // The number stops at the last character; a leading digit is no blank, so the slot holds a card.
        if (first <= 9 && unsigned(last) - u'0' > 9 && last != u'.') {
            if (n == 2) return {double(first), last, true};
            if (second <= 9) return {double(first * 10 + second), last, true};
        }
    }
    if (n == 0) return {};
    return readCodeGenerally(code);
}
inline CodeReading readCode(const QString& code) { return readCode(QStringView(code)); }

// The number a code starts with, as Val reads it.
inline double codeNumber(const QString& code) { return readCode(code).number; }
// Rank 1..13 of a code (lenient: leading digits), suit letter of a code (its last character).
inline int cardRank(const QString& code) { return int(codeNumber(code)); }
inline QChar cardSuit(const QString& code) { return code.isEmpty() ? QChar() : code.back(); }
inline bool isJoker(const QString& code) { return cardSuit(code) == u'E'; }

// Card index 0..53 of a code ("1A".."13D", "1E", "2E"): (suit letter - 'A') * 13 + rank - 1.
// -1 for a code that names no card (empty, unknown letter, rank out of range).
inline int cardIndex(const CodeReading& code) {
    const int rank = code.rank();
    if (code.last >= u'A' && code.last <= u'D' && rank >= 1 && rank <= 13)
        return (code.last - u'A') * 13 + rank - 1;
    if (code.last == u'E' && (rank == 1 || rank == 2)) return 51 + rank;
    return -1;
}
inline int cardIndex(const QString& code) { return cardIndex(readCode(code)); }
// The code of a card index 0..53; the empty text for any other number.
QString cardCode(int index);
// The wild rank a hidden label holds, as the rules compare it with a card's rank: a whole number, or
// -1 (no card's rank) for "-1" and for any number no card can have, such as 2.5.
inline int wildRankOfNumber(double v) { return v >= 1 && v <= 13 && v == int(v) ? int(v) : -1; }
inline int wildRankOf(const QString& caption) { return wildRankOfNumber(Val(caption)); }

// Left of pile slot i (1-based) for the given number of decks, the template slot 0 lying at left0:
// every decks-th card steps 20 twips to the right.
inline double pileSlotLeft(double left0, int slot, int decks) {
    if (decks < 1) decks = 1;
    return left0 + 20.0 * (slot / decks);
}

}  // namespace qelvo
