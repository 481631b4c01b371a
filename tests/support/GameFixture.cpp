#include "support/GameFixture.h"

namespace qelvo::testing {

GameFixture::GameFixture() = default;

// The game goes first: its timers leave the clock as they are destroyed.
GameFixture::~GameFixture() { game.reset(); }

Game& GameFixture::build() {
    game = std::make_unique<Game>(rt, services);
    return *game;
}

Game& GameFixture::start() {
    build();
    game->table.Load();
    return *game;
}

}  // namespace qelvo::testing
