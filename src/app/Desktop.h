#pragma once
// The program on the desktop: the real services and the Qt view, wired to each other and to the game
// as the program runs them. main() hands its arguments to runProgram; the tests build a Desktop of
// their own, with files of their own, and run the whole program in a child process.
#include <QString>

#include "forms/Runtime.h"
#include "forms/Scheduler.h"
#include "services/ProgramFolder.h"
#include "services/Random.h"
#include "services/Services.h"
#include "services/Settings.h"
#include "services/qt/QtDialogs.h"
#include "services/qt/QtPictureLoader.h"
#include "services/qt/QtTrayIcon.h"
#include "table/Game.h"
#include "view/QtHost.h"

namespace qelvo {

class FontWarmUp;

// The command line, Qt's start on the display, then the game until it ends: the exit status.
// desktopId: the name of the program's desktop entry, which the desktop matches its windows to.
int runProgram(int argc, char** argv, const QString& desktopId);

// Built once the application exists: every real service and the view, each told of the others.
class Desktop {
  public:
    // Where the program's files are.
    struct Places {
        QString settingsFile;
        ProgramFolder folder;
        QString pictureHelper;
        // The running program's: the player's settings for its name, its folder, its helper.
        static Places ofProgram(const QString& appName);
    };

    explicit Desktop(Places places);
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    Game& game() { return game_; }
    QtHost& host() { return host_; }

    // The font check, the table and the start dialog, then the event loop until the game ends: the
    // exit status.
    int run(FontWarmUp& fonts);

  private:
    QtScheduler scheduler_;
    Runtime runtime_{scheduler_};
    FileSettings settings_;
    QtDialogs dialogs_;
    ProgramFolder folder_;
    QtPictureLoader pictures_;
    MtRandom random_;
    ProcessLauncher launcher_;
    QtTrayIcon tray_;
    Services services_;
    Game game_;
    // Gone before the game: its windows close while the forms they show still exist.
    QtHost host_{runtime_};
};

}  // namespace qelvo
