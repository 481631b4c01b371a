/*
 * Runs the cheat mode's discount draw on the table form. LblXJD_Click fills the four result labels
 * with drawn discounts and starts Timer10, whose ticks move the lit turn lamp from seat to seat.
 * StopDiscountDraw turns Timer10 off, then ApplyDrawnDiscount prices the points in LblXJD's
 * tooltip at the lit seat's discount. Timer12 later copies each label's tooltip back into its
 * caption. While the draw runs, the centre panel's own place is parked in Lbljilu25 and is
 * restored from there at the stop.
 */
#include "scoring/DiscountDraw.h"

#include <cmath>

#include "forms/Val.h"
#include "services/Random.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {

constexpr int kHandPointer = 99, kDefaultPointer = 0;
// Where the centre panel sits while the draw spins; its own place waits in Lbljilu25 until
// ApplyDrawnDiscount moves it back.
constexpr int kHomeLeft = 4710, kHomeTop = 3960;
// The seats' labels take their discounts in this order.
constexpr std::array<Seat, 4> kDrawOrder{Seat::Z, Seat::S, Seat::Y, Seat::X};

bool premiumCheats(const Game& g) { return Val(g.table.Lbljilu21->Tag) > 0; }

// The draw's gate; the named winner keeps the discount captions out of the scoring.
bool drawAllowed(const Game& g) {
    const TableForm& f = g.table;
    Seat winner;
    // LblXJD's Tag becomes "1" at the first draw, so this gate fails on later clicks until that
    // tag is cleared; a running Timer6 also blocks the draw.
    return !f.LblXJD->Caption->isEmpty() && f.LblXJD->Tag != QStringLiteral("1") && cheatState(g) > 0 &&
           !f.Timer6->Enabled() && seatFromLetter(f.Lbljilu10->Tag, &winner);
}

// Floor division, so a negative score rounds half up like a positive one.
Tenths floorDiv(Tenths a, Tenths b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

QString fixedTenths(Tenths t) { return QString::number(double(t) / 10.0, 'f', 1); }

}  // namespace

Tenths drawDiscount(Random& random, bool premium) {
    const int steps = premium ? 9 : 5;
    const Tenths base = premium ? 10 : 50;
    // The half is drawn before the step, so each discount uses two Rnd values: with 0.7 then 0.45
    // the normal draw gives 50 + 2*10 + 5 = 75, shown as 7.5.
    const bool half = int(2 * random.Rnd()) != 0;
    return base + Tenths(int(steps * random.Rnd())) * 10 + (half ? 5 : 0);
}

// Tenths times tenths gives hundredths of a point: 13 points at 8.5 is 130*85 = 11050, plus 50 is
// 11100, and over 100 is 111, so 11.1.
Tenths discountedTenths(Tenths points, Tenths discount) { return floorDiv(points * discount + 50, 100); }

QString discountTipHead(Tenths discount) {
    return QStringLiteral("您的分数打了") + tenthsText(discount) + QStringLiteral("折");
}

QString discountTipSum(Tenths points, Tenths discount) {
    // d / 10 with two decimals: the discount in tenths is that number in hundredths.
    const QString factor =
        QString::number(discount / 100) + u'.' + QString::number(discount % 100).rightJustified(2, u'0');
    return tenthsText(points) + u'*' + factor + u'=' + fixedTenths(discountedTenths(points, discount));
}

void LblXJD_Click(Game& g) {
    TableForm& f = g.table;
    if (!drawAllowed(g)) return;
    for (Seat s : kDrawOrder)
        f.resultLabel(s)->Caption = u'打' + tenthsText(drawDiscount(g.sv.random, false)) + u'折';
    // The premium draws overwrite the normal ones, which have still used up their Rnd values
    // first.
    if (premiumCheats(g))
        for (Seat s : kDrawOrder)
            f.resultLabel(s)->Caption = u'打' + tenthsText(drawDiscount(g.sv.random, true)) + u'折';
    f.Timer10->setEnabled(true);
    f.LblXJD->Tag = QStringLiteral("1");
    f.LblCXKS->Caption = QStringLiteral("停止");
    f.Lbljilu25->Caption = NumText(f.Picture1->Left);
    f.Lbljilu25->Tag = NumText(f.Picture1->Top);
    PlaceCentrePanel(g, kHomeLeft, kHomeTop);
}

void LblXJD_MouseMove(Game& g) {
    g.table.LblXJD->MousePointer = drawAllowed(g) ? kHandPointer : kDefaultPointer;
}

void Timer10_Timer(Game& g) {
    TableForm& f = g.table;
    if (f.LblXJD->ToolTipText->isEmpty()) return;
    // Y lit moves to X, X to Z, and Z to S; with S lit or no lamp lit the light starts again at Y.
    Seat next = Seat::Y;
    if (f.lampLit(Seat::Y))
        next = Seat::X;
    else if (f.lampLit(Seat::X))
        next = Seat::Z;
    else if (f.lampLit(Seat::Z))
        next = Seat::S;
    f.putOutLamps();
    f.setLamp(next, true);
}

void ApplyDrawnDiscount(Game& g) {
    TableForm& f = g.table;
    Seat chosen;
    if (f.litLampSeat(kTurnOrder, &chosen)) {
        const Tenths d = tenthsOf(QStringView(f.resultLabel(chosen)->Caption).mid(1));
        const Tenths p = tenthsOf(f.LblXJD->ToolTipText);
        ShowTip(g, discountTipHead(d), discountTipSum(p, d));
        f.Timer12->setEnabled(true);
        f.LblXJD->ToolTipText = fixedTenths(discountedTenths(p, d)) + u'点';
    }
    PlaceCentrePanel(g, int(std::lround(Val(f.Lbljilu25->Caption))), int(std::lround(Val(f.Lbljilu25->Tag))));
    f.Lbljilu25->Caption.clear();
    f.Lbljilu25->Tag.clear();
}

void StopDiscountDraw(Game& g) {
    g.table.Timer10->setEnabled(false);
    ApplyDrawnDiscount(g);
    g.table.LblCXKS->Caption = QStringLiteral("确定");
}

void Timer12_Timer(Game& g) {
    TableForm& f = g.table;
    f.Timer12->setEnabled(false);
    for (Seat s : kTurnOrder) f.resultLabel(s)->Caption = f.resultLabel(s)->ToolTipText;
}

void wireDiscountDraw(Game& g) {
    TableForm& f = g.table;
    f.LblXJD->onClick = [&g](int) { LblXJD_Click(g); };
    f.LblXJD->onMouseMove = [&g](int, int, int, double, double) { LblXJD_MouseMove(g); };
    f.Timer10->onTimer = [&g] { Timer10_Timer(g); };
    f.Timer12->onTimer = [&g] { Timer12_Timer(g); };
}

}  // namespace qelvo
