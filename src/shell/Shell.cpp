/*
 * Handlers for the table window's shell; each takes the Game and reaches the table, the services
 * and the other forms through it. wireShell binds them to the table's events and to the
 * notification icon's callbacks, with every lambda holding a reference to the Game, so the Game
 * must outlive the table and the icon. HideIntoTray and Show_Click pair up around the table's
 * WindowState, TrayIconShown and Icon: the first minimises the table, may swap its icon and may
 * hide it, and the second undoes all three.
 */
#include "shell/Shell.h"

#include <QStringList>

#include "forms/Val.h"
#include "human/Cheats.h"
#include "human/DropOutlines.h"
#include "options/OptionsMenu.h"
#include "scoring/Commit.h"
#include "scoring/DiscountDraw.h"
#include "scoring/RecordSettings.h"
#include "scoring/Scoreboard.h"
#include "services/Dialogs.h"
#include "shell/AboutBox.h"
#include "table/Game.h"
#include "table/Round.h"

namespace qelvo {

namespace {

const QString kExitQuestion = QStringLiteral("确定要退出吗？");
const QString kHideIconFile = QStringLiteral("HIDE.ICO");
// An icon: no larger than the largest icon size, and shown in the notification area only.
const PictureUse kHideIcon{{256, 256}, {64, 64}, true};

QString trayTip(const Game& g) { return g.options().get(option::trayTip); }

constexpr int kEscape = 27;

}  // namespace

// Counts each UTF-16 unit below 0x80 as one byte and any other as two, and stops before the unit
// that would pass 63. For example, a tip of two ASCII letters and then 40 Chinese characters keeps
// 2 + 30 of them, 62 bytes, because one more would make 64.
QString trayTipText(const QString& tip) {
    constexpr int kBytes = 63;  // 64 with the closing NUL
    int used = 0, kept = 0;
    while (kept < tip.size()) {
        const int width = tip[kept].unicode() < 0x80 ? 1 : 2;
        if (used + width > kBytes) break;
        used += width;
        ++kept;
    }
    // Never half of a surrogate pair.
    if (kept > 0 && kept < tip.size() && tip[kept - 1].isHighSurrogate()) --kept;
    return tip.left(kept);
}

// An accepted exit question ends the program and returns. A refused one, or any key with the boss
// key on, still goes on to CardEditKeys with the same keyCode.
void Form_KeyDown(Game& g, int& keyCode, int shift) {
    // A key while the discount draw spins only stops it.
    if (g.table.Timer10->Enabled()) return StopDiscountDraw(g);
    if (!g.options().on(option::bossKey)) {
        if (g.dialogs().MsgBox(kExitQuestion, vbOKCancel + vbQuestion) == vbOK) return g.End();
    } else if (keyCode == kEscape) {
        HideIntoTray(g);
    }
    CardEditKeys(g, keyCode, shift);
}

void HideIntoTray(Game& g) {
    TableForm& f = g.table;
    f.WindowState = 1;
    // An icon file that cannot be read leaves the program icon.
    if (g.sv.folder.exists(kHideIconFile))
        if (Picture icon = g.sv.pictures.load(g.sv.folder.path(kHideIconFile), kHideIcon)) f.Icon = icon;
    // When the icon cannot be added, the table is left minimised but visible, and TrayIconShown
    // records that no icon is shown.
    f.TrayIconShown = g.sv.tray.add(f.Icon, trayTipText(trayTip(g)));
    if (f.TrayIconShown) f.Hide();
}

void TrayIcon_MouseUp(Game& g, int button) {
    TableForm& f = g.table;
    if (button != kLeftButton && button != kRightButton) return;
    // The menu pops up only while the table is both hidden and minimised, the state HideIntoTray
    // leaves it in.
    if (f.Visible || f.WindowState != 1) return;
    QStringList items;
    // The captions go in menu order. onMenuItem in wireShell maps the chosen index back through
    // the same f.sys list, so the two must list the menus alike.
    for (const Menu* m : f.menus(f.sys)) items << m->Caption;
    g.sv.tray.popUpMenu(items);
}

void Show_Click(Game& g) {
    TableForm& f = g.table;
    f.Show();
    g.sv.tray.remove();
    f.TrayIconShown = false;
    f.WindowState = 0;
    // The icon is taken back from the scoreboard form, undoing the swap HideIntoTray may have
    // made.
    f.Icon = Form4(g).Icon;
}

void Exit_Click(Game& g) {
    // Any answer but Yes leaves the program running and the icon shown.
    if (g.dialogs().MsgBox(kExitQuestion, vbYesNo + vbQuestion, trayTip(g)) != vbYes) return;
    g.sv.tray.remove();
    g.table.TrayIconShown = false;
    g.End();
}

void TuiChu_Click(Game& g) { g.End(); }

void Form_Unload(Game& g, int& cancel) {
    // Setting cancel to 1 is what keeps the window open when the player declines.
    if (g.dialogs().MsgBox(kExitQuestion, vbOKCancel + vbQuestion) == vbOK)
        g.End();
    else
        cancel = 1;
}

void YXB_Click(Game& g) {
    Scoreboard& board = Form4(g);
    const StoredRecord round = readRecord(g.options(), roundRecordKeys());
    const StoredRecord game = readRecord(g.options(), gameRecordKeys());
    ShowRecordPoints(board.LblDHHM, board.LblDHHD, round);
    ShowRecordPoints(board.LblDJM, board.LblDJD, game);
    board.Lbljilu3->Caption = QStringLiteral("no");
    ShowScoreboard(g);
}

void about_Click(Game& g) { Form5(g).Show(true); }

void Form_MouseMove(Game& g) {
    TableForm& f = g.table;
    // Index 0 of each outline set stands for the whole set: when it is hidden, the outline is
    // taken as already gone.
    if (f.LineXC[0]->Visible) HidePlaySpotOutline(g);
    if (f.LineXK[0]->Visible) HideCoveredPileOutline(g, Seat::X);
    // Only the bold state counts as the hover look; going back to regular at size 13 restores the
    // resting font.
    if (f.LblCXKS->Visible && f.LblCXKS->font->bold) {
        f.LblCXKS->font.set(&Font::bold, false);
        f.LblCXKS->font.set(&Font::size, 13);
    }
}

void wireShell(Game& g) {
    TableForm& f = g.table;
    f.onKeyDown = [&g](int& keyCode, int shift) { Form_KeyDown(g, keyCode, shift); };
    f.onUnload = [&g](int& cancel) { Form_Unload(g, cancel); };
    f.onMouseMove = [&g](int, int, double, double) { Form_MouseMove(g); };
    f.Xuanxiang->onClick = [&g](int) { Xuanxiang_Click(g); };
    f.YXB->onClick = [&g](int) { YXB_Click(g); };
    f.TuiChu->onClick = [&g](int) { TuiChu_Click(g); };
    f.about->onClick = [&g](int) { about_Click(g); };
    f.mnuShow->onClick = [&g](int) { Show_Click(g); };
    f.Exit->onClick = [&g](int) { Exit_Click(g); };
    g.sv.tray.onMouseUp = [&g](int button) { TrayIcon_MouseUp(g, button); };
    g.sv.tray.onMenuItem = [&g](int item) {
        const auto items = g.table.menus(g.table.sys);
        // An index outside the current menu list is ignored.
        if (item >= 0 && item < int(items.size())) items[item]->raiseClick();
    };
}

}  // namespace qelvo
