#pragma once
// The services the game calls, bundled so one reference reaches every subsystem.
#include "services/Dialogs.h"
#include "services/Launcher.h"
#include "services/PictureLoader.h"
#include "services/ProgramFolder.h"
#include "services/Random.h"
#include "services/Settings.h"
#include "services/TrayIcon.h"

namespace qelvo {

struct Services {
    Settings& settings;
    Dialogs& dialogs;
    ProgramFolder& folder;
    PictureLoader& pictures;
    Random& random;
    Launcher& launcher;
    TrayIcon& tray;
};

}  // namespace qelvo
