#include "table/Round.h"

#include <array>

#include "forms/Val.h"
#include "table/Game.h"
#include "table/HandSort.h"
#include "table/Options.h"
#include "table/SuitWheel.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

// The whole part, towards zero: the conversion itself truncates, for every value these draws and
// shares can take (a few thousand a game), without rounding first.
int fix(double v) { return int(v); }

// Hides the top pile slot and forgets its card.
void clearPileSlot(Image* slot) {
    slot->Visible = false;
    slot->Picture.reset();
    slot->Tag.clear();
}

// The dealer lights its turn lamp, and the deal begins.
void startDeal(Game& g) {
    TableForm& f = g.table;
    Seat dealer;
    if (f.litMarkerSeat(kTopFirstOrder, &dealer)) f.setLamp(dealer, true);
    f.Timer4->setEnabled(true);
    f.DealCount = 1;
    f.PileCount = f.decks() * kCardsPerDeck;
}

// The window's caption while the pile is built, at a percentage; 0..100 are made once and handed
// out where they are kept, as the caption is set at every step of the pile.
const QString& dealCaption(int percent) {
    const auto make = [](int p) {
        return QStringLiteral("Qelvo - 正在发牌（") + NumText(p) + QStringLiteral("%）");
    };
    static const std::array<QString, 101> captions = [&] {
        std::array<QString, 101> all;
        for (int p = 0; p <= 100; ++p) all[std::size_t(p)] = make(p);
        return all;
    }();
    if (percent >= 0 && percent <= 100) return captions[std::size_t(percent)];
    static QString other;
    other = make(percent);
    return other;
}

}  // namespace

void Timer1_Timer(Game& g) {
    TableForm& f = g.table;
    f.Timer1->setEnabled(false);
    ShufflePile(g);
    ShowComputerNames(g);
    if (f.LblLSD[0]->Caption->trimmed().isEmpty() && !f.PointsFileChecked) g.hooks.loadPointsFile();
    f.PointsFileChecked = true;
    f.Timer2->setEnabled(true);
    f.PileBuildStep = 1;
    if (showPileCount(g)) f.LblWZPZS->Visible = true;
}

void ShufflePile(Game& g) {
    TableForm& f = g.table;
    const int decks = f.decks();
    // The copies of each card drawn so far, read from the face counters once and written back once.
    std::array<double, kCardsPerDeck> drawn{};
    std::array<bool, kCardsPerDeck> changed{};
    // Copies still to place; it guards the draw below against counters that were not reset.
    int left = 0;
    for (int i = 0; i < kCardsPerDeck; ++i) {
        drawn[std::size_t(i)] = Val(f.Face[i]->Tag);
        left += std::max(0, decks - int(drawn[std::size_t(i)]));
    }
    // Every slot shows the same back, and a card's code is the same text wherever it lies.
    const Picture back = f.backPicture();
    static const std::array<QString, kCardsPerDeck> codes = [] {
        std::array<QString, kCardsPerDeck> all;
        for (int i = 0; i < kCardsPerDeck; ++i) all[std::size_t(i)] = cardCode(i);
        return all;
    }();
    for (int n = 0; n < decks * kCardsPerDeck && left > 0; ++n) {
        // Every draw is uniform over the card indices that still have a copy left.
        do {
            f.DrawnFaceIndex = fix(g.Rnd() * kCardsPerDeck);
        } while (drawn[std::size_t(f.DrawnFaceIndex)] >= decks);
        Image* slot = f.Imgmi[f.NextPileSlot];
        slot->Picture = back;
        slot->Tag = codes[std::size_t(f.DrawnFaceIndex)];
        drawn[std::size_t(f.DrawnFaceIndex)] += 1;
        changed[std::size_t(f.DrawnFaceIndex)] = true;
        ++f.NextPileSlot;
        --left;
    }
    for (int i = 0; i < kCardsPerDeck; ++i)
        if (changed[std::size_t(i)]) f.Face[i]->Tag = NumText(drawn[std::size_t(i)]);
}

void ShowComputerNames(Game& g) {
    TableForm& f = g.table;
    const Options o = g.options();
    const QString left = o.get(option::leftName);
    const QString right = o.get(option::rightName);
    for (int i = 0; i < 5; ++i) {
        f.LblZM[i]->Caption.clear();
        f.LblYM[i]->Caption.clear();
    }
    f.LblSM->Caption.clear();
    // The first label used for a name of n characters, centred in the column of five.
    static const int firstLabel[] = {0, 2, 1, 1, 0, 0};
    auto column = [&](ControlArray<Label>& labels, const QString& name) {
        const int n = int(name.size());
        if (n < 1 || n > 5) return;
        for (int k = 0; k < n; ++k) labels[firstLabel[n] + k]->Caption = name.mid(k, 1);
    };
    column(f.LblZM, left);
    f.LblSM->Caption = o.get(option::topName);
    column(f.LblYM, right);
}

void Timer2_Timer(Game& g) {
    TableForm& f = g.table;
    const int decks = f.decks();
    const int total = decks * kCardsPerDeck;
    if (animationMode(g) == 3) {
        for (int i = 1; i <= 3; ++i) f.Imgmi[i]->Visible = true;
        f.LblWZPZS->Caption = countText(total);
        f.PileBuildStep = total + 1;
    } else {
        if (f.PileBuildStep >= 1 && f.PileBuildStep <= total && f.PileBuildStep % decks == 0)
            f.Imgmi[f.PileBuildStep]->Visible = true;
        f.Caption = dealCaption(fix(double(f.PileBuildStep) / total * 100));
        f.LblWZPZS->Caption = countText(f.PileBuildStep);
        ++f.PileBuildStep;
    }
    if (f.PileBuildStep != total + 1) return;
    f.Timer2->setEnabled(false);
    f.Caption = QStringLiteral("Qelvo");
    for (int i = 1; i <= 5; ++i) f.Imgmi[i]->Visible = true;
    bool allUnlit = true;
    for (Seat s : kTopFirstOrder) allUnlit = allUnlit && f.markerUnlit(s);
    if (allUnlit) {
        f.Timer3->setEnabled(true);
        f.RouletteSeat = fix(g.Rnd() * 4);
    } else {
        startDeal(g);
    }
}

void Timer3_Timer(Game& g) {
    TableForm& f = g.table;
    g.sv.random.Randomize();
    f.putOutMarkers();
    f.setMarker(seatAt(f.RouletteSeat), true);
    f.RouletteSeat = f.RouletteSeat == 3 ? 0 : f.RouletteSeat + 1;
    // The interval grows 1 to 20 ms a step and is never set back during a run.
    f.Timer3->setInterval(f.Timer3->Interval() + fix(g.Rnd() * 20) + 1);
    if (f.Timer3->Interval() <= 250) return;
    f.Timer3->setEnabled(false);
    startDeal(g);
}

void Timer4_Timer(Game& g) {
    TableForm& f = g.table;
    do {
        f.DealSlot = std::min((f.DealCount - 1) / 4, 4);
        Seat seat;
        if (!f.litLampSeat(kTurnOrder, &seat) || f.PileCount < 1) {
            // Nobody to deal to: the table was not prepared for a deal.
            f.Timer4->setEnabled(false);
            return;
        }
        Image* top = f.Imgmi[f.PileCount];
        Image* slot = f.hand(seat)[f.DealSlot];
        slot->Picture = seat == Seat::X ? f.facePicture(top->Tag) : top->Picture.value();
        slot->Tag = top->Tag;
        clearPileSlot(top);
        CountCardTaken(g, f.PileCount);
        f.putOutLamps();
        f.setLamp(nextSeat(seat), true);
        ++f.DealCount;
        --f.PileCount;
    } while (animationMode(g) == 3 && f.DealCount < 21);

    if (f.DealCount != 21) return;
    f.Timer4->setEnabled(false);
    SortHumanHand(g);
    Seat dealer;
    if (!f.litLampSeat(kTurnOrder, &dealer) || f.PileCount < 1) return;
    Image* top = f.Imgmi[f.PileCount];
    const QString code = top->Tag;
    f.spot(dealer)->Picture = f.facePicture(code);
    f.spot(dealer)->Tag = code;
    f.spot(previousSeat(dealer))->Tag = code;
    clearPileSlot(top);
    CountCardTaken(g, f.PileCount);
    --f.PileCount;
    if (dealer == Seat::X) f.HumanMayAct = true;
    ShowOpeningCardSuit(g);
}

void wireRound(Game& g) {
    TableForm& f = g.table;
    f.Timer1->onTimer = [&g] { Timer1_Timer(g); };
    f.Timer2->onTimer = [&g] { Timer2_Timer(g); };
    f.Timer3->onTimer = [&g] { Timer3_Timer(g); };
    f.Timer4->onTimer = [&g] { Timer4_Timer(g); };
}

}  // namespace qelvo
