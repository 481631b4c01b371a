// The options dialog: loading, the controls' interplay, names and levels, the own card-back picture,
// and OK / Cancel / restore defaults with the restart.
#include <gtest/gtest.h>

#include <QStringList>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "options/OptionsDialog.h"
#include "options/OptionsMenu.h"
#include "support/GameFixture.h"
#include "support/HeadlessHost.h"
#include "support/OptionsRig.h"

namespace qelvo {
namespace {

using testing::GameFixture;
using testing::look;
using testing::Rig;
using testing::Store;

const QString kBadPicture = QStringLiteral("不支持的文件格式！请尝试另外的图片文件。");
const QString kTip = QStringLiteral("单击这里更改电脑玩家姓名");

TEST(OptionsLoad, EmptyStoreShowsTheDefaults) {
    Rig r;
    const OptionsDialog& d = *r.d;
    EXPECT_EQ(
        look(d),
        "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
        "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'");
    EXPECT_EQ(d.Combo2->Text(), "1副牌");
    EXPECT_EQ(d.Frame2->Caption, "逗你玩(3级)");
    EXPECT_EQ(d.Frame3->Caption, "小二黑(2级)");
    EXPECT_EQ(d.Frame4->Caption, "好大胆(2级)");
    for (Image* strip : {d.ImgZM, d.ImgSM, d.ImgYM}) EXPECT_EQ(strip->ToolTipText, kTip);
    // The thumbnails are the table's own card backs.
    for (int i = 0; i < 8; ++i)
        EXPECT_TRUE(samePicture(d.ImgPBHS[i]->Picture, r.fx.table().ImgF[i]->Picture));
    EXPECT_EQ(d.Caption, "设置");
    // Loading stores nothing.
    EXPECT_FALSE(r.fx.settings.contains("牌背"));
    EXPECT_TRUE(r.fx.dialogs.calls().empty());
}

TEST(OptionsLoad, StoredValuesAndOutOfRangeOnes) {
    struct Case {
        const char* what;
        std::map<QString, QString> stored;
        const char* look;
    };
    const Case cases[] = {
        {"pattern 5, optimised, levels 1 2 3, four decks, boss key off with a stored tip",
         {{"牌背", "5"},
          {"动画模式", "2"},
          {"左难度", "1"},
          {"上难度", "2"},
          {"右难度", "3"},
          {"几副牌", "4"},
          {"老板键", "0"},
          {"提示", "hidden"}},
         "play 2 cover 1 drag 0 pile 0 | decks 3 anim 2 | levels 123 | back pattern marker 5 panel hidden | "
         "wild 0 rank  list - covers #### | boss 0 tip 'System Tray'-"},
        {"animation off forces the pile count on",
         {{"动画模式", "3"}, {"显示牌数", "0"}, {"老板键", "1"}, {"提示", "work"}},
         "play 2 cover 1 drag 0 pile 1- | decks 0 anim 3 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 1 tip 'work'"},
        {"double-click play off keeps cover off whatever is stored",
         {{"双击出牌", "0"}, {"双击扣牌", "1"}, {"拖动出牌", "1"}, {"显示牌数", "1"}},
         "play 0 cover 0- drag 1 pile 1 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"wild cards on with queens",
         {{"万能牌", "1"}, {"万能牌数", "12"}},
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 1 rank 12 list Q covers .... | boss 2 tip 'System Tray'"},
        {"wild cards on without a rank",
         {{"万能牌", "1"}, {"万能牌数", "0"}},
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 1 rank  list  covers .... | boss 2 tip 'System Tray'"},
        // Back 8 has no swatch and shows as random; a mode or level without an option leaves the design
        // option; a check-box value above 2 shows ticked, one below 0 clear; a rank above 13 selects no
        // entry; the decks outside 1..4 and a text that is no number read as their defaults.
        {"numbers the controls cannot show as themselves",
         {{"牌背", "8"},
          {"几副牌", "9"},
          {"动画模式", "0"},
          {"左难度", "4"},
          {"上难度", "-1"},
          {"右难度", "2x"},
          {"万能牌", "1"},
          {"万能牌数", "14"},
          {"老板键", "7"},
          {"双击出牌", "-3"},
          {"显示牌数", "1e9"}},
         "play 0 cover 0- drag 0 pile 1 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 1 rank  list  covers .... | boss 1 tip 'System Tray'"},
        {"a negative pattern",
         {{"牌背", "-1"}},
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r(c.stored);
        EXPECT_EQ(look(*r.d), c.look);
    }
}

TEST(OptionsLoad, WildRankShowsItsFourCards) {
    Rig r(Store{{"万能牌", "1"}, {"万能牌数", "12"}});
    for (int suit = 0; suit < 4; ++suit)
        EXPECT_TRUE(samePicture(r.d->ImgWNP[suit]->Picture, r.fx.table().Face[11 + 13 * suit]->Picture))
            << suit;
}

// Each row: what the player does, starting from a given store, and how the controls look afterwards.
TEST(OptionsInterplay, ActionsAndTheControlsThatFollow) {
    struct Case {
        const char* what;
        std::map<QString, QString> stored;
        std::function<void(OptionsDialog&)> act;
        const char* look;
    };
    const Case cases[] = {
        {"tick wild cards: the list works, the covers stay",
         {},
         [](OptionsDialog& d) { d.Check1->setValue(1); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 1 rank  list  covers #### | boss 2 tip 'System Tray'"},
        {"tick and choose Q",
         {},
         [](OptionsDialog& d) { d.Check1->setValue(1), d.Combo1->setListIndex(11); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 1 rank 12 list Q covers .... | boss 2 tip 'System Tray'"},
        {"untick and tick again: the old rank stays gone",
         {{"万能牌", "1"}, {"万能牌数", "5"}},
         [](OptionsDialog& d) { d.Check1->setValue(0), d.Check1->setValue(1); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 1 rank  list  covers #### | boss 2 tip 'System Tray'"},
        {"boss key off and on: the typed tip is lost",
         {{"老板键", "1"}, {"提示", "work"}},
         [](OptionsDialog& d) { d.Check2->setValue(0), d.Check2->setValue(1); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 1 tip 'System Tray'"},
        {"double-click play off, then on: cover stays off",
         {},
         [](OptionsDialog& d) { d.Check3->setValue(0), d.Check3->setValue(1); },
         "play 1 cover 0 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"cover cannot be ticked while play is off",
         {{"双击出牌", "0"}},
         [](OptionsDialog& d) { d.Check4->setValue(1); },
         "play 0 cover 0- drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"pile count off, animation off then optimised",
         {},
         [](OptionsDialog& d) { d.Option14->setValue(true), d.Option13->setValue(true); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 2 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"pile count on, animation off then normal",
         {},
         [](OptionsDialog& d) {
             d.Check6->setValue(1), d.Option14->setValue(true), d.Option12->setValue(true);
         },
         "play 2 cover 1 drag 0 pile 1 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"opened with animation off: normal shows the stored pile count",
         {{"动画模式", "3"}, {"显示牌数", "1"}},
         [](OptionsDialog& d) { d.Option12->setValue(true); },
         "play 2 cover 1 drag 0 pile 1 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"pattern option frames the first pattern",
         {},
         [](OptionsDialog& d) { d.Option11->setValue(true); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back pattern marker 0 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"a click on the sixth picture chooses the pattern back and pattern 5",
         {},
         [](OptionsDialog& d) { d.ImgPBHS[5]->raiseClick(); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back pattern marker 5 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"own picture shows the panel, random hides it again",
         {{"牌背", "3"}},
         [](OptionsDialog& d) { d.Option15->setValue(true), d.Option10->setValue(true); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
        {"own picture",
         {},
         [](OptionsDialog& d) { d.Option15->setValue(true); },
         "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back picture marker -1 panel shown | "
         "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r(c.stored);
        c.act(*r.d);
        EXPECT_EQ(look(*r.d), c.look);
    }
}

TEST(OptionsInterplay, LevelsShowInTheCaptionAndSurviveARename) {
    Rig r;
    r.d->Option3->setValue(true);
    EXPECT_EQ(r.d->Frame2->Caption, "逗你玩(1级)");
    r.fx.dialogs.type("张三李四王");
    r.d->ImgZM->raiseClick();
    EXPECT_EQ(r.stored("ZM"), "张三李四王");
    EXPECT_EQ(r.d->Frame2->Caption, "张三..(1级)");
    EXPECT_EQ(r.d->ImgZM->ToolTipText, "张三李四王");
    // The level itself reaches the store only through OK.
    EXPECT_FALSE(r.fx.settings.contains("左难度"));
}

TEST(OptionsRename, RefusalsAskAgainWithTheStoredName) {
    Rig r(Store{{"SM", "老王"}});
    r.fx.dialogs.type("   ");
    r.fx.dialogs.answer(vbOK);
    r.fx.dialogs.type(QStringLiteral("0123456789（出局）abc"));
    r.fx.dialogs.answer(vbOK);
    r.fx.dialogs.type("0123456789abcdefgh");
    r.d->ImgSM->raiseClick();
    const auto& calls = r.fx.dialogs.calls();
    ASSERT_EQ(calls.size(), 5u);
    for (int i : {0, 2, 4}) {
        EXPECT_EQ(calls[i].text, "请输入玩家姓名（最长14个汉字或字符）：");
        EXPECT_EQ(calls[i].defaultText, "老王");
    }
    EXPECT_EQ(calls[1].text, "非法姓名！请重试。");
    EXPECT_EQ(calls[1].style, vbCritical);
    EXPECT_EQ(r.stored("SM"), "0123456789abcd");
    EXPECT_EQ(r.d->Frame3->Caption, "01..(2级)");

    // Cancel stores nothing and says nothing.
    r.fx.dialogs.type("");
    r.d->ImgYM->raiseClick();
    EXPECT_FALSE(r.fx.settings.contains("YM"));
    EXPECT_EQ(r.fx.dialogs.calls().size(), 6u);
    EXPECT_EQ(r.fx.dialogs.calls().back().text, "请输入玩家姓名（最长5个汉字或字符）：");
}

// The path box's preview: a readable picture shows, anything else leaves it empty; only an existing
// file that is no picture (or one larger than any picture file holds) earns a message. The preview is
// asked for no larger than its box's logical pixels.
TEST(OptionsPicture, PreviewFollowsThePathBox) {
    Rig r;
    const testing::TempDir& dir = r.fx.dir;
    const QString good = dir.write("back.png", "png");
    r.fx.pictures.allow(good);
    const QString large = dir.write("large.png", "png"), huge = dir.write("huge.png", "png");
    r.fx.pictures.allow(large, {65535, 100});
    r.fx.pictures.allow(huge, {65536, 100});
    struct Case {
        const char* what;
        QString path;
        bool preview;
        bool message;
        QSize size = {32, 32};  // of the preview's picture
    };
    const Case cases[] = {
        {"blank", "   ", false, false},
        {"missing", dir.filePath("gone.png"), false, false},
        {"text file", dir.write("notes.txt", "hello"), false, true},
        {"truncated picture", dir.write("half.png", QByteArray("\x89PNG\r\n", 6)), false, true},
        {"valid", good, true, false},
        {"large, shown in the box only", large, true, false, {90, 100}},
        {"larger than any picture file holds", huge, false, true},
        {"a blank before a good path", " " + good, false, false},
        {"directory", dir.makeDir("folder"), false, false},
        {"FIFO", dir.makeFifo("pipe"), false, false},
    };
    r.d->Option15->setValue(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        r.d->Text2->setText(good);  // a picture first, so an emptied preview shows
        const std::size_t before = r.fx.dialogs.calls().size();
        r.d->Text2->setText(c.path);
        EXPECT_EQ(bool(r.d->ImgYulan->Picture), c.preview);
        if (c.preview) {
            EXPECT_EQ(r.d->ImgYulan->Picture->size, c.size);
        }
        EXPECT_EQ(r.fx.dialogs.calls().size() - before, c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(r.fx.dialogs.messages().back(), kBadPicture);
        }
        EXPECT_EQ(r.d->Text2->Text(), c.path);  // the box keeps what was typed
    }

    // A drop of several files takes the first; a drop without files changes nothing.
    r.d->Text2_OLEDragDrop({good, dir.filePath("other.png"), dir.filePath("third.png")});
    EXPECT_EQ(r.d->Text2->Text(), good);
    EXPECT_TRUE(r.d->ImgYulan->Picture);
    r.d->Text2_OLEDragDrop({});
    EXPECT_EQ(r.d->Text2->Text(), good);

    // Choosing the option again puts the stored path back.
    r.d->Option10->setValue(true);
    r.d->Option15->setValue(true);
    EXPECT_EQ(r.d->Text2->Text(), "");
    EXPECT_FALSE(r.d->ImgYulan->Picture);
}

// A load that fails for a cause outside the file (the helper stopped, killed or missing, no processes
// or descriptors left) has been told by the picture service itself: a sound file is no bad picture, no
// box says so, and the preview keeps the picture it showed. The next pick of the same file tries
// again, and shows it.
TEST(OptionsPicture, AFailureOutsideTheFileKeepsThePreview) {
    Rig r;
    const QString shown = r.fx.dir.write("shown.png", "png"), picked = r.fx.dir.write("picked.png", "png");
    r.fx.pictures.allow(shown);
    r.fx.pictures.allow(picked, {40, 30});
    r.d->Option15->setValue(true);
    r.d->Text2->setText(shown);
    const qelvo::Picture before = r.d->ImgYulan->Picture;
    ASSERT_TRUE(before);
    r.fx.pictures.setFailsElsewhere(true);
    r.d->Text2->setText(picked);
    EXPECT_EQ(r.d->ImgYulan->Picture, before);
    EXPECT_TRUE(r.fx.dialogs.calls().empty());
    EXPECT_EQ(r.d->Text2->Text(), picked);

    r.fx.pictures.setFailsElsewhere(false);
    r.d->Text2->setText(QString());
    r.d->Text2->setText(picked);
    ASSERT_TRUE(r.d->ImgYulan->Picture);
    EXPECT_EQ(r.d->ImgYulan->Picture->name, picked);
    EXPECT_TRUE(r.fx.dialogs.calls().empty());
}

TEST(OptionsPicture, StoredPictureLoadsIntoTheBox) {
    Rig gone(Store{{"牌背", "9"}, {"牌背图片", "/nowhere/back.png"}});
    EXPECT_TRUE(look(*gone.d).contains("back picture marker -1 panel shown"));
    EXPECT_EQ(gone.d->Text2->Text(), "/nowhere/back.png");
    EXPECT_FALSE(gone.d->ImgYulan->Picture);
    EXPECT_TRUE(gone.fx.dialogs.calls().empty());
}

// --- OK, Cancel, restore defaults

struct OkRig : Rig {
    using Rig::Rig;
    // Presses OK with the restart question answered; true when the dialog closed without a restart.
    bool ok(int answer = vbYes) {
        fx.dialogs.answer(answer);
        d->Command1->raiseClick();
        return !d->Loaded && !fx.g().ended;
    }
};

TEST(OptionsOk, NoRestartNeededSavesEverythingAndCloses) {
    OkRig r;
    r.d->Option13->setValue(true);
    r.d->Check5->setValue(1);
    r.d->Text1->setText("office");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.fx.dialogs.calls().empty());
    const std::map<QString, QString> saved = {
        {"牌背", "10"},    {"老板键", "2"},   {"提示", "office"}, {"万能牌", "0"},   {"万能牌数", "0"},
        {"几副牌", "1"},   {"双击出牌", "2"}, {"双击扣牌", "1"},  {"拖动出牌", "1"}, {"显示牌数", "0"},
        {"动画模式", "2"}, {"左难度", "3"},   {"上难度", "2"},    {"右难度", "2"}};
    for (const auto& [k, v] : saved) EXPECT_EQ(r.stored(k), v) << k.toStdString();
    EXPECT_FALSE(r.fx.settings.contains("牌背图片"));
    EXPECT_TRUE(r.fx.launcher.started().empty());
}

// A mode or level the dialog has no option for: the seat captions show the stored level, the design
// options are chosen, and OK asks no restart (no test compares such a value) and saves the choices.
TEST(OptionsOk, ValuesWithoutAnOptionAskNoRestart) {
    OkRig r(Store{{"动画模式", "5"}, {"左难度", "2.5"}, {"上难度", "7"}, {"右难度", "abc"}});
    EXPECT_EQ(r.d->Frame2->Caption, "逗你玩(2.5级)");
    EXPECT_EQ(r.d->Frame3->Caption, "小二黑(7级)");
    EXPECT_EQ(r.d->Frame4->Caption, "好大胆(2级)");
    EXPECT_EQ(
        look(*r.d),
        "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
        "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'");
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.fx.dialogs.calls().empty());
    for (const auto& [k, v] : Store{{"动画模式", "1"}, {"左难度", "3"}, {"上难度", "2"}, {"右难度", "2"}})
        EXPECT_EQ(r.stored(k), v) << k.toStdString();
}

// Opened and confirmed at once, the dialog asks nothing and gives back what was stored.
TEST(OptionsOk, OkAtOnceKeepsWhatWasStored) {
    const Store stores[] = {
        {{"牌背", "5"}},
        {{"牌背", "9"}, {"牌背图片", "PICTURE"}},
        {{"万能牌", "1"}, {"万能牌数", "12"}, {"几副牌", "3"}},
        {{"动画模式", "3"}, {"显示牌数", "0"}, {"左难度", "1"}, {"上难度", "3"}, {"右难度", "1"}},
        {{"老板键", "0"}, {"双击出牌", "0"}, {"双击扣牌", "0"}, {"拖动出牌", "1"}},
    };
    for (const Store& store : stores) {
        OkRig r;
        Store expected = store;
        for (auto& [k, v] : expected)
            if (v == "PICTURE") {
                v = r.fx.dir.write("own.png", "png");
                r.fx.pictures.allow(v);
            }
        for (const auto& [k, v] : expected) r.fx.settings.save(k, v);
        r.open();
        SCOPED_TRACE(look(*r.d).toStdString());
        EXPECT_TRUE(r.ok());
        EXPECT_TRUE(r.fx.dialogs.calls().empty());
        for (const auto& [k, v] : expected) {
            // Animation off shows the pile count on, and OK saves what the box shows.
            if (k != "显示牌数") {
                EXPECT_EQ(r.stored(k), v) << k.toStdString();
            }
        }
    }
}

TEST(OptionsOk, NoKeepsTheDialogAndSavesNothing) {
    OkRig r(Store{{"动画模式", "2"}});
    r.d->Option14->setValue(true);
    EXPECT_FALSE(r.ok(vbNo));
    EXPECT_TRUE(r.d->Loaded);
    EXPECT_TRUE(r.d->Option14->Value());
    EXPECT_EQ(r.stored("动画模式"), "2");
    EXPECT_FALSE(r.fx.settings.contains("老板键"));
    ASSERT_EQ(r.fx.dialogs.calls().size(), 1u);
    const testing::DialogCall& q = r.fx.dialogs.calls()[0];
    EXPECT_EQ(q.style, vbYesNo + vbQuestion);
    EXPECT_EQ(q.text,
              QStringLiteral("您所做的某些设置需要在重新运行游戏后生效。\r是否现在要立即重新运行游戏？\r\r"
                             "是——立即退出游戏，没有被记录的游戏成绩将丢失。\r否——取消操作，留在设置界面。"));
}

TEST(OptionsOk, YesSavesRestartsAndEnds) {
    OkRig r;
    r.d->Option2->setValue(true);
    r.d->Combo2->setListIndex(2);
    EXPECT_FALSE(r.ok(vbYes));
    EXPECT_EQ(r.fx.dialogs.calls().size(), 1u);  // one question for two changes
    EXPECT_EQ(r.stored("左难度"), "2");
    EXPECT_EQ(r.stored("几副牌"), "3");
    EXPECT_EQ(r.stored("关闭"), "False");
    EXPECT_EQ(r.fx.launcher.started(), std::vector<QString>{"/opt/qelvo/Qelvo"});
    EXPECT_TRUE(r.fx.g().ended);
}

// An OK whose save fails leaves the game as the file holds it: nothing of the choice takes effect, the
// computer levels that would apply at once included, and the dialog opens again with the old choices;
// an OK of the same choice once the file can be written asks for the restart, and restarts.
TEST(OptionsOk, AFailedSaveTakesNothingOfTheChoiceAndTheNextOkAsksTheRestart) {
    OkRig r(Store{{"几副牌", "1"}, {"左难度", "3"}, {"牌背", "10"}, {"万能牌", "0"}});
    Options o = r.fx.g().options();
    const QString before = look(*r.d);
    auto choose = [&] {
        r.d->Combo2->setListIndex(2);  // three decks: needs a restart
        r.d->Option2->setValue(true);  // the left seat at level 2: at once
        r.d->ImgPBHS[4]->raiseClick();
        r.d->Check1->setValue(1);
        r.d->Combo1->setListIndex(11);
    };
    choose();
    r.fx.settings.failing = true;
    EXPECT_TRUE(r.ok(vbYes));  // closed, without a restart
    ASSERT_EQ(r.fx.dialogs.messages().size(), 2u);
    // The player learns that the choice was not kept, as the dialog showed it.
    EXPECT_EQ(r.fx.dialogs.messages()[1],
              QStringLiteral("设置无法保存：/memory/qelvo.ini\r本次更改没有保存，选项保持原样。"));
    EXPECT_TRUE(r.fx.launcher.started().empty());
    EXPECT_FALSE(r.fx.g().ended);
    EXPECT_FALSE(r.d->Loaded);
    EXPECT_EQ(o.get(option::decks), 1);
    EXPECT_EQ(o.get(*option::computerLevel(Seat::Z)), 3);
    EXPECT_EQ(o.get(option::cardBack), 10);
    EXPECT_EQ(o.get(option::wildCards), 0);
    EXPECT_EQ(o.get(option::wildRank), 0);
    EXPECT_FALSE(o.get(option::restarting));

    r.open();
    EXPECT_EQ(look(*r.d), before);
    choose();
    r.fx.settings.failing = false;
    EXPECT_FALSE(r.ok(vbYes));
    ASSERT_EQ(r.fx.dialogs.messages().size(), 3u);
    EXPECT_TRUE(
        r.fx.dialogs.messages()[2].startsWith(QStringLiteral("您所做的某些设置需要在重新运行游戏后生效。")));
    EXPECT_EQ(r.stored("几副牌"), "3");
    EXPECT_EQ(r.stored("左难度"), "2");
    EXPECT_EQ(r.stored("牌背"), "4");
    EXPECT_EQ(r.stored("万能牌数"), "12");
    EXPECT_EQ(r.fx.launcher.started(), std::vector<QString>{"/opt/qelvo/Qelvo"});
    EXPECT_TRUE(r.fx.g().ended);
}

TEST(OptionsOk, ARestartThatCannotStartIsToldBeforeTheEnd) {
    OkRig r;
    r.fx.launcher.succeeds = false;
    r.d->ImgPBHS[4]->raiseClick();
    r.ok(vbYes);
    EXPECT_EQ(r.stored("牌背"), "4");
    ASSERT_EQ(r.fx.dialogs.calls().size(), 2u);
    EXPECT_TRUE(r.fx.dialogs.messages()[1].startsWith("无法重新启动游戏"));
    EXPECT_TRUE(r.fx.g().ended);
}

TEST(OptionsOk, AStaleRestartFlagRestartsNothing) {
    OkRig r(Store{{"关闭", "True"}});
    EXPECT_TRUE(r.ok());
    EXPECT_TRUE(r.fx.launcher.started().empty());
    EXPECT_FALSE(r.fx.g().ended);
}

TEST(OptionsOk, WildCardsWithoutARankStopBeforeAnyQuestion) {
    OkRig r;
    r.d->Combo2->setListIndex(3);
    r.d->Check1->setValue(1);
    r.d->Command1->raiseClick();
    EXPECT_EQ(r.fx.dialogs.messages(), std::vector<QString>{"您还未设置完万能牌！"});
    EXPECT_EQ(r.fx.dialogs.calls()[0].style, vbExclamation);
    EXPECT_EQ(r.d->focusRequest, r.d->Combo1);
    EXPECT_TRUE(r.d->Loaded);
    EXPECT_FALSE(r.fx.settings.contains("几副牌"));
}

TEST(OptionsOk, OwnPicturePathAndFlickerTip) {
    OkRig r(Store{{"牌背", "9"}, {"牌背图片", "/old.png"}, {"SSTS", "3"}});
    const QString fresh = r.fx.dir.write("new.png", "png");
    r.fx.pictures.allow(fresh);
    r.d->Text2->setText(fresh);
    EXPECT_FALSE(r.ok(vbNo));
    // The tip count is reset before the question, whatever the answer; the rest is not saved.
    EXPECT_EQ(r.stored("SSTS"), "0");
    EXPECT_EQ(r.stored("牌背图片"), "/old.png");
    EXPECT_FALSE(r.ok(vbYes));
    EXPECT_EQ(r.stored("牌背"), "9");
    EXPECT_EQ(r.stored("牌背图片"), fresh);
}

TEST(OptionsOk, OwnPictureWithoutPreviewFallsBackToRandom) {
    OkRig r(Store{{"牌背", "2"}, {"牌背图片", "/kept.png"}});
    r.d->Option15->setValue(true);
    r.ok(vbYes);
    EXPECT_EQ(r.stored("牌背"), "10");
    EXPECT_EQ(r.stored("牌背图片"), "");
}

// A stored own picture that could not be looked at when the dialog opened (the decoding failed, not
// the file) is no bad picture: OK keeps it and its path, as it keeps a path typed meanwhile out of
// the store, whatever the preview still shows.
TEST(OptionsOk, APictureThatCouldNotBeLookedAtKeepsTheStoredBack) {
    GameFixture fx;
    fx.start();
    const QString kept = fx.dir.write("kept.png", "png"), typed = fx.dir.write("typed.png", "png");
    fx.pictures.allow(kept);
    fx.pictures.allow(typed);
    for (const bool typesAnother : {false, true}) {
        SCOPED_TRACE(typesAnother ? "another path typed" : "the stored path");
        fx.settings.save("牌背", "9");
        fx.settings.save("牌背图片", kept);
        fx.pictures.setFailsElsewhere(true);
        OptionsDialog d(fx.g());
        d.Load();
        ASSERT_TRUE(d.Option15->Value());
        EXPECT_FALSE(d.ImgYulan->Picture);
        if (typesAnother) d.Text2->setText(typed);
        d.Command1->raiseClick();
        EXPECT_FALSE(d.Loaded);
        EXPECT_EQ(fx.settings.value("牌背"), "9");
        EXPECT_EQ(fx.settings.value("牌背图片"), kept);
        fx.pictures.setFailsElsewhere(false);
    }
}

// A picture that could not be looked at is forgotten once the path box changes: a good picture shown
// after it, whether the failure was the stored picture's as the dialog opened or an earlier pick's, is
// what OK saves.
TEST(OptionsOk, AGoodPictureAfterAFailureOutsideTheFileIsSaved) {
    for (const bool failedAtOpen : {true, false}) {
        SCOPED_TRACE(failedAtOpen ? "the stored picture failed as the dialog opened"
                                  : "an earlier pick failed");
        GameFixture fx;
        fx.start();
        const QString kept = fx.dir.write("kept.png", "png"), good = fx.dir.write("good.png", "png");
        fx.pictures.allow(kept);
        fx.pictures.allow(good);
        fx.settings.save("牌背", failedAtOpen ? "9" : "10");
        fx.settings.save("牌背图片", kept);
        if (failedAtOpen) fx.pictures.setFailsElsewhere(true);
        OptionsDialog d(fx.g());
        d.Load();
        d.Option15->setValue(true);
        if (!failedAtOpen) {
            fx.pictures.setFailsElsewhere(true);
            d.Text2->setText(good);
        }
        fx.pictures.setFailsElsewhere(false);
        d.Text2->setText(QString());
        d.Text2->setText(good);
        ASSERT_TRUE(d.ImgYulan->Picture);
        ASSERT_EQ(d.ImgYulan->Picture->name, good);
        // A new picture asks for a restart; no box calls it a bad picture.
        fx.dialogs.answer(vbYes);
        d.Command1->raiseClick();
        EXPECT_EQ(fx.settings.value("牌背"), "9");
        EXPECT_EQ(fx.settings.value("牌背图片"), good);
        std::vector<int> boxes;
        for (const testing::DialogCall& call : fx.dialogs.calls()) boxes.push_back(call.style);
        EXPECT_EQ(boxes, std::vector<int>{vbYesNo + vbQuestion});
    }
}

TEST(OptionsOk, APreviewedPictureLeftForRandomKeepsItsPath) {
    OkRig r(Store{{"牌背", "10"}});
    const QString pic = r.fx.dir.write("p.png", "png");
    r.fx.pictures.allow(pic);
    r.d->Option15->setValue(true);
    r.d->Text2->setText(pic);
    r.d->Option10->setValue(true);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.stored("牌背"), "10");
    EXPECT_EQ(r.stored("牌背图片"), pic);
}

TEST(OptionsOk, ADeckListWithoutEntryKeepsTheStoredCount) {
    OkRig r(Store{{"几副牌", "3"}});
    r.d->Combo2->setListIndex(-1);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.stored("几副牌"), "3");
}

TEST(OptionsDefaults, RestoreThenCancelSavesOnlyTheNames) {
    OkRig r(Store{{"ZM", "阿三"},
                  {"左难度", "1"},
                  {"动画模式", "3"},
                  {"万能牌", "1"},
                  {"万能牌数", "7"},
                  {"老板键", "0"},
                  {"双击出牌", "0"},
                  {"几副牌", "2"},
                  {"牌背", "5"}});
    r.d->Command3->raiseClick();
    EXPECT_EQ(
        look(*r.d),
        "play 2 cover 1 drag 0 pile 0 | decks 0 anim 1 | levels 322 | back random marker -1 panel hidden | "
        "wild 0 rank  list - covers #### | boss 2 tip 'System Tray'");
    EXPECT_EQ(r.d->Frame2->Caption, "逗你玩(3级)");
    EXPECT_EQ(r.stored("ZM"), "逗你玩");
    EXPECT_EQ(r.stored("SM"), "小二黑");
    EXPECT_EQ(r.stored("YM"), "好大胆");
    r.d->Command2->raiseClick();
    EXPECT_FALSE(r.d->Loaded);
    EXPECT_EQ(r.stored("左难度"), "1");
    EXPECT_EQ(r.stored("万能牌数"), "7");
    EXPECT_EQ(r.stored("牌背"), "5");
}

TEST(OptionsDefaults, RestoreThenOkAsksAndStoresTheDefaults) {
    OkRig r(Store{{"左难度", "1"}, {"上难度", "1"}, {"右难度", "1"}});
    r.d->Command3->raiseClick();
    r.ok(vbYes);
    EXPECT_EQ(r.stored("左难度"), "3");
    EXPECT_EQ(r.stored("上难度"), "2");
    EXPECT_EQ(r.stored("右难度"), "2");
    EXPECT_TRUE(r.fx.g().ended);
}

TEST(OptionsRecords, ResetButtonResetsAtOnceAndCancelKeepsIt) {
    OkRig r(Store{{"单局点", "120"}, {"单局名", "阿三"}, {"DJL", "C"}});
    r.fx.dialogs.answer(vbYes);
    r.fx.dialogs.answer(vbNo);  // "cancel now?" No: go on
    r.d->Command4->raiseClick();
    r.d->Command2->raiseClick();
    EXPECT_EQ(r.stored("单局点"), "165");
    EXPECT_EQ(r.stored("单局名"), "tarnevik");
    EXPECT_EQ(r.stored("DJL"), "C");
    EXPECT_EQ(r.fx.dialogs.messages().back(), "分数纪录已重置！\r请到英雄榜查看。");
}

// The game menu's entry: a modal dialog, then the table shows the names and pile counter as now set.
TEST(OptionsMenu, OpensModallyAndTheTableFollowsItsChanges) {
    GameFixture fx;
    fx.start();
    testing::HeadlessHost host(fx.rt);
    TableForm& t = fx.table();
    t.PileCount = 37;
    fx.settings.save("显示牌数", "1");
    fx.dialogs.type("阿飞");
    host.setModalScript("Form3", [](Form& form) {
        auto& d = static_cast<OptionsDialog&>(form);
        EXPECT_TRUE(d.Loaded);
        d.ImgZM->raiseClick();
        d.Check6->setValue(1);  // the box already shows the stored choice: OK keeps it
        d.Command1->raiseClick();
    });
    Xuanxiang_Click(fx.g());
    EXPECT_EQ(host.count("Form3", testing::HeadlessHost::Op::ShowModal), 1);
    EXPECT_FALSE(fx.g().optionsDialog->Loaded);
    EXPECT_EQ(t.LblZM[1]->Caption + t.LblZM[2]->Caption, "阿飞");
    EXPECT_TRUE(t.LblWZPZS->Visible);
    EXPECT_EQ(t.LblWZPZS->Caption, "x37");

    // Pile count switched off: the counter goes.
    host.setModalScript("Form3", [](Form& form) {
        auto& d = static_cast<OptionsDialog&>(form);
        d.Check6->setValue(0);
        d.Command1->raiseClick();
    });
    Xuanxiang_Click(fx.g());
    EXPECT_FALSE(t.LblWZPZS->Visible);

    // Switched on again with one card left: that card is counted.
    t.PileCount = 1;
    host.setModalScript("Form3", [](Form& form) {
        auto& d = static_cast<OptionsDialog&>(form);
        d.Check6->setValue(1);
        d.Command1->raiseClick();
    });
    Xuanxiang_Click(fx.g());
    EXPECT_TRUE(t.LblWZPZS->Visible);
    EXPECT_EQ(t.LblWZPZS->Caption, "x1");
}

}  // namespace
}  // namespace qelvo
