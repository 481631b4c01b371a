// The options dialog's two settings-file buttons: saving with its question and messages, reading
// back into the controls, and what a bad file leaves applied.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringList>
#include <functional>

#include "program/Program.h"
#include "support/OptionsRig.h"

namespace qelvo {
namespace {

using testing::look;
using testing::Rig;
using testing::Store;

// The dialog's messages break lines with a lone carriage return (character 13) rather than CR LF,
// so every expected message text joins its parts with this character.
const QChar kCr(13);

// Reads the settings file beside the program whole; a file that cannot be opened yields the text
// "(none)", so a comparison fails showing that text instead of an empty array.
QByteArray fileBytes(const Rig& r) {
    QFile f(r.fx.dir.filePath("settings.qlv"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

// The choices a player makes before saving: every control away from its default.
void choose(OptionsDialog& d) {
    d.Check3->setValue(0);
    d.Check5->setValue(1);
    d.Combo2->setListIndex(2);
    d.Option14->setValue(true);
    d.Option3->setValue(true);
    d.Option4->setValue(true);
    d.ImgPBHS_Click(6);
    d.Check1->setValue(1);
    d.Combo1->setListIndex(11);
    // Spaces at both ends and Chinese characters test the file's encoding and any trimming on the
    // way back.
    d.Text1->setText(QStringLiteral("  老板来了 "));
}

// The store starts with a name containing a space; after saving, Command2 and a reopen stand in
// for a second computer before Command6 reads the file back.
TEST(SettingsExport, SavedChoicesReadBackIntoAFreshDialog) {
    Rig r(Store{{"ZM", "老 王"}});
    choose(*r.d);
    // Snapshot of the controls, taken before saving and compared after the read-back.
    const QString chosen = look(*r.d);
    r.d->Command5->raiseClick();
    const QString path = r.fx.dir.filePath("settings.qlv");
    // With no copy in the data folder, the file beside the program is written, and the success
    // message names its full path.
    EXPECT_EQ(r.fx.dialogs.messages().back(), "保存成功！" + QString(kCr) + "文件路径：" + path);
    EXPECT_EQ(r.fx.dialogs.calls().back().style, vbInformation);

    // Another computer: defaults everywhere, other names.
    r.d->Command2->raiseClick();
    // A different stored name plus a reopen gives defaults and another name, and the ASSERT below
    // checks that the read-back has something to change.
    r.fx.settings.save("ZM", "someone");
    r.open();
    ASSERT_NE(look(*r.d), chosen);
    // Reading asks before changing anything; this queued Yes answers that question.
    r.fx.dialogs.answer(vbYes);
    r.d->Command6->raiseClick();
    EXPECT_EQ(r.fx.dialogs.messages().back(), "读取成功！");
    EXPECT_EQ(look(*r.d), chosen);
    // Unlike the other choices, the read writes the name straight to the store, and Frame2's
    // caption shows it at once.
    EXPECT_EQ(r.stored("ZM"), "老 王");
    EXPECT_EQ(r.d->Frame2->Caption, "老 王(1级)");
    // The rest reaches the store only through OK.
    EXPECT_EQ(r.stored("动画模式"), "(missing)");
}

TEST(SettingsExport, AnOwnPictureAtAnAbsolutePathReadsBack) {
    Rig r;
    // An absolute path with a subfolder, a space and Chinese characters; it is registered with the
    // pictures fixture before the dialog uses it.
    const QString picture = r.fx.dir.write("图片/牌 背.png", "png");
    r.fx.pictures.allow(picture);
    r.d->Option15->setValue(true);
    r.d->Text2->setText(picture);
    r.d->Command5->raiseClick();
    // Switching to Option10 after saving means only the read can set Option15 and the path again.
    r.d->Option10->setValue(true);
    r.fx.dialogs.answer(vbYes);
    r.d->Command6->raiseClick();
    EXPECT_TRUE(r.d->Option15->Value());
    EXPECT_EQ(r.d->Text2->Text(), picture);
    // A set ImgYulan picture shows that the preview was loaded, not only the path text.
    EXPECT_TRUE(bool(r.d->ImgYulan->Picture));
}

// A random back in the file turns a dialog that shows a pattern or an own picture to random.
TEST(SettingsExport, ARandomBackReadsBackOverAPatternOrAPicture) {
    // Runs once with a pattern shown and once with an own picture shown.
    for (bool picture : {false, true}) {
        SCOPED_TRACE(picture ? "picture" : "pattern");
        Rig r;
        // A fresh dialog's back is already random, and the file is written before the dialog
        // changes, so the file holds random.
        SettingsChoices file = r.d->settingsChoices();
        ASSERT_EQ(file.back, BackMode::Random);
        r.fx.dir.write("settings.qlv", writeSettingsFile(file));
        if (picture) {
            const QString path = r.fx.dir.write("back.png", "png");
            r.fx.pictures.allow(path);
            r.d->Option15->setValue(true);
            r.d->Text2->setText(path);
        } else {
            r.d->ImgPBHS_Click(5);
        }
        ASSERT_NE(r.d->chosen().back, BackMode::Random);
        r.fx.dialogs.answer(vbYes);
        r.d->Command6->raiseClick();
        EXPECT_EQ(r.fx.dialogs.messages().back(), "读取成功！");
        EXPECT_TRUE(r.d->Option10->Value());
        EXPECT_EQ(r.d->chosen().back, BackMode::Random);
        // With random chosen, the rig's marker reads -1 and Frame12 is hidden.
        EXPECT_EQ(r.marker(), -1);
        EXPECT_FALSE(r.d->Frame12->Visible);
    }
}

TEST(SettingsExport, AnExistingFileIsReplacedOnlyOnYes) {
    Rig r;
    r.fx.dir.write("settings.qlv", "old");
    // No keeps the old bytes, and the question is the only dialog call, with no message after it.
    r.fx.dialogs.answer(vbNo);
    r.d->Command5->raiseClick();
    EXPECT_EQ(fileBytes(r), "old");
    ASSERT_EQ(r.fx.dialogs.calls().size(), 1u);
    EXPECT_EQ(r.fx.dialogs.calls()[0].text,
              "配置文件已存在，如果继续写入将覆盖文件中的内容。" + QString(kCr) + "是否继续写入？");
    EXPECT_EQ(r.fx.dialogs.calls()[0].style, vbYesNo + vbQuestion);

    r.fx.dialogs.answer(vbYes);
    r.d->Command5->raiseClick();
    // Yes replaces the file with exactly what writeSettingsFile makes of the current choices.
    EXPECT_EQ(fileBytes(r), writeSettingsFile(r.d->settingsChoices()));
}

// A copy under the home data folder takes precedence: the question is about it, it gets the bytes,
// the message names it, and the file beside the program is untouched.
TEST(SettingsExport, ACopyInTheDataFolderIsTheOneReplacedReadAndNamed) {
    Rig r;
    r.fx.dir.write("settings.qlv", "beside the program");
    const QString own = r.fx.home.write("qelvo/settings.qlv", "old");
    r.fx.dialogs.answer(vbYes);
    r.d->Command5->raiseClick();
    EXPECT_EQ(r.fx.dialogs.calls()[0].text,
              "配置文件已存在，如果继续写入将覆盖文件中的内容。" + QString(kCr) + "是否继续写入？");
    EXPECT_EQ(r.fx.dialogs.messages().back(), "保存成功！" + QString(kCr) + "文件路径：" + own);
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), writeSettingsFile(r.d->settingsChoices()));
    EXPECT_EQ(fileBytes(r), "beside the program");

    // Without any copy, the message names the place to put one: next to a writable program.
    QFile::remove(own);
    QFile::remove(r.fx.dir.filePath("settings.qlv"));
    r.d->Command6->raiseClick();
    EXPECT_EQ(r.fx.dialogs.messages().back(), "没有在游戏文件夹下找到配置文件，请确认以下文件是否存在：" +
                                                  QString(kCr) + r.fx.dir.filePath("settings.qlv"));
}

// Whatever is at the name is asked about first; only a regular file, or a link to one, is written
// (through the link, which stays), and a link to nothing is replaced. Anything else is refused as a
// failed write and left as it was.
TEST(SettingsExport, AFailedWriteIsReportedNeverAsSuccess) {
    // make builds whatever sits at settings.qlv, after is the kind TempDir::kindAt reports
    // afterwards, and written says whether success is expected.
    struct Case {
        const char* name;
        std::function<void(const testing::TempDir&)> make;  // what is at settings.qlv
        const char* after;                                  // what is at settings.qlv after the write
        bool written;
    };
    const Case cases[] = {
        {"a link to a file",
         [](const testing::TempDir& dir) {
             dir.makeSymlink("settings.qlv", dir.write("kept/real.qlv", "old"));
         },
         "link to file", true},
        {"a folder", [](const testing::TempDir& dir) { dir.makeDir("settings.qlv"); }, "folder", false},
        {"a link to a FIFO",
         [](const testing::TempDir& dir) { dir.makeSymlink("settings.qlv", dir.makeFifo("pipe")); },
         "link to FIFO", false},
        {"a link to a device",
         [](const testing::TempDir& dir) { dir.makeSymlink("settings.qlv", dir.makeDevice("null")); },
         "link to device", false},
        {"a link to nothing",
         [](const testing::TempDir& dir) { dir.makeSymlink("settings.qlv", "gone.qlv"); }, "file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        c.make(r.fx.dir);
        const QString path = r.fx.dir.filePath("settings.qlv");
        r.fx.dialogs.answer(vbYes);
        // A write must not hang on any case; opening a FIFO for writing, for example, blocks until
        // a reader appears.
        EXPECT_TRUE(testing::returnsWithoutBlocking([&] { r.d->Command5->raiseClick(); }, path));
        // Every case has exactly two calls, the overwrite question and then the outcome, so even a
        // folder or a link to nothing counts as existing.
        ASSERT_EQ(r.fx.dialogs.calls().size(), 2u);
        EXPECT_EQ(r.fx.dialogs.calls()[0].text,
                  "配置文件已存在，如果继续写入将覆盖文件中的内容。" + QString(kCr) + "是否继续写入？");
        if (c.written) {
            EXPECT_EQ(r.fx.dialogs.calls()[1].text, "保存成功！" + QString(kCr) + "文件路径：" + path);
            EXPECT_EQ(fileBytes(r), writeSettingsFile(r.d->settingsChoices()));
        } else {
            // Every refused kind gives code 75 with the critical style.
            EXPECT_EQ(r.fx.dialogs.calls()[1].text, "保存失败！" + QString(kCr) + "错误代码：75");
            EXPECT_EQ(r.fx.dialogs.calls()[1].style, vbCritical);
        }
        // A link to a file stays a link after a good write, while a link to nothing becomes a
        // regular file.
        EXPECT_EQ(testing::TempDir::kindAt(path), c.after);
        // A failed write leaves the dialog loaded.
        EXPECT_TRUE(r.d->Loaded);
    }
}

// The file is there, but opening it or reading it whole fails, as a test cannot make it fail for real.
class UnreadableFolder : public ProgramFolder {
  public:
    // A ProgramFolder whose read never returns data, so the open failure and the read failure can
    // each be reached on demand.
    UnreadableFolder(QString folder, bool opens) : ProgramFolder(std::move(folder)), opens_(opens) {}
    // Ignores its arguments apart from opened, which is set only when the caller passes a non-null
    // pointer; the nullopt result is then reported as code 75 or 57.
    std::optional<QByteArray> read(const QString&, qint64, bool* opened) const override {
        if (opened) *opened = opens_;
        return std::nullopt;
    }

  private:
    bool opens_;
};

// Builds the game by hand instead of through Rig, so that this folder goes into Services in place
// of the fixture's.
TEST(SettingsExport, AFileThatCannotBeOpenedOrReadWholeIsReported) {
    struct Case {
        const char* name;
        bool opens;
        const char* code;
    } const cases[] = {{"cannot be opened", false, "75"}, {"cannot be read whole", true, "57"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::GameFixture fx;
        UnreadableFolder folder(fx.dir.path(), c.opens);
        Services services{fx.settings, fx.dialogs, folder, fx.pictures, fx.random, fx.launcher, fx.tray};
        Game g(fx.rt, services);
        wireGame(g);
        g.table.Load();
        OptionsDialog d(g);
        d.Load();
        const QString before = look(d);
        SettingsChoices other = d.settingsChoices();
        // The file differs from the dialog in its checks and first name, so any part that was
        // applied would show in look() or in the stored name.
        other.checks = {0, 0, 1, 1};
        other.names[0] = QStringLiteral("改了");
        fx.dir.write("settings.qlv", writeSettingsFile(other));
        fx.dialogs.answer(vbYes);
        d.Command6->raiseClick();
        ASSERT_EQ(fx.dialogs.calls().size(), 2u);
        EXPECT_EQ(fx.dialogs.calls()[1].text, "读取失败！" + QString(kCr) + "错误代码：" + c.code);
        EXPECT_EQ(fx.dialogs.calls()[1].style, vbCritical);
        EXPECT_EQ(look(d), before);
        EXPECT_EQ(fx.settings.value("ZM"), std::nullopt);
    }
}

// The same for real: a link to this process's memory, a regular file whose reading fails at its start.
TEST(SettingsExport, AFileWhoseReadingFailsOnDiskIsReported) {
    Rig r;
    r.fx.dir.makeSymlink("settings.qlv", "/proc/self/mem");
    // The folder must see the link as an existing file, so the failure comes from reading and not
    // from the not-found path.
    ASSERT_TRUE(r.fx.folder.exists("settings.qlv"));
    const QString before = look(*r.d);
    r.fx.dialogs.answer(vbYes);
    r.d->Command6->raiseClick();
    EXPECT_EQ(r.fx.dialogs.messages().back(), "读取失败！" + QString(kCr) + "错误代码：57");
    EXPECT_EQ(look(*r.d), before);
}

TEST(SettingsExport, ReadingAsksFirstAndNeedsARegularFile) {
    Rig r;
    const QString before = look(*r.d);
    // A folder at the name counts as no file: an exclamation message with the path, and no
    // question answered.
    r.fx.dir.makeDir("settings.qlv");
    r.d->Command6->raiseClick();
    EXPECT_EQ(r.fx.dialogs.messages().back(), "没有在游戏文件夹下找到配置文件，请确认以下文件是否存在：" +
                                                  QString(kCr) + r.fx.dir.filePath("settings.qlv"));
    EXPECT_EQ(r.fx.dialogs.calls().back().style, vbExclamation);

    Rig r2;
    SettingsChoices other = r2.d->settingsChoices();
    other.checks = {0, 0, 1, 1};
    other.names[0] = QStringLiteral("改了");
    r2.fx.dir.write("settings.qlv", writeSettingsFile(other));
    r2.fx.dialogs.answer(vbNo);
    r2.d->Command6->raiseClick();
    EXPECT_EQ(r2.fx.dialogs.calls().back().text, "从文件中读取参数将更改游戏现有参数，是否继续？");
    // before was taken from the first rig; a fresh rig starts from the same defaults, so it holds
    // for r2 too.
    EXPECT_EQ(look(*r2.d), before);
    EXPECT_EQ(r2.stored("ZM"), "(missing)");
}

// A file the program wrote, with one line replaced.
QByteArray withLine(const OptionsDialog& d, int index, const QString& text) {
    SettingsChoices c = d.settingsChoices();
    c.checks = {0, 0, 1, 1};
    c.names = {QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙")};
    QStringDecoder gb("GB18030");
    QStringList lines = QString(gb.decode(writeSettingsFile(c))).split("\r\n");
    // The index must lie within the split lines.
    if (index >= 0) lines[index] = text;
    QStringEncoder enc("GB18030");
    return enc.encode(lines.join("\r\n"));
}

TEST(SettingsExport, ABadLineKeepsWhatWasAppliedBeforeIt) {
    struct Case {
        const char* name;
        int line;
        QString text;
        const char* code;
        const char* play;  // Check3 after the read
        const char* leftName;
        const char* leftCaption;
    };
    const Case cases[] = {
        {"a relative picture path", 10, "牌背花色   pics/b.png", "0", "0", "甲", "甲(3级)"},
        {"a pattern out of range", 10, "牌背花色   9", "340", "0", "甲", "甲(3级)"},
        {"a short top name line", 8, "2级", "5", "0", "甲", "逗你玩(3级)"},
        {"a bad check box", 2, "双击扣牌   x", "380", "0", "(missing)", "逗你玩(3级)"},
        {"too few lines", 13, "", "62", "2", "(missing)", "逗你玩(3级)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        QByteArray bytes = withLine(*r.d, c.line, c.text);
        // Cuts everything from the last CR LF onward, so the file has fewer lines than expected.
        if (c.line == 13) bytes = bytes.left(bytes.lastIndexOf("\r\n"));
        r.fx.dir.write("settings.qlv", bytes);
        r.fx.dialogs.answer(vbYes);
        r.d->Command6->raiseClick();
        EXPECT_EQ(r.fx.dialogs.messages().back(), "读取失败！" + QString(kCr) + "错误代码：" + c.code);
        EXPECT_EQ(r.fx.dialogs.calls().back().style, vbCritical);
        EXPECT_EQ(QString::number(r.d->Check3->Value()), c.play);
        EXPECT_EQ(r.stored("ZM"), c.leftName);
        EXPECT_EQ(r.d->Frame2->Caption, c.leftCaption);
        // The card back is never reached.
        EXPECT_TRUE(r.d->Option10->Value());
    }
}

TEST(SettingsExport, OversizeFilesAndPhraseTipsAreRefused) {
    Rig r;
    const QString before = look(*r.d);
    // Padding with exactly kSettingsFileMaxBytes spaces puts the total over the limit, whatever
    // the size of the valid part.
    r.fx.dir.write("settings.qlv", withLine(*r.d, -1, {}) + QByteArray(kSettingsFileMaxBytes, ' '));
    r.fx.dialogs.answer(vbYes);
    r.d->Command6->raiseClick();
    EXPECT_EQ(r.fx.dialogs.messages().back(), "读取失败！" + QString(kCr) + "错误代码：0");
    EXPECT_EQ(look(*r.d), before);
    EXPECT_EQ(r.stored("ZM"), "(missing)");

    // The boss key line resets the tip, the phrase line is refused: no cheat, the default tip.
    r.d->Check2->setValue(1);
    r.d->Text1->setText("mine");
    r.fx.dir.write("settings.qlv", withLine(*r.d, 13, "提示文本   quiet the garden "));
    // Changed after the file is built, so Check2 reading 1 afterwards shows that the boss key line
    // was applied before the tip line failed.
    r.d->Check2->setValue(2);
    r.fx.dialogs.answer(vbYes);
    r.d->Command6->raiseClick();
    EXPECT_EQ(r.fx.dialogs.messages().back(), "读取失败！" + QString(kCr) + "错误代码：0");
    EXPECT_EQ(r.d->Text1->Text(), "System Tray");
    EXPECT_EQ(r.d->Check2->Value(), 1);
    EXPECT_EQ(r.fx.settings.value("Basic Cheats"), std::nullopt);
}

}  // namespace
}  // namespace qelvo
