// Qelvo: the program's entry. Builds the real services and the Qt view, then hands over to the game.
#include <malloc.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>
#include <cstdio>

#include "assets/Assets.h"
#include "forms/Runtime.h"
#include "forms/Scheduler.h"
#include "program/CommandLine.h"
#include "program/DisplayStart.h"
#include "program/FontCheck.h"
#include "program/Program.h"
#include "services/Services.h"
#include "services/qt/QtDialogs.h"
#include "services/qt/QtPictureLoader.h"
#include "services/qt/QtTrayIcon.h"
#include "table/Game.h"
#include "view/FontWarmUp.h"
#include "view/QtHost.h"

int main(int argc, char** argv) {
    // --help and --version answer before Qt looks for a display.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "qelvo")).fileName();
    const qelvo::CommandLineAnswer answer = qelvo::readCommandLine(args, program);
    if (!answer.run) {
        std::fputs(answer.out.toLocal8Bit().constData(), stdout);
        std::fputs(answer.error.toLocal8Bit().constData(), stderr);
        return answer.exitCode;
    }

    // The fonts are read beside Qt's own start-up and the game's (see view/FontWarmUp.h).
    qelvo::FontWarmUp fonts;

    // Large buffers (a settings file's text, a save's new text) in pages of their own, given back
    // when freed: glibc's moving threshold would keep each freed one in the heap.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Without a display Qt would abort in the constructor: one line and exit status 1 instead.
    qelvo::DisplayStart displayStart(program);
    QApplication app(argc, argv);
    displayStart.started();
    // The menus are Chinese (see view/FontWarmUp.h).
    fonts.applicationStarted(QFontDatabase::SimplifiedChinese);
    // The settings belong to the program file's name, so a renamed copy keeps settings of its own.
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCoreApplication::setApplicationName(appName);
    QApplication::setQuitOnLastWindowClosed(false);
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(QELVO_APP_ID));

    qelvo::QtScheduler scheduler;
    qelvo::Runtime runtime(scheduler);
    qelvo::QtHost host(runtime);
    runtime.setHost(&host);

    qelvo::FileSettings settings(qelvo::FileSettings::defaultPath(appName));
    qelvo::QtDialogs dialogs;
    // A box belongs to the window the player was using, which only the view knows.
    dialogs.setOwner([&host] { return host.boxOwner(); });
    qelvo::ProgramFolder folder = qelvo::ProgramFolder::ofExecutable();
    qelvo::QtPictureLoader pictures;
    // A picture is decoded at the pixels of the screen it is shown on: that of the window the player
    // is using, else the first screen, where the first window opens.
    pictures.setDeviceRatio([&host] {
        if (const QWidget* window = host.boxOwner()) return window->devicePixelRatioF();
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : 1.0;
    });
    // A missing picture helper is told in a box, as the game's other troubles are.
    pictures.setDialogs(&dialogs);
    qelvo::MtRandom random;
    qelvo::ProcessLauncher launcher;
    qelvo::QtTrayIcon tray;
    tray.setFallbackIcon(&qelvo::assets::programIcon);
    qelvo::Services services{settings, dialogs, folder, pictures, random, launcher, tray};

    qelvo::Game game(runtime, services);
    qelvo::wireGame(game);
    // Told before the table shows: without such a font nothing on it can be read. Asked once the
    // game is built, which needs no font, so that building overlaps the font thread's work.
    qelvo::CheckChineseFont(fonts.families(), dialogs, stderr);
    qelvo::Main(game);
    fonts.finish();
    if (game.ended) return 0;
    return app.exec();
}
