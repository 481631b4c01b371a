// The player hears once per run when the settings cannot be saved, and where a settings file that
// could not be read was kept.
#include <gtest/gtest.h>

#include "program/Program.h"
#include "support/GameFixture.h"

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

TEST(SettingsWrites, ThePlayerIsToldWhereAnUnreadableSettingsFileWasKept) {
    testing::GameFixture fx;
    const QString path = fx.dir.filePath("config/qelvo.ini");
    fx.dir.makeDir("config/qelvo.ini");  // a folder where the file should be
    GameOnFile on(fx, path);
    Game& g = on.g;

    g.options().set(option::playerName, QStringLiteral("张三"));
    g.options().set(option::leftName, QStringLiteral("李四"));
    ASSERT_EQ(fx.dialogs.calls().size(), 1u);
    EXPECT_EQ(fx.dialogs.calls()[0].text,
              QStringLiteral("设置无法读取：") + path + QStringLiteral("\n原文件已另存为：") + path + ".bak");
    EXPECT_EQ(fx.dialogs.calls()[0].style, vbOKOnly + vbExclamation);
    EXPECT_EQ(FileSettings(path).value(QString::fromUtf16(option::leftName.key)), QStringLiteral("李四"));
}

}  // namespace
}  // namespace qelvo
