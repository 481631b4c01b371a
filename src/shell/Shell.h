#pragma once
// The table window's shell: the key dispatch with the boss key, the notification icon and its menu,
// the ways to end the program, the options and records items, the about box, and the clean-ups when
// the pointer crosses the bare table.
#include <QString>

namespace qelvo {

struct Game;

// Every key pressed on the table: with the boss key off any key asks to end the program; with it
// on, Esc hides the table into the notification area.
void Form_KeyDown(Game& g, int& keyCode, int shift);
// The boss key: the table minimised and hidden, its icon in the notification area. Without a
// notification area the table is only minimised, so the player can always get it back.
void HideIntoTray(Game& g);
// A button released over the notification icon: its menu pops up while the table is hidden.
void TrayIcon_MouseUp(Game& g, int button);
// "还原": the table back on the screen with the program icon, the notification icon gone.
void Show_Click(Game& g);
// "退出" of the notification icon's menu: ends the program once the player says yes.
void Exit_Click(Game& g);
// "退出(&X)" of the game menu: ends the program at once.
void TuiChu_Click(Game& g);
// The close box: ends the program once the player confirms; otherwise the table stays.
void Form_Unload(Game& g, int& cancel);
// "英雄榜": the scoreboard with the stored records, modally.
void YXB_Click(Game& g);
// "&About": the about box, modally.
void about_Click(Game& g);
// The pointer over the bare table: outlines left by a drag and the end-of-round button's hover look
// go away.
void Form_MouseMove(Game& g);

// The notification icon's tip as the notification record holds it: cut to 63 bytes in the
// Chinese code page, where every character beyond ASCII takes two.
QString trayTipText(const QString& tip);

void wireShell(Game& g);

}  // namespace qelvo
