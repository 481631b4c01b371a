#include "table/SuitWheel.h"

#include "forms/Val.h"
#include "table/Game.h"
#include "table/Options.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

constexpr double kJokerFrame = -2400;
constexpr double kStep = 48;

// Out of line: a run of a dozen ticks stops once.
[[gnu::noinline]] void stopWheel(Game& g) {
    TableForm& f = g.table;
    f.Timer5->setEnabled(false);
    if (f.Picture2->Top == kJokerFrame) f.Picture2->Top = 0;
    f.TableReady = true;
    HideFirstAlert(g);
    // The computer seat whose lamp is lit, the top seat first, takes its turn.
    for (Seat s : kTopFirstOrder)
        if (s != Seat::X && f.lampLit(s)) {
            f.turnTimer(s)->setEnabled(true);
            break;
        }
}

// The wheel's positions are whole multiples of 48 twips, compared as single-precision numbers.
bool samePosition(double a, double b) { return float(a) == float(b); }

// The target stays while the wheel turns, a tick at a time: read again only when its text changes.
ValMemo wheelTarget;

}  // namespace

void StartSuitWheel(Game& g, const QString& target) {
    TableForm& f = g.table;
    f.Lbljilu3->Caption = target;
    f.TableReady = false;
    ChooseSuitWheelDirection(g);
    f.Timer5->setEnabled(true);
}

void ChooseSuitWheelDirection(Game& g) {
    TableForm& f = g.table;
    const double mode = animationMode(g);
    if (mode == 1) {
        f.WheelReverse = false;
        return;
    }
    if (mode != 2) return;
    // Forward when the target is one or two frames ahead on the ring none, A, B, C, D.
    struct Rule {
        double position;
        const char* forward[2];
    };
    static const Rule rules[] = {{0, {"-480", "-960"}},
                                 {-480, {"-960", "-1440"}},
                                 {-960, {"-1440", "-1920"}},
                                 {-1440, {"-1920", nullptr}},
                                 {-1920, {"-480", nullptr}}};
    const QString& target = f.Lbljilu3->Caption;
    for (const Rule& r : rules) {
        if (!samePosition(f.Picture2->Top, r.position)) continue;
        bool forward = false;
        for (const char* t : r.forward) forward = forward || (t && target == QLatin1String(t));
        f.WheelReverse = !forward;
        return;
    }
}

void Timer5_Timer(Game& g) {
    TableForm& f = g.table;
    // Some 3,400 ticks a game with four decks: each position and the target are compared once as
    // the single-precision numbers samePosition compares, and the stop is the only call a tick
    // makes after reading the mode and the target.
    const double mode = animationMode(g);
    const double target = wheelTarget(f.Lbljilu3->Caption);
    const float targetAt = float(target);
    const bool reverse = f.WheelReverse;
    Shown<double>& top = f.Picture2->Top;
    double pos = top;
    // Past the end of its ring the wheel wraps: backwards from none to the joker, forwards back.
    if (float(pos) == float(reverse ? 0.0 : kJokerFrame)) [[unlikely]] {
        pos = reverse ? kJokerFrame : 0;
        // A backward run that wraps straight onto its target stops there; stepping on would skip
        // the joker frame and the wheel would never stop.
        if (float(pos) == targetAt) {
            top = pos;
            return stopWheel(g);
        }
    }
    if (mode == 3)
        pos = target;
    else if (!(mode == 2 && float(pos) == targetAt))
        pos += reverse ? kStep : -kStep;
    top = pos;
    if (targetAt == float(pos)) stopWheel(g);
}

void ShowOpeningCardSuit(Game& g) {
    TableForm& f = g.table;
    Seat dealer;
    if (!f.litLampSeat(kTurnOrder, &dealer)) return;
    const QString code = f.spot(dealer)->Tag;
    const Label* wild = dealer == Seat::X ? f.Lbljilu13 : f.Lbljilu12;
    if (Val(code) == Val(wild->Caption)) {
        f.Lbljilu3->Caption = QStringLiteral("-2400");
        ChooseSuitWheelDirection(g);
        f.Timer5->setEnabled(true);
        if (dealer != Seat::X) {
            f.alert(dealer)->Visible = true;
            f.Timer9->setEnabled(true);
        }
        return;
    }
    static const char* targets[] = {"-480", "-960", "-1440", "-1920", "-2400"};
    const QChar suit = cardSuit(code);
    if (suit >= u'A' && suit <= u'E') f.Lbljilu3->Caption = QLatin1String(targets[suit.unicode() - u'A']);
    ChooseSuitWheelDirection(g);
    f.Timer5->setEnabled(true);
}

void wireSuitWheel(Game& g) {
    g.table.Timer5->onTimer = [&g] { Timer5_Timer(g); };
}

}  // namespace qelvo
