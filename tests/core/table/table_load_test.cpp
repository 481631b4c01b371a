// The table window's load step: the options that shape the table for the run, and the start values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include "support/GameFixture.h"
#include "table/TableHelpers.h"

namespace qelvo {
namespace {

using testing::GameFixture;

// The two-line tip that goes with a custom back picture, its lines joined by "\r".
const QString kTip = QStringLiteral("自定义牌背可能造成闪烁\r可以关闭动画以解决问题。");

// What "牌背图片" names.
// FailsElsewhere: a sound picture whose load fails for a cause outside it (its helper killed, say).
enum class BackFile { None, Readable, Unreadable, TooLarge, FailsElsewhere, Missing, Directory };

// One start of the program. Every expectation has the value of a start without settings (the random
// back drawn from r = 0.75), so each row states only what its settings change, and every row checks
// that nothing else changed.
struct LoadCase {
    const char* name;
    // Key and value pairs saved before the start, in the order listed.
    std::vector<std::pair<QString, QString>> settings{};
    BackFile file = BackFile::None;
    // The single random draw scripted for the start. The default 0.75 gives back "7".
    double r = 0.75;
    const char* back = "7";      // Lbljilu5
    bool customPicture = false;  // ImgF(9) shows the file's picture
    bool stretch = false;
    bool tip = false;
    // When unset, the stored value after the start must equal what was stored before it. The tip
    // count can be unset in the store, in which case it must stay unset.
    std::optional<QString> savedBack{}, savedBackPath{}, savedTips{};  // unset: as the row stored them
    // Lbljilu16's expected caption; `wild` is the caption both wild-rank labels must show, with -1
    // meaning none.
    const char* decks = "1";
    const char* wild = "-1";    // Lbljilu12 and Lbljilu13
    const char* cheat = "0";    // Lbljilu20's tag
    const char* premium = "0";  // Lbljilu21's tag
};

// The back is random for 10, anything below 0, non-numbers and fractions below 9; the rows fit the
// whole part of r × 10 (0.75 gives 7, 0.95 gives 9). From 9 upward, 10 excepted, the back becomes
// 9. Stretching comes only from a stored 9 that stays 9, and ImgF(9) takes the file only when it
// loads. A missing file or a folder resets the back to 0 and clears the stored path. Wild ranks
// above 0 are kept as written, others give -1. Decks 0, 9 and x give 1. Premium cheats need basic
// ones.
const LoadCase kLoadCases[] = {
    {.name = "no settings"},
    {.name = "random back 9 loads no custom picture",
     .settings = {{"牌背", "10"}},
     .file = BackFile::Readable,
     .r = 0.95,
     .back = "9"},
    {.name = "random back 0", .settings = {{"牌背", "10"}}, .r = 0.0, .back = "0"},
    {.name = "custom back",
     .settings = {{"牌背", "9"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true,
     .tip = true,
     .savedTips = "1"},
    {.name = "unreadable custom back keeps the built-in one",
     .settings = {{"牌背", "9"}},
     .file = BackFile::Unreadable,
     .back = "9",
     .stretch = true,
     .tip = true,
     .savedTips = "1"},
    {.name = "custom back whose load fails for another cause keeps the built-in one and its path",
     .settings = {{"牌背", "9"}},
     .file = BackFile::FailsElsewhere,
     .back = "9",
     .stretch = true,
     .tip = true,
     .savedTips = "1"},
    {.name = "custom back larger than a screen shows keeps the built-in one",
     .settings = {{"牌背", "9"}},
     .file = BackFile::TooLarge,
     .back = "9",
     .stretch = true,
     .tip = true,
     .savedTips = "1"},
    {.name = "custom back file gone",
     .settings = {{"牌背", "9"}},
     .file = BackFile::Missing,
     .back = "0",
     .savedBack = "0",
     .savedBackPath = ""},
    {.name = "custom back path is a folder",
     .settings = {{"牌背", "9"}},
     .file = BackFile::Directory,
     .back = "0",
     .savedBack = "0",
     .savedBackPath = ""},
    {.name = "custom back without a path", .settings = {{"牌背", "9"}}, .back = "9", .stretch = true},
    {.name = "pattern 3", .settings = {{"牌背", "3"}}, .back = "3"},
    {.name = "pattern 8", .settings = {{"牌背", "8"}}, .back = "8"},
    // 9 or more, other than 10, is the custom picture, stretched only at exactly 9.
    {.name = "back 12 without a path", .settings = {{"牌背", "12"}}, .back = "9"},
    {.name = "back 9.5 loads the picture unstretched",
     .settings = {{"牌背", "9.5"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .tip = true,
     .savedTips = "1"},
    // A back below 0 or a fraction below 9 would name no back: random.
    {.name = "back -1 is random", .settings = {{"牌背", "-1"}}},
    {.name = "back x is random", .settings = {{"牌背", "x"}}},
    {.name = "back 2.5 is random", .settings = {{"牌背", "2.5"}}},
    {.name = "tip shown a third time",
     .settings = {{"牌背", "9"}, {"SSTS", "2"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true,
     .tip = true,
     .savedTips = "3"},
    {.name = "tip shown three times already",
     .settings = {{"牌背", "9"}, {"SSTS", "3"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true},
    {.name = "no tip without animation",
     .settings = {{"牌背", "9"}, {"动画模式", "3"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true},
    // The tip count is its leading number: a text without one counts 0.
    {.name = "tip count 2 and more text",
     .settings = {{"牌背", "9"}, {"SSTS", "2abc"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true,
     .tip = true,
     .savedTips = "3"},
    {.name = "tip count not a number",
     .settings = {{"牌背", "9"}, {"SSTS", "abc"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true,
     .tip = true,
     .savedTips = "1"},
    {.name = "tip count 2.5",
     .settings = {{"牌背", "9"}, {"SSTS", "2.5"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true,
     .tip = true,
     .savedTips = "3.5"},
    {.name = "animation off written 3.0",
     .settings = {{"牌背", "9"}, {"动画模式", "3.0"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true},
    {.name = "animation mode 7 is not off",
     .settings = {{"牌背", "9"}, {"动画模式", "7"}},
     .file = BackFile::Readable,
     .back = "9",
     .customPicture = true,
     .stretch = true,
     .tip = true,
     .savedTips = "1"},
    {.name = "wild rank 0", .settings = {{"万能牌数", "0"}}},
    {.name = "wild rank 7", .settings = {{"万能牌数", "7"}}, .wild = "7"},
    {.name = "wild rank 13", .settings = {{"万能牌数", "13"}}, .wild = "13"},
    // Any number above 0 is shown as stored; no card has the ranks 14 or 2.5.
    {.name = "wild rank 14", .settings = {{"万能牌数", "14"}}, .wild = "14"},
    {.name = "wild rank 2.5", .settings = {{"万能牌数", "2.5"}}, .wild = "2.5"},
    {.name = "wild rank -3", .settings = {{"万能牌数", "-3"}}},
    {.name = "wild rank x", .settings = {{"万能牌数", "7x"}}},
    {.name = "basic cheats", .settings = {{"Basic Cheats", kCheatOnMark}}, .cheat = "1"},
    {.name = "basic and premium cheats",
     .settings = {{"Basic Cheats", kCheatOnMark}, {"Premium Cheats", kCheatOnMark}},
     .cheat = "1",
     .premium = "1"},
    {.name = "premium cheats alone", .settings = {{"Premium Cheats", kCheatOnMark}}},
    {.name = "decks 0", .settings = {{"几副牌", "0"}}},
    {.name = "decks 2", .settings = {{"几副牌", "2"}}, .decks = "2"},
    {.name = "decks 4", .settings = {{"几副牌", "4"}}, .decks = "4"},
    {.name = "decks 9", .settings = {{"几副牌", "9"}}},
    {.name = "decks x", .settings = {{"几副牌", "x"}}},
};

// The tip comes with a custom back whose path names a file, whether or not that file loads. It is
// shown only while the stored count's leading number is below 3 and the animation mode is not 3
// ("3.0" counts as 3). Each showing stores the count plus one, so "2.5" becomes "3.5" and "abc"
// becomes "1".
TEST(TableLoad, OptionsShapeTheTable) {
    for (const LoadCase& c : kLoadCases) {
        SCOPED_TRACE(c.name);
        GameFixture fx;
        // Saved before start so the load step reads them.
        for (const auto& [key, value] : c.settings) fx.settings.save(key, value);
        QString path;
        // Readable is accepted by the fixture's picture loader. TooLarge is accepted but at 71 by
        // 65536. Unreadable holds content the loader was never told to accept. FailsElsewhere is
        // accepted, but the loader is set to fail for an outside cause. Missing names a path never
        // created, and Directory puts a folder at the path.
        switch (c.file) {
            case BackFile::None:
                break;
            case BackFile::Readable:
                path = fx.dir.write("back.png", "picture");
                fx.pictures.allow(path);
                break;
            case BackFile::TooLarge:
                path = fx.dir.write("back.png", "picture");
                fx.pictures.allow(path, {71, 65536});
                break;
            case BackFile::Unreadable:
                path = fx.dir.write("back.png", "not a picture");
                break;
            case BackFile::FailsElsewhere:
                path = fx.dir.write("back.png", "picture");
                fx.pictures.allow(path);
                fx.pictures.setFailsElsewhere(true);
                break;
            case BackFile::Missing:
                path = fx.dir.filePath("gone.png");
                break;
            case BackFile::Directory:
                path = fx.dir.makeDir("back.png");
                break;
        }
        // The path is saved only when one was made, so None leaves the key absent.
        if (!path.isEmpty()) fx.settings.save("牌背图片", path);
        auto stored = [&](const char* key) { return fx.settings.value(QString::fromUtf8(key)); };
        // Captured before start, so every key the row does not expect to change can be compared
        // with its earlier value.
        const auto tipsBefore = stored("SSTS"), backBefore = stored("牌背"), pathBefore = stored("牌背图片");
        // Scripts the load step's one random draw.
        fx.random.script({c.r});

        fx.start();
        TableForm& f = fx.table();

        EXPECT_EQ(f.Lbljilu5->Caption, c.back);
        // ImgF[9] always holds a picture: the file's when it loaded, otherwise the built-in
        // "back/9".
        ASSERT_TRUE(f.ImgF[9]->Picture);
        if (c.customPicture) {
            EXPECT_EQ(f.ImgF[9]->Picture->name, path);
        } else {
            EXPECT_EQ(f.ImgF[9]->Picture->name, "back/9");
        }
        // A randomly drawn 9 must not touch the file at all, not even with an attempt that fails.
        if (c.file == BackFile::Readable && !c.customPicture) {
            EXPECT_EQ(fx.pictures.calls(), 0);
        }

        // Only the slots in use for this deck count are checked.
        const int decks = std::atoi(c.decks);
        for (int i = 1; i <= decks * kCardsPerDeck; ++i)
            EXPECT_EQ(f.Imgmi[i]->Stretch, c.stretch) << "Imgmi " << i;
        for (Seat s : {Seat::Z, Seat::S, Seat::Y})
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(f.hand(s)[i]->Stretch, c.stretch) << seatLetter(s).toLatin1() << i;
        for (Seat s : {Seat::X, Seat::Z, Seat::S, Seat::Y}) EXPECT_EQ(f.coveredPile(s)->Stretch, c.stretch);
        // The human's hand Img1 is never stretched, whatever the back.
        for (int i = 0; i < 5; ++i) EXPECT_FALSE(f.Img1[i]->Stretch);

        EXPECT_EQ(f.LblTSY->Visible, c.tip);
        EXPECT_EQ(f.LblTSY->Caption, c.tip ? kTip : QString());
        EXPECT_EQ(f.Timer11->Enabled(), c.tip);
        // Timer11, the tip's timer, is the only timer the load step may arm.
        EXPECT_EQ(fx.clock.armedCount(), c.tip ? 1 : 0) << "the load step arms no other timer";
        // The picture path and the back are rewritten only in the missing-file and folder rows,
        // and the tip count only when the tip shows.
        EXPECT_EQ(stored("SSTS"), c.savedTips ? c.savedTips : tipsBefore);
        EXPECT_EQ(stored("牌背"), c.savedBack ? c.savedBack : backBefore);
        EXPECT_EQ(stored("牌背图片"), c.savedBackPath ? c.savedBackPath : pathBefore);

        EXPECT_EQ(f.Lbljilu16->Caption, c.decks);
        EXPECT_EQ(f.Lbljilu12->Caption, c.wild);
        EXPECT_EQ(f.Lbljilu13->Caption, c.wild);

        EXPECT_EQ(f.Lbljilu20->Tag, c.cheat);
        EXPECT_EQ(f.Lbljilu21->Tag, c.premium);
        const bool cheatOn = QString::fromUtf8(c.cheat) == "1";
        // Cheats on shows Image3 at ImgHS[0] and ImgHS[5] and purple shapes. Cheats off shows
        // Image2 at ImgHS[0], leaves ImgHS[5] with its design picture, and turns the shapes grey.
        EXPECT_TRUE(samePicture(f.ImgHS[0]->Picture, (cheatOn ? f.Image3 : f.Image2)->Picture));
        if (cheatOn) {
            EXPECT_TRUE(samePicture(f.ImgHS[5]->Picture, f.Image3->Picture));
        } else {
            EXPECT_EQ(f.ImgHS[5]->Picture->name, "emblem/design");
        }
        for (int i = 0; i <= 4; ++i)
            EXPECT_EQ(f.Shape1[i]->BackColor, cheatOn ? RGB(128, 0, 128) : RGB(128, 128, 128)) << i;
    }
}

TEST(TableLoad, PileIsLaidOutInStacksOfTheDeckCount) {
    struct Case {
        int decks;
        std::vector<std::pair<int, double>> lefts;  // slot, Left
    };
    // The rows fit Left = 1440 + 20 × (slot ÷ decks, rounded down). With 1 deck, slot 1 sits at
    // 1460. With 4 decks, slot 3 sits at 1440 and slot 4 at 1460. The last slot of every deck
    // count lands at 2520.
    const Case cases[] = {
        {1, {{1, 1460}, {2, 1480}, {54, 2520}}},
        {2, {{1, 1440}, {2, 1460}, {3, 1460}, {4, 1480}, {108, 2520}}},
        {4, {{1, 1440}, {2, 1440}, {3, 1440}, {4, 1460}, {5, 1460}, {8, 1480}, {216, 2520}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.decks);
        GameFixture fx;
        fx.settings.save("几副牌", QString::number(c.decks));
        fx.start();
        for (const auto& [slot, left] : c.lefts) {
            EXPECT_EQ(fx.table().Imgmi[slot]->Left, left) << slot;
            EXPECT_EQ(fx.table().Imgmi[slot]->Top, 4800) << slot;
            EXPECT_FALSE(fx.table().Imgmi[slot]->Visible) << slot;
        }
    }
}

// Start values are set by the load step itself, not left to the design state: a table whose state was
// disturbed before the load still starts clean.
TEST(TableLoad, SetsTheStartValues) {
    GameFixture fx;
    // Builds the form without loading it, so the state below can be disturbed before Load runs.
    fx.build();
    TableForm& f = fx.table();
    // Every value set here differs from what Load must set, so each check below proves Load wrote
    // it rather than inheriting it.
    f.TableReady = f.HumanMayAct = f.CoverAllMode = f.PointsFileChecked = true;
    f.NextPileSlot = 17;
    f.SavedTurnInterval.fill(1);
    for (int i = 0; i < kCardsPerDeck; ++i) f.Face[i]->Tag = "3";
    for (Seat s : {Seat::X, Seat::Z, Seat::S, Seat::Y}) f.setMarker(s, true);
    f.Picture1->Move(100, 100);
    f.LblCXKS->font.set(&Font::size, 9);
    f.LblQK->Visible = f.ImgDB[2]->Visible = true;
    f.Shape2->Left = 110;
    f.BackColor = f.Frame4->BackColor = RGB(1, 2, 3);
    f.LblTSY->font.set(&Font::bold, false);

    // Called directly, once, on the disturbed form.
    f.Load();

    EXPECT_EQ(f.Lbljilu7->Caption, "5");
    EXPECT_EQ(f.Lbljilu14->Caption, "-1");
    EXPECT_EQ(f.Lbljilu10->Caption, "999");
    EXPECT_EQ(f.NextPileSlot, 1);
    EXPECT_FALSE(f.TableReady);
    EXPECT_FALSE(f.HumanMayAct);
    EXPECT_FALSE(f.CoverAllMode);
    EXPECT_FALSE(f.PointsFileChecked);
    // Each computer seat's saved turn interval is 1000 ms, the design interval of TZ, TS and TY.
    for (Seat s : kComputerSeats) EXPECT_EQ(f.savedTurnInterval(s), 1000) << seatLetter(s).toLatin1();
    for (int i = 0; i < kCardsPerDeck; ++i) EXPECT_EQ(f.Face[i]->Tag, "0") << i;
    for (Seat s : {Seat::X, Seat::Z, Seat::S, Seat::Y}) {
        EXPECT_TRUE(f.markerUnlit(s)) << seatLetter(s).toLatin1();
        EXPECT_FALSE(f.lampLit(s)) << seatLetter(s).toLatin1();
    }
    EXPECT_EQ(f.Picture1->Left, 4710);
    EXPECT_EQ(f.Picture1->Top, 3960);
    EXPECT_EQ(f.ImgXX->Top, 3960 + 730);
    EXPECT_EQ(f.LblCXKS->font->size, 13);
    EXPECT_FALSE(f.LblQK->Visible);
    EXPECT_FALSE(f.ImgDB[2]->Visible);
    // Load parks Shape2 at Left -1000.
    EXPECT_EQ(f.Shape2->Left, -1000);
    EXPECT_EQ(f.BackColor, RGB(0, 128, 0));
    EXPECT_EQ(f.Frame4->BackColor, RGB(0, 128, 0));
    EXPECT_TRUE(f.LblTSY->font->bold);
    EXPECT_EQ(cheatState(fx.g()), 0);
    // Load leaves no timer running, whatever was armed before.
    for (Timer* t : f.timers()) EXPECT_FALSE(t->Enabled()) << t->name().toStdString();
}

}  // namespace
}  // namespace qelvo
