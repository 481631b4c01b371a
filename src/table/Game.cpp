#include "table/Game.h"

namespace qelvo {

void Game::End() {
    ended = true;
    // Nothing may tick on after the end.
    for (Form* form : rt.forms())
        for (Timer* t : form->timers()) t->setEnabled(false);
    if (rt.host()) rt.host()->quit();
}

}  // namespace qelvo
