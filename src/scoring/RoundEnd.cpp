/*
 * Runs the end of a round as a chain of timers. Timer8 fires once and reveals the covered cards
 * along each seat's fan, then arms Timer6. Timer6 fills one blank result label per tick and, once
 * none is blank, names the winner and hands over to Timer7, which blinks the winner's marker and
 * lamp. The result captions tell each tick what is left, and Lbljilu10 carries the winner's score
 * (caption) and seat letter (tag) onward.
 */
#include "scoring/RoundEnd.h"

#include <algorithm>

#include "scoring/RevealFan.h"
#include "table/Game.h"
#include "table/Options.h"

namespace qelvo {

namespace {

// Seats in the order the round end treats them.
constexpr SeatOrder kLeftFirst{Seat::Z, Seat::S, Seat::Y, Seat::X};

// Element 0 of the covered labels is skipped. A UBound of 0 or below gives an empty list, and the
// max() keeps the reserve from going negative.
QStringList coveredCodes(const TableForm& f, Seat s) {
    QStringList codes;
    const ControlArray<Label>& labels = f.coveredLabels(s);
    codes.reserve(std::max(labels.UBound(), 0));
    for (int i = 1; i <= labels.UBound(); ++i) codes << labels[i]->Tag;
    return codes;
}

// Each face is loaded as a new image after the last one, at its card's fan place. A code whose
// suit is not A to D still gets a visible image, but no face picture.
void revealSeat(TableForm& f, Seat s) {
    ControlArray<Image>& images = f.revealImages(s);
    Image* templ = images[0];
    // The covered codes are read where they lie, card by card, as each face is laid.
    const ControlArray<Label>& labels = f.coveredLabels(s);
    const int n = std::max(labels.UBound(), 0);
    const RevealFan fan = revealFan(s, n, {templ->Left, templ->Top});
    templ->Move(fan.start.left, fan.start.top);
    for (int i = 0; i < n; ++i) {
        const QString& code = labels[i + 1]->Tag;
        Image* img = images.Load(images.UBound() + 1);
        img->Move(fan.cards[std::size_t(i)].left, fan.cards[std::size_t(i)].top);
        img->Visible = true;  // a loaded element already lies in front of the others
        const QChar suit = cardSuit(code);
        if (suit >= u'A' && suit <= u'D') img->Picture = f.facePicture(code);
    }
}

// Scores the first unscored seat; false when all four are scored already.
bool scoreNextSeat(Game& g) {
    // A seat counts as scored once its result caption is non-blank. RoundReset clears these
    // captions, so each call fills exactly one until all four hold a score.
    TableForm& f = g.table;
    for (Seat s : kLeftFirst) {
        Label* result = f.resultLabel(s);
        if (!result->Caption->trimmed().isEmpty()) continue;
        result->Caption = scoreCaption(seatScore(coveredCodes(f, s), pointsTable(g)));
        result->ToolTipText = result->Caption;
        return true;
    }
    return false;
}

void nameWinner(Game& g) {
    TableForm& f = g.table;
    // Timer6 is stopped first, and this is what ends Timer6_Timer's all-at-once loop.
    f.Timer6->setEnabled(false);
    SeatTenths scores{};
    for (Seat s : kTurnOrder) scores[seatIndex(s)] = tenthsOf(f.resultLabel(s)->Caption);
    // A strict comparison keeps the earlier of Z, S and Y on a tie, and the human wins any tie
    // with the best of them.
    const Seat winner = roundWinner(scores);
    f.Lbljilu10->Caption = tenthsText(scores[seatIndex(winner)]);
    f.Lbljilu10->Tag = QString(seatLetter(winner));
    QString name;
    for (const Label* l : f.nameLabels(winner)) name += l->Caption.value();
    f.LblSYL->Caption = winner == Seat::X ? QStringLiteral("恭喜，") + name + QStringLiteral("赢了！")
                                          : name + QStringLiteral("赢了！");
    f.LblSYL->Visible = true;
    f.Timer7->setEnabled(true);
}

}  // namespace

PointsTable pointsTable(const Game& g) {
    const TableForm& f = g.table;
    if (!holdsCode(f.LblLSD[0]->Caption)) return std::nullopt;  // blank: no points table
    std::array<Tenths, 13> table{};
    for (int r = 0; r < 13; ++r) table[r] = tenthsOf(f.LblLSD[r]->Caption);
    return table;
}

void Timer8_Timer(Game& g) {
    g.table.Timer8->setEnabled(false);
    RevealCoveredCards(g);
}

void RevealCoveredCards(Game& g) {
    TableForm& f = g.table;
    f.TableReady = false;
    for (Seat s : kLeftFirst) f.coveredPile(s)->Picture.reset();
    for (Seat s : kLeftFirst) f.spot(s)->Picture.reset();
    for (Seat s : kLeftFirst) revealSeat(f, s);
    f.Timer6->setEnabled(true);
    for (Seat s : kLeftFirst) f.resultLabel(s)->Visible = true;
    f.putOutMarkers();
    f.putOutLamps();
    for (Seat s : kLeftFirst) f.coveredCount(s)->Visible = false;
}

void Timer6_Timer(Game& g) {
    TableForm& f = g.table;
    // With the animation off every seat and the winner come in this one tick.
    const bool allAtOnce = animationMode(g) == 3;
    // The body always runs at least once. When animated, each tick either scores one seat or names
    // the winner, so four ticks score and the fifth names.
    do {
        if (!scoreNextSeat(g)) nameWinner(g);
    } while (allAtOnce && f.Timer6->Enabled());
}

void Timer7_Timer(Game& g) {
    TableForm& f = g.table;
    if (!f.LblCXKS->Visible) f.LblCXKS->Visible = true;
    // The discount draw's spin takes over the table: this is the last blink.
    if (f.Timer10->Enabled()) f.Timer7->setEnabled(false);
    Seat winner;
    if (!seatFromLetter(f.Lbljilu10->Tag, &winner)) return;
    // The lamp takes the marker's old state, so the two alternate: a lit marker goes out while the
    // lamp lights.
    const bool markerWasLit = f.markerLit(winner);
    f.setMarker(winner, !markerWasLit);
    f.setLamp(winner, markerWasLit);
}

void LblCXKS_MouseMove(Game& g) {
    Label* button = g.table.LblCXKS;
    if (button->font->bold) return;
    button->font.set(&Font::bold, true);
    button->font.set(&Font::size, 16);
}

void wireRoundEnd(Game& g) {
    TableForm& f = g.table;
    f.Timer8->onTimer = [&g] { Timer8_Timer(g); };
    f.Timer6->onTimer = [&g] { Timer6_Timer(g); };
    f.Timer7->onTimer = [&g] { Timer7_Timer(g); };
    f.LblCXKS->onMouseMove = [&g](int, int, int, double, double) { LblCXKS_MouseMove(g); };
}

}  // namespace qelvo
