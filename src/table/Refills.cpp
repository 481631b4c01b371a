#include "table/Refills.h"

#include "forms/Val.h"
#include "table/Game.h"
#include "table/Round.h"

namespace qelvo {

namespace {

void refill(Game& g, Seat seat, Timer* timer, Seat spotToClear) {
    TableForm& f = g.table;
    timer->setEnabled(false);
    if (seat == Seat::Y) f.HumanMayAct = true;
    const bool pileWasEmpty = f.PileCount == 0;
    ControlArray<Image>& hand = f.hand(seat);
    for (int i = 0; i <= 4 && f.PileCount > 0; ++i) {
        Image* slot = hand[i];
        if (!slot->Tag.isEmpty()) continue;
        Image* top = f.Imgmi[f.PileCount];
        slot->Tag = top->Tag;
        slot->Picture = seat == Seat::X ? f.facePicture(top->Tag) : f.backPicture();
        // The card leaves the pile before pending events run, so another refill that runs in
        // that moment cannot take it too.
        top->Visible = false;
        top->Tag.clear();
        top->Picture.reset();
        if (showPileCount(g)) {
            if (f.PileCount > 1) {
                f.LblWZPZS->Caption = QStringLiteral("x") + NumText(f.PileCount - 1);
            } else {
                f.LblWZPZS->Visible = false;
                f.LblWZPZS->Caption = QStringLiteral("x0");
            }
        }
        --f.PileCount;
        g.rt.DoEvents();
        if (seat == Seat::X) SortHumanHand(g);
    }
    if (pileWasEmpty && (seat == Seat::Z || seat == Seat::Y))
        for (int i = 0; i <= 4; ++i)
            if (hand[i]->Tag.isEmpty()) hand[i]->Visible = false;
    f.spot(spotToClear)->Tag.clear();
}

}  // namespace

void TXZ_Timer(Game& g) { refill(g, Seat::X, g.table.TXZ, Seat::S); }
void TZZ_Timer(Game& g) { refill(g, Seat::Z, g.table.TZZ, Seat::Y); }
void TSZ_Timer(Game& g) { refill(g, Seat::S, g.table.TSZ, Seat::X); }
void TYZ_Timer(Game& g) { refill(g, Seat::Y, g.table.TYZ, Seat::Z); }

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
