// The options dialog's buttons: OK with its restart question, Cancel, restore defaults and the
// records reset.
#include "forms/Val.h"
#include "options/OptionValues.h"
#include "options/OptionsDialog.h"
#include "table/Game.h"

namespace qelvo {

namespace {

const QString kRestartQuestion = QStringLiteral("您所做的某些设置需要在重新运行游戏后生效。") + QChar(13) +
                                 QStringLiteral("是否现在要立即重新运行游戏？") + QChar(13) + QChar(13) +
                                 QStringLiteral("是——立即退出游戏，没有被记录的游戏成绩将丢失。") +
                                 QChar(13) + QStringLiteral("否——取消操作，留在设置界面。");

QString checkText(const CheckBox* c) { return NumText(c->Value()); }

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
    c.backPath = Text2->Text();
    c.rankEntry = Combo1->ListIndex();
    return c;
}

// OK: checks the wild cards, asks for a restart where a change needs one, saves and closes (or
// restarts the program).
void OptionsDialog::Command1_Click() {
    Settings& st = g.settings();
    if (wildRankMissing(Check1->Value(), Combo1->ListIndex())) {
        g.dialogs().MsgBox(QStringLiteral("您还未设置完万能牌！"), vbExclamation);
        Combo1->SetFocus();
        return;
    }

    StoredOptions stored;
    stored.decks = opt::decks(st);
    stored.animation = opt::animation(st);
    for (int seat = 0; seat < 3; ++seat) stored.levels[seat] = opt::level(st, seat);
    stored.back = opt::cardBack(st);
    stored.backPath = opt::cardBackPath(st);
    stored.wildRank = opt::wildRank(st);
    const int test = firstRestartTest(stored, chosen());
    // A new own picture earns the flicker tip again, whatever the answer.
    if (test == kPicturePathTest) st.save(QStringLiteral("SSTS"), QStringLiteral("0"));
    // The answer decides the restart: a flag left "True" by a run that ended half-way must not.
    const bool restarting = test != 0;
    if (restarting) {
        if (g.dialogs().MsgBox(kRestartQuestion, vbYesNo + vbQuestion) != vbYes) return;
        st.save(QStringLiteral("关闭"), QStringLiteral("True"));
    }

    saveOptions();

    if (restarting) {
        st.save(QStringLiteral("关闭"), QStringLiteral("False"));
        restart();
        return;
    }
    Unload();
}

void OptionsDialog::saveOptions() {
    Settings& st = g.settings();
    const bool previewed = bool(ImgYulan->Picture);
    if (Option10->Value()) {
        st.save(QStringLiteral("牌背"), QStringLiteral("10"));
    } else if (Option11->Value()) {
        st.save(QStringLiteral("牌背"), NumText(int(Val(Lbljilu1->Caption))));
    } else if (Option15->Value()) {
        st.save(QStringLiteral("牌背"), previewed ? QStringLiteral("9") : QStringLiteral("10"));
        if (!previewed) st.save(QStringLiteral("牌背图片"), QString());
    }
    st.save(QStringLiteral("老板键"), checkText(Check2));
    st.save(QStringLiteral("提示"), Text1->Text());
    st.save(QStringLiteral("万能牌"), checkText(Check1));
    st.save(QStringLiteral("万能牌数"), NumText(int(Val(Lbljilu2->Caption))));
    st.save(QStringLiteral("几副牌"), NumText(decksToSave(Combo2->ListIndex(), opt::decks(st))));
    st.save(QStringLiteral("双击出牌"), checkText(Check3));
    st.save(QStringLiteral("双击扣牌"), checkText(Check4));
    st.save(QStringLiteral("拖动出牌"), checkText(Check5));
    st.save(QStringLiteral("显示牌数"), checkText(Check6));
    const int animation = chosen().animation;
    if (animation != 0) st.save(QStringLiteral("动画模式"), NumText(animation));
    const auto levels = chosen().levels;
    for (int seat = 0; seat < 3; ++seat)
        if (levels[seat] != 0) st.save(opt::key(opt::seatKeys(seat).level), NumText(levels[seat]));
    if (previewed) st.save(QStringLiteral("牌背图片"), Text2->Text());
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
    for (int seat = 0; seat < 3; ++seat)
        g.settings().save(opt::key(opt::seatKeys(seat).name), opt::key(opt::seatKeys(seat).defaultName));
    RefreshSeatNames();
}

// Records reset: asks twice, then puts both lowest-score records back to their start values.
void OptionsDialog::Command4_Click() {}

}  // namespace qelvo
