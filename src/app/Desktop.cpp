#include "app/Desktop.h"

#include <malloc.h>

#include <QApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>
#include <cstdio>

#include "assets/Assets.h"
#include "program/CommandLine.h"
#include "program/DisplayStart.h"
#include "program/FontCheck.h"
#include "program/Program.h"
#include "view/FontWarmUp.h"

namespace qelvo {

Desktop::Places Desktop::Places::ofProgram(const QString& appName) {
    return {FileSettings::defaultPath(appName), ProgramFolder::ofExecutable(), pictureHelperPath()};
}

Desktop::Desktop(Places places)
    : settings_(places.settingsFile),
      folder_(std::move(places.folder)),
      pictures_(QtPictureLoader::defaultWork(), places.pictureHelper),
      services_{settings_, dialogs_, folder_, pictures_, random_, launcher_, tray_},
      game_(runtime_, services_) {
    runtime_.setHost(&host_);
    // A box belongs to the window the player was using, which only the view knows.
    dialogs_.setOwner([this] { return host_.boxOwner(); });
    // A picture is decoded at the pixels of the screen it is shown on: that of the window the player
    // is using, else the first screen, where the first window opens.
    pictures_.setDeviceRatio([this] {
        if (const QWidget* window = host_.boxOwner()) return window->devicePixelRatioF();
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->devicePixelRatio() : 1.0;
    });
    // A missing picture helper is told in a box, as the game's other troubles are.
    pictures_.setDialogs(&dialogs_);
    tray_.setFallbackIcon(&assets::programIcon);
    wireGame(game_);
}

int Desktop::run(FontWarmUp& fonts) {
    // Told before the table shows: without such a font nothing on it can be read. Asked once the
    // game is built, which needs no font, so that building overlaps the font thread's work.
    CheckChineseFont(fonts.families(), dialogs_, stderr);
    Main(game_);
    fonts.finish();
    if (game_.ended) return 0;
    return QApplication::exec();
}

int runProgram(int argc, char** argv, const QString& desktopId) {
    // --help and --version answer before Qt looks for a display.
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    const QString program = QFileInfo(QString::fromLocal8Bit(argc > 0 ? argv[0] : "qelvo")).fileName();
    const CommandLineAnswer answer = readCommandLine(args, program);
    if (!answer.run) {
        std::fputs(answer.out.toLocal8Bit().constData(), stdout);
        std::fputs(answer.error.toLocal8Bit().constData(), stderr);
        return answer.exitCode;
    }

    // The fonts are read beside Qt's own start-up and the game's (see view/FontWarmUp.h).
    FontWarmUp fonts;

    // Large buffers (a settings file's text, a save's new text) in pages of their own, given back
    // when freed: glibc's moving threshold would keep each freed one in the heap.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // Without a display Qt would abort in the constructor: one line and exit status 1 instead.
    DisplayStart displayStart(program);
    QApplication app(argc, argv);
    displayStart.started();
    // The menus are Chinese (see view/FontWarmUp.h).
    fonts.applicationStarted(QFontDatabase::SimplifiedChinese);
    // The settings belong to the program file's name, so a renamed copy keeps settings of its own.
    const QString appName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCoreApplication::setApplicationName(appName);
    QApplication::setQuitOnLastWindowClosed(false);
    // Lets the desktop match the windows to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(desktopId);

    Desktop desktop(Desktop::Places::ofProgram(appName));
    return desktop.run(fonts);
}

}  // namespace qelvo
