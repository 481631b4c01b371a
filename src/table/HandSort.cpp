#include "table/HandSort.h"

#include "forms/Val.h"
#include "table/Game.h"

namespace qelvo {

void SortHumanHand(Game& g) {
    TableForm& f = g.table;
    static const QString suits = QStringLiteral("ABCDE");
    for (int i = 0; i <= 4; ++i) {
        f.LbljiluW[i]->Tag.clear();
        f.LbljiluW[i]->Caption = QStringLiteral("0");
    }
    f.LbljiluDJW->Caption = QStringLiteral("0");
    f.LbljiluDJW->Tag.clear();
    // Group by suit.
    int at = 0;
    for (QChar suit : suits)
        for (int slot = 0; slot <= 4; ++slot) {
            const QString& code = f.Img1[slot]->Tag;
            if (!code.isEmpty() && cardSuit(code) == suit) f.LbljiluW[at++]->Tag = code;
        }
    // Within each suit by number.
    at = 0;
    for (QChar suit : suits)
        for (int n = 1; n <= 13; ++n)
            for (int i = 0; i <= 4; ++i) {
                const QString& code = f.LbljiluW[i]->Tag;
                if (!code.isEmpty() && cardSuit(code) == suit && int(Val(code)) == n)
                    f.LbljiluW[at++]->Caption = code;
            }
    f.LbljiluDJW->Caption = NumText(at);
    // Write back into the slots that hold a card; an empty slot stays empty.
    int next = 0;
    for (int slot = 0; slot <= 4; ++slot) {
        Image* img = f.Img1[slot];
        if (img->Tag.isEmpty() || next >= at) {
            img->Tag.clear();
            img->Picture.reset();
            continue;
        }
        img->Tag = f.LbljiluW[next++]->Caption;
        img->Picture = f.facePicture(img->Tag);
    }
}

}  // namespace qelvo
