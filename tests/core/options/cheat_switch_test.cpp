// The cheat switch in the options dialog's tip box: the access phrases, the levels they set and
// store, and the texts that must do nothing.
#include <gtest/gtest.h>

#include "support/OptionsRig.h"

namespace qelvo {
namespace {

using testing::Rig;
using testing::Store;

// The tests expect each phrase to act only when the box holds exactly that phrase. An added blank,
// a changed case, a leading letter or a fifteen-character prefix does nothing, as
// OtherTextsDoNothing checks.
const QString kBasic = QStringLiteral("plain fox stays calm");
const QString kPremium = QStringLiteral("grey owl half-moon rises");
const QString kOff = QStringLiteral("quiet the garden");

// The stored cheat keys as one text: "B" basic, "P" premium.
QString keys(const Rig& r) {
    // Basic is tested first, so the premium level, which is stored together with the basic key,
    // reads "BP"; with neither key the result is "".
    return QString(r.fx.settings.value("Basic Cheats") ? "B" : "") +
           (r.fx.settings.value("Premium Cheats") ? "P" : "");
}

TEST(CheatSwitch, PhrasesSetTheLevelAtOnce) {
    struct Case {
        const char* name;
        const char* stateBefore;  // Lbljilu20's tag: "0" off, "1" on, "2" used
        // This is Lbljilu21's tag: "1" when premium is on, "0" otherwise.
        const char* premiumBefore;
        Store keysBefore;
        QString phrase;
        const char* stateAfter;
        const char* premiumAfter;
        const char* keysAfter;
        const char* message;
    };
    // The premium store holds the basic key too, because a premium phrase writes both keys.
    const Store basic{{"Basic Cheats", "1"}}, premium{{"Basic Cheats", "1"}, {"Premium Cheats", "1"}};
    // The basic phrase drops premium to "0" even when premium was on. A used state "2" survives
    // either phrase, and only the off phrase resets it to "0".
    const Case cases[] = {
        {"off, basic", "0", "0", {}, kBasic, "1", "0", "B", "Basic cheats on!"},
        {"off, premium", "0", "0", {}, kPremium, "1", "1", "BP", "Premium cheats on!"},
        {"premium, basic", "1", "1", premium, kBasic, "1", "0", "B", "Basic cheats on!"},
        {"basic, premium", "1", "0", basic, kPremium, "1", "1", "BP", "Premium cheats on!"},
        {"used stays used under basic", "2", "1", premium, kBasic, "2", "0", "B", "Basic cheats on!"},
        {"used stays used under premium", "2", "0", basic, kPremium, "2", "1", "BP", "Premium cheats on!"},
        {"premium, off", "1", "1", premium, kOff, "0", "0", "", "Cheats off!"},
        {"used, off", "2", "0", basic, kOff, "0", "0", "", "Cheats off!"},
        {"already off, off", "0", "0", {}, kOff, "0", "0", "", "Cheats off!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r(c.keysBefore);
        TableForm& t = r.fx.table();
        t.Lbljilu20->Tag = c.stateBefore;
        t.Lbljilu21->Tag = c.premiumBefore;
        // Setting the text is enough, because the switch acts on the change itself and no button
        // is pressed.
        r.d->Text1->setText(c.phrase);
        EXPECT_EQ(t.Lbljilu20->Tag, c.stateAfter);
        EXPECT_EQ(t.Lbljilu21->Tag, c.premiumAfter);
        EXPECT_EQ(keys(r), c.keysAfter);
        ASSERT_EQ(r.fx.dialogs.calls().size(), 1u);
        EXPECT_EQ(r.fx.dialogs.calls()[0].text, c.message);
        EXPECT_EQ(r.fx.dialogs.calls()[0].style, vbInformation);
        // With no tip stored, the box falls back to "System Tray" once the phrase has acted.
        EXPECT_EQ(r.d->Text1->Text(), "System Tray");
    }
}

TEST(CheatSwitch, OtherTextsDoNothing) {
    for (const QString& text : {kBasic + " ", " " + kBasic, QStringLiteral("Plain fox stays calm"),
                                "x" + kPremium, QStringLiteral("QUIET THE GARDEN"), kOff.left(15)}) {
        SCOPED_TRACE(text.toStdString());
        Rig r;
        r.d->Text1->setText(text);
        EXPECT_EQ(r.d->Text1->Text(), text);
        EXPECT_TRUE(r.fx.dialogs.calls().empty());
        EXPECT_EQ(r.fx.table().Lbljilu20->Tag, "0");
        EXPECT_EQ(keys(r), "");
    }
}

TEST(CheatSwitch, TypedLetterByLetterActsOnTheLastLetter) {
    Rig r(Store{{"提示", "老板来了"}});
    // Each step sets one more letter, so the box passes through every prefix of the phrase before
    // it holds the whole phrase.
    for (int n = 1; n <= kPremium.size(); ++n) {
        r.d->Text1->setText(kPremium.left(n));
        EXPECT_EQ(r.fx.dialogs.calls().size(), n == kPremium.size() ? 1u : 0u) << n;
    }
    // The stored tip comes back, not the default.
    EXPECT_EQ(r.d->Text1->Text(), "老板来了");
    EXPECT_EQ(r.fx.table().Lbljilu21->Tag, "1");
}

TEST(CheatSwitch, CancelKeepsTheLevelAndTheNextStartRestoresIt) {
    Rig r(Store{{"提示", "老板来了"}});
    r.d->Text1->setText(kPremium);
    // Cancel keeps the level, because the keys were already written as the phrase was typed.
    r.d->Command2->raiseClick();
    EXPECT_FALSE(r.d->Loaded);
    EXPECT_EQ(r.stored("提示"), "老板来了");
    EXPECT_EQ(keys(r), "BP");

    // A fresh start reads the stored keys back into both tags.
    r.fx.start();
    EXPECT_EQ(r.fx.table().Lbljilu20->Tag, "1");
    EXPECT_EQ(r.fx.table().Lbljilu21->Tag, "1");
}

TEST(CheatSwitch, AStoredTipThatIsAPhraseNeverStaysInTheBox) {
    // Edited into the store by hand: opening the dialog sets it into the box, which switches.
    Rig r(Store{{"提示", kBasic}});
    // Opening the dialog sets the stored phrase into the box, which fires the switch at once. The
    // box then shows the default tip and basic is on.
    EXPECT_EQ(r.d->Text1->Text(), "System Tray");
    EXPECT_EQ(keys(r), "B");
    r.d->Text1->setText(kOff);
    EXPECT_EQ(r.d->Text1->Text(), "System Tray");
    EXPECT_EQ(keys(r), "");
}

}  // namespace
}  // namespace qelvo
