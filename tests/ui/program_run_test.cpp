// The program as it starts, in this process: the game wired as main() wires it, on the program's own
// scheduler and window host, with a settings file of its own in a fresh folder. The player answers the
// start dialog, with a background picture stored; the timers then shuffle, lay out the pile, spin the
// dealer roulette and deal.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "forms/Scheduler.h"
#include "options/StartDialog.h"
#include "program/Program.h"
#include "services/Services.h"
#include "services/qt/QtPictureLoader.h"
#include "support/EncodedPictures.h"
#include "support/PlayerAtTheView.h"
#include "support/RecordingLauncher.h"
#include "support/RecordingTray.h"
#include "support/ScriptedDialogs.h"
#include "support/TempDir.h"
#include "table/Game.h"
#include "view/FormView.h"
#include "view/QtHost.h"

namespace qelvo {
namespace {

using testing::dealt;
using testing::key;

TEST(ProgramRun, TheStartDialogsOkLeadsToADealtRound) {
    testing::TempDir home;
    QtScheduler scheduler;
    Runtime runtime(scheduler);
    QtHost host(runtime);
    runtime.setHost(&host);
    FileSettings settings(home.filePath("config/qelvo/qelvo.ini"));
    // A photo stored as the table's background, stretched to it.
    settings.save("路径",
                  home.write("photo.jpg", testing::encodedAs(testing::photo({1920, 1080}), "jpeg", 90)));
    settings.save("颜色索引", "8");
    settings.save("自动调整", "2");
    // The program's message boxes would wait for a player: none is expected, and any is recorded.
    testing::ScriptedDialogs dialogs;
    ProgramFolder folder(home.filePath("program"), home.filePath("data/qelvo"));
    QtPictureLoader pictures;
    MtRandom random;
    testing::RecordingLauncher launcher;
    testing::RecordingTray tray;
    Services services{settings, dialogs, folder, pictures, random, launcher, tray};
    Game game(runtime, services);
    wireGame(game);

    // The player types a name into the start dialog once it shows, and presses Enter.
    bool answered = false;
    QTimer player;
    player.setInterval(20);
    QObject::connect(&player, &QTimer::timeout, [&] {
        if (answered || !game.startDialog) return;
        QWidget* window = host.window(*game.startDialog);
        if (!window || !window->isVisible()) return;
        auto* dialog = dynamic_cast<StartDialog*>(game.startDialog.get());
        QWidget* box = dialog ? host.view(*dialog)->widgetOf(dialog->Text1) : nullptr;
        if (!box) return;
        answered = true;
        for (QChar c : QStringLiteral("Ann")) key(box, c.toUpper().unicode(), QString(c));
        key(box, Qt::Key_Return);
    });
    player.start();

    Main(game);  // returns once the modal start dialog has closed
    ASSERT_TRUE(answered);
    player.stop();
    ASSERT_FALSE(game.ended);
    TableForm& t = game.table;
    EXPECT_EQ(t.LblXM->Caption, "Ann");
    ASSERT_NE(host.window(t), nullptr);
    EXPECT_TRUE(host.window(t)->isVisible());
    // The background was decoded once, by the helper started before the table showed.
    EXPECT_TRUE(t.ImgTiao->Picture || t.Picture);
    EXPECT_EQ(pictures.decodesStarted(), 1);
    EXPECT_TRUE(pictures.lastDecode().expected);

    // Only the timers move the round on: the shuffle, the pile, the roulette (a few seconds) and the deal.
    // The whole test takes some 8 s on a busy machine; the wait gives up only after fifteen times that.
    QElapsedTimer waited;
    waited.start();
    while (!dealt(t) && waited.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_TRUE(dealt(t)) << "no round dealt; pile caption '" << t.Caption->toStdString() << "'";

    const int cards = kCardsPerDeck;  // one deck by default
    EXPECT_EQ(t.PileCount, cards - 4 * 5 - 1);
    EXPECT_EQ(t.Caption, "Qelvo");
    // The opening card lies face up on the dealer's spot, and every hand card is a card of the deck.
    Seat dealer;
    ASSERT_TRUE(t.litMarkerSeat(kTurnOrder, &dealer));
    EXPECT_FALSE(t.spot(dealer)->Tag.isEmpty());
    EXPECT_TRUE(t.spot(dealer)->Picture);
    for (int i = 0; i < 5; ++i) {
        EXPECT_GE(cardIndex(t.Img1[i]->Tag), 0) << i;
        EXPECT_TRUE(t.Img1[i]->Picture) << i;
    }
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_EQ(settings.value("名字"), "Ann");
}

}  // namespace
}  // namespace qelvo
