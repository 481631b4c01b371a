#include "options/OptionsMenu.h"

#include <memory>

#include "options/OptionsDialog.h"
#include "table/Game.h"
#include "table/Round.h"
#include "table/TableHelpers.h"

namespace qelvo {

void Xuanxiang_Click(Game& g) {
    // A fresh dialog for every opening, so it always starts from the stored options. The game keeps
    // it: a restart ends the program with the dialog still open.
    auto dialog = std::make_unique<OptionsDialog>(g);
    OptionsDialog& d = *dialog;
    g.optionsDialog = std::move(dialog);
    d.Show(true);
    if (g.ended) return;
    if (d.Loaded) d.Unload();
    TableForm& t = g.table;
    if (!g.options().on(option::showPileCount)) {
        t.LblWZPZS->Visible = false;
    } else if (t.PileCount > 0) {
        t.LblWZPZS->Caption = countText(t.PileCount);
        t.LblWZPZS->Visible = true;
    }
    ShowComputerNames(g);
}

}  // namespace qelvo
