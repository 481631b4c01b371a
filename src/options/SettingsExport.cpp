// The settings file settings.qlv in the program's folder (the player's data folder on an installed
// system): the dialog's choices saved to it and read back from it, to carry them to another computer.
#include "forms/Val.h"
#include "options/OptionsDialog.h"
#include "table/Game.h"

namespace qelvo {

namespace {

QString failure(const QString& what, int code) {
    return what + QChar(13) + QStringLiteral("错误代码：") + NumText(code);
}

// The file's bytes, or the error code of a file that cannot be read.
int readFile(const ProgramFolder& folder, QByteArray* bytes) {
    // One byte past the limit is enough to know a file is too long, however long it is.
    bool opened = false;
    const auto read = folder.read(kSettingsFileName, kSettingsFileMaxBytes + 1, &opened);
    if (!read) return opened ? kSettingsFileReadFailed : kSettingsFileAccessFailed;
    *bytes = *read;
    return kSettingsFileOk;
}

}  // namespace

SettingsChoices OptionsDialog::settingsChoices() const {
    const ChosenOptions c = chosen();
    SettingsChoices s;
    CheckBox* const checks[] = {Check3, Check4, Check5, Check6};
    for (int i = 0; i < 4; ++i) s.checks[i] = checks[i]->Value();
    s.deckEntry = Combo2->ListIndex();
    s.animation = c.animation;
    for (int seat = 0; seat < 3; ++seat) s.names[seat] = g.options().get(*option::computerName(kSeats[seat]));
    s.levels = c.levels;
    s.back = c.back;
    s.pattern = int(Val(Lbljilu1->Caption));
    s.backPath = Text2->Text();
    s.wildRank = Combo1->ListIndex() + 1;
    s.bossKey = Check2->Value();
    s.tip = Text1->Text();
    return s;
}

// Save to file: asks before replacing whatever is where the file goes, writes the whole file or
// nothing, and tells where. What is no regular file (a folder, a link to a device) is asked about too,
// and then refused.
void OptionsDialog::Command5_Click() {
    const ProgramFolder& folder = g.sv.folder;
    const QString target = folder.writePath(kSettingsFileName);
    if (folder.anythingAt(kSettingsFileName) &&
        g.dialogs().MsgBox(QStringLiteral("配置文件已存在，如果继续写入将覆盖文件中的内容。") + QChar(13) +
                               QStringLiteral("是否继续写入？"),
                           vbYesNo + vbQuestion) != vbYes)
        return;
    if (!folder.writeAtomic(kSettingsFileName, writeSettingsFile(settingsChoices()))) {
        g.dialogs().MsgBox(failure(QStringLiteral("保存失败！"), kSettingsFileAccessFailed), vbCritical);
        return;
    }
    g.dialogs().MsgBox(QStringLiteral("保存成功！") + QChar(13) + QStringLiteral("文件路径：") + target,
                       vbInformation);
}

// Read from file: after asking, sets the controls line by line as a player would; what was set
// before a bad line stays set, and OK or Cancel decides as always.
void OptionsDialog::Command6_Click() {
    const ProgramFolder& folder = g.sv.folder;
    if (!folder.exists(kSettingsFileName)) {
        g.dialogs().MsgBox(QStringLiteral("没有在游戏文件夹下找到配置文件，请确认以下文件是否存在：") +
                               QChar(13) + folder.path(kSettingsFileName),
                           vbExclamation);
        return;
    }
    if (g.dialogs().MsgBox(QStringLiteral("从文件中读取参数将更改游戏现有参数，是否继续？"),
                           vbYesNo + vbQuestion) != vbYes)
        return;

    QByteArray bytes;
    SettingsImport in;
    in.errorCode = readFile(folder, &bytes);
    if (in.ok()) in = readSettingsFile(bytes);
    {
        // The names it stores reach the file in one write, before the player is told.
        const auto saving = g.options().batch();
        for (int step = 0; step < in.steps; ++step) applyImportStep(ImportStep(step), in.values);
    }
    if (in.ok())
        g.dialogs().MsgBox(QStringLiteral("读取成功！"), vbInformation);
    else
        g.dialogs().MsgBox(failure(QStringLiteral("读取失败！"), in.errorCode), vbCritical);
}

// One step of a read, with the effects of the player's own change: each control's handler runs.
void OptionsDialog::applyImportStep(ImportStep step, const SettingsChoices& v) {
    CheckBox* const checks[] = {Check3, Check4, Check5, Check6};
    OptionButton* const modes[] = {Option12, Option13, Option14};
    OptionButton* const levelOptions[3][3] = {
        {Option3, Option2, Option1}, {Option6, Option5, Option4}, {Option9, Option8, Option7}};
    switch (step) {
        case ImportStep::PlayBox:
        case ImportStep::CoverBox:
        case ImportStep::DragBox:
        case ImportStep::PileBox: {
            const int i = int(step) - int(ImportStep::PlayBox);
            checks[i]->setValue(v.checks[i]);
            break;
        }
        case ImportStep::Decks:
            Combo2->setListIndex(v.deckEntry);
            break;
        case ImportStep::Animation:
            if (v.animation >= 1 && v.animation <= 3) modes[v.animation - 1]->setValue(true);
            break;
        case ImportStep::LeftName:
        case ImportStep::TopName:
        case ImportStep::RightName: {
            const int seat = int(step) - int(ImportStep::LeftName);
            g.options().set(*option::computerName(kSeats[seat]), v.names[seat]);
            break;
        }
        case ImportStep::LeftLevel:
        case ImportStep::TopLevel:
        case ImportStep::RightLevel: {
            const int seat = int(step) - int(ImportStep::LeftLevel);
            if (v.levels[seat] >= 1 && v.levels[seat] <= 3)
                levelOptions[seat][v.levels[seat] - 1]->setValue(true);
            break;
        }
        case ImportStep::SeatCaptions:
            RefreshSeatNames();
            break;
        case ImportStep::CardBack:
            if (v.back == BackMode::Pattern) {
                Option11->setValue(true);
                ImgPBHS_Click(v.pattern);
            } else if (v.back == BackMode::Picture) {
                Option15->setValue(true);
                Text2->setText(v.backPath);
            } else {
                Option10->setValue(true);
            }
            break;
        case ImportStep::WildRank:
            Check1->setValue(v.wildRank > 0 ? 1 : 0);
            Combo1->setListIndex(v.wildRank - 1);
            break;
        case ImportStep::BossKey:
            Check2->setValue(v.bossKey);
            break;
        case ImportStep::Tip:
            Text1->setText(v.tip);
            break;
    }
}

}  // namespace qelvo
