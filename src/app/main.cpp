// Qelvo: the program's entry. Builds the real services and the Qt view, then hands over to the game.
#include <QApplication>
#include <QFileInfo>

#include "assets/Assets.h"
#include "forms/Runtime.h"
#include "forms/Scheduler.h"
#include "program/Program.h"
#include "services/Services.h"
#include "services/qt/QtDialogs.h"
#include "services/qt/QtPictureLoader.h"
#include "services/qt/QtTrayIcon.h"
#include "table/Game.h"
#include "view/QtHost.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The settings belong to the program file's name, so a renamed copy keeps settings of its own.
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCoreApplication::setApplicationName(appName);
    QApplication::setQuitOnLastWindowClosed(false);

    qelvo::QtScheduler scheduler;
    qelvo::Runtime runtime(scheduler);
    qelvo::QtHost host(runtime);
    runtime.setHost(&host);

    qelvo::FileSettings settings(qelvo::FileSettings::defaultPath(appName));
    qelvo::QtDialogs dialogs;
    qelvo::ProgramFolder folder = qelvo::ProgramFolder::ofExecutable();
    qelvo::QtPictureLoader pictures;
    qelvo::MtRandom random;
    qelvo::ProcessLauncher launcher;
    qelvo::QtTrayIcon tray;
    tray.setFallbackIcon(&qelvo::assets::programIcon);
    qelvo::Services services{settings, dialogs, folder, pictures, random, launcher, tray};

    qelvo::Game game(runtime, services);
    qelvo::wireGame(game);
    qelvo::Main(game);
    if (game.ended) return 0;
    return app.exec();
}
