// The program on the desktop as main() wires it (app/Desktop.h): built here with files of its own, and
// run whole in a child process where the application's own start is what is looked at.
#include "app/Desktop.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "options/StartDialog.h"
#include "support/EncodedPictures.h"
#include "support/PlayerAtTheView.h"
#include "support/ScreensChild.h"
#include "support/TempDir.h"
#include "table/PictureUses.h"
#include "view/FontWarmUp.h"
#include "view/FormView.h"

namespace qelvo {
namespace {

using testing::dealt;
using testing::key;

// A desktop whose files are in a fresh folder, its picture helper at `helper` (the build's by default).
Desktop::Places placesIn(const testing::TempDir& home, const QString& helper = pictureHelperPath()) {
    return {home.filePath("config/qelvo.ini"), ProgramFolder(home.filePath("program"), home.filePath("data")),
            helper};
}

// The start dialog once it is on screen; null before it shows and once it has gone.
StartDialog* startDialogShown(Desktop& desktop) {
    auto* dialog = dynamic_cast<StartDialog*>(desktop.game().startDialog.get());
    const QWidget* window = dialog ? desktop.host().window(*dialog) : nullptr;
    return window && window->isVisible() ? dialog : nullptr;
}

// In the test program: runs the test again alone in a child with `env`, and checks that it passed
// there (true: nothing is left to do here). In the child: false, and the test goes on.
bool handedToChild(QProcessEnvironment env = QProcessEnvironment::systemEnvironment()) {
    if (testing::inScreensChild()) return false;
    const testing::ChildRun child = testing::rerunInChild(std::move(env));
    EXPECT_TRUE(child.ran) << child.output.toStdString();
    return true;
}

// The player at the program as Desktop::run runs it: `act` is asked every 20 ms, on the event loop of
// whichever window is up, what to do next. A message box that comes is answered OK (or Yes) and its
// text kept in `boxes`. The fonts are read as the program reads them.
struct Player {
    std::function<void()> act;
    QStringList boxes;

    int run(Desktop& desktop) {
        QTimer turn;
        turn.setInterval(20);
        QObject::connect(&turn, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes << box->text();
                for (QAbstractButton* b : box->buttons())
                    if (box->buttonRole(b) == QMessageBox::AcceptRole ||
                        box->buttonRole(b) == QMessageBox::YesRole)
                        return b->click();
                return box->reject();
            }
            act();
        });
        turn.start();
        FontWarmUp fonts;
        fonts.applicationStarted(QFontDatabase::SimplifiedChinese);
        return desktop.run(fonts);
    }
};

// The program as main() runs it: the player types a name into the start dialog and presses Enter, the
// table deals a round, and the player leaves by the table's close box, answering its question OK. The
// run ends the process's event loop, so it runs in a child of its own.
TEST(Desktop, ANameAndOkAtTheStartDealARoundThatThePlayerCanLeave) {
    if (handedToChild()) return;
    testing::TempDir home;
    Desktop desktop(placesIn(home));
    TableForm& t = desktop.game().table;
    bool named = false, sawDeal = false;
    // The shuffle, the pile, the roulette and the deal take some 8 s on a busy machine; the player
    // gives up only after fifteen times that, ending the game so that the failure is told.
    QElapsedTimer waited;
    waited.start();
    Player player;
    player.act = [&] {
        if (!named) {
            StartDialog* dialog = startDialogShown(desktop);
            QWidget* name = dialog ? desktop.host().view(*dialog)->widgetOf(dialog->Text1) : nullptr;
            if (!name) return;
            named = true;
            for (QChar c : QStringLiteral("Ann")) key(name, c.toUpper().unicode(), QString(c));
            key(name, Qt::Key_Return);
        } else if (!sawDeal && dealt(t)) {
            sawDeal = true;
            // Once this turn has ended: the question it brings waits in a loop of its own, in which
            // the player's next turns come.
            QMetaObject::invokeMethod(desktop.host().window(t), &QWidget::close, Qt::QueuedConnection);
        } else if (!sawDeal && waited.elapsed() > 120000) {
            desktop.game().End();
        }
    };
    EXPECT_EQ(player.run(desktop), 0);
    EXPECT_TRUE(named);
    EXPECT_TRUE(sawDeal) << "no round dealt; pile caption '" << t.Caption->toStdString() << "'";
    EXPECT_TRUE(desktop.game().ended);
    EXPECT_EQ(t.LblXM->Caption, "Ann");
    EXPECT_EQ(desktop.game().sv.settings.value("名字"), "Ann");
    // The only box was the close box's question.
    EXPECT_EQ(player.boxes.size(), 1) << player.boxes.join(" | ").toStdString();
}

// Each way out of the start dialog ends the program as the player asked: an exit status of 0, and no
// box.
enum class Leave { ExitButton, EscapeKey, CloseBox };

class LeavingTheStartDialog : public ::testing::TestWithParam<Leave> {};

TEST_P(LeavingTheStartDialog, EndsTheRunWithoutFailure) {
    if (handedToChild()) return;
    testing::TempDir home;
    Desktop desktop(placesIn(home));
    bool left = false;
    Player player;
    player.act = [&] {
        StartDialog* dialog = left ? nullptr : startDialogShown(desktop);
        if (!dialog) return;
        left = true;
        FormView* view = desktop.host().view(*dialog);
        switch (GetParam()) {
            case Leave::ExitButton:
                return static_cast<QAbstractButton*>(view->widgetOf(dialog->Command2))->click();
            case Leave::EscapeKey:
                return key(view->widgetOf(dialog->Text1), Qt::Key_Escape);
            case Leave::CloseBox:
                desktop.host().window(*dialog)->close();
        }
    };
    EXPECT_EQ(player.run(desktop), 0);
    EXPECT_TRUE(left);
    EXPECT_TRUE(desktop.game().ended);
    EXPECT_TRUE(player.boxes.isEmpty()) << player.boxes.join(" | ").toStdString();
}

void PrintTo(Leave leave, std::ostream* out) {
    const char* names[] = {"ExitButton", "EscapeKey", "CloseBox"};
    *out << names[int(leave)];
}

std::string leaveName(const ::testing::TestParamInfo<Leave>& info) {
    return ::testing::PrintToString(info.param);
}

INSTANTIATE_TEST_SUITE_P(Desktop, LeavingTheStartDialog,
                         ::testing::Values(Leave::ExitButton, Leave::EscapeKey, Leave::CloseBox), leaveName);

// The stored background is decoded while the program starts, before any window exists, for the first
// screen's density: on a screen of twice the usual density the table's load takes that early decode
// and shows twice the pixels.
TEST(Desktop, TheStoredBackgroundIsDecodedEarlyForTheFirstScreensDensity) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    env.remove(QStringLiteral("QT_SCREEN_SCALE_FACTORS"));
    env.remove(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"));
    if (handedToChild(env)) return;
    ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
    testing::TempDir home;
    Desktop desktop(placesIn(home));
    Game& g = desktop.game();
    g.sv.settings.save("路径",
                       home.write("photo.png", testing::encodedAs(testing::photo({1600, 1200}), "png")));
    g.sv.settings.save("颜色索引", "8");
    g.sv.settings.save("自动调整", "2");
    Player player;
    player.act = [&] {
        if (StartDialog* dialog = startDialogShown(desktop))
            static_cast<QAbstractButton*>(desktop.host().view(*dialog)->widgetOf(dialog->Command2))->click();
    };
    EXPECT_EQ(player.run(desktop), 0);
    auto& pictures = dynamic_cast<QtPictureLoader&>(g.sv.pictures);
    EXPECT_EQ(pictures.decodesStarted(), 1);
    EXPECT_TRUE(pictures.lastDecode().expected);
    ASSERT_TRUE(g.table.ImgTiao->Picture);
    EXPECT_EQ(g.table.ImgTiao->Picture->payload.value<QImage>().size(),
              stretchedUse(g.table.ScaleWidth, g.table.ScaleHeight).shown * 2);
    EXPECT_TRUE(player.boxes.isEmpty()) << player.boxes.join(" | ").toStdString();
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

// A whole program as a child process on the offscreen platform, with the player's folders in `home`.
void startProgram(QProcess& program, const testing::TempDir& home, const QString& path) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        env.insert(QString::fromLatin1(name), home.makeDir(QString::fromLatin1(name)));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    program.setProcessEnvironment(env);
    program.start(path, {});
}

// Past its start, a fatal error in play is told by Qt as Qt tells it: only the application's own
// start is answered with the line about the display.
TEST(Desktop, AFatalErrorInPlayIsNotToldAsAMissingDisplay) {
    testing::TempDir home;
    QProcess program;
    // Its abort leaves no core behind.
    program.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
    startProgram(program, home, QStringLiteral(QELVO_FATAL_IN_PLAY));
    ASSERT_TRUE(program.waitForStarted());
    if (!program.waitForFinished(300000)) program.kill();
    const QString said = QString::fromLocal8Bit(program.readAllStandardError());
    EXPECT_TRUE(said.contains(QStringLiteral("a fatal error in play"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("cannot open a display"))) << said.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << "ended with status " << program.exitCode();
}

// The program left at its start dialog ends with status 0, and keeps every buffer of 1 MiB or more that
// the heap has no room for in pages of its own, given back when freed, even one of a size just freed:
// glibc's own threshold would rise to each freed buffer's size and keep the next in the heap, and the
// memory at start would double. Counted by the allocator, with no other thread at work: nothing here
// depends on the machine's speed or load.
TEST(Desktop, TheProgramLeftAtItsStartEndsWellAndKeepsLargeBuffersApart) {
    if (kAddressSanitized) GTEST_SKIP() << "the address sanitizer allocates in its own way";
    testing::TempDir home;
    QProcess program;
    startProgram(program, home, QStringLiteral(QELVO_LEFT_AT_START));
    ASSERT_TRUE(program.waitForStarted());
    if (!program.waitForFinished(300000)) program.kill();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.readAllStandardOutput().toStdString(),
              "status 0\n"
              "1 MiB: apart\n"
              "1 MiB again: apart\n"
              "just under 1 MiB: in the heap\n")
        << program.readAllStandardError().toStdString();
}

}  // namespace
}  // namespace qelvo
