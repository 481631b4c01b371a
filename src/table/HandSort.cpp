#include "table/HandSort.h"

#include <algorithm>
#include <array>

#include "forms/Val.h"
#include "table/Game.h"

namespace qelvo {

void SortHumanHand(Game& g) {
    TableForm& f = g.table;
    // Each code read once: its suit's place in "ABCDE" (codes of another suit drop out) and its
    // number; the stable sorts keep the slot order among equal cards.
    struct Card {
        int suit, number;
        QString code;
    };
    // Five cards at most: sorted by insertion, which keeps equal cards in order and allocates nothing.
    const auto insertionSort = [](auto first, auto last, auto less) {
        for (auto it = first; it != last; ++it)
            std::rotate(std::upper_bound(first, it, *it, less), it, it + 1);
    };
    std::array<Card, 5> grouped;
    int cards = 0;
    for (int slot = 0; slot <= 4; ++slot) {
        const QString& code = f.Img1[slot]->Tag;
        if (code.isEmpty()) continue;
        const int suit = int(QStringView(u"ABCDE").indexOf(cardSuit(code)));
        if (suit >= 0) grouped[std::size_t(cards++)] = {suit, int(Val(code)), code};
    }
    // Grouped by suit: the hidden labels' tags.
    insertionSort(grouped.begin(), grouped.begin() + cards,
                  [](const Card& a, const Card& b) { return a.suit < b.suit; });
    // Within each suit by number 1..13: their captions (other numbers drop out).
    std::array<const Card*, 5> sorted{};
    int at = 0;
    for (int i = 0; i < cards; ++i)
        if (grouped[std::size_t(i)].number >= 1 && grouped[std::size_t(i)].number <= 13)
            sorted[std::size_t(at++)] = &grouped[std::size_t(i)];
    insertionSort(sorted.begin(), sorted.begin() + at, [](const Card* a, const Card* b) {
        return a->suit != b->suit ? a->suit < b->suit : a->number < b->number;
    });
    for (int i = 0; i <= 4; ++i) {
        Label* l = f.LbljiluW[i];
        if (i < cards)
            l->Tag = grouped[std::size_t(i)].code;
        else
            l->Tag.clear();
        l->Caption = i < at ? sorted[std::size_t(i)]->code : QStringLiteral("0");
    }
    f.LbljiluDJW->Caption = NumText(at);
    f.LbljiluDJW->Tag.clear();
    // Write back into the slots that hold a card; an empty slot stays empty.
    int next = 0;
    for (int slot = 0; slot <= 4; ++slot) {
        Image* img = f.Img1[slot];
        if (img->Tag.isEmpty() || next >= at) {
            img->Tag.clear();
            img->Picture.reset();
            continue;
        }
        img->Tag = sorted[std::size_t(next++)]->code;
        img->Picture = f.facePicture(img->Tag);
    }
}

}  // namespace qelvo
