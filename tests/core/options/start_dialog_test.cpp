// The start dialog: the name, OK, exit, the cheat key, and the table background chosen in it.
#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "forms/Val.h"
#include "options/StartDialog.h"
#include "support/GameFixture.h"

namespace qelvo {
namespace {

const QString kBadPicture = QStringLiteral("不支持的文件格式！请尝试另外的图片文件。");

// QStrings are turned into std::string so that gtest prints readable text in failed comparisons.
std::string s(const QString& q) { return q.toStdString(); }

// A window host without windows: records what the game asks of it; the test says which window is
// active (null: another program).
class Host : public WindowHost {
  public:
    // Showing only records the form. Which window is active changes only through activate() or
    // when a test sets active directly.
    void show(Form& f, bool) override { shows.push_back(&f); }
    void hide(Form& f) override { hides.push_back(&f); }
    void unload(Form& f) override { unloads.push_back(&f); }
    void refresh(Form&) override {}
    Form* activeForm() override { return active; }
    // Activating a form also makes it the active window, so the next activeForm() query sees the
    // dialog as focused again.
    void activate(Form& f) override {
        activations.push_back(&f);
        active = &f;
    }
    void quit() override { quitAsked = true; }

    // This counts how often one form appears in a log, for example how many times the table was
    // hidden.
    int count(const std::vector<Form*>& log, const Form* f) const {
        return int(std::count(log.begin(), log.end(), f));
    }

    Form* active = nullptr;
    std::vector<Form*> shows, hides, unloads, activations;
    bool quitAsked = false;
};

// One run of the program up to the start dialog.
struct Rig : testing::GameFixture {
    Host host;
    // The table reference below is bound after build() has made the game, because members are
    // initialised in order of declaration.
    Game& g = build();
    TableForm& t = g.table;

    Rig() {
        // The host is installed before any dialog opens, so every show, hide and activation the
        // dialog asks for ends up in its logs.
        rt.setHost(&host);
        // Main has shown the table window before the dialog.
        t.Loaded = true;
        t.Visible = true;
    }
    // The game goes before the host it was shown on.
    ~Rig() { game.reset(); }

    // As Main does it: load, show modally; the dialog is then the active window.
    StartDialog& open() {
        auto dialog = std::make_unique<StartDialog>(g);
        StartDialog& d = *dialog;
        // The game owns the dialog from here on, so the reference returned stays valid until the
        // game is reset.
        g.startDialog = std::move(dialog);
        d.Load();
        d.Show(true);
        // Show only records the form in this host, so the test makes the dialog the active window
        // itself, as a modal show would.
        host.active = &d;
        return d;
    }
    QString picture(const QString& name, QSize size = {32, 32}) {
        // The file holds plain text. It loads as a picture of the given size only because it is
        // allowed here; notAPicture writes a file without that step, and such a file gets the
        // format message.
        const QString p = dir.write(name, "pixels");
        pictures.allow(p, size);
        return p;
    }
    QString notAPicture(const QString& name) { return dir.write(name, "just text"); }
    void store(const QString& key, const QString& value) { settings.save(key, value); }
    std::string stored(const QString& key) const { return s(settings.get(key, QStringLiteral("<missing>"))); }
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const QString& m : dialogs.messages()) out.push_back(s(m));
        return out;
    }
    // This returns -1 when no message box was shown, so a style check then fails instead of
    // reading an empty list.
    int lastStyle() const { return dialogs.calls().empty() ? -1 : dialogs.calls().back().style; }
    static void openCustom(StartDialog& d) {
        // Ticking Check1 shows Command3, and clicking Command3 opens the custom mode with Frame2
        // and the colour scrollbars.
        d.Check1->setValue(1);
        d.Command3->raiseClick();
    }
};

// Fourteen characters is the longest name kept, while the fifteen-character name is cut back to
// these fourteen.
const QString k14 = QStringLiteral("一二三四五六七八九十一二三四");
const QString k15 = k14 + QStringLiteral("五");

// --- Name, OK, exit, Ctrl+D

TEST(StartDialogName, LongNamesAreCutWithAWarning) {
    struct Case {
        const char* name;
        QString stored;
        std::optional<QString> typed;
        QString want;
        bool warned;
    };
    const Case cases[] = {
        {"fourteen stored", k14, std::nullopt, k14, false},
        {"fifteen stored", k15, std::nullopt, k14, true},
        {"fifteen typed", QStringLiteral("甲"), k15, k14, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // For the typed case, the stored name is short, so loading causes no warning and any
        // message comes from the typing alone.
        r.store("名字", c.stored);
        StartDialog& d = r.open();
        if (c.typed) d.Text1->setText(*c.typed);
        EXPECT_EQ(s(d.Text1->Text()), s(c.want));
        if (c.warned) {
            EXPECT_EQ(r.messages(), std::vector<std::string>{"太长了！"});
            EXPECT_EQ(r.lastStyle(), vbExclamation);
        } else {
            EXPECT_TRUE(r.messages().empty());
        }
    }
}

TEST(StartDialogName, OkRefusesABlankNameAndKeepsBlanksOfAGivenOne) {
    for (const QString& typed : {QString(), QStringLiteral("   "), QStringLiteral("  张三 ")}) {
        SCOPED_TRACE(s(typed));
        Rig r;
        r.store("名字", "旧名");
        StartDialog& d = r.open();
        d.Text1->setText(typed);
        d.Command1->raiseClick();
        // A name made only of blanks counts as empty. The dialog stays open, the game timer stays
        // off and the stored name is left as it was.
        if (typed.trimmed().isEmpty()) {
            EXPECT_EQ(r.messages(), std::vector<std::string>{"请输入您的尊姓大名！"});
            EXPECT_EQ(r.lastStyle(), vbExclamation);
            EXPECT_TRUE(d.Loaded && d.Visible);
            EXPECT_FALSE(r.t.Timer1->Enabled());
            EXPECT_EQ(r.stored("名字"), "旧名");
        } else {
            EXPECT_TRUE(r.messages().empty());
            // A given name is stored and shown with its leading and trailing blanks kept. The
            // dialog is unloaded exactly once and its Timer3 is off.
            EXPECT_EQ(s(r.t.LblXM->Caption), s(typed));
            EXPECT_EQ(r.stored("名字"), s(typed));
            EXPECT_TRUE(r.t.Timer1->Enabled());
            EXPECT_FALSE(d.Loaded);
            EXPECT_EQ(r.host.count(r.host.unloads, &d), 1);
            EXPECT_FALSE(d.Timer3->Enabled());
        }
    }
}

TEST(StartDialogOk, AppliesTheChosenBackground) {
    enum Action { None, PointerOnCustomSwatch, PointerLeftCustomSwatch, CustomModeOpen };
    struct Case {
        const char* name;
        int index;
        const char* autoFit;
        Action action;
        bool pathKept;
        bool painted;       // the stretched picture painted into the table's background
        bool tablePicture;  // Form1.Picture at its own size
        Color colour;
    };
    const Case cases[] = {
        {"colour swatch", 3, "2", None, false, false, false, RGB(0, 0, 128)},
        {"colour swatch, pointer resting on the custom one", 3, "2", PointerOnCustomSwatch, true, false,
         false, RGB(0, 0, 128)},
        {"colour swatch, pointer passed over the custom one", 3, "2", PointerLeftCustomSwatch, false, false,
         false, RGB(0, 0, 128)},
        {"custom swatch, auto-fit", 8, "2", None, true, true, false, RGB(10, 20, 30)},
        {"custom swatch, own size", 8, "0", None, true, false, true, RGB(10, 20, 30)},
        {"custom mode open", 3, "2", CustomModeOpen, true, false, false, RGB(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        const QString path = r.picture("bg.png");
        r.store("路径", path);
        r.store("红", "10"), r.store("绿", "20"), r.store("蓝", "30");
        r.store("颜色索引", NumText(c.index));
        r.store("自动调整", c.autoFit);
        StartDialog& d = r.open();
        // Moving the pointer onto the custom swatch and leaving it there keeps the stored path
        // when OK is clicked. Passing over Frame1 afterwards drops the path again.
        if (c.action == PointerOnCustomSwatch || c.action == PointerLeftCustomSwatch)
            d.Image1[8]->raiseMouseMove(0, 0, 10, 10);
        if (c.action == PointerLeftCustomSwatch) d.Frame1->raiseMouseMove(0, 0, 10, 10);
        if (c.action == CustomModeOpen) {
            Rig::openCustom(d);
            // The scrollbars are set to 1, 2 and 3. With the custom mode still open, OK stores
            // them, selects swatch 8 and paints the table RGB(1,2,3).
            for (int k = 0; k < 3; ++k) d.HScroll1[k]->setValue(k + 1);
        }
        d.Text1->setText("玩家");
        d.Command1->raiseClick();

        EXPECT_EQ(r.stored("路径"), c.pathKept ? s(path) : "");
        // Only the auto-fit custom case paints the picture, stretched from 0,0 to the table's
        // scale size. With auto-fit 0, Form1.Picture holds the picture at its own size instead.
        ASSERT_EQ(r.t.paintings.size(), c.painted ? 1u : 0u);
        if (c.painted) {
            const auto& p = r.t.paintings[0];
            EXPECT_EQ(s(p.picture->name), s(path));
            EXPECT_EQ(p.left, 0);
            EXPECT_EQ(p.top, 0);
            EXPECT_EQ(p.width, r.t.ScaleWidth);
            EXPECT_EQ(p.height, r.t.ScaleHeight);
        }
        EXPECT_FALSE(r.t.ImgTiao->Visible);
        EXPECT_EQ(r.t.Picture != nullptr, c.tablePicture);
        EXPECT_EQ(r.t.BackColor, c.colour);
        EXPECT_EQ(r.t.Frame4->BackColor, c.colour);
        EXPECT_EQ(r.stored("颜色索引"), c.action == CustomModeOpen ? "8" : std::to_string(c.index));
        EXPECT_EQ(r.stored("红"), c.action == CustomModeOpen ? "1" : "10");
        EXPECT_EQ(s(r.t.LblXM->Caption), "玩家");
        EXPECT_TRUE(r.t.Timer1->Enabled());
        EXPECT_EQ(r.host.count(r.host.hides, &d), 1);
        EXPECT_FALSE(d.Loaded);
        EXPECT_TRUE(r.messages().empty());
    }
}

TEST(StartDialogExit, EndsTheProgramAndClearsOnlyAnEmptyName) {
    struct Case {
        const char* name;
        QString typed;
        bool closeBox;
        bool cleared;
    };
    const Case cases[] = {
        {"button, empty box", QString(), false, true},
        {"button, a name", QStringLiteral("新名"), false, false},
        {"close box, empty box", QString(), true, true},
        {"close box, a blank", QStringLiteral(" "), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.store("名字", "老王");
        StartDialog& d = r.open();
        // The custom mode is opened first, so the end also has to stop whatever that mode started;
        // no timer may be left armed.
        Rig::openCustom(d);
        d.Text1->setText(c.typed);
        // Here the empty box clears the stored name. A single blank does not: unlike OK, exit does
        // not trim.
        if (c.closeBox)
            d.raiseQueryUnload(0);
        else
            d.Command2->raiseClick();
        EXPECT_EQ(r.stored("名字"), c.cleared ? "" : "老王");
        EXPECT_TRUE(r.g.ended);
        EXPECT_TRUE(r.host.quitAsked);
        EXPECT_EQ(r.clock.armedCount(), 0) << "a timer is still running after the end";
        EXPECT_FALSE(r.t.Timer1->Enabled());
    }
}

TEST(StartDialogCheatKey, CtrlDHidesTheWildRankFromTheComputer) {
    struct Case {
        const char* name;
        const char* cheatTag;
        const char* wildCount;
        int shift;
        int key;
        int presses;
        const char* wantWild;
        const char* wantTag;
        bool warned;
    };
    const Case cases[] = {
        {"cheat mode off", "0", "7", kCtrlMask, 68, 1, "5", "0", false},
        {"Ctrl+Shift+D", "1", "7", kCtrlMask | kShiftMask, 68, 1, "5", "1", false},
        {"Ctrl+E", "1", "7", kCtrlMask, 69, 1, "5", "1", false},
        {"no wild rank set", "1", "0", kCtrlMask, 68, 1, "5", "1", true},
        // Read as the load step reads it: any number above 0 is a wild rank; a text that is no number
        // is none.
        {"wild rank above the ranks", "1", "14", kCtrlMask, 68, 1, "-1", "2", false},
        {"wild rank below 0", "1", "-3", kCtrlMask, 68, 1, "5", "1", true},
        {"wild rank not a number", "1", "7x", kCtrlMask, 68, 1, "5", "1", true},
        {"wild rank set", "1", "7", kCtrlMask, 68, 1, "-1", "2", false},
        {"pressed twice", "1", "7", kCtrlMask, 68, 2, "-1", "2", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.store("万能牌数", c.wildCount);
        r.t.Lbljilu20->Tag = c.cheatTag;
        r.t.Lbljilu12->Caption = "5";
        StartDialog& d = r.open();
        for (int i = 0; i < c.presses; ++i) d.raiseKeyDown(c.key, c.shift);
        EXPECT_EQ(s(r.t.Lbljilu12->Caption), c.wantWild);
        EXPECT_EQ(s(r.t.Lbljilu20->Tag), c.wantTag);
        if (c.warned) {
            EXPECT_EQ(r.messages(), std::vector<std::string>{"此秘籍只有在设置完万能牌后才有效。"});
            EXPECT_EQ(r.lastStyle(), vbExclamation);
        } else {
            EXPECT_TRUE(r.messages().empty());
        }
    }
}

// --- The background

TEST(StartDialogBackground, ColourSwatchRemovesThePicture) {
    for (const char* autoFit : {"2", "0"}) {
        SCOPED_TRACE(autoFit);
        Rig r;
        r.store("路径", r.picture("bg.png"));
        r.store("颜色索引", "8");
        r.store("自动调整", autoFit);
        StartDialog& d = r.open();
        // Both kinds of picture are on the table before the click, so the test shows the colour
        // swatch removes each of them.
        r.t.Picture = makePicture("earlier", {10, 10});
        ASSERT_TRUE(r.t.ImgTiao->Picture || r.t.Picture);

        d.Image1[5]->raiseClick();
        EXPECT_EQ(r.t.BackColor, RGB(128, 64, 0));
        EXPECT_EQ(s(d.Lbljilu3->Caption), "5");
        // The clicked swatch gets border width 7, and the custom swatch falls back to width 1.
        EXPECT_EQ(d.Shape1[5]->BorderWidth, 7);
        EXPECT_EQ(d.Shape1[8]->BorderWidth, 1);
        EXPECT_EQ(r.t.Picture, nullptr);
        if (QString(autoFit) == "2") {
            EXPECT_TRUE(r.t.ImgTiao->Visible);
            EXPECT_EQ(r.t.ImgTiao->Picture, nullptr);
        }
    }
}

TEST(StartDialogBackground, CustomSwatchWithAPictureKeepsTheColourAroundIt) {
    for (bool withPicture : {true, false}) {
        SCOPED_TRACE(withPicture ? "with picture" : "colour only");
        Rig r;
        r.store("红", "10"), r.store("绿", "20"), r.store("蓝", "30");
        r.store("颜色索引", "1");
        if (withPicture) r.store("路径", r.picture("bg.png"));
        StartDialog& d = r.open();
        EXPECT_EQ(s(d.Image1[8]->ToolTipText), withPicture ? "自定义的图片" : "自定义的颜色");

        d.Image1[8]->raiseClick();
        // With a picture, the table colour is RGB(128,0,0) and not the stored 10,20,30, while the
        // swatch shows the same picture stretched on the table.
        const Color want = withPicture ? RGB(128, 0, 0) : RGB(10, 20, 30);
        EXPECT_EQ(r.t.BackColor, want);
        EXPECT_EQ(d.Shape1[8]->BackColor, want);
        ASSERT_EQ(r.t.ImgTiao->Picture != nullptr, withPicture);
        if (withPicture) {
            EXPECT_EQ(r.t.ImgTiao->Picture->name, d.Image1[8]->Picture->name);
        }
    }
}

TEST(StartDialogBackground, CustomModeStartsFromTheTableColourAndSelectsTheCustomSwatch) {
    Rig r;
    r.store("颜色索引", "6");
    StartDialog& d = r.open();
    EXPECT_EQ(d.ScaleHeight, 1530);

    d.Check1->setValue(1);
    // Ticking Check1 shows the custom frame and its button and makes the dialog taller, changing
    // ScaleHeight from 1530 to 2790.
    EXPECT_TRUE(d.Frame1->Visible && d.Command3->Visible);
    EXPECT_EQ(d.ScaleHeight, 3270 - 480);

    d.Command3->raiseClick();
    EXPECT_TRUE(d.Frame2->Visible && d.Command4->Visible);
    EXPECT_FALSE(d.Command3->Visible);
    // The scrollbars start from the table's current colour, not from any stored red, green and
    // blue.
    const int want[] = {236, 233, 216};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(d.HScroll1[k]->Value(), want[k]);
        EXPECT_EQ(s(d.Label4[k + 3]->Caption), std::to_string(want[k]));
    }
    EXPECT_EQ(d.Shape2->BackColor, RGB(236, 233, 216));
    // Lbljilu4 holds the colour as one number: 236 + 256·233 + 65536·216 = 236 + 59648 + 14155776
    // = 14215660.
    EXPECT_EQ(Val(d.Lbljilu4->Caption), 236 + 256 * 233 + 65536 * 216);

    // Moving a scrollbar repaints the table and the preview at once, before anything is stored.
    d.HScroll1[1]->setValue(100);
    EXPECT_EQ(s(d.Label4[4]->Caption), "100");
    EXPECT_EQ(r.t.BackColor, RGB(236, 100, 216));
    EXPECT_EQ(d.Shape2->BackColor, RGB(236, 100, 216));

    // Closing the custom mode stores the three values, selects swatch 8 (grey border of width 5)
    // and resets the swatch that was selected before.
    d.Command4->raiseClick();
    EXPECT_EQ(r.stored("红"), "236");
    EXPECT_EQ(r.stored("绿"), "100");
    EXPECT_EQ(r.stored("蓝"), "216");
    EXPECT_EQ(s(d.Lbljilu3->Caption), "8");
    EXPECT_EQ(d.Shape1[8]->BorderWidth, 5);
    EXPECT_EQ(d.Shape1[8]->BorderColor, RGB(128, 128, 128));
    EXPECT_EQ(d.Shape1[6]->BorderWidth, 1);
    EXPECT_EQ(d.Shape1[6]->BorderColor, RGB(0, 0, 0));
    EXPECT_EQ(d.Shape1[8]->BackColor, RGB(236, 100, 216));
    EXPECT_FALSE(d.Frame2->Visible || d.Command4->Visible);
    EXPECT_TRUE(d.Command3->Visible);

    // Hiding the advanced options closes an open custom mode first.
    d.Command3->raiseClick();
    // The red scrollbar moves to 1 while the mode is open. Unticking Check1 then closes the mode
    // first, which stores that 1, and only then hides the frames and shrinks the dialog.
    d.HScroll1[0]->setValue(1);
    d.Check1->setValue(0);
    EXPECT_EQ(r.stored("红"), "1");
    EXPECT_FALSE(d.Command4->Visible || d.Frame2->Visible || d.Frame1->Visible || d.Command3->Visible);
    EXPECT_EQ(d.ScaleHeight, 1530);
}

TEST(StartDialogBackground, PathTypedLetterByLetter) {
    Rig r;
    r.store("路径", r.picture("old.png"));
    r.store("颜色索引", "8");
    StartDialog& d = r.open();
    Rig::openCustom(d);
    d.HScroll1[2]->setValue(99);
    ASSERT_NE(r.t.ImgTiao->Picture, nullptr);

    const QString path = r.picture("new.png");
    // Every prefix short of the full path names no allowed picture, and none of them may leave the
    // old picture, or a new one, on the table.
    for (int n = 1; n < path.size(); ++n) {
        d.Text2->setText(path.left(n));
        ASSERT_EQ(r.t.ImgTiao->Picture, nullptr) << s(path.left(n));
        ASSERT_EQ(r.t.Picture, nullptr) << s(path.left(n));
    }
    // The colour is set to something else first, so the check below shows that loading the path
    // repaints the table with the scrollbar colour RGB(0,0,99).
    r.t.BackColor = RGB(1, 1, 1);
    d.Text2->setText(path);
    ASSERT_NE(r.t.ImgTiao->Picture, nullptr);
    EXPECT_EQ(s(r.t.ImgTiao->Picture->name), s(path));
    EXPECT_TRUE(r.t.ImgTiao->Visible);
    EXPECT_EQ(r.t.ImgTiao->Width, r.t.ScaleWidth);
    EXPECT_EQ(r.t.ImgTiao->Height, r.t.ScaleHeight);
    EXPECT_EQ(r.t.BackColor, RGB(0, 0, 99));
    EXPECT_TRUE(r.messages().empty());
}

TEST(StartDialogBackground, UnusablePathsShowNoPicture) {
    struct Case {
        const char* name;
        std::function<QString(Rig&)> make;
        bool reported;  // exists but is no picture
    };
    const Case cases[] = {
        {"text file named .png", [](Rig& r) { return r.notAPicture("fake.png"); }, true},
        {"directory", [](Rig& r) { return r.dir.makeDir("folder.png"); }, false},
        {"fifo", [](Rig& r) { return r.dir.makeFifo("pipe.png"); }, false},
        {"missing", [](Rig& r) { return r.dir.filePath("gone.png"); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        const QString good = r.picture("bg.png");
        r.store("路径", good);
        r.store("颜色索引", "8");
        r.store("自动调整", "1");
        StartDialog& d = r.open();
        Rig::openCustom(d);

        const QString bad = c.make(r);
        d.Text2->setText(bad);
        // Only a file that exists but is not a picture gives a message, in the critical style. A
        // directory, a fifo or a missing file fails silently.
        if (c.reported) {
            EXPECT_EQ(r.messages(), std::vector<std::string>{s(kBadPicture)});
            EXPECT_EQ(r.lastStyle(), vbCritical);
        } else {
            EXPECT_TRUE(r.messages().empty());
        }
        EXPECT_EQ(r.t.ImgTiao->Picture, nullptr);
        EXPECT_EQ(r.t.Picture, nullptr);
        EXPECT_EQ(s(d.Text2->Text()), s(bad));

        // Closing stores nothing of a path that shows no picture, and forgets one that names no file.
        d.Command4->raiseClick();
        // A non-picture file keeps the earlier good path stored. A path that names no usable file
        // is forgotten, and the stored auto-fit stays at 1.
        EXPECT_EQ(r.stored("路径"), c.reported ? s(good) : "");
        EXPECT_EQ(r.stored("自动调整"), "1");
    }
}

TEST(StartDialogBackground, StoredPictureThatCannotBeShown) {
    struct Case {
        const char* name;
        std::function<QString(Rig&)> make;
        const char* autoFit;
        bool missing;  // else: exists but is no picture
    };
    const Case cases[] = {
        {"missing", [](Rig& r) { return r.dir.filePath("gone.png"); }, "2", true},
        {"directory", [](Rig& r) { return r.dir.makeDir("folder.png"); }, "2", true},
        {"no picture, auto-fit", [](Rig& r) { return r.notAPicture("fake.png"); }, "2", false},
        {"no picture, auto-fit 1", [](Rig& r) { return r.notAPicture("fake.png"); }, "1", false},
        {"no picture, own size", [](Rig& r) { return r.notAPicture("fake.png"); }, "0", false},
        {"larger than any picture file holds",
         [](Rig& r) {
             return r.picture("huge.png", {65536, 600});
         },
         "2", false},
    };
    // The loads, in order: the path handler's (the table stretched), the custom swatch's, and the path
    // handler's again when the stored auto-fit changes the box (the table as it now shows it). Each
    // in logical pixels, and whether it is clipped.
    using Asked = std::pair<QSize, bool>;
    // The stretched table and the own-size table are both asked for at 673×566 and differ only in
    // clipping. The swatch is asked for at 25×25.
    const Asked stretched{{673, 566}, false}, ownSize{{673, 566}, true}, swatch{{25, 25}, false};
    const std::map<std::string, std::vector<Asked>> loads = {
        {"no picture, auto-fit", {stretched, swatch}},
        {"no picture, auto-fit 1", {stretched, swatch, stretched}},
        {"no picture, own size", {stretched, swatch, ownSize}},
        {"larger than any picture file holds", {stretched, swatch}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        const QString path = c.make(r);
        r.store("路径", path);
        r.store("颜色索引", "8");
        r.store("自动调整", c.autoFit);
        StartDialog& d = r.open();
        const QString want =
            c.missing ? QStringLiteral("无法打开\"") + path + QStringLiteral("\"\r文件可能已被移除或重命名。")
                      : kBadPicture;
        EXPECT_EQ(r.messages(), std::vector<std::string>{s(want)});
        EXPECT_EQ(r.lastStyle(), vbCritical);
        std::vector<Asked> asked;
        for (const PictureUse& use : r.pictures.uses()) asked.emplace_back(use.shown, use.clipped);
        // A missing file or a directory never reaches the picture service, so no loads are
        // recorded for it.
        EXPECT_EQ(asked, c.missing ? std::vector<Asked>{} : loads.at(c.name));
        // The stored path is cleared only when the file cannot be opened. A file that exists but
        // is no picture stays stored.
        EXPECT_EQ(r.stored("路径"), c.missing ? "" : s(path));
        EXPECT_EQ(d.Image1[8]->Picture, nullptr);
        EXPECT_EQ(s(d.Image1[8]->ToolTipText), "黑色");
        EXPECT_EQ(r.t.Picture, nullptr);
        EXPECT_EQ(r.t.ImgTiao->Picture, nullptr);
    }
}

// A load that fails for a cause outside the file (the helper stopped, killed or missing, no processes
// or descriptors left) has been told by the picture service itself: neither the stored picture nor one
// picked earns the format message, the table keeps what it showed and the stored path stays. The next
// pick of the same file tries again, and shows it.
TEST(StartDialogBackground, AFailureOutsideTheFileLeavesTheTableAsItWas) {
    for (const bool autoFit : {true, false}) {
        SCOPED_TRACE(autoFit ? "stretched" : "at its own size");
        Rig r;
        const QString stored = r.picture("stored.png"), picked = r.picture("picked.png");
        r.store("路径", stored);
        r.store("颜色索引", "8");
        r.store("自动调整", autoFit ? "1" : "0");
        r.pictures.setFailsElsewhere(true);
        StartDialog& d = r.open();
        EXPECT_TRUE(r.messages().empty());
        EXPECT_EQ(r.t.Picture, nullptr);
        EXPECT_EQ(r.t.ImgTiao->Picture, nullptr);
        EXPECT_EQ(r.stored("路径"), s(stored));

        // The stored picture shows once the service can look again; a pick that then fails leaves it.
        r.pictures.setFailsElsewhere(false);
        Rig::openCustom(d);
        // Clearing first means the stored path arrives as a new text in the box rather than the
        // one already there.
        d.Text2->setText(QString());
        d.Text2->setText(stored);
        const qelvo::Picture shown = autoFit ? r.t.ImgTiao->Picture : r.t.Picture;
        ASSERT_NE(shown, nullptr);
        // The table's state is recorded before the failing pick, so the checks below can show the
        // pick left every part of it unchanged.
        const bool tiaoVisible = r.t.ImgTiao->Visible;
        const Color colour = r.t.BackColor;
        r.pictures.setFailsElsewhere(true);
        d.Text2->setText(picked);
        EXPECT_TRUE(r.messages().empty());
        EXPECT_EQ(autoFit ? r.t.ImgTiao->Picture : r.t.Picture, shown);
        EXPECT_EQ(autoFit ? r.t.Picture : r.t.ImgTiao->Picture, nullptr);
        EXPECT_EQ(r.t.ImgTiao->Visible, tiaoVisible);
        EXPECT_EQ(r.t.BackColor, colour);

        r.pictures.setFailsElsewhere(false);
        d.Text2->setText(QString());
        // The same file picked again after the failure is loaded afresh and shown, without any
        // message.
        d.Text2->setText(picked);
        const qelvo::Picture now = autoFit ? r.t.ImgTiao->Picture : r.t.Picture;
        ASSERT_NE(now, nullptr);
        EXPECT_EQ(s(now->name), s(picked));
        EXPECT_TRUE(r.messages().empty());
    }
}

TEST(StartDialogBackground, AutoFitMovesThePictureBetweenOwnSizeAndStretched) {
    Rig r;
    const QString path = r.picture("bg.png");
    r.store("路径", path);
    r.store("颜色索引", "8");
    r.store("红", "10"), r.store("绿", "20"), r.store("蓝", "30");
    StartDialog& d = r.open();
    Rig::openCustom(d);
    d.HScroll1[0]->setValue(50);

    // The colour is set to something else first, so the check shows that switching to own size
    // repaints with the scrollbar colour RGB(50,20,30).
    r.t.BackColor = RGB(1, 1, 1);
    d.Check2->setValue(0);
    ASSERT_NE(r.t.Picture, nullptr);
    EXPECT_EQ(s(r.t.Picture->name), s(path));
    EXPECT_FALSE(r.t.ImgTiao->Visible);
    EXPECT_EQ(r.t.BackColor, RGB(50, 20, 30));

    r.t.BackColor = RGB(1, 1, 1);
    // The stretched picture is removed and shrunk here, so switching back has to load it again and
    // size it to the whole table.
    r.t.ImgTiao->Picture = nullptr;
    r.t.ImgTiao->Move(0, 0, 15, 15);
    d.Check2->setValue(1);
    ASSERT_NE(r.t.ImgTiao->Picture, nullptr);
    EXPECT_EQ(s(r.t.ImgTiao->Picture->name), s(path));
    EXPECT_TRUE(r.t.ImgTiao->Visible);
    EXPECT_EQ(r.t.ImgTiao->Width, r.t.ScaleWidth);
    EXPECT_EQ(r.t.ImgTiao->Height, r.t.ScaleHeight);
    EXPECT_EQ(r.t.BackColor, RGB(50, 20, 30));
    EXPECT_TRUE(r.messages().empty());
}

// The custom swatch holds a small copy of its file; selecting it puts that file on the table as the
// table shows it, never the small copy stretched up (unless the file cannot be read any more).
TEST(StartDialogBackground, CustomSwatchPutsItsFileOnTheTableAsTheTableShowsIt) {
    for (const bool stretched : {false, true}) {
        SCOPED_TRACE(stretched ? "auto-fit" : "own size");
        Rig r;
        const QString path = r.picture("照片.jpg", {6000, 4000});
        r.store("路径", path);
        r.store("颜色索引", "3");
        r.store("自动调整", stretched ? "2" : "0");
        StartDialog& d = r.open();
        auto onTable = [&] { return stretched ? r.t.ImgTiao->Picture.value() : r.t.Picture.value(); };
        const Picture swatch = d.Image1[8]->Picture;
        ASSERT_NE(swatch, nullptr);
        // The swatch is a 25×25 copy, while the table gets the 6000×4000 file scaled to 673×566 in
        // both fit modes.
        EXPECT_EQ(swatch->size, QSize(25, 25));

        d.Image1[8]->raiseClick();
        const Picture first = onTable();
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->name, path);
        EXPECT_EQ(first->size, QSize(673, 566));

        // Again after a colour swatch: the same picture, not decoded again.
        const int decodes = r.pictures.decodes();
        d.Image1[5]->raiseClick();
        ASSERT_EQ(onTable(), nullptr);
        d.Image1[8]->raiseClick();
        EXPECT_TRUE(samePicture(onTable(), first));
        EXPECT_EQ(r.pictures.decodes(), decodes);

        // The file no longer reads: the swatch's own copy, without a message.
        r.pictures.forbid(path);
        d.Image1[5]->raiseClick();
        d.Image1[8]->raiseClick();
        EXPECT_TRUE(samePicture(onTable(), swatch));
        EXPECT_TRUE(r.messages().empty());
    }
}

// The table at its own size, the table stretched and the swatch are three pictures of one file, each
// decoded once however often the dialog asks for it.
TEST(StartDialogBackground, EachUseOfAPictureIsDecodedOnce) {
    for (const int fit : {0, 1}) {
        SCOPED_TRACE(fit);
        Rig r;
        const QString path = r.picture("大图.png", {8192, 8192});
        r.store("路径", path);
        r.store("颜色索引", "8");
        r.store("自动调整", QString::number(fit));
        StartDialog& d = r.open();
        auto onTable = [&] { return fit > 0 ? r.t.ImgTiao->Picture.value() : r.t.Picture.value(); };
        // The table picture and the swatch come from the same file but are separate decodes of
        // different sizes.
        const Picture table = onTable(), swatch = d.Image1[8]->Picture;
        ASSERT_NE(table, nullptr);
        ASSERT_NE(swatch, nullptr);
        EXPECT_FALSE(samePicture(table, swatch));

        // The custom mode opened, the fit box switched both ways, the mode closed: the same pictures.
        Rig::openCustom(d);
        d.Check2->setValue(1 - fit);
        d.Check2->setValue(fit);
        d.Command4->raiseClick();
        EXPECT_TRUE(samePicture(onTable(), table));
        EXPECT_TRUE(samePicture(d.Image1[8]->Picture, swatch));
        // Three decodes in all: the table at one fit, the swatch, and the table at the other fit
        // when the box is switched. Switching back and closing the mode add none.
        EXPECT_EQ(r.pictures.decodes(), 3);

        // Another file is decoded on its own; back at the first one, the table shows its decode again.
        const QString other = r.picture("另一张.png");
        Rig::openCustom(d);
        d.Text2->setText(other);
        d.Text2->setText(path);
        // The other file adds one decode, making four. Returning to the first path reuses its
        // table decode.
        EXPECT_EQ(r.pictures.decodes(), 4);
        EXPECT_TRUE(samePicture(onTable(), table));
    }
}

TEST(StartDialogBackground, StoredNumbersOutOfRangeFallBackToTheirDefaults) {
    struct Case {
        const char* index;
        const char* red;
        const char* autoFit;
        int wantIndex;
        int wantRed;
        int wantAutoFit;
    };
    const Case cases[] = {
        {"9", "0", "2", 0, 0, 2},   {"-1", "0", "2", 0, 0, 2},   {"x", "0", "2", 0, 0, 2},
        {"2.5", "0", "2", 0, 0, 2}, {"8", "300", "5", 8, 0, 2},  {"4", "-7", "x", 4, 0, 2},
        {"7", "abc", "0", 7, 0, 0}, {"8", "12", "-1", 8, 12, 2}, {"3", "nan", "1", 3, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " / " + c.red + " / " + c.autoFit);
        Rig r;
        r.store("颜色索引", c.index);
        r.store("红", c.red);
        r.store("自动调整", c.autoFit);
        StartDialog& d = r.open();
        EXPECT_EQ(s(d.Lbljilu3->Caption), std::to_string(c.wantIndex));
        EXPECT_EQ(d.Shape1[c.wantIndex]->BorderWidth, 5);
        EXPECT_EQ(d.Shape1[8]->BackColor, RGB(c.wantRed, 0, 0));
        // The table takes the colour of the selected swatch, whatever that swatch's colour is.
        EXPECT_EQ(r.t.BackColor, d.Shape1[c.wantIndex]->BackColor);
        EXPECT_EQ(d.Check2->Value(), c.wantAutoFit);
        EXPECT_TRUE(r.messages().empty());
    }
}

TEST(StartDialogBackground, DroppedFileBecomesThePathAndActivatesTheDialog) {
    Rig r;
    StartDialog& d = r.open();
    Rig::openCustom(d);
    ASSERT_TRUE(d.Text2->AcceptsFileDrops);
    const QString path = r.picture("dropped.png");

    r.host.active = nullptr;  // dragged from another program
    // Only the first dropped file becomes the path. Dropping activates the dialog exactly once,
    // even though another program was active.
    d.Text2->onFilesDropped(-1, {path, r.picture("second.png")});
    EXPECT_EQ(s(d.Text2->Text()), s(path));
    ASSERT_NE(r.t.ImgTiao->Picture, nullptr);
    EXPECT_EQ(s(r.t.ImgTiao->Picture->name), s(path));
    EXPECT_EQ(r.host.activations, std::vector<Form*>{&d});

    // Dropped text carries no file: the box stays as it was.
    d.Text2->onFilesDropped(-1, {});
    EXPECT_EQ(s(d.Text2->Text()), s(path));
}

TEST(StartDialogBackground, TableIsParkedWhileAnotherProgramIsActiveInTheCustomMode) {
    Rig r;
    StartDialog& d = r.open();
    Host& h = r.host;
    const int shownBefore = h.count(h.shows, &r.t);

    // Custom mode closed: the table stays.
    h.active = nullptr;
    r.clock.advance(250);
    EXPECT_TRUE(r.t.Visible);
    EXPECT_FALSE(d.tableParked());

    h.active = &d;
    Rig::openCustom(d);
    // Focus on the table window still counts as this program, so the table stays shown.
    h.active = &r.t;  // our own table window is no other program
    r.clock.advance(250);
    EXPECT_TRUE(r.t.Visible);

    h.active = nullptr;
    r.clock.advance(250);
    EXPECT_FALSE(r.t.Visible);
    EXPECT_TRUE(d.tableParked());
    // Further ticks while parked do not hide the table again; it is hidden only once.
    r.clock.advance(1000);
    EXPECT_EQ(h.count(h.hides, &r.t), 1);

    h.active = &d;
    r.clock.advance(250);
    EXPECT_TRUE(r.t.Visible);
    EXPECT_FALSE(d.tableParked());
    r.clock.advance(1000);
    // The table is restored exactly once. It is shown again only when it was parked, not on every
    // tick.
    EXPECT_EQ(h.count(h.shows, &r.t), shownBefore + 1) << "restored without being parked";

    // Parked when the dialog ends: the table comes back.
    h.active = nullptr;
    r.clock.advance(250);
    ASSERT_FALSE(r.t.Visible);
    d.Text1->setText("玩家");
    // Ending the dialog while the table is parked shows the table again and stops Timer3.
    d.Command1->raiseClick();
    EXPECT_TRUE(r.t.Visible);
    EXPECT_FALSE(d.Timer3->Enabled());
}

}  // namespace
}  // namespace qelvo
