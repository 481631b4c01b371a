#include "computer/Alerts.h"

#include "table/Game.h"

namespace qelvo {

void Timer9_Timer(Game& g) {
    TableForm& f = g.table;
    f.Timer9->setEnabled(false);
    for (Label* alert : {f.LblZT, f.LblST, f.LblYT})
        if (alert->Visible) {
            alert->Visible = false;
            return;
        }
}

}  // namespace qelvo
