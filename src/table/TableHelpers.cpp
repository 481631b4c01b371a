/*
 * Shared helpers of the table window, each working on `g.table`. A tip is shown by `ShowTip`,
 * which arms `Timer11`; `Timer11_Timer` hides it again, but only once `wireTableHelpers` has
 * connected the timer. `SetCheatState` records the mode as an emblem picture, a shape colour and
 * `Lbljilu20`'s tag, and `cheatState` reads that tag back. `countText` hands out counter captions
 * that are built once and reused, and `CountCardTaken` uses them for the pile counter.
 */
#include "table/TableHelpers.h"

#include <array>
#include <map>

#include "forms/Val.h"
#include "table/Game.h"
#include "table/Options.h"

namespace qelvo {

void PlaceCentrePanel(Game& g, int x, int y) { g.table.placeCentrePanel(x, y); }

void ShowTip(Game& g, const QString& line1, const QString& line2) {
    TableForm& f = g.table;
    f.LblTSY->Visible = true;
    // QChar(13) is a carriage return, which the label drawing turns into a line break, so the two
    // texts show on separate lines.
    f.LblTSY->Caption = line1 + QChar(13) + line2;
    // The timer's handler disables it again, so each tip fires it once.
    f.Timer11->setEnabled(true);
}

void Timer11_Timer(Game& g) {
    TableForm& f = g.table;
    f.Timer11->setEnabled(false);
    f.LblTSY->Caption.clear();
    f.LblTSY->Visible = false;
}

void SetNoDropIcon(Game& g, Visual* source, int state) {
    if (!source) return;
    // `kDragLeave` clears the icon; any other state copies `Frame1`'s drag icon onto the source.
    source->DragIcon = state == kDragLeave ? Picture() : g.table.Frame1->DragIcon;
}

void SetCheatState(Game& g, int mode) {
    TableForm& f = g.table;
    Image* emblem;
    Color colour;
    QString tag;
    // Each mode is stored as a different tag, which `cheatState` reads back: mode 1 gives 2, mode
    // 2 gives 0 and mode 3 gives 1. Any other mode returns before anything changes.
    switch (mode) {
        case 1:
            emblem = f.Image1, colour = RGB(255, 255, 0), tag = QStringLiteral("2");
            break;
        case 2:
            emblem = f.Image2, colour = RGB(128, 128, 128), tag = QStringLiteral("0");
            break;
        case 3:
            emblem = f.Image3, colour = RGB(128, 0, 128), tag = QStringLiteral("1");
            break;
        default:
            return;
    }
    f.ImgHS[0]->Picture = emblem->Picture;
    f.ImgHS[5]->Picture = emblem->Picture;
    // Shapes 0 to 4 take the colour, five in all.
    for (int i = 0; i <= 4; ++i) f.Shape1[i]->BackColor = colour;
    f.Lbljilu20->Tag = tag;
}

int cheatState(const Game& g) { return int(Val(g.table.Lbljilu20->Tag)); }

void HideFirstAlert(Game& g) {
    // Seats are checked in `kComputerSeats` order, and only the first visible alert is hidden;
    // when none is visible, nothing changes.
    for (Seat s : kComputerSeats)
        if (Label* alert = g.table.alert(s); alert->Visible) {
            alert->Visible = false;
            return;
        }
}

const QString& countText(int n) {
    // Counters are rewritten at every card dealt or covered: their captions are shared, not built.
    static const std::array<QString, kMaxDecks* kCardsPerDeck + 1> texts = [] {
        std::array<QString, kMaxDecks * kCardsPerDeck + 1> all;
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = QStringLiteral("x") + NumText(int(i));
        return all;
    }();
    // For example, n = 54 returns the shared "x54".
    if (n >= 0 && std::size_t(n) < texts.size()) return texts[std::size_t(n)];
    // No table counts this far; should one, its text is kept like the others (on the game's thread).
    static std::map<int, QString> others;
    // A new map entry starts empty and is filled once; `std::map` nodes never move on insert, so
    // the returned reference stays valid.
    QString& text = others[n];
    if (text.isEmpty()) text = QStringLiteral("x") + NumText(n);
    return text;
}

void CountCardTaken(Game& g, int left) {
    Label* counter = g.table.LblWZPZS;
    if (!showPileCount(g)) return;
    // `left` counts the taken card, so left = 5 shows "x4"; at 1 or below the pile is now empty,
    // so the counter is hidden and reset.
    if (left > 1) {
        counter->Caption = countText(left - 1);
    } else {
        counter->Visible = false;
        counter->Caption = QStringLiteral("x0");
    }
}

void wireTableHelpers(Game& g) {
    // Captures `g` by reference, so the game must outlive the timer.
    g.table.Timer11->onTimer = [&g] { Timer11_Timer(g); };
}

}  // namespace qelvo
