#include "table/HandSort.h"

#include <array>
#include <utility>

#include "forms/Val.h"
#include "table/Game.h"

namespace qelvo {

namespace {

// A tag set to the very text it holds is left as it is.
void setText(QString& to, const QString& from) {
    if (to.constData() == from.constData() && to.size() == from.size()) return;
    QString copy(from);  // copied and swapped in: inline, where QString's assignment is a library call
    to.swap(copy);
}

}  // namespace

void SortHumanHand(Game& g) {
    TableForm& f = g.table;
    // It runs at every card the human takes: each slot looked up once, each code read once in slot
    // order (its suit's place in "ABCDE", codes of another suit dropping out, its number and face) and
    // referred to where it lies, never copied. The sorts below move small indices and keep the slot
    // order among equal cards; five cards at most, sorted by insertion.
    std::array<Image*, 5> hand{};
    std::array<const QString*, 5> codes{};
    std::array<int, 5> suit{}, number{}, face{}, slotOf{};
    int cards = 0;
    for (int slot = 0; slot <= 4; ++slot) {
        Image* img = f.Img1[slot];
        hand[std::size_t(slot)] = img;
        const QString& code = img->Tag;
        if (code.isEmpty()) continue;
        const QChar letter = cardSuit(code);
        if (letter < u'A' || letter > u'E') continue;
        const std::size_t c = std::size_t(cards++);
        codes[c] = &code;
        slotOf[c] = slot;
        suit[c] = letter.unicode() - u'A';
        const CodeReading reading = readCode(code);
        number[c] = reading.rank();
        face[c] = cardIndex(reading);
    }
    const auto insertionSort = [](int* first, int n, auto before) {
        for (int i = 1; i < n; ++i)
            for (int j = i; j > 0 && before(first[j], first[j - 1]); --j) std::swap(first[j], first[j - 1]);
    };
    // Grouped by suit: the hidden labels' tags.
    std::array<int, 5> grouped{};
    for (int i = 0; i < cards; ++i) grouped[std::size_t(i)] = i;
    insertionSort(grouped.data(), cards,
                  [&](int a, int b) { return suit[std::size_t(a)] < suit[std::size_t(b)]; });
    // Within each suit by number 1..13: their captions (other numbers drop out).
    std::array<int, 5> sorted{};
    int at = 0;
    for (int i = 0; i < cards; ++i) {
        const int n = number[std::size_t(grouped[std::size_t(i)])];
        if (n >= 1 && n <= 13) sorted[std::size_t(at++)] = grouped[std::size_t(i)];
    }
    insertionSort(sorted.data(), at, [&](int a, int b) {
        const std::size_t x = std::size_t(a), y = std::size_t(b);
        return suit[x] != suit[y] ? suit[x] < suit[y] : number[x] < number[y];
    });
    for (int i = 0; i <= 4; ++i) {
        Label* l = f.LbljiluW[i];
        if (i < cards)
            setText(l->Tag, *codes[std::size_t(grouped[std::size_t(i)])]);
        else
            l->Tag.clear();
        if (i < at)
            l->Caption = *codes[std::size_t(sorted[std::size_t(i)])];
        else
            l->Caption = smallNumberTexts()[0];
    }
    f.LbljiluDJW->Caption = smallNumberTexts()[at];
    f.LbljiluDJW->Tag.clear();
    // Write back into the slots that hold a card; an empty slot stays empty. The codes are taken out
    // of their slots first (moved, not copied), as a slot written early may be read later.
    std::array<bool, 5> holds{};
    for (int slot = 0; slot <= 4; ++slot) holds[std::size_t(slot)] = !hand[std::size_t(slot)]->Tag.isEmpty();
    std::array<QString, 5> taken;
    for (int c = 0; c < cards; ++c)
        taken[std::size_t(c)] = std::move(hand[std::size_t(slotOf[std::size_t(c)])]->Tag);
    int next = 0;
    for (int slot = 0; slot <= 4; ++slot) {
        Image* img = hand[std::size_t(slot)];
        if (!holds[std::size_t(slot)] || next >= at) {
            img->Tag.clear();
            img->Picture.reset();
            continue;
        }
        const std::size_t card = std::size_t(sorted[std::size_t(next++)]);
        img->Tag = std::move(taken[card]);
        // The face as facePicture gives it, assigned from where it is kept.
        if (face[card] < 0)
            img->Picture.reset();
        else
            img->Picture = f.Face[face[card]]->Picture.value();
    }
}

}  // namespace qelvo
