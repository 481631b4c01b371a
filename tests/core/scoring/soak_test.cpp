// Whole games with every option mix: every card of the round's pile stays in exactly one place,
// every round ends, and every total is the sum of its rows. QELVO_SOAK_GAMES=N plays N games per
// mix instead of one.
#include <gtest/gtest.h>

#include <map>

#include "scoring/Scoreboard.h"
#include "support/AutoPlayer.h"

namespace qelvo {
namespace {

using testing::AutoPlayer;
using testing::GameFixture;

// Where the round's cards are after each event: pile, hands, covered piles, or played this round.
struct CardLedger {
    bool inRound = false;
    std::map<QString, int> played;
    int decks = 1;
    int events = 0;

    static std::map<QString, int> located(const TableForm& f) {
        std::map<QString, int> at;
        for (int i = 1; i <= f.PileCount; ++i) ++at[f.Imgmi[i]->Tag];
        for (Seat s : kTurnOrder) {
            for (int i = 0; i <= 4; ++i)
                if (!f.hand(s)[i]->Tag.isEmpty()) ++at[f.hand(s)[i]->Tag];
            const ControlArray<Label>& covered = f.coveredLabels(s);
            for (int i = 1; i <= covered.UBound(); ++i) ++at[covered[i]->Tag];
        }
        return at;
    }

    void check(const TableForm& f) {
        ++events;
        if (!inRound) {
            if (!f.TableReady) return;
            // The first move of a round: only the opening card is out of the pile and the hands.
            inRound = true;
            played.clear();
            const auto at = located(f);
            int out = 0;
            for (int c = 0; c < kCardsPerDeck; ++c) {
                const int missing = decks - (at.count(cardCode(c)) ? at.at(cardCode(c)) : 0);
                ASSERT_GE(missing, 0) << cardCode(c).toStdString();
                if (missing) played[cardCode(c)] = missing;
                out += missing;
            }
            ASSERT_EQ(out, 1) << "only the opening card is on the table";
            return;
        }
        const auto at = located(f);
        for (const auto& [code, n] : at) ASSERT_GE(cardIndex(code), 0) << "no card: " << code.toStdString();
        for (int c = 0; c < kCardsPerDeck; ++c) {
            const QString code = cardCode(c);
            const int here = (at.count(code) ? at.at(code) : 0) + played[code];
            ASSERT_LE(here, decks) << code.toStdString() << " is in two places";
            if (here == decks) continue;
            // A card left the pile, the hands and the covered piles: it was played onto a spot.
            ASSERT_EQ(here, decks - 1) << code.toStdString();
            bool onSpot = false;
            for (Seat s : kTurnOrder) onSpot = onSpot || f.spot(s)->Tag == code;
            ASSERT_TRUE(onSpot) << code.toStdString() << " vanished";
            ++played[code];
        }
    }
};

struct Mix {
    int decks;
    int wildRank;  // 0: none
    bool pointsTable;
    int animation;
    int levels[3];
    bool coverAll;
};

void playMix(const Mix& m, quint64 seed, int games) {
    SCOPED_TRACE(::testing::Message() << m.decks << " decks, wild " << m.wildRank << ", points "
                                      << m.pointsTable << ", animation " << m.animation << ", levels "
                                      << m.levels[0] << m.levels[1] << m.levels[2] << ", seed " << seed);
    GameFixture fx;
    fx.random = testing::ScriptedRandom(seed);
    fx.settings.save("几副牌", QString::number(m.decks));
    fx.settings.save("万能牌", m.wildRank ? "1" : "0");
    fx.settings.save("万能牌数", QString::number(m.wildRank));
    fx.settings.save("动画模式", QString::number(m.animation));
    fx.settings.save("左难度", QString::number(m.levels[0]));
    fx.settings.save("上难度", QString::number(m.levels[1]));
    fx.settings.save("右难度", QString::number(m.levels[2]));
    fx.build();
    if (m.pointsTable) {
        // Halves and whole points, as a points file gives them.
        const char* points[] = {"0.5", "2", "3", "4", "5", "6", "7", "8", "9", "10", "10.5", "10.5", "13.5"};
        for (int i = 0; i < 13; ++i) fx.table().LblLSD[i]->Caption = points[i];
    }
    CardLedger ledger;
    ledger.decks = m.decks;
    AutoPlayer player(fx);
    player.takesCoverAll = m.coverAll;
    bool failed = false;
    player.afterEvent = [&] {
        if (failed) return;
        ledger.check(fx.table());
        failed = ::testing::Test::HasFatalFailure();
    };
    player.onScoreboard = [&](Scoreboard& sb) {
        ledger.inRound = false;
        for (Seat s : kTurnOrder) {
            Tenths sum = 0;
            for (int i = 1; i <= sb.column(s).UBound(); ++i) sum += tenthsOf(sb.column(s)[i]->Caption);
            EXPECT_EQ(tenthsOf(sb.header(s)->Tag), sum) << seatLetter(s).toLatin1();
            EXPECT_EQ(sb.column(s).UBound(), sb.LblPL1.UBound());
        }
    };
    EXPECT_TRUE(player.playGames(games)) << "a round did not end, after " << player.roundsEnded()
                                         << " rounds: " << player.describe().toStdString();
    EXPECT_FALSE(failed);
    EXPECT_GE(player.roundsEnded(), games);
}

TEST(Soak, WholeGamesKeepEveryCardInOnePlace) {
    const int games =
        qEnvironmentVariableIsSet("QELVO_SOAK_GAMES") ? qEnvironmentVariableIntValue("QELVO_SOAK_GAMES") : 1;
    const Mix mixes[] = {
        {1, 0, false, 1, {3, 2, 2}, false}, {2, 7, true, 2, {1, 1, 1}, true},
        {3, 0, true, 3, {2, 3, 1}, false},  {4, 13, false, 3, {3, 3, 3}, true},
        {1, 1, true, 2, {2, 2, 2}, true},   {4, 0, true, 1, {1, 2, 3}, false},
        {2, 0, false, 3, {3, 1, 2}, false}, {3, 5, false, 1, {1, 3, 2}, true},
    };
    quint64 seed = 11;
    for (const Mix& m : mixes) playMix(m, seed++, games);
}

}  // namespace
}  // namespace qelvo
