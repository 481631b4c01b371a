// The table window's shell: key dispatch, boss key and notification icon, the exits, the options,
// records and about items, and the clean-ups over the bare table.
#include "shell/Shell.h"

#include <gtest/gtest.h>

#include <optional>

#include "scoring/Scoreboard.h"
#include "shell/AboutBox.h"
#include "support/GameFixture.h"
#include "support/HeadlessHost.h"

namespace qelvo {
namespace {

using testing::GameFixture;
using testing::HeadlessHost;

// The exact question text that both the close box and the no-boss-key path must show, checked in
// two tests below.
const QString kExitQuestion = QStringLiteral("确定要退出吗？");

// The game started, its table shown by a headless host.
struct Shell {
    // Members are built in declaration order, so the fixture must come first: the host takes its
    // runtime, the game comes from starting it, and the form is a reference into that game. Moving
    // a line up would use a member not yet built.
    GameFixture fx;
    HeadlessHost host{fx.rt};
    Game& g = fx.start();
    TableForm& f = g.table;
    // Showing the table in the constructor gives every test a visible window in its normal state,
    // ready to hide.
    Shell() { f.Show(); }

    // Forwards a press to the table's key-down handler. shift carries modifier bits such as
    // kCtrlMask.
    void key(int code, int shift = 0) { f.raiseKeyDown(code, shift); }
    // Hidden means both invisible and in window state 1. A window that is only minimised but still
    // visible, as when no notification area exists, does not count.
    bool hidden() const { return !f.Visible && f.WindowState == 1; }
};

TEST(Shell, KeyDispatchFollowsTheBossKeySetting) {
    // Each row gives the saved boss-key value (or none), the key and modifiers pressed, the answer
    // queued for a question, and whether a question comes, the game ends and the table hides. In
    // the rows, "abc" and "-1" act as off, while "0.5x" acts as on.
    const struct {
        std::optional<const char*> bossKey;
        int key, shift;
        int answer;  // to the exit question, when it comes
        bool asks, ends, hides;
    } cases[] = {
        {std::nullopt, 27, 0, vbOK, false, false, true},  // on by default: Esc hides
        {"2", 65, 0, vbOK, false, false, false},          // other keys do nothing here
        {"1", 27, kCtrlMask, vbOK, false, false, true},
        {"0", 65, 0, vbOK, true, true, false},               // off: any key asks, OK ends
        {"0", 27, 0, vbCancel, true, false, false},          // Cancel: the table stays
        {"0", 17, kCtrlMask, vbCancel, true, false, false},  // Ctrl alone asks too
        // Its leading number decides: a text that does not start with one is 0, off.
        {"abc", 27, 0, vbCancel, true, false, false},
        {"-1", 27, 0, vbCancel, true, false, false},
        {"0.5x", 27, 0, vbOK, false, false, true},
    };
    // A fresh Shell per row keeps saved settings, queued answers and recorded dialogs from leaking
    // into the next row.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.bossKey ? *c.bossKey : "(missing)") << " key " << c.key);
        Shell s;
        // With nothing saved the table uses its default, which the first row shows to be on.
        if (c.bossKey) s.fx.settings.save("老板键", *c.bossKey);
        // The answer is queued before the key so the dialog stub has it ready if the key asks.
        // Rows that never ask leave it unused.
        s.fx.dialogs.answer(c.answer);
        s.key(c.key, c.shift);
        // An assertion rather than an expectation, so the recorded call below is only read when it
        // exists.
        ASSERT_EQ(s.fx.dialogs.calls().size(), c.asks ? 1u : 0u);
        if (c.asks) {
            const auto& box = s.fx.dialogs.calls()[0];
            EXPECT_EQ(box.text, kExitQuestion);
            // The style is the sum of the button flag and the icon flag: OK/Cancel with the
            // question icon.
            EXPECT_EQ(box.style, vbOKCancel + vbQuestion);
            EXPECT_EQ(box.title, "") << "no title of its own";
        }
        EXPECT_EQ(s.g.ended, c.ends);
        EXPECT_EQ(s.hidden(), c.hides);
        // The tray icon is shown in exactly the rows that hide the table.
        EXPECT_EQ(s.fx.tray.shown(), c.hides);
    }
}

TEST(Shell, BossKeyHidesIntoTheTrayAndItsMenuRestoresTheTable) {
    Shell s;
    // The timer is switched on first so the check below can show that hiding leaves it running.
    s.f.Timer11->setEnabled(true);
    s.key(27);
    ASSERT_TRUE(s.hidden());
    EXPECT_TRUE(s.f.TrayIconShown);
    // With no tip saved, the tray tip falls back to this default.
    EXPECT_EQ(s.fx.tray.tip(), "System Tray");
    EXPECT_TRUE(samePicture(s.fx.tray.icon(), s.f.ProgramIcon));
    EXPECT_TRUE(s.f.Timer11->Enabled()) << "the game goes on while hidden";

    // Left and right releases pop the menu up; other buttons do not.
    s.fx.tray.click(4);
    EXPECT_EQ(s.fx.tray.menusPopped(), 0);
    for (int button : {1, 2}) {
        s.fx.tray.click(button);
        // Three entries: restore, a separator and exit. chooseMenuItem below picks by this
        // position.
        EXPECT_EQ(s.fx.tray.menu(), (QStringList{"还原", "-", "退出"}));
    }
    EXPECT_EQ(s.fx.tray.menusPopped(), 2);
    // Item 0 is restore. The table comes back visible in window state 0, the tray icon goes away
    // and the form's icon returns to the program icon.
    s.fx.tray.chooseMenuItem(0);
    EXPECT_TRUE(s.f.Visible);
    EXPECT_EQ(s.f.WindowState, 0);
    EXPECT_FALSE(s.fx.tray.shown());
    EXPECT_FALSE(s.f.TrayIconShown);
    EXPECT_TRUE(samePicture(s.f.Icon, s.f.ProgramIcon));
    // Shown again, the table's icon callback pops nothing up.
    TrayIcon_MouseUp(s.g, 1);
    EXPECT_EQ(s.fx.tray.menusPopped(), 2);
}

TEST(Shell, HideIconFileIsTheTablesIconWhileHiddenWhenItReads) {
    // Each row gives whether HIDE.ICO exists, the size the picture stub decodes it to (invalid
    // when it is no picture), and the icon size the table should end with (invalid when the
    // program icon stays). In the rows, 32×32 is kept, 256×128 becomes 64×32, and a width of 257
    // is refused.
    const struct {
        const char* name;
        bool file;
        QSize picture;  // invalid: the file is no picture
        QSize icon;     // invalid: the program icon stays
    } cases[] = {
        {"missing", false, {}, {}},
        {"readable", true, {32, 32}, {32, 32}},
        {"garbage", true, {}, {}},
        // An icon is shown small: the largest icon size is decoded smaller still.
        {"the largest icon", true, {256, 128}, {64, 32}},
        {"larger than any icon", true, {257, 16}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Shell s;
        // A saved tip replaces the default text in the tray.
        s.fx.settings.save("提示", "Qelvo 藏起来了");
        if (c.file) {
            // The bytes are not a real icon. Whether the file reads depends only on the picture
            // stub allowing its path below.
            const QString path = s.fx.dir.write("HIDE.ICO", "icon bytes");
            if (c.picture.isValid()) s.fx.pictures.allow(path, c.picture);
        }
        s.key(27);
        ASSERT_TRUE(s.hidden());
        EXPECT_EQ(s.fx.tray.tip(), "Qelvo 藏起来了");
        // The form shows the program icon in exactly the rows where no other icon size is
        // expected.
        EXPECT_EQ(samePicture(s.f.Icon, s.f.ProgramIcon), !c.icon.isValid());
        if (c.icon.isValid()) {
            EXPECT_EQ(s.f.Icon->size, c.icon);
        }
        // Whatever icon the form shows, the tray shows the same picture.
        EXPECT_TRUE(samePicture(s.fx.tray.icon(), s.f.Icon));
        // A left release pops the menu and item 0 restores, which must put the program icon back
        // whatever was loaded.
        s.fx.tray.click(1);
        s.fx.tray.chooseMenuItem(0);
        EXPECT_TRUE(samePicture(s.f.Icon, s.f.ProgramIcon)) << "restoring puts the program icon back";
    }
}

TEST(Shell, WithoutANotificationAreaTheBossKeyOnlyMinimises) {
    Shell s;
    // Switching the notification area off before the key sends the boss key down its fallback
    // path.
    s.fx.tray.available = false;
    s.key(27);
    EXPECT_TRUE(s.f.Visible);
    EXPECT_EQ(s.f.WindowState, 1);
    EXPECT_FALSE(s.f.TrayIconShown);
    // The host records operations per form name. No Hide on the table's form means the window was
    // only minimised, staying visible in window state 1.
    EXPECT_EQ(s.host.count("Form1", HeadlessHost::Op::Hide), 0);
}

TEST(Shell, TrayTipIsCutToSixtyThreeBytesOfTheChineseCodePage) {
    // A Chinese character takes two bytes in that code page and an ASCII letter takes one. So 40
    // characters make 80 bytes and are cut to 31 (62 bytes), because a 32nd would need 64. With a
    // leading "a", 1 + 62 fills exactly 63.
    const QString chinese40 = QString(40, QChar(u'藏'));
    const struct {
        QString tip, shown;
    } cases[] = {
        {"System Tray", "System Tray"},
        {QString(70, 'a'), QString(63, 'a')},
        {chinese40, QString(31, QChar(u'藏'))},
        {"a" + chinese40, "a" + QString(31, QChar(u'藏'))},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(trayTipText(c.tip), c.shown) << c.tip.toStdString();
}

TEST(Shell, ExitsEndAtOnceOrAfterTheirQuestion) {
    {
        SCOPED_TRACE("game menu: at once");
        Shell s;
        // The game menu's exit ends at once: no question is asked and no tray icon is added.
        s.f.TuiChu->raiseClick();
        EXPECT_TRUE(s.g.ended);
        EXPECT_TRUE(s.fx.dialogs.calls().empty());
        EXPECT_EQ(s.fx.tray.adds(), 0);
    }
    // The close box asks the same question as the no-boss-key path. OK lets the form close and
    // ends the game; Cancel keeps it loaded.
    for (int answer : {vbOK, vbCancel}) {
        SCOPED_TRACE("close box");
        Shell s;
        s.fx.dialogs.answer(answer);
        // The returned flag tells whether the unload goes ahead.
        const bool closes = s.f.raiseQueryUnload(0);
        ASSERT_EQ(s.fx.dialogs.messages(), std::vector<QString>{kExitQuestion});
        EXPECT_EQ(s.fx.dialogs.calls()[0].style, vbOKCancel + vbQuestion);
        EXPECT_EQ(closes, answer == vbOK);
        EXPECT_EQ(s.g.ended, answer == vbOK);
        EXPECT_EQ(s.f.Loaded, answer != vbOK);
    }
    // The notification menu's exit asks with Yes/No instead, titled with the saved tip, and the
    // table stays hidden either way.
    for (int answer : {vbYes, vbNo}) {
        SCOPED_TRACE("notification menu");
        Shell s;
        s.fx.settings.save("提示", "Boss");
        s.key(27);
        // A right release pops the menu. Item 2, after the separator, is exit.
        s.fx.tray.click(2);
        s.fx.dialogs.answer(answer);
        s.fx.tray.chooseMenuItem(2);
        ASSERT_EQ(s.fx.dialogs.calls().size(), 1u);
        EXPECT_EQ(s.fx.dialogs.calls()[0].title, "Boss");
        EXPECT_EQ(s.fx.dialogs.calls()[0].style, vbYesNo + vbQuestion);
        EXPECT_EQ(s.g.ended, answer == vbYes);
        EXPECT_EQ(s.fx.tray.shown(), answer == vbNo) << "yes takes the icon away, no leaves it";
        EXPECT_TRUE(s.hidden());
    }
}

// The options item opens the options dialog; once it closes the table takes up the pile-count option
// and the names.
TEST(Shell, AfterTheOptionsItemThePileCountFollowsTheOption) {
    // Each row gives the saved pile-count option, the pile count set on the table, and what the
    // label should show afterwards. Only option 1 with a non-empty pile shows the label, captioned
    // x plus the count.
    const struct {
        const char* option;
        int pile;
        bool visible;
        QString caption;
    } cases[] = {
        {"0", 37, false, "x9"},
        {"1", 37, true, "x37"},
        {"1", 0, false, "x9"},  // an empty pile leaves the label as it was
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.option << " with " << c.pile);
        Shell s;
        s.fx.settings.save("显示牌数", c.option);
        s.fx.settings.save("ZM", "新名字");
        // The label is preset hidden with a known caption so any rewrite shows up.
        s.f.LblWZPZS->Visible = false;
        s.f.LblWZPZS->Caption = "x9";
        s.f.PileCount = c.pile;
        // The host shows the options dialog modally and returns, so the checks below see the table
        // after it has closed.
        s.f.Xuanxiang->raiseClick();
        EXPECT_EQ(s.host.count("Form3", HeadlessHost::Op::ShowModal), 1);
        EXPECT_EQ(s.f.LblWZPZS->Visible, c.visible);
        EXPECT_EQ(s.f.LblWZPZS->Caption, c.caption);
        QString left;
        // Joins the name labels' captions in the container's order. Together they must spell the
        // value saved under ZM.
        for (const auto& [i, label] : s.f.LblZM) left += label->Caption.value();
        EXPECT_EQ(left, "新名字") << "the names are written anew";
    }
}

// The scoreboard opens centred on the table, before any round was committed too.
TEST(Shell, RecordsItemShowsTheStoredRecordsOnTheScoreboardModally) {
    // Runs once with no records, where the board shows its default names and points, and once with
    // saved records, whose points come back with a suffix: 1.5 shows as "1.5点".
    for (bool stored : {false, true}) {
        SCOPED_TRACE(stored ? "stored records" : "no records");
        Shell s;
        // The table sits in a different place in each run. The board is checked by centring on its
        // owner, not by coordinates.
        s.f.Left = stored ? 4500 : 0;
        s.f.Top = stored ? 3000 : 600;
        if (stored) {
            s.fx.settings.save("单回合名", "阿明");
            s.fx.settings.save("单回合点", "1.5");
            s.fx.settings.save("单局名", "小红");
            s.fx.settings.save("单局点", "88");
        }
        bool shownModally = false;
        // The script runs while the board is up modally, so its checks see the board as shown,
        // before it closes.
        s.host.setModalScript("Form4", [&](Form& form) {
            auto& board = static_cast<Scoreboard&>(form);
            shownModally = true;
            EXPECT_TRUE(board.Timer1->Enabled());
            EXPECT_TRUE(board.Timer2->Enabled());
            EXPECT_EQ(board.Lbljilu3->Caption, "no");
            EXPECT_EQ(board.LblDHHM->Caption, stored ? "阿明" : "tarnevik");
            EXPECT_EQ(board.LblDHHD->Caption, stored ? "1.5点" : "2点");
            EXPECT_EQ(board.LblDJM->Caption, stored ? "小红" : "tarnevik");
            EXPECT_EQ(board.LblDJD->Caption, stored ? "88点" : "165点");
            // The window centres itself on its owner when shown (by outer sizes, which the view knows).
            EXPECT_EQ(board.StartUpPosition, 1);
            EXPECT_EQ(board.Owner, &s.f);
        });
        s.f.YXB->raiseClick();
        EXPECT_TRUE(shownModally);
    }
}

TEST(Shell, AboutBoxShowsTheVersionModallyAndCloses) {
    Shell s;
    bool shownModally = false;
    // The about box is checked from inside its modal run. Clicking its close button there unloads
    // it.
    s.host.setModalScript("Form5", [&](Form& form) {
        auto& box = static_cast<AboutBox&>(form);
        shownModally = true;
        EXPECT_EQ(box.Caption, "关于Qelvo");
        EXPECT_EQ(box.Label1->Caption, "Qelvo");
        EXPECT_EQ(box.Label2->Caption, "V1.9.0.253 正式版");
        EXPECT_EQ(box.Command1->Caption, "关闭");
        box.Command1->raiseClick();
    });
    s.f.about->raiseClick();
    EXPECT_TRUE(shownModally);
    // Form5, reached through the game, is no longer loaded after its close button.
    EXPECT_FALSE(Form5(s.g).Loaded);
    s.f.about->raiseClick();  // loads again
    // Two modal shows prove the second click loaded and showed the box again.
    EXPECT_EQ(s.host.count("Form5", HeadlessHost::Op::ShowModal), 2);
}

TEST(Shell, PointerOverTheBareTableClearsLeftoverOutlinesAndTheButtonsHover) {
    Shell s;
    // The outlines and the button's hover look are set by hand, as a pass over them would leave
    // them.
    s.f.LineXC[0]->Visible = true;
    s.f.LineXK[0]->Visible = true;
    s.f.LineZK[0]->Visible = true;
    s.f.LblCXKS->Visible = true;
    s.f.LblCXKS->font.set(&Font::bold, true);
    s.f.LblCXKS->font.set(&Font::size, 16);
    s.f.pointer.move(0, 0, s.f.LblCXKS->Left + 10, s.f.LblCXKS->Top + 10);  // over the button: nothing
    EXPECT_TRUE(s.f.LineXC[0]->Visible);
    EXPECT_TRUE(s.f.LblCXKS->font->bold);
    // A point on the bare table clears both groups of player outlines and resets the button's
    // font.
    s.f.pointer.move(0, 0, 3600, 5000);
    for (const auto& [i, line] : s.f.LineXC) EXPECT_FALSE(line->Visible) << i;
    for (const auto& [i, line] : s.f.LineXK) EXPECT_FALSE(line->Visible) << i;
    EXPECT_TRUE(s.f.LineZK[0]->Visible) << "the computer seats' outlines are not the bare table's";
    EXPECT_FALSE(s.f.LblCXKS->font->bold);
    // The size goes back from 16 to 13, and bold is cleared.
    EXPECT_EQ(s.f.LblCXKS->font->size, 13);
}

}  // namespace
}  // namespace qelvo
