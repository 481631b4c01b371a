// The player hears once per run when the settings cannot be saved or are saved without their lock, and
// where a settings file that could not be read was kept; a save the player asked for tells its failure
// every time and never claims success; each event that saves several keys writes the
// file once, before the player hears of it; a start removes what an interrupted export left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QFileInfo>
#include <functional>
#include <memory>
#include <utility>

#include "options/StartDialog.h"
#include "program/Program.h"
#include "scoring/RecordSettings.h"
#include "support/GameFixture.h"
#include "support/OptionsRig.h"

namespace qelvo {
namespace {

// The fixture's game on a settings file at path, wired as the program wires it.
struct GameOnFile {
    GameOnFile(testing::GameFixture& fx, const QString& path)
        : store(path),
          services{store, fx.dialogs, fx.folder, fx.pictures, fx.random, fx.launcher, fx.tray},
          g(fx.rt, services) {
        wireGame(g);
    }
    FileSettings store;
    Services services;
    Game g;
};

TEST(SettingsWrites, ThePlayerIsToldOnceWhenTheSettingsCannotBeSaved) {
    struct Case {
        const char* name;
        const char* file;  // in the fixture's folder
        bool told;
    };
    const Case cases[] = {
        {"a folder that can be written", "config/qelvo.ini", false},
        // A file stands where the settings folder should be: nothing can be saved, whoever runs it.
        {"a folder that cannot be made", "blocker/qelvo.ini", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameFixture fx;
        fx.dir.write("blocker", "not a folder");
        const QString path = fx.dir.filePath(c.file);
        GameOnFile on(fx, path);
        Game& g = on.g;

        g.options().set(option::playerName, QStringLiteral("张三"));
        g.options().set(option::leftName, QStringLiteral("李四"));
        if (c.told) {
            ASSERT_EQ(fx.dialogs.calls().size(), 1u);
            EXPECT_EQ(fx.dialogs.calls()[0].text, QStringLiteral("设置无法保存：") + path);
            EXPECT_EQ(fx.dialogs.calls()[0].style, vbOKOnly + vbExclamation);
        } else {
            EXPECT_TRUE(fx.dialogs.calls().empty());
        }
        // Either way this run goes on with the player's choices.
        EXPECT_EQ(g.options().get(option::playerName), QStringLiteral("张三"));
    }
}

// A settings file that could not be read is kept, and the player learns where; a lock that cannot
// be used is passed over, and the player learns that a second copy could undo the saves.
TEST(SettingsWrites, ThePlayerIsToldOnceWhatBecameOfAFileThatCouldNotBeUsed) {
    struct Case {
        const char* name;
        const char* folder;  // made where a file should be
        std::function<QString(const QString& path)> message;
    };
    const Case cases[] = {
        {"the settings file", "config/qelvo.ini",
         [](const QString& path) {
             return QStringLiteral("设置无法读取：") + path + QStringLiteral("\n原文件已另存为：") + path +
                    ".bak";
         }},
        {"its lock", "config/qelvo.ini.lock",
         [](const QString& path) {
             return QStringLiteral("设置文件无法锁定：") + path +
                    QStringLiteral(".lock\n设置照常保存，但同时运行的另一个游戏可能覆盖它们。");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameFixture fx;
        const QString path = fx.dir.filePath("config/qelvo.ini");
        fx.dir.makeDir(c.folder);
        GameOnFile on(fx, path);
        Game& g = on.g;

        g.options().set(option::playerName, QStringLiteral("张三"));
        g.options().set(option::leftName, QStringLiteral("李四"));
        ASSERT_EQ(fx.dialogs.calls().size(), 1u);
        EXPECT_EQ(fx.dialogs.calls()[0].text, c.message(path));
        EXPECT_EQ(fx.dialogs.calls()[0].style, vbOKOnly + vbExclamation);
        EXPECT_EQ(FileSettings(path).value(QString::fromUtf16(option::leftName.key)), QStringLiteral("李四"));
    }
}

TEST(SettingsWrites, AnEventThatSavesSeveralKeysWritesTheFileOnceBeforeThePlayerHearsOfIt) {
    auto startDialog = [](testing::Rig& r) -> StartDialog& {
        return static_cast<StartDialog&>(*r.fx.g().startDialog);
    };
    struct Case {
        const char* name;
        std::function<void(testing::Rig&)> setUp;
        std::vector<int> answers;  // the boxes before the saves: questions
        std::function<void(testing::Rig&)> event;
    };
    const Case cases[] = {
        {"the options dialog's OK",
         [](testing::Rig& r) {
             r.d->Option13->setValue(true);
             r.d->Check5->setValue(1);
         },
         {},
         [](testing::Rig& r) { r.d->Command1->raiseClick(); }},
        {"the options dialog's OK with a restart",
         [](testing::Rig& r) { r.d->Combo2->setListIndex(2); },
         {vbYes},
         [](testing::Rig& r) {
             r.d->Command1->raiseClick();
             EXPECT_EQ(r.fx.launcher.started().size(), 1u);
         }},
        {"the default names restored", nullptr, {}, [](testing::Rig& r) { r.d->Command3->raiseClick(); }},
        // Saved to the file first, which stores no setting.
        {"settings read from settings.qlv",
         [](testing::Rig& r) { r.d->Command5->raiseClick(); },
         {vbYes},
         [](testing::Rig& r) { r.d->Command6->raiseClick(); }},
        {"the records reset",
         nullptr,
         {vbYes, vbNo},
         [](testing::Rig& r) { ResetRecords(r.fx.g().options(), r.fx.dialogs); }},
        {"the start dialog's OK with the custom colours open",
         [&](testing::Rig& r) {
             r.d->Unload();
             r.fx.g().startDialog = std::make_unique<StartDialog>(r.fx.g());
             StartDialog& d = startDialog(r);
             d.Load();
             d.Text1->setText(QStringLiteral("张三"));
             d.Check1->setValue(1);
             d.Command3->raiseClick();
         },
         {},
         [&](testing::Rig& r) {
             startDialog(r).Command1->raiseClick();
             EXPECT_EQ(r.fx.settings.value(QString::fromUtf16(option::playerName.key)),
                       QStringLiteral("张三"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::Rig r;
        if (c.setUp) c.setUp(r);
        const int before = r.fx.settings.writes();
        for (int answer : c.answers) r.fx.dialogs.answer(answer);
        // Every box after the questions tells the player something: the file is written by then.
        std::vector<int> writesWhenTold;
        for (int i = 0; i < 4; ++i)
            r.fx.dialogs.answer([&](const testing::DialogCall&) {
                writesWhenTold.push_back(r.fx.settings.writes() - before);
                return vbOK;
            });
        c.event(r);
        EXPECT_EQ(r.fx.settings.writes() - before, 1);
        for (int writes : writesWhenTold) EXPECT_EQ(writes, 1);
    }
}

// What the player asked for tells a failed save at once, every time, and never says it worked: the
// records reset, the options dialog's OK with a restart, a rename, the default names and the cheat
// switch, on a store that fails and on one that works.
// A save the player did not ask for is told once a run, as before, and the two never double up.
TEST(SettingsWrites, ASaveThePlayerAskedForTellsItsFailureEveryTimeAndNeverClaimsSuccess) {
    const QString notSaved = QStringLiteral("设置无法保存：/memory/qelvo.ini");
    // The options dialog's OK drops what it could not save, and says so.
    const QString notKept = notSaved + QStringLiteral("\r本次更改没有保存，选项保持原样。");
    const QString reset = QStringLiteral("分数纪录已重置！\r请到英雄榜查看。");
    const QString restartQuestion = QStringLiteral("您所做的某些设置需要在重新运行游戏后生效。");
    const QString cheatsOn = QStringLiteral("Basic cheats on!");
    // Each asks twice; the boxes after the questions tell, in order, what the player hears when the
    // store works, and when it fails.
    struct Case {
        const char* name;
        std::function<void(testing::Rig&, int round)> ask;
        std::vector<QString> working, failing;
    };
    const Case cases[] = {
        {"the records reset",
         [](testing::Rig& r, int) {
             r.fx.dialogs.answer(vbYes);
             r.fx.dialogs.answer(vbNo);
             r.d->Command4->raiseClick();
         },
         {reset},
         {notSaved}},
        {"the options dialog's OK with a restart",
         [](testing::Rig& r, int round) {
             if (!r.d->Loaded) r.open();
             r.d->Combo2->setListIndex(round + 1);  // another number of decks each time
             r.fx.dialogs.answer(vbYes);
             r.d->Command1->raiseClick();
         },
         {},
         {notKept}},
        {"a computer player renamed",
         [](testing::Rig& r, int round) {
             r.fx.dialogs.type(round == 0 ? QStringLiteral("赵六") : QStringLiteral("钱七"));
             r.d->ImgZM->raiseClick();
         },
         {},
         {notSaved}},
        {"the default names restored",
         [](testing::Rig& r, int round) {
             // Names of the player's first, kept on a working store, so that the defaults are a change.
             const bool failing = std::exchange(r.fx.settings.failing, false);
             r.fx.g().options().set(option::leftName,
                                    round == 0 ? QStringLiteral("赵六") : QStringLiteral("钱七"));
             r.fx.settings.failing = failing;
             r.d->Command3->raiseClick();
         },
         {},
         {notSaved}},
        {"the cheat switch",
         [&](testing::Rig& r, int) {
             // Off again on a working store first, so that switching it on is a change.
             const bool failing = std::exchange(r.fx.settings.failing, false);
             r.fx.g().options().remove(option::basicCheats);
             r.fx.settings.failing = failing;
             r.d->Text1->setText(QStringLiteral("plain fox stays calm"));
         },
         {cheatsOn},
         {cheatsOn, notSaved}},
    };
    for (const Case& c : cases)
        for (const bool failing : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (failing ? ", the store failing" : ", the store working"));
            testing::Rig r;
            r.fx.settings.failing = failing;
            const bool restart = std::string(c.name).find("restart") != std::string::npos;
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(round);
                if (!failing && restart && round == 1) break;  // the first ended the program
                const size_t before = r.fx.dialogs.calls().size();
                c.ask(r, round);
                std::vector<QString> told;
                for (size_t i = before; i < r.fx.dialogs.calls().size(); ++i)
                    if (r.fx.dialogs.calls()[i].kind == testing::DialogCall::Kind::MsgBox &&
                        !r.fx.dialogs.calls()[i].text.startsWith(restartQuestion) &&
                        r.fx.dialogs.calls()[i].style != vbYesNo + vbQuestion)
                        told.push_back(r.fx.dialogs.calls()[i].text);
                EXPECT_EQ(told, failing ? c.failing : c.working);
                if (failing) {
                    EXPECT_EQ(r.fx.dialogs.calls().back().style, vbOKOnly + vbExclamation);
                }
                EXPECT_EQ(r.fx.launcher.started().size(), size_t(restart && !failing));
                EXPECT_EQ(r.fx.g().ended, restart && !failing);
            }
            if (restart && failing) {
                // The game goes on with the options it had, and the dialog closed as after an OK
                // without a restart: neither the choices nor the flag that asks for one reached the file.
                EXPECT_EQ(r.stored("几副牌"), "(missing)");
                EXPECT_EQ(r.stored("关闭"), "(missing)");
                EXPECT_FALSE(r.d->Loaded);
            }
            if (!failing) continue;
            // Saves the player did not ask for: told once a run, at the first.
            const size_t before = r.fx.dialogs.calls().size();
            const QString names[] = {QStringLiteral("张三"), QStringLiteral("李四"), QStringLiteral("王五")};
            for (const QString& name : names) {
                r.fx.g().options().set(option::playerName, name);
                ASSERT_EQ(r.fx.dialogs.calls().size(), before + 1) << name.toStdString();
                EXPECT_EQ(r.fx.dialogs.calls().back().text, notSaved);
            }
        }
}

// An export of the settings killed half-way leaves its temporary beside settings.qlv, wherever the
// export writes; the next start removes it, as the settings store removes its own.
TEST(SettingsWrites, TheTemporaryOfAnExportKilledHalfWayIsRemovedAtTheNextStart) {
    for (const bool inDataFolder : {false, true}) {
        SCOPED_TRACE(inDataFolder ? "in the data folder" : "beside the program");
        testing::GameFixture fx;
        // A file in the data folder draws the export there.
        if (inDataFolder) fx.home.write("qelvo/settings.qlv", "an older export");
        const testing::TempDir& at = inDataFolder ? fx.home : fx.dir;
        const QString prefix = inDataFolder ? "qelvo/settings.qlv.tmp-" : "settings.qlv.tmp-";
        const QString left = at.write(prefix + "99999999-abc", "half an export");
        const timespec aMinuteAgo[2] = {{0, UTIME_OMIT}, {::time(nullptr) - 60, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(left).constData(), aMinuteAgo, 0), 0);
        // One just made may be another copy's export under way.
        const QString young = at.write(prefix + "99999999-new", "an export under way");

        Main(fx.build());
        EXPECT_FALSE(QFileInfo::exists(left));
        EXPECT_TRUE(QFileInfo::exists(young));
    }
}

}  // namespace
}  // namespace qelvo
