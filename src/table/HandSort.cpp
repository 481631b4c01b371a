#include "table/HandSort.h"

#include <algorithm>
#include <vector>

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
    std::vector<Card> grouped;
    grouped.reserve(5);
    for (int slot = 0; slot <= 4; ++slot) {
        const QString& code = f.Img1[slot]->Tag;
        if (code.isEmpty()) continue;
        const int suit = int(QStringView(u"ABCDE").indexOf(cardSuit(code)));
        if (suit >= 0) grouped.push_back({suit, int(Val(code)), code});
    }
    // Grouped by suit: the hidden labels' tags.
    std::stable_sort(grouped.begin(), grouped.end(),
                     [](const Card& a, const Card& b) { return a.suit < b.suit; });
    // Within each suit by number 1..13: their captions (other numbers drop out).
    std::vector<const Card*> sorted;
    for (const Card& c : grouped)
        if (c.number >= 1 && c.number <= 13) sorted.push_back(&c);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Card* a, const Card* b) {
        return a->suit != b->suit ? a->suit < b->suit : a->number < b->number;
    });
    for (int i = 0; i <= 4; ++i) {
        Label* l = f.LbljiluW[i];
        if (i < int(grouped.size()))
            l->Tag = grouped[std::size_t(i)].code;
        else
            l->Tag.clear();
        l->Caption = i < int(sorted.size()) ? sorted[std::size_t(i)]->code : QStringLiteral("0");
    }
    const int at = int(sorted.size());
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
