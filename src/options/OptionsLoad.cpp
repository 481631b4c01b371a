// The options dialog's load step, its seat captions and the renames of the computer players.
#include "forms/Val.h"
#include "options/OptionsDialog.h"
#include "table/Game.h"

namespace qelvo {

void OptionsDialog::wireHandlers() {
    onLoad = [this] { Form_Load(); };
    Check1->onClick = [this](int) { Check1_Click(); };
    Combo1->onClick = [this](int) { Combo1_Click(); };
    Check2->onClick = [this](int) { Check2_Click(); };
    Check3->onClick = [this](int) { Check3_Click(); };
    Check4->onClick = [this](int) { Check4_Click(); };
    Check6->onClick = [this](int) { Check6_Click(); };
    Option12->onClick = [this](int) { Option12_Click(); };
    Option13->onClick = [this](int) { Option12_Click(); };
    Option14->onClick = [this](int) { Option14_Click(); };
    Option10->onClick = [this](int) { Option10_Click(); };
    Option11->onClick = [this](int) { Option11_Click(); };
    Option15->onClick = [this](int) { Option15_Click(); };
    for (auto& [i, thumb] : ImgPBHS) thumb->onClick = [this](int index) { ImgPBHS_Click(index); };
    OptionButton* const levelOptions[] = {Option1, Option2, Option3, Option4, Option5,
                                          Option6, Option7, Option8, Option9};
    for (int k = 0; k < 9; ++k) {
        const int seat = k / 3 + 1, level = 3 - k % 3;
        levelOptions[k]->onClick = [this, seat, level](int) { ShowSeatLevel(seat, level); };
    }
    ImgZM->onClick = [this](int) { ImgZM_Click(); };
    ImgSM->onClick = [this](int) { ImgSM_Click(); };
    ImgYM->onClick = [this](int) { ImgYM_Click(); };
    Text2->onChange = [this](int) { Text2_Change(); };
    Text2->onFilesDropped = [this](int, const QStringList& files) { Text2_OLEDragDrop(files); };
    Command1->onClick = [this](int) { Command1_Click(); };
    Command2->onClick = [this](int) { Command2_Click(); };
    Command3->onClick = [this](int) { Command3_Click(); };
    Command4->onClick = [this](int) { Command4_Click(); };
    Text1->onChange = [this](int) { Text1_Change(); };
    Command5->onClick = [this](int) { Command5_Click(); };
    Command6->onClick = [this](int) { Command6_Click(); };
}

// Fills every control from the settings; each control's own handler runs as it is set.
void OptionsDialog::Form_Load() {
    const Options o = g.options();
    for (int i = 0; i < 8; ++i) ImgPBHS[i]->Picture = g.table.ImgF[i]->Picture;

    const int back = storedCardBack(o);
    if (back == 10) {
        Option10->setValue(true);
    } else if (back < 9) {
        Option11->setValue(true);
        placeMarker(back);
    } else {
        // The option shows the panel and puts the stored path into the box, which previews it.
        Option15->setValue(true);
    }

    if (o.get(option::wildCards) == 0) {
        Check1->setValue(0);
        for (auto& [i, cover] : Shape2) cover->Visible = true;
        Combo1->Enabled = false;
    } else {
        Check1->setValue(1);
        for (auto& [i, cover] : Shape2) cover->Visible = false;
        Combo1->Enabled = true;
        Combo1->setListIndex(option::wildRankEntry(o.get(option::wildRank)));
    }

    Combo2->setListIndex(o.get(option::decks) - 1);

    const bool boss = o.on(option::bossKey);
    Check2->setValue(option::checkBoxShows(o.get(option::bossKey)));
    Text1->Enabled = boss;
    Text1->setText(boss ? o.get(option::trayTip) : QStringLiteral("System Tray"));

    // Play before cover: cover can only be on while play is.
    Check3->setValue(option::checkBoxShows(o.get(option::doubleClickPlays)));
    Check4->setValue(option::checkBoxShows(o.get(option::doubleClickCovers)));
    Check5->setValue(option::checkBoxShows(o.get(option::dragToPlay)));
    Check6->setValue(option::checkBoxShows(o.get(option::showPileCount)));

    // A mode or level the dialog has no option for leaves the design option chosen.
    OptionButton* const modes[] = {Option12, Option13, Option14};
    if (const int mode = option::optionChoice(o.get(option::animationMode))) modes[mode - 1]->setValue(true);

    OptionButton* const levelOptions[3][3] = {
        {Option3, Option2, Option1}, {Option6, Option5, Option4}, {Option9, Option8, Option7}};
    for (int seat = 0; seat < 3; ++seat)
        if (const int level = option::optionChoice(o.get(*option::computerLevel(kSeats[seat]))))
            levelOptions[seat][level - 1]->setValue(true);

    LoadSeatCaptions();
}

// --- Seat captions and renames

Frame* OptionsDialog::seatFrame(int seat) const {
    Frame* const frames[] = {Frame2, Frame3, Frame4};
    return frames[seat];
}

Image* OptionsDialog::nameStrip(int seat) const {
    Image* const strips[] = {ImgZM, ImgSM, ImgYM};
    return strips[seat];
}

void OptionsDialog::LoadSeatCaptions() {
    const Options o = g.options();
    for (int seat = 0; seat < 3; ++seat) {
        const QString name = o.get(*option::computerName(kSeats[seat]));
        seatFrame(seat)->Caption = seatCaption(name, o.text(*option::computerLevel(kSeats[seat])));
        nameStrip(seat)->ToolTipText = nameStripTip(name);
    }
}

// seat: 1 left, 2 top, 3 right.
void OptionsDialog::ShowSeatLevel(int seat, int level) {
    if (seat < 1 || seat > 3) return;
    seatFrame(seat - 1)->Caption =
        seatCaption(g.options().get(*option::computerName(kSeats[seat - 1])), NumText(level));
}

void OptionsDialog::RefreshSeatNames() {
    for (int seat = 0; seat < 3; ++seat) {
        const QString name = g.options().get(*option::computerName(kSeats[seat]));
        Frame* frame = seatFrame(seat);
        frame->Caption = captionName(name) + captionSuffix(frame->Caption);
        nameStrip(seat)->ToolTipText = nameStripTip(name);
    }
}

void OptionsDialog::ImgZM_Click() { rename(0); }
void OptionsDialog::ImgSM_Click() { rename(1); }
void OptionsDialog::ImgYM_Click() { rename(2); }

// Asks for a new name until one is accepted or the box is left empty; an accepted name is stored at
// once, whatever becomes of the dialog's other choices.
void OptionsDialog::rename(int seat) {
    // The table lays the side names out one character per label, five labels; the top name is one.
    const int maxName = seat == 1 ? 14 : 5;
    const TextOption& key = *option::computerName(kSeats[seat]);
    const QString prompt = QStringLiteral("请输入玩家姓名（最长%1个汉字或字符）：").arg(maxName);
    for (;;) {
        const QString entry = g.dialogs().InputBox(prompt, {}, g.options().get(key));
        const RenameResult r = judgeRename(entry, maxName);
        if (r.verdict == RenameVerdict::Nothing) return;
        if (r.verdict == RenameVerdict::Store) {
            {
                // Asked for by the player: a failed save is told now, each time.
                auto saving = g.options().batch();
                g.options().set(key, r.stored);
                g.options().commit(saving, g.dialogs());
            }
            RefreshSeatNames();
            return;
        }
        g.dialogs().MsgBox(QStringLiteral("非法姓名！请重试。"), vbCritical);
    }
}

}  // namespace qelvo
