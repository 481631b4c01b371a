/*
 * Drives the table form through whole games on the virtual clock, standing in for the human
 * player. The constructor builds the game, scripts the scoreboard's modal to count rounds and
 * games and close itself, and arms the first round. playGames advances the clock one round at a
 * time and, at each step, asks tryHumanMove for at most three moves. tryHumanMove picks one action
 * in a fixed order: the end-of-round button, the suit chooser, the cover-all offer, then a card
 * found by firstMovableSlot and pressed through tryCard, with trial clicks over every slot as a
 * fallback.
 */
#include "support/AutoPlayer.h"

#include <algorithm>

#include "human/HumanHand.h"
#include "scoring/Scoreboard.h"
#include "table/MatchingRule.h"

namespace qelvo::testing {

AutoPlayer::AutoPlayer(GameFixture& fx) : fx_(fx), host_(fx.rt) {
    if (!fx_.game) fx_.build();
    // The scoreboard's script is the only place rounds_ and games_ grow, so playGames sees
    // progress only when this modal shows. A game counts as ended once any seat's total has passed
    // the game's end.
    host_.setModalScript("Form4", [this](Form& form) {
        auto& sb = static_cast<Scoreboard&>(form);
        ++rounds_;
        const SeatTenths totals = sb.totals();
        if (std::any_of(totals.begin(), totals.end(), passedGameEnd)) ++games_;
        if (onScoreboard) onScoreboard(sb);
        // Pressing OK closes the modal, so the clock can run on into the next round.
        sb.Command1->raiseClick();
    });
    Game& g = fx_.g();
    g.table.Load();
    g.table.LblXM->Caption = QStringLiteral("机器人");
    // Enabling Timer1 arms the first round; until it runs, no event on the table fires.
    g.table.Timer1->setEnabled(true);
}

bool AutoPlayer::humanActs() const {
    const TableForm& f = fx_.table();
    return f.TableReady && f.HumanMayAct && f.lampLit(Seat::X) && !f.LblSYL->Visible;
}

bool AutoPlayer::endOfRoundButtonShown() const {
    const TableForm& f = fx_.table();
    return f.LblCXKS->Visible && !f.Timer6->Enabled();
}

bool AutoPlayer::tryHumanMove() {
    if (waits()) return false;
    TableForm& f = fx_.table();
    if (endOfRoundButtonShown()) {
        f.LblCXKS->raiseClick();
        if (afterEvent) afterEvent();
        // The press is not a move: returning false stops playGames from asking again on this step.
        return false;
    }
    bool moved = false;
    if (f.Frame4->Visible) {
        // The suit chooser takes the first suit's picture.
        f.ImgBS[0]->raiseClick();
        moved = true;
    } else if (takesCoverAll && f.LblQK->Visible && f.LblQK->Caption == QStringView(u"全扣")) {
        f.LblQK->raiseClick();
        moved = true;
    } else {
        // The card found by the rules is the one the trial clicks below would stop at: a click on a
        // card sets the selection and both buttons afresh, so the clicks before it leave nothing
        // behind. Only when no card may go are the trial clicks made, for the card they leave raised.
        for (int pass = 0; pass < 2 && !moved; ++pass) {
            const int slot = firstMovableSlot(pass);
            if (slot >= 0) moved = tryCard(pass, slot);
        }
        for (int pass = 0; pass < 2 && !moved; ++pass)
            for (int slot = 0; slot < 5 && !moved; ++slot)
                if (holdsCode(f.Img1[slot]->Tag)) moved = tryCard(pass, slot);
    }
    if (afterEvent) afterEvent();
    return moved;
}

int AutoPlayer::firstMovableSlot(int pass) const {
    const Game& g = fx_.g();
    const TableForm& f = g.table;
    const Answering answering = humanAnswering(g);
    for (int slot = 0; slot < 5; ++slot) {
        const Image* card = f.Img1[slot];
        // A click on a card not shown does nothing.
        if (!holdsCode(card->Tag) || !card->Picture) continue;
        // A play is checked against the whole answering state, while a cover needs only the wild
        // rank.
        if (pass == 0 ? mayPlay(card->Tag, answering) : mayCover(card->Tag, answering.wildRank)) return slot;
    }
    return -1;
}

bool AutoPlayer::tryCard(int pass, int slot) {
    TableForm& f = fx_.table();
    Label* button = pass == 0 ? f.LblCP : f.LblKP;
    const char16_t* active = pass == 0 ? u"出牌" : u"扣牌";
    f.Img1[slot]->raiseClick();
    // A card that is already raised is lowered by the first click, so Top no longer equals
    // kCardRaised and a second click raises it again.
    if (f.Img1[slot]->Top != kCardRaised) f.Img1[slot]->raiseClick();  // it was raised already
    // The button shows its active caption only when the selection is one it accepts; with any
    // other caption, nothing is pressed.
    if (button->Caption != QStringView(active)) return false;
    button->raiseClick();
    return true;
}

QString AutoPlayer::describe() const {
    const TableForm& f = fx_.table();
    QString out = QStringLiteral("ready %1 humanMay %2 pile %3 wheel %4 target '%5' reverse %6 |")
                      .arg(f.TableReady)
                      .arg(f.HumanMayAct)
                      .arg(f.PileCount)
                      .arg(f.Picture2->Top)
                      .arg(f.Lbljilu3->Caption.value())
                      .arg(f.WheelReverse);
    for (Seat s : kTurnOrder) {
        out += QStringLiteral(" %1: lamp %2 spot %3 hand")
                   .arg(seatLetter(s))
                   .arg(f.lampLit(s))
                   .arg(f.spot(s)->Tag);
        for (int i = 0; i <= 4; ++i)
            out += QLatin1Char(' ') + (f.hand(s)[i]->Tag.isEmpty() ? QStringLiteral("-") : f.hand(s)[i]->Tag);
        out += QStringLiteral(" covered %1;").arg(f.coveredLabels(s).UBound());
    }
    out += QStringLiteral(" at %1 ms, %2 armed; timers:").arg(fx_.clock.now()).arg(fx_.clock.armedCount());
    for (Timer* t : f.timers())
        if (t->Enabled()) out += QStringLiteral(" %1/%2").arg(t->name()).arg(t->Interval());
    out += QStringLiteral(" CP '%1' KP '%2' QK '%3' SYL %4 CXKS %5 Frame4 %6")
               .arg(f.LblCP->Caption.value(), f.LblKP->Caption.value(), f.LblQK->Caption.value())
               .arg(f.LblSYL->Visible)
               .arg(f.LblCXKS->Visible)
               .arg(f.Frame4->Visible);
    return out;
}

bool AutoPlayer::playGames(int games, qint64 roundLimitMs) {
    // The target counts from the games already ended, so successive calls add up.
    const int target = games_ + games;
    while (games_ < target) {
        const int roundsBefore = rounds_;
        // The predicate is asked as the clock advances. It returns false when roundLimitMs of
        // virtual time pass without a new round ending.
        const bool ended = fx_.clock.advanceUntil(
            [&] {
                if (afterEvent) afterEvent();
                // A play may open the suit chooser, which waits for the pick with no timer running.
                for (int moves = 0; moves < 3 && !waits() && tryHumanMove(); ++moves) {
                }
                // A round has ended once its scoreboard has shown, which raises rounds_.
                return rounds_ > roundsBefore;
            },
            roundLimitMs);
        if (!ended) return false;
    }
    return true;
}

}  // namespace qelvo::testing
