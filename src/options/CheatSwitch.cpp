// The cheat switch: an access phrase typed into the tip box turns the cheats on or off at once,
// saved at once too, so Cancel does not undo it.
#include "options/OptionsDialog.h"
#include "table/Game.h"
#include "table/TableHelpers.h"

namespace qelvo {

namespace {
constexpr int kCheatUsed = 2;
}  // namespace

// A phrase in the tip box: gives the box back its tip text, then sets the cheat level and tells it.
void OptionsDialog::Text1_Change() {
    const CheatPhrase phrase = cheatPhraseOf(Text1->Text());
    if (phrase == CheatPhrase::None) return;

    Options o = g.options();
    // A stored tip that is itself a phrase (edited by hand) would come straight back: the default then.
    QString tip = o.get(option::trayTip);
    if (cheatPhraseOf(tip) != CheatPhrase::None) tip = QString::fromUtf16(option::trayTip.defaultValue);
    Text1->setText(tip);

    TableForm& f = g.table;
    if (phrase == CheatPhrase::Off) {
        SetCheatState(g, 2);
        f.Lbljilu21->Tag = QStringLiteral("0");
        g.dialogs().MsgBox(QStringLiteral("Cheats off!"), vbInformation);
        auto saving = o.batch();
        o.remove(option::basicCheats);
        o.remove(option::premiumCheats);
        o.commit(saving, g.dialogs());
        return;
    }

    const bool premium = phrase == CheatPhrase::Premium;
    // A cheat already used this round stays used.
    if (cheatState(g) != kCheatUsed) SetCheatState(g, 3);
    f.Lbljilu21->Tag = premium ? QStringLiteral("1") : QStringLiteral("0");
    g.dialogs().MsgBox(premium ? QStringLiteral("Premium cheats on!") : QStringLiteral("Basic cheats on!"),
                       vbInformation);
    // The switch holds for this run either way; a level that could not be kept is told each time.
    auto saving = o.batch();
    o.set(option::basicCheats, kCheatOnMark);
    if (premium)
        o.set(option::premiumCheats, kCheatOnMark);
    else
        o.remove(option::premiumCheats);
    o.commit(saving, g.dialogs());
}

}  // namespace qelvo
