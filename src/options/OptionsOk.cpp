// The options dialog's buttons: OK with its restart question, Cancel, restore defaults and the
// records reset.
#include "forms/Val.h"
#include "options/OptionsDialog.h"
#include "scoring/RecordSettings.h"
#include "table/Game.h"

namespace qelvo {

namespace {

const QString kRestartQuestion = QStringLiteral("您所做的某些设置需要在重新运行游戏后生效。") + QChar(13) +
                                 QStringLiteral("是否现在要立即重新运行游戏？") + QChar(13) + QChar(13) +
                                 QStringLiteral("是——立即退出游戏，没有被记录的游戏成绩将丢失。") +
                                 QChar(13) + QStringLiteral("否——取消操作，留在设置界面。");

}  // namespace

ChosenOptions OptionsDialog::chosen() const {
    ChosenOptions c;
    c.deckEntry = Combo2->ListIndex();
    c.animation = Option12->Value() ? 1 : Option13->Value() ? 2 : Option14->Value() ? 3 : 0;
    OptionButton* const levelOptions[3][3] = {
        {Option3, Option2, Option1}, {Option6, Option5, Option4}, {Option9, Option8, Option7}};
    for (int seat = 0; seat < 3; ++seat) {
        c.levels[seat] = 0;
        for (int level = 1; level <= 3; ++level)
            if (levelOptions[seat][level - 1]->Value()) c.levels[seat] = level;
    }
    c.back = Option10->Value()   ? BackMode::Random
             : Option11->Value() ? BackMode::Pattern
             : Option15->Value() ? BackMode::Picture
                                 : BackMode::None;
    // The marker is where the pattern shows: OK compares its place, not the remembered number.
    c.markerOn = -1;
    for (auto& [i, thumb] : ImgPBHS)
        if (Shape1->Left == thumb->Left && Shape1->Top == thumb->Top) c.markerOn = i;
    // A path whose file could not be looked at is not taken (saveOptions): the stored one stays.
    c.backPath = previewUnread_ ? g.options().get(option::cardBackPicture) : Text2->Text();
    c.rankEntry = Combo1->ListIndex();
    return c;
}

// OK: checks the wild cards, asks for a restart where a change needs one, saves and closes (or
// restarts the program, once the settings are on disk for the new copy to read).
void OptionsDialog::Command1_Click() {
    Options o = g.options();
    if (wildRankMissing(Check1->Value(), Combo1->ListIndex())) {
        g.dialogs().MsgBox(QStringLiteral("您还未设置完万能牌！"), vbExclamation);
        Combo1->SetFocus();
        return;
    }

    StoredOptions stored;
    stored.decks = o.get(option::decks);
    stored.animation = o.get(option::animationMode);
    for (int seat = 0; seat < 3; ++seat) stored.levels[seat] = o.get(*option::computerLevel(kSeats[seat]));
    stored.back = storedCardBack(o);
    stored.backPath = o.get(option::cardBackPicture);
    stored.wildRank = o.get(option::wildRank);
    const int test = firstRestartTest(stored, chosen());
    // A new own picture earns the flicker tip again, whatever the answer.
    const bool tipAgain = test == kPicturePathTest;
    // The answer decides the restart: a flag left "True" by a run that ended half-way must not.
    const bool restarting = test != 0;
    if (restarting && g.dialogs().MsgBox(kRestartQuestion, vbYesNo + vbQuestion) != vbYes) {
        if (tipAgain) o.set(option::flickerTipsShown, 0);
        return;
    }
    bool saved = false;
    {
        // One write of the file, before the new copy reads it.
        auto saving = o.batch();
        if (tipAgain) o.set(option::flickerTipsShown, 0);
        if (restarting) o.set(option::restarting, true);
        saveOptions();
        if (restarting) o.set(option::restarting, false);
        // Choices the file does not hold are not taken either: some would apply at once and others
        // only after a restart, and the next OK could not tell which of them still need one.
        saved = o.commit(saving, g.dialogs(), Settings::Unsaved::Forgotten);
    }
    // A new copy would read the old settings: after the failure the game goes on with the options it
    // had, and the dialog closes as after an OK that needed no restart.
    if (restarting && saved) {
        restart();
        return;
    }
    Unload();
}

void OptionsDialog::saveOptions() {
    Options o = g.options();
    const bool previewed = bool(ImgYulan->Picture);
    // A path whose file could not be looked at (the decoding failed, not the file) is neither stored
    // nor taken for a bad picture: the own picture stays as stored, and its path with it.
    if (Option10->Value()) {
        o.set(option::cardBack, 10);
    } else if (Option11->Value()) {
        o.set(option::cardBack, int(Val(Lbljilu1->Caption)));
    } else if (Option15->Value() && !previewUnread_) {
        o.set(option::cardBack, previewed ? 9 : 10);
        if (!previewed) o.set(option::cardBackPicture, QString());
    }
    o.set(option::bossKey, Check2->Value());
    o.set(option::trayTip, Text1->Text());
    o.set(option::wildCards, Check1->Value());
    o.set(option::wildRank, int(Val(Lbljilu2->Caption)));
    o.set(option::decks, decksToSave(Combo2->ListIndex(), o.get(option::decks)));
    o.set(option::doubleClickPlays, Check3->Value());
    o.set(option::doubleClickCovers, Check4->Value());
    o.set(option::dragToPlay, Check5->Value());
    o.set(option::showPileCount, Check6->Value());
    const int animation = chosen().animation;
    if (animation != 0) o.set(option::animationMode, animation);
    const auto levels = chosen().levels;
    for (int seat = 0; seat < 3; ++seat)
        if (levels[seat] != 0) o.set(*option::computerLevel(kSeats[seat]), levels[seat]);
    if (previewed && !previewUnread_) o.set(option::cardBackPicture, Text2->Text());
}

// Starts a new copy of this program and ends this one. A copy that cannot start is told to the
// player first: ending silently would leave no program at all.
void OptionsDialog::restart() {
    if (!g.sv.launcher.start(g.sv.launcher.ownProgram()))
        g.dialogs().MsgBox(QStringLiteral("无法重新启动游戏，新的设置已保存。") + QChar(13) +
                               QStringLiteral("请手动重新运行游戏。"),
                           vbExclamation);
    g.End();
}

// Cancel: nothing is saved (renames, restored names and a records reset were saved already).
void OptionsDialog::Command2_Click() { Unload(); }

// Restore defaults: the controls go back to the default options (saved only by OK); the default
// names are stored at once.
void OptionsDialog::Command3_Click() {
    for (OptionButton* o : {Option1, Option5, Option8, Option10, Option12}) o->setValue(true);
    Check1->setValue(0);
    clearWildCards();
    Check2->setValue(2);
    Text1->setText(QStringLiteral("System Tray"));
    Text1->Enabled = true;
    Check3->setValue(2);
    Check4->setValue(1);
    Check5->setValue(0);
    Check6->setValue(0);
    Check4->Enabled = true;
    Combo2->setListIndex(0);
    {
        auto saving = g.options().batch();
        for (int seat = 0; seat < 3; ++seat)
            g.options().set(*option::computerName(kSeats[seat]),
                            QString::fromUtf16(option::computerName(kSeats[seat])->defaultValue));
        g.options().commit(saving, g.dialogs());
    }
    RefreshSeatNames();
}

// Records reset: asks twice, then puts both lowest-score records back to their start values.
void OptionsDialog::Command4_Click() { ResetRecords(g.options(), g.dialogs()); }

int OptionsDialog::storedCardBack(const Options& o) {
    return option::cardBackChoice(o.get(option::cardBack));
}

}  // namespace qelvo
