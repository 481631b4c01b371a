/*
 * Runs the table window's start-up in one pass. It reads and writes settings through `s`, sets the
 * cheat state, seeds the random source, colours the table, checks the custom card back and lays
 * out the pile, markers and centre panel. It then resets the play flags, picks the card back,
 * fills the wild-rank captions and sets stretching on face-down images. Each group runs inside
 * `step`, so a `std::exception` skips only the rest of that group. Plain flag assignments sit
 * outside `step` and are always made. `wireTableLoad` connects `Form_Load` to the window's
 * `onLoad`.
 */
#include "table/TableLoad.h"

#include <cmath>
#include <exception>

#include "forms/Val.h"
#include "table/Game.h"
#include "table/PictureUses.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

// The load step goes on when one of its statements fails: the failing one is skipped.
template <class F>
void step(F&& f) {
    // Only `std::exception` is caught; anything else thrown leaves `Form_Load`.
    try {
        f();
    } catch (const std::exception&) {
    }
}

}  // namespace

void Form_Load(Game& g) {
    TableForm& f = g.table;
    Options s = g.options();

    // `Image2`'s picture goes in first; the next step replaces it with `Image3`'s (through
    // `SetCheatState(g, 3)`) when basic cheats are on.
    step([&] { f.ImgHS[0]->Picture = f.Image2->Picture; });
    step([&] {
        if (s.get(option::basicCheats) == kCheatOnMark) {
            SetCheatState(g, 3);
            // Premium cheats count only when basic cheats are also on.
            if (s.get(option::premiumCheats) == kCheatOnMark) f.Lbljilu21->Tag = QStringLiteral("1");
        }
    });
    step([&] { g.sv.random.Randomize(); });
    step([&] {
        f.BackColor = RGB(0, 128, 0);
        f.Frame4->BackColor = RGB(0, 128, 0);
        f.LblTSY->font.set(&Font::bold, true);
    });
    f.PointsFileChecked = false;
    step([&] {
        const QString custom = s.get(option::cardBackPicture);
        // A stored path that is not a regular file is dropped: the back choice resets to 0 and the
        // path is cleared. Both writes happen while the batch object lives.
        if (!custom.isEmpty() && !ProgramFolder::isRegularFile(custom)) {
            const auto saving = s.batch();
            s.set(option::cardBack, 0);
            s.set(option::cardBackPicture, QString());
        }
    });
    step([&] { f.Lbljilu16->Caption = NumText(s.get(option::decks)); });
    step([&] {
        const int decks = f.decks();
        const bool stretch = option::stretchesCardBack(s.get(option::cardBack));
        f.layOutPile();
        // `Imgmi` is indexed from 1 to `decks*kCardsPerDeck`, matching `NextPileSlot` starting at
        // 1 below.
        for (int i = 1; i <= decks * kCardsPerDeck; ++i)
            if (stretch) f.Imgmi[i]->Stretch = true;
    });
    step([&] {
        for (int i = 0; i < kCardsPerDeck; ++i) f.Face[i]->Tag = QStringLiteral("0");
    });
    step([&] { f.putOutMarkers(); });
    step([&] { PlaceCentrePanel(g, 4710, 3960); });
    f.TableReady = false;
    // No turn can be taken until these flags are set again; `EndTurn` sets `HumanMayAct`.
    f.HumanMayAct = false;
    step([&] { f.Shape2->Left = -1000; });
    step([&] { f.LblCXKS->font.set(&Font::size, 13); });
    step([&] {
        f.LblQK->Visible = false;
        f.ImgDB[2]->Visible = false;
    });
    f.CoverAllMode = false;
    for (Seat seat : kComputerSeats) f.savedTurnInterval(seat) = 1000;
    step([&] {
        const int back = option::cardBackIndex(s.get(option::cardBack));
        // Index 10 picks a random digit, for example `Rnd` 0.37 gives 3. Indexes below 9 show
        // their own number. Anything else shows 9, and a custom picture, if readable, replaces
        // `ImgF[9]`.
        if (back == 10) {
            f.Lbljilu5->Caption = NumText(int(std::floor(g.Rnd() * 10)));
        } else if (back < 9) {
            f.Lbljilu5->Caption = NumText(back);
        } else {
            f.Lbljilu5->Caption = QStringLiteral("9");
            const QString custom = s.get(option::cardBackPicture);
            if (!custom.isEmpty() && ProgramFolder::isRegularFile(custom)) {
                // Every face-down card stretches the back to a card's size; an unreadable picture
                // leaves the built-in back in place.
                const PictureUse card = stretchedUse(TableForm::kCardWidth, TableForm::kCardHeight);
                if (Picture p = g.sv.pictures.load(custom, card)) f.ImgF[9]->Picture = p;
                const double mode = animationMode(g);
                const double shown = s.get(option::flickerTipsShown);
                // The tip is skipped when `animationMode` is 3. Each showing bumps the counter, so
                // it appears on at most three loads.
                if (mode != 3 && shown < 3) {
                    ShowTip(g, QStringLiteral("自定义牌背可能造成闪烁"),
                            QStringLiteral("可以关闭动画以解决问题。"));
                    s.set(option::flickerTipsShown, shown + 1);
                }
            }
        }
    });
    step([&] {
        // With `wildRank` 0 or below, the captions keep their earlier text. In either case, a
        // caption reading "0" becomes "-1".
        if (s.get(option::wildRank) > 0) {
            f.Lbljilu12->Caption = s.text(option::wildRank);
            f.Lbljilu13->Caption = s.text(option::wildRank);
        }
        if (f.Lbljilu12->Caption == QLatin1String("0")) f.Lbljilu12->Caption = QStringLiteral("-1");
        if (f.Lbljilu13->Caption == QLatin1String("0")) f.Lbljilu13->Caption = QStringLiteral("-1");
    });
    step([&] {
        // Uses the same stretch test as the pile step: five hand images per computer seat, and
        // each seat's covered pile.
        if (option::stretchesCardBack(s.get(option::cardBack))) {
            for (Seat seat : kComputerSeats)
                for (int i = 0; i < 5; ++i) f.hand(seat)[i]->Stretch = true;
            for (Seat seat : kTurnOrder) f.coveredPile(seat)->Stretch = true;
        }
    });
    f.NextPileSlot = 1;
}

void wireTableLoad(Game& g) {
    // Captures `g` by reference, so the game must outlive the window's handler.
    g.table.onLoad = [&g] { Form_Load(g); };
}

}  // namespace qelvo
