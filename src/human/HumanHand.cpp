/*
 * Reads the human's five hand slots and the table state into the rule types, and sets the play and
 * cover buttons' caption, colour and boldness. The inactive captions differ from the active ones
 * only by a space. The handlers compare captions exactly, so the caption alone carries each
 * button's state.
 */
#include "human/HumanHand.h"

#include "forms/Val.h"
#include "table/Game.h"

namespace qelvo {

namespace {

const Color kGrey = RGB(128, 128, 128);

void setLook(Label* button, const QString& caption, Color color, bool bold) {
    button->Caption = caption;
    button->ForeColor = color;
    button->font.set(&Font::bold, bold);
}

}  // namespace

HandCodes humanHand(const Game& g) {
    HandCodes hand;
    // Each slot's tag is its card code, so an empty slot puts its empty tag into the hand.
    for (int k = 0; k < 5; ++k) hand[k] = g.table.Img1[k]->Tag;
    return hand;
}

int humanWildRank(const Game& g) { return g.table.humansWildRank(); }

Answering humanAnswering(const Game& g) {
    return {g.table.Picture2->Top, g.table.ImgYC->Tag, humanWildRank(g)};
}

int firstHumanCardSlot(const Game& g) {
    for (int k = 0; k < 5; ++k)
        if (holdsCode(g.table.Img1[k]->Tag)) return k;
    return -1;
}

void setPlayButtonActive(Game& g, bool active) {
    if (active)
        setLook(g.table.LblCP, QStringLiteral("出牌"), RGB(0, 255, 0), true);
    else
        setLook(g.table.LblCP, QStringLiteral("出 牌"), kGrey, false);
}

void setCoverButtonActive(Game& g, bool active) {
    if (active)
        setLook(g.table.LblKP, QStringLiteral("扣牌"), RGB(0, 255, 255), true);
    else
        setLook(g.table.LblKP, QStringLiteral("扣 牌"), kGrey, false);
}

void greyPlayAndCover(Game& g) {
    setPlayButtonActive(g, false);
    setCoverButtonActive(g, false);
}

}  // namespace qelvo
