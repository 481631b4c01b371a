// What the game does with each stored value a user may have edited by hand: one row per (key, stored
// text), each shown through the handlers that read the key.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "core/human/HumanTable.h"
#include "options/OptionsDialog.h"
#include "scoring/Scoreboard.h"
#include "shell/Shell.h"
#include "support/GameFixture.h"
#include "table/Round.h"
#include "table/SuitWheel.h"

namespace qelvo {
namespace {

using testing::GameFixture;
using testing::HumanTable;

// Each probe starts a game with the store as the row left it and says what the player gets.
using Probe = std::function<QString(GameFixture&)>;

QString withCustomBack(GameFixture& fx) {
    const QString path = fx.dir.write("back.png", "picture");
    fx.pictures.allow(path);
    fx.settings.save("牌背图片", path);
    fx.random.script({0.75});
    fx.start();
    return path;
}

const std::map<QString, Probe>& probes() {
    static const std::map<QString, Probe> all = {
        {"老板键",
         [](GameFixture& fx) {
             fx.start();
             fx.dialogs.answer(vbCancel);
             int esc = 27;
             Form_KeyDown(fx.g(), esc, 0);
             if (!fx.dialogs.calls().empty()) return QStringLiteral("Esc asks to exit");
             return fx.table().WindowState == 1 ? QStringLiteral("Esc hides") : QStringLiteral("nothing");
         }},
        {"动画模式",
         [](GameFixture& fx) {
             fx.start();
             TableForm& f = fx.table();
             f.Picture2->Top = -480;
             StartSuitWheel(fx.g(), QStringLiteral("-480"));
             int ticks = 0;
             while (f.Timer5->Enabled() && ticks < 200) {
                 fx.clock.advance(50);
                 ++ticks;
             }
             return QStringLiteral("same suit in %1 ticks").arg(ticks);
         }},
        {"万能牌数",
         [](GameFixture& fx) {
             fx.start();
             return fx.table().Lbljilu12->Caption + u'/' + fx.table().Lbljilu13->Caption;
         }},
        {"牌背",
         [](GameFixture& fx) {
             withCustomBack(fx);
             const TableForm& f = fx.table();
             return QStringLiteral("back ") + f.Lbljilu5->Caption + (f.Imgmi[1]->Stretch ? " stretched" : "");
         }},
        {"SSTS",
         [](GameFixture& fx) {
             fx.settings.save("牌背", "9");
             withCustomBack(fx);
             return (fx.table().LblTSY->Visible ? QStringLiteral("tip, ") : QStringLiteral("no tip, ")) +
                    fx.settings.get("SSTS", "(missing)");
         }},
        {"显示牌数",
         [](GameFixture& fx) {
             fx.start();
             Timer1_Timer(fx.g());
             return fx.table().LblWZPZS->Visible ? QStringLiteral("pile counted")
                                                 : QStringLiteral("no count");
         }},
        {"左难度",
         [](GameFixture& fx) {
             fx.start();
             OptionsDialog d(fx.g());
             d.Load();
             return d.Frame2->Caption + (d.Option1->Value() ? " 3" : d.Option2->Value() ? " 2" : " 1");
         }},
        {"万能牌",
         [](GameFixture& fx) {
             fx.start();
             OptionsDialog d(fx.g());
             d.Load();
             return QStringLiteral("box %1").arg(d.Check1->Value());
         }},
        {"单局点",
         [](GameFixture& fx) {
             fx.start();
             return Form4(fx.g()).LblDJD->Caption;
         }},
        {"左单局级别",
         [](GameFixture& fx) {
             fx.start();
             return Form4(fx.g()).LblDJB[0]->Caption;
         }},
    };
    return all;
}

// The human's moves, on a table at his turn.
const std::map<QString, std::function<QString(HumanTable&)>>& moveProbes() {
    static const std::map<QString, std::function<QString(HumanTable&)>> all = {
        {"拖动出牌",
         [](HumanTable& t) {
             const Image* card = t.table().Img1[1];
             t.table().pointer.press(kLeftButton, 0, card->Left + 530, card->Top + 720);
             return t.rt.dragSource ? QStringLiteral("drags") : QStringLiteral("no drag");
         }},
        {"双击出牌",
         [](HumanTable& t) {
             t.click(0);
             t.table().Img1[0]->raiseDblClick();
             return t.table().ImgXC->Tag == "3A" ? QStringLiteral("played") : QStringLiteral("not played");
         }},
    };
    return all;
}

TEST(StoredReadings, WhatTheGameDoesWithEachStoredText) {
    struct Case {
        const char* key;
        const char* stored;  // nullptr: missing
        const char* does;
    };
    const Case cases[] = {
        // The boss key: its leading number, on above 0.
        {"老板键", nullptr, "Esc hides"},
        {"老板键", "1x", "Esc hides"},
        {"老板键", "abc", "Esc asks to exit"},
        {"老板键", "-1", "Esc asks to exit"},
        // The animation mode: 1 turns a full round to the same suit, 2 and 3 stop at once; any other
        // number turns as 1; a text that is no number is the default.
        {"动画模式", nullptr, "same suit in 50 ticks"},
        {"动画模式", "2", "same suit in 1 ticks"},
        {"动画模式", "3.0", "same suit in 1 ticks"},
        {"动画模式", "7", "same suit in 50 ticks"},
        {"动画模式", "2.5", "same suit in 50 ticks"},
        {"动画模式", "2x", "same suit in 50 ticks"},
        // The wild rank: a number above 0 as stored.
        {"万能牌数", "7", "7/7"},
        {"万能牌数", "20", "20/20"},
        {"万能牌数", "0", "-1/-1"},
        {"万能牌数", "x", "-1/-1"},
        // The card back: 10 random (0.75 draws 7), below 9 that back, 9 or more the picture.
        {"牌背", nullptr, "back 7"},
        {"牌背", "8", "back 8"},
        {"牌背", "9", "back 9 stretched"},
        {"牌背", "11", "back 9"},
        {"牌背", "-2", "back 7"},
        {"牌背", "3.5", "back 7"},
        // The flicker tip: while the leading number is below 3, saved as that number plus 1.
        {"SSTS", "2abc", "tip, 3"},
        {"SSTS", "x", "tip, 1"},
        {"SSTS", "3", "no tip, 3"},
        // The pile counter: on above 0.
        {"显示牌数", "0", "no count"},
        {"显示牌数", "3", "pile counted"},
        {"显示牌数", "-1", "no count"},
        // A level is shown as stored; the dialog chooses its option only for 1, 2 and 3.
        {"左难度", "1", "逗你玩(1级) 1"},
        {"左难度", "2.5", "逗你玩(2.5级) 3"},
        {"左难度", "x", "逗你玩(3级) 3"},
        // Wild cards: on when not 0.
        {"万能牌", "0", "box 0"},
        {"万能牌", "-1", "box 1"},
        // The records: points as stored when a number; levels as stored.
        {"单局点", "-5", "-5点"},
        {"单局点", "12.25", "12.25点"},
        {"单局点", "x", "165点"},
        {"左单局级别", "2.5", "2.5级"},
        // The human's switches: on above 0.
        {"拖动出牌", "3", "drags"},
        {"拖动出牌", "0.5", "drags"},
        {"拖动出牌", "-1", "no drag"},
        {"双击出牌", "-1", "not played"},
        {"双击出牌", "5", "played"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.key << " = " << (c.stored ? c.stored : "(missing)"));
        const QString key = QString::fromUtf8(c.key);
        QString does;
        if (const auto move = moveProbes().find(key); move != moveProbes().end()) {
            HumanTable t("3A,9D,5B,6B,7B", -480, "5C");
            if (c.stored) t.settings.save(key, QString::fromUtf8(c.stored));
            does = move->second(t);
        } else {
            GameFixture fx;
            if (c.stored) fx.settings.save(key, QString::fromUtf8(c.stored));
            does = probes().at(key)(fx);
        }
        EXPECT_EQ(does, QString::fromUtf8(c.does));
    }
}

}  // namespace
}  // namespace qelvo
