#include "computer/Turn.h"

#include <array>

#include "computer/Alerts.h"
#include "computer/Decision.h"
#include "computer/SeatTurnEnd.h"
#include "forms/Val.h"
#include "scoring/RoundEnd.h"
#include "table/Game.h"
#include "table/SuitWheel.h"
#include "table/TurnEnd.h"

namespace qelvo {

namespace {

SeatView seatView(const Game& g, Seat seat) {
    const TableForm& f = g.table;
    const auto held = [&](int slot) { return readCode(f.handSlot(seat, slot)->Tag); };
    // The codes are read where they lie; none is copied.
    return SeatView{.hand = {held(0), held(1), held(2), held(3), held(4)},
                    .toAnswer = readCode(f.spot(previousSeat(seat))->Tag),
                    .wheelTop = f.Picture2->Top,
                    .wildRank = f.computersWildRank(),
                    .points = pointsTable(g),
                    .level = g.options().get(*option::computerLevel(seat)),
                    .rules = seatRules(seat),
                    .nextHandHasCard = !f.handEmpty(nextSeat(seat)),
                    .pileCount = f.PileCount};
}

// A suit letter as a caption; the four letters a seat names are made once and shared.
void setLetter(Label* label, QChar letter) {
    static const std::array<QString, 4> letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                                QStringLiteral("D")};
    if (letter >= u'A' && letter <= u'D')
        label->Caption = letters[std::size_t(letter.unicode() - u'A')];
    else
        label->Caption = QString(letter);
}

// A count beyond 0..99, which no hand reaches, written the general way, apart from the common path.
[[gnu::noinline]] void setOtherCount(Label* label, int n) { label->Caption = NumText(n); }

// A count of cards (0..5, written at every turn) as a caption: its shared text among `numbers` (the
// texts of 0..99), assigned without a copy.
inline void setCount(Label* label, int n, const QString* numbers) {
    if (unsigned(n) < 100) [[likely]]
        label->Caption = numbers[n];
    else
        setOtherCount(label, n);
}

// The hidden labels and variables the seat's thinking leaves behind, as the table has always kept them.
void leaveOnTable(TableForm& f, const Decision& d) {
    const QString* numbers = smallNumberTexts();
    Label* counts[] = {f.LbljiluA, f.LbljiluB, f.LbljiluC, f.LbljiluD};
    for (int s = 0; s < 4; ++s) setCount(counts[s], d.preference.counts[std::size_t(s)], numbers);
    setCount(f.Lbljilu8, d.preference.preferredCount, numbers);
    setLetter(f.Lbljilu9, d.preference.suit);
    f.ScanReversed = d.scanReversed;
    f.ScanFrom = d.scanReversed ? 4 : 0;
    f.ScanTo = d.scanReversed ? 0 : 4;
    f.ScanStep = d.scanReversed ? -1 : 1;
    if (d.roll) f.AiRoll = *d.roll;
    if (d.wildCount) setCount(f.Lbljilu17, *d.wildCount, numbers);
    if (d.lookAhead) {
        f.Lbljilu24->Caption = tenthsText(d.lookAhead->tenths);
        f.Lbljilu24->Tag = NumText(d.lookAhead->slot);
    }
    if (d.coverCandidateTenths) f.Lbljilu6->Caption = tenthsText(*d.coverCandidateTenths);
    if (d.coverCandidateSlot) f.Lbljilu6->Tag = NumText(*d.coverCandidateSlot);
}

void emptySlot(Image* slot) {
    slot->Picture.reset();
    slot->Tag.clear();
}

}  // namespace

void computerTurn(Game& g, Seat seat) {
    TableForm& f = g.table;
    if (!f.TableReady) return;
    // The generator is not seeded again here: ticks a moment apart would draw the same numbers.
    const SeatView view = seatView(g, seat);
    const Decision d = decideMove(view, g.sv.random);
    leaveOnTable(f, d);
    if (d.kind == MoveKind::None) return;
    Image* slot = f.hand(seat)[d.slot];
    // The code moves from the slot to where the card goes, without a copy.
    if (d.kind == MoveKind::Cover) {
        f.coveredPile(seat)->Tag.swap(slot->Tag);
        f.coveredPile(seat)->Picture = f.backPicture();
        emptySlot(slot);
        RecordCover(g, seat);
    } else {
        f.spot(seat)->Tag.swap(slot->Tag);
        f.spot(seat)->Picture = f.facePictureAt(cardIndex(view.hand[std::size_t(d.slot)]));
        emptySlot(slot);
        if (d.alert) {
            f.alert(seat)->Visible = true;
            f.Timer9->setEnabled(true);
        }
        if (!d.wheelTarget.isEmpty()) StartSuitWheel(g, d.wheelTarget);
    }
    EndTurn(g, seat);
}

void TZ_Timer(Game& g) { computerTurn(g, Seat::Z); }
void TS_Timer(Game& g) { computerTurn(g, Seat::S); }
void TY_Timer(Game& g) { computerTurn(g, Seat::Y); }

void wireComputerSeats(Game& g) {
    TableForm& f = g.table;
    f.TZ->onTimer = [&g] { TZ_Timer(g); };
    f.TS->onTimer = [&g] { TS_Timer(g); };
    f.TY->onTimer = [&g] { TY_Timer(g); };
    f.TZDK->onTimer = [&g] { TZDK_Timer(g); };
    f.TSDK->onTimer = [&g] { TSDK_Timer(g); };
    f.TYDK->onTimer = [&g] { TYDK_Timer(g); };
    wireAlerts(g);
}

}  // namespace qelvo
