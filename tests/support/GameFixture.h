#pragma once
// The whole game on a virtual clock with every service replaced by a test double.
#include <memory>

#include "forms/Runtime.h"
#include "services/ProgramFolder.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "support/FakePictureLoader.h"
#include "support/QtPrinters.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingTray.h"
#include "support/ScriptedDialogs.h"
#include "support/ScriptedRandom.h"
#include "support/TempDir.h"
#include "table/Game.h"

namespace qelvo::testing {

struct GameFixture {
    GameFixture();
    ~GameFixture();
    GameFixture(const GameFixture&) = delete;
    GameFixture& operator=(const GameFixture&) = delete;

    VirtualClock clock;
    Runtime rt{clock};
    MemorySettings settings;
    ScriptedDialogs dialogs;
    TempDir dir;   // the program folder
    TempDir home;  // holds the player's data folder, "qelvo", made on the first write there
    ProgramFolder folder{dir.path(), home.filePath("qelvo")};
    FakePictureLoader pictures;
    ScriptedRandom random;
    RecordingLauncher launcher;
    RecordingTray tray;
    Services services{settings, dialogs, folder, pictures, random, launcher, tray};
    std::unique_ptr<Game> game;

    // Builds the game, wired, with the table in its design state, not loaded (a test may change it
    // first); a game built before is gone. The settings and the folder stay, as across runs.
    Game& build();
    // Builds the game and runs the table's load step.
    Game& start();

    Game& g() const { return *game; }
    TableForm& table() const { return game->table; }
};

}  // namespace qelvo::testing
