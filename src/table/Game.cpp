#include "table/Game.h"

#include "computer/Alerts.h"
#include "options/StartDialog.h"
#include "table/Refills.h"
#include "table/Round.h"
#include "table/SuitWheel.h"
#include "table/TableHelpers.h"
#include "table/TableLoad.h"

namespace qelvo {

Game::Game(Runtime& runtime, Services& services) : rt(runtime), sv(services), table(runtime) {
    TableForm& f = table;
    f.StartUpPosition = 2;
    f.onLoad = [this] { Form_Load(*this); };
    f.Timer1->onTimer = [this] { Timer1_Timer(*this); };
    f.Timer2->onTimer = [this] { Timer2_Timer(*this); };
    f.Timer3->onTimer = [this] { Timer3_Timer(*this); };
    f.Timer4->onTimer = [this] { Timer4_Timer(*this); };
    f.Timer5->onTimer = [this] { Timer5_Timer(*this); };
    f.Timer9->onTimer = [this] { Timer9_Timer(*this); };
    f.Timer11->onTimer = [this] { Timer11_Timer(*this); };
    f.TXZ->onTimer = [this] { TXZ_Timer(*this); };
    f.TZZ->onTimer = [this] { TZZ_Timer(*this); };
    f.TSZ->onTimer = [this] { TSZ_Timer(*this); };
    f.TYZ->onTimer = [this] { TYZ_Timer(*this); };
}

Game::~Game() = default;

void Game::End() {
    ended = true;
    // Nothing may tick on after the end.
    for (Form* form : rt.forms())
        for (Timer* t : form->timers()) t->setEnabled(false);
    if (rt.host()) rt.host()->quit();
}

}  // namespace qelvo
