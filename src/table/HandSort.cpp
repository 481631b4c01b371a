#include "table/HandSort.h"

#include <array>
#include <utility>

#include "forms/Val.h"
#include "table/Game.h"

namespace qelvo {

namespace {

// A tag set to the very text it holds is left as it is.
void setText(QString& to, const QString& from) {
    if (sameHeldText(to, from)) return;
    QString copy(from);  // copied and swapped in: inline, where QString's assignment is a library call
    to.swap(copy);
}

}  // namespace

void SortHumanHand(Game& g) {
    TableForm& f = g.table;
    // It runs at every card the human takes: each slot reached without a lookup, each code read once
    // in slot order (its suit's place in "ABCDE", codes of another suit dropping out, its number and
    // face) and referred to where it lies, never copied. Both orders are built by insertion as the
    // cards are read, keeping the slot order among equal cards: grouped by suit, and sorted by suit
    // and number among the cards numbered 1..13. Five cards at most.
    struct Held {
        QString* code;
        int suit, number, face;
        int key() const { return suit * 16 + number; }
    };
    std::array<Image*, 5> hand{};
    std::array<Held, 5> held{};
    std::array<int, 5> grouped{}, sorted{};
    int cards = 0, at = 0;
    for (int slot = 0; slot <= 4; ++slot) {
        Image* img = f.handSlot(Seat::X, slot);
        hand[std::size_t(slot)] = img;
        QString& code = img->Tag;
        if (code.isEmpty()) continue;
        const CodeReading reading = readCode(code);
        if (reading.last < u'A' || reading.last > u'E') continue;
        const int c = cards++;
        const Held h{&code, reading.last - u'A', reading.rank(), cardIndex(reading)};
        held[std::size_t(c)] = h;
        int j = c;
        for (; j > 0 && held[std::size_t(grouped[std::size_t(j - 1)])].suit > h.suit; --j)
            grouped[std::size_t(j)] = grouped[std::size_t(j - 1)];
        grouped[std::size_t(j)] = c;
        if (h.number < 1 || h.number > 13) continue;
        for (j = at++; j > 0 && held[std::size_t(sorted[std::size_t(j - 1)])].key() > h.key(); --j)
            sorted[std::size_t(j)] = sorted[std::size_t(j - 1)];
        sorted[std::size_t(j)] = c;
    }
    // The hidden labels: tags grouped by suit, captions sorted (other numbers drop out).
    const QString* numbers = smallNumberTexts();
    for (int i = 0; i <= 4; ++i) {
        Label* l = f.LbljiluW[i];
        if (i < cards)
            setText(l->Tag, *held[std::size_t(grouped[std::size_t(i)])].code);
        else
            l->Tag.clear();
        l->Caption = i < at ? *held[std::size_t(sorted[std::size_t(i)])].code : numbers[0];
    }
    f.LbljiluDJW->Caption = numbers[at];
    f.LbljiluDJW->Tag.clear();
    // Write back into the slots that hold a card; an empty slot stays empty. The codes are swapped out
    // of their slots first (no copy), as a slot written early may be read later.
    std::array<bool, 5> holds{};
    for (int slot = 0; slot <= 4; ++slot) holds[std::size_t(slot)] = !hand[std::size_t(slot)]->Tag.isEmpty();
    std::array<QString, 5> taken;
    for (int c = 0; c < cards; ++c) taken[std::size_t(c)].swap(*held[std::size_t(c)].code);
    int next = 0;
    for (int slot = 0; slot <= 4; ++slot) {
        Image* img = hand[std::size_t(slot)];
        if (!holds[std::size_t(slot)] || next >= at) {
            img->Tag.clear();
            img->Picture.reset();
            continue;
        }
        const std::size_t card = std::size_t(sorted[std::size_t(next++)]);
        img->Tag.swap(taken[card]);
        // The face as facePicture gives it, assigned from where it is kept.
        img->Picture = f.facePictureAt(held[card].face);
    }
}

}  // namespace qelvo
