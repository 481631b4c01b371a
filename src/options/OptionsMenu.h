#pragma once
// The game menu's way into the options.

namespace qelvo {

struct Game;

// "选项": shows the options dialog modally; afterwards the table shows the pile counter as now chosen
// and the computer players' names as now stored.
void Xuanxiang_Click(Game& g);

}  // namespace qelvo
