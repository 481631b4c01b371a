#include "support/GameFixture.h"

#include "program/Program.h"

namespace qelvo::testing {

GameFixture::GameFixture() = default;

// The game goes first: its timers leave the clock as they are destroyed.
GameFixture::~GameFixture() { game.reset(); }

Game& GameFixture::build() {
    // One game at a time on the runtime: the one before goes first.
    game.reset();
    game = std::make_unique<Game>(rt, services);
    wireGame(*game);
    return *game;
}

Game& GameFixture::start() {
    build();
    game->table.Load();
    return *game;
}

}  // namespace qelvo::testing
