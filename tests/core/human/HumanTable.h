#pragma once
// The table at the human's turn, set up card by card for the human's moves.
#include <QStringList>

#include "human/HumanHand.h"
#include "support/GameFixture.h"

namespace qelvo::testing {

struct HumanTable : GameFixture {
    // The loaded table at the human's turn: his lamp lit, the table ready, the wheel at `wheelTop`
    // (0: no suit yet), `toAnswer` on the right seat's spot, the left seat holding cards.
    explicit HumanTable(const char* hand = "3A,7B,9C,1D,1E", double wheelTop = 0,
                        const char* toAnswer = "5A") {
        start();
        TableForm& f = table();
        setHand(Seat::X, hand);
        setHand(Seat::Z, "2A,2B,2C,2D,3D");
        f.putOutLamps();
        f.setLamp(Seat::X, true);
        f.TableReady = true;
        f.HumanMayAct = true;
        f.Picture2->Top = wheelTop;
        f.ImgYC->Tag = QString::fromLatin1(toAnswer);
        f.ImgYC->Picture = f.facePicture(f.ImgYC->Tag);
    }

    // "13A,2B,,1E,5A": the five slots, an empty part for an empty slot.
    void setHand(Seat seat, const char* text) {
        const QStringList cards = QString::fromLatin1(text).split(u',');
        TableForm& f = table();
        for (int i = 0; i < 5; ++i) {
            const QString code = i < cards.size() ? cards[i] : QString();
            f.hand(seat)[i]->Tag = code;
            f.hand(seat)[i]->Picture =
                code.isEmpty() ? Picture() : (seat == Seat::X ? f.facePicture(code) : f.backPicture());
        }
    }
    QString hand(Seat seat = Seat::X) const {
        QStringList out;
        for (int i = 0; i < 5; ++i) out << table().hand(seat)[i]->Tag;
        return out.join(u',');
    }
    void setWild(int rank) { table().Lbljilu13->Caption = QString::number(rank); }
    // A pile of the given cards, the last one on top.
    void setPile(const QStringList& cards) {
        TableForm& f = table();
        for (int i = 0; i < int(cards.size()); ++i) {
            f.Imgmi[i + 1]->Tag = cards[i];
            f.Imgmi[i + 1]->Picture = f.backPicture();
            f.Imgmi[i + 1]->Visible = true;
        }
        f.PileCount = int(cards.size());
    }
    // A click on a hand card, as the mouse gives it.
    void click(int slot) { table().Img1[slot]->raiseClick(); }
    int raised() const {
        int found = -1;
        for (int i = 0; i < 5; ++i)
            if (table().Img1[i]->Top == kCardRaised) found = i;
        return found;
    }
};

}  // namespace qelvo::testing
