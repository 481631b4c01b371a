// The program on the desktop as main() wires it (app/Desktop.h): built here with files of its own, and
// run whole in a child process where the application's own start is what is looked at.
#include "app/Desktop.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>

#include "support/EncodedPictures.h"
#include "support/ScreensChild.h"
#include "support/TempDir.h"

namespace qelvo {
namespace {

// A desktop whose files are in a fresh folder, its picture helper at `helper` (the build's by default).
Desktop::Places placesIn(const testing::TempDir& home, const QString& helper = pictureHelperPath()) {
    return {home.filePath("config/qelvo.ini"), ProgramFolder(home.filePath("program"), home.filePath("data")),
            helper};
}

// A picture that cannot be decoded for want of its helper is told in a box, not only on standard error.
TEST(Desktop, AMissingPictureHelperIsToldInABox) {
    testing::TempDir home;
    Desktop desktop(placesIn(home, home.filePath("no-such-helper")));
    const QString photo = home.write("photo.png", testing::encodedAs(testing::photo({64, 48}), "png"));
    QString told;
    QTimer::singleShot(30, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->reject();
        }
    });
    EXPECT_EQ(desktop.game().sv.pictures.load(photo, kWholePicture), nullptr);
    EXPECT_TRUE(told.contains(QStringLiteral("图片助手"))) << told.toStdString();
}

// A picture is decoded for the screen of the window the player is using: the table on a screen of
// twice the density gets twice the pixels, whatever the first screen's density.
TEST(Desktop, APictureIsDecodedForTheScreenOfTheWindowInUse) {
    if (!testing::inScreensChild()) {
        const testing::ChildRun child = testing::rerunOnScreens({1, 2});
        EXPECT_TRUE(child.ran) << child.output.toStdString();
        return;
    }
    testing::TempDir home;
    Desktop desktop(placesIn(home));
    const QString photo = home.write("photo.png", testing::encodedAs(testing::photo({640, 480}), "png"));
    desktop.game().table.Show();
    QWidget* table = desktop.host().window(desktop.game().table);
    ASSERT_NE(table, nullptr);
    for (QScreen* screen : QGuiApplication::screens()) {
        const qreal ratio = screen->devicePixelRatio();
        SCOPED_TRACE(ratio);
        table->move(screen->geometry().topLeft() + QPoint(10, 10));
        QCoreApplication::processEvents();
        ASSERT_EQ(table->screen(), screen);
        // A box of 100 x 80 logical pixels, a size of its own for each screen so nothing decoded is
        // given again.
        const QSize box(100 + int(ratio), 80);
        const Picture picture = desktop.game().sv.pictures.load(photo, {kLargestFilePicture, box});
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->payload.value<QImage>().size(), box * ratio);
    }
    desktop.game().table.Hide();
}

// Past its start, a fatal error in play is told by Qt as Qt tells it: only the application's own
// start is answered with the line about the display.
TEST(Desktop, AFatalErrorInPlayIsNotToldAsAMissingDisplay) {
    testing::TempDir home;
    QProcess program;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), home.makeDir(QString::fromLatin1(name)));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(env);
    // Its abort leaves no core behind.
    program.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
    program.start(QStringLiteral(QELVO_FATAL_IN_PLAY), {});
    ASSERT_TRUE(program.waitForStarted());
    if (!program.waitForFinished(300000)) program.kill();
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("a fatal error in play"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("cannot open a display"))) << said.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended with status " << program.exitCode();
}

}  // namespace
}  // namespace qelvo
