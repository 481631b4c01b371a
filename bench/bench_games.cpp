// Whole games per second on the virtual clock, on one core: a game runs until a total passes 200,
// with the scripted human of the tests and the computer seats at their default levels.
//
//   bench_games [GAMES]   plays GAMES games (default 300) per option mix and prints games per
//                         second, rounds per game and the time of one round.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

#include "support/AutoPlayer.h"

namespace {

struct Mix {
    const char* name;
    int decks, animation;
};

void run(const Mix& m, int games) {
    qelvo::testing::GameFixture fx;
    fx.settings.save("几副牌", QString::number(m.decks));
    fx.settings.save("动画模式", QString::number(m.animation));
    fx.build();
    qelvo::testing::AutoPlayer player(fx);
    QElapsedTimer clock;
    clock.start();
    const bool ok = player.playGames(games);
    const double seconds = clock.nsecsElapsed() / 1e9;
    std::printf("%-26s %7.0f games/s  %5.1f rounds/game  %6.3f ms/round%s\n", m.name, games / seconds,
                double(player.roundsEnded()) / games, seconds * 1e3 / player.roundsEnded(),
                ok ? "" : "  (a round did not end!)");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int games = argc > 1 ? std::max(1, atoi(argv[1])) : 300;
    std::printf("%d games per mix, one core, virtual clock\n", games);
    const Mix mixes[] = {
        {"1 deck, animation normal", 1, 1},
        {"1 deck, animation off", 1, 3},
        {"4 decks, animation normal", 4, 1},
    };
    for (const Mix& m : mixes) run(m, games);
    return 0;
}
