/*
 * Connects the alert timer so each tick first disables it, making it fire once, then calls
 * HideFirstAlert.
 */
#include "computer/Alerts.h"

#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

void Timer9_Timer(Game& g) {
    g.table.Timer9->setEnabled(false);
    HideFirstAlert(g);
}

void wireAlerts(Game& g) {
    g.table.Timer9->onTimer = [&g] { Timer9_Timer(g); };
}

}  // namespace qelvo
