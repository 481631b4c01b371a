#include "table/Options.h"

#include "forms/Val.h"
#include "services/SettingValues.h"
#include "table/Game.h"

namespace qelvo {

int animationMode(const Game& g) { return settingInt(g.settings(), QStringLiteral("动画模式"), 1, 1, 3); }

bool showPileCount(const Game& g) {
    return animationMode(g) == 3 || Val(g.settings().get(QStringLiteral("显示牌数"), 0)) > 0;
}

}  // namespace qelvo
