#include "program/Program.h"

#include <utility>

#include "computer/Turn.h"
#include "human/CheatDrops.h"
#include "human/Cheats.h"
#include "human/CoverAllMode.h"
#include "human/DropOutlines.h"
#include "human/HandDrag.h"
#include "human/PlayAndCover.h"
#include "human/Selection.h"
#include "human/SuitPick.h"
#include "options/SettingsFile.h"
#include "options/StartDialog.h"
#include "scoring/Commit.h"
#include "scoring/DiscountDraw.h"
#include "scoring/PointsLoader.h"
#include "scoring/RoundEnd.h"
#include "shell/Shell.h"
#include "table/CentrePanel.h"
#include "table/Game.h"
#include "table/Refills.h"
#include "table/Round.h"
#include "table/SuitWheel.h"
#include "table/TableHelpers.h"
#include "table/TableLoad.h"

namespace qelvo {

void wireGame(Game& g) {
    wireTableLoad(g);
    wireRound(g);
    wirePointsLoader(g);
    wireSuitWheel(g);
    wireRefills(g);
    wireTableHelpers(g);
    wireComputerSeats(g);
    wireSelection(g);
    wirePlayAndCover(g);
    wireSuitChooser(g);
    wireCoverAll(g);
    wireCheats(g);
    wireCentrePanel(g);
    wireRefusedDrops(g);
    wireHandDrag(g);
    wireCheatDrops(g);
    wireShell(g);
    wireRoundEnd(g);
    wireCommit(g);
    wireDiscountDraw(g);
    wireSettingsWrites(g);
}

void wireSettingsWrites(Game& g) {
    // Told once for the saves the player did not ask for; those asked for tell every failure themselves.
    g.sv.settings.onWriteFailed([&g, told = false](const QString& path) mutable {
        if (std::exchange(told, true)) return;
        tellNotSaved(g.dialogs(), path);
    });
    // A settings file that could not be read is kept, and the player learns where.
    g.sv.settings.onKeptAside([&g](const QString& path, const QString& keptAs) {
        g.dialogs().MsgBox(
            QStringLiteral("设置无法读取：") + path + QStringLiteral("\n原文件已另存为：") + keptAs,
            vbOKOnly + vbExclamation);
    });
    // Told once: a second copy of the game running at the same time might undo these saves.
    g.sv.settings.onSavedUnlocked([&g](const QString& lockPath) {
        g.dialogs().MsgBox(QStringLiteral("设置文件无法锁定：") + lockPath +
                               QStringLiteral("\n设置照常保存，但同时运行的另一个游戏可能覆盖它们。"),
                           vbOKOnly + vbExclamation);
    });
}

bool InitCommonControlsXP() { return true; }

void Main(Game& g) {
    InitCommonControlsXP();
    // What an export of the settings interrupted by a kill left, as the settings store does at its start.
    g.sv.folder.removeLeftoverTemporaries(kSettingsFileName);
    // The stored background decodes while the table is shown, before the start dialog shows it.
    ExpectStoredBackground(g);
    g.table.Show();
    if (g.ended) return;
    auto dialog = std::make_unique<StartDialog>(g);
    StartDialog& d = *dialog;
    g.startDialog = std::move(dialog);
    d.Load();
    if (g.ended) return;
    d.Left = g.table.Left + 600;
    d.Top = g.table.Top + 1200;
    d.Show(true);
}

}  // namespace qelvo
