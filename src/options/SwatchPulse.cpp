// The start dialog's swatches under the pointer: the border pulses towards white while the pointer
// is on a swatch and fades back to its rest colour once the pointer is over the frame.
#include <algorithm>

#include "forms/Val.h"
#include "options/StartDialog.h"
#include "table/Game.h"

namespace qelvo {

namespace {

constexpr int kFadeStep = 15;

// The swatch named in a hidden label, or null for an empty or unusable caption.
Shape* namedSwatch(const ControlArray<Shape>& swatches, const Label* label) {
    bool ok = false;
    const int i = label->Caption->toInt(&ok);
    return ok && swatches.exists(i) ? swatches[i] : nullptr;
}

Color pulseColour(int r, int g, int b) { return RGB(std::min(r, 255), std::min(g, 255), std::min(b, 255)); }

// Pointer-on borders go back to plain ones, except on the swatch the pointer is on (-1: none).
void hoverOnly(ControlArray<Shape>& swatches, int index) {
    for (auto& [i, s] : swatches) {
        if (i == index) {
            if (s->BorderWidth == StartDialog::kPlain) s->BorderWidth = StartDialog::kPlainHover;
            if (s->BorderWidth == StartDialog::kSelected) s->BorderWidth = StartDialog::kSelectedHover;
        } else {
            if (s->BorderWidth == StartDialog::kPlainHover) s->BorderWidth = StartDialog::kPlain;
            if (s->BorderWidth == StartDialog::kSelectedHover) s->BorderWidth = StartDialog::kSelected;
        }
    }
}

}  // namespace

// The pointer on a swatch: it shows the pointer-on border, and pulses when it is at rest.
void StartDialog::Image1_MouseMove(int index) {
    hoverOnly(Shape1, index);
    Shape* s = Shape1[index];
    const bool atRest = s->BorderColor == kRestBlack || s->BorderColor == kRestGrey;
    if (!atRest || Timer1->Enabled()) return;
    Timer1->setEnabled(true);
    Lbljilu1->Caption = NumText(index);
    const int from = s->BorderWidth == kPlainHover ? 0 : 128;
    PulseRed = PulseGreen = PulseBlue = from;
}

// The pointer over the frame between the swatches: a swatch that has finished its pulse fades.
void StartDialog::Frame1_MouseMove() {
    hoverOnly(Shape1, -1);
    if (!Lbljilu2->Caption->isEmpty() && !Timer2->Enabled()) Timer2->setEnabled(true);
}

// Pulse: the swatch waiting for its fade goes straight to rest, then the colour brightens by a random
// step until a part passes 255.
void StartDialog::Timer1_Timer() {
    if (Timer2->Enabled()) Timer2->setEnabled(false);
    // No swatch waiting is no swatch at all (not swatch 0).
    if (Shape* waiting = namedSwatch(Shape1, Lbljilu2)) {
        if (waiting->BorderWidth == kPlain) {
            PulseRed = PulseGreen = PulseBlue = 0;
            waiting->BorderColor = kRestBlack;
            Lbljilu2->Caption.clear();
        } else if (waiting->BorderWidth == kSelected) {
            PulseRed = PulseGreen = PulseBlue = 128;
            waiting->BorderColor = kRestGrey;
            Lbljilu2->Caption.clear();
        }
    }
    if (PulseRed < 256 && PulseGreen < 256 && PulseBlue < 256) {
        PulseRed += int(50 * g.Rnd());
        PulseGreen += int(50 * g.Rnd());
        PulseBlue += int(50 * g.Rnd());
        if (Shape* s = namedSwatch(Shape1, Lbljilu1))
            s->BorderColor = pulseColour(PulseRed, PulseGreen, PulseBlue);
    } else {
        Timer1->setEnabled(false);
        Lbljilu2->Caption = Lbljilu1->Caption;
    }
}

// Fade: even steps back to the rest colour; it waits while the pointer is on the swatch again.
void StartDialog::Timer2_Timer() {
    Shape* s = namedSwatch(Shape1, Lbljilu1);
    if (!s) return;
    const bool plain = s->BorderWidth == kPlain;
    if (!plain && s->BorderWidth != kSelected) return;
    const int rest = plain ? 0 : 128;
    const Color restColour = plain ? kRestBlack : kRestGrey;
    const int floor = rest + kFadeStep;
    if (PulseRed > floor && PulseGreen > floor && PulseBlue > floor) {
        PulseRed -= kFadeStep;
        PulseGreen -= kFadeStep;
        PulseBlue -= kFadeStep;
        s->BorderColor = pulseColour(PulseRed, PulseGreen, PulseBlue);
    } else {
        PulseRed = PulseGreen = PulseBlue = rest;
        s->BorderColor = restColour;
        Timer2->setEnabled(false);
        Lbljilu2->Caption.clear();
    }
}

}  // namespace qelvo
