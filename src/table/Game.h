#pragma once
// The running program as the handlers see it: the runtime, the services and the table window, plus
// the other windows, created on first use. The handlers are connected by wireGame (program/).
#include <memory>

#include "forms/Form.h"
#include "services/Services.h"
#include "table/Options.h"
#include "table/TableForm.h"

namespace qelvo {

struct Game {
    Game(Runtime& runtime, Services& services) : rt(runtime), sv(services), table(runtime) {}

    Runtime& rt;
    Services& sv;
    TableForm table;
    std::unique_ptr<Form> startDialog;    // Form2, loaded by Main
    std::unique_ptr<Form> optionsDialog;  // Form3, loaded anew at each opening from the game menu
    std::unique_ptr<Form> scoreboard;     // Form4, created on first use and kept for the whole run
    std::unique_ptr<Form> aboutBox;       // Form5, created on first use, loaded at every showing

    // The options, read and written by their typed keys (table/Options.h).
    Options options() const { return Options(sv.settings); }
    Dialogs& dialogs() const { return sv.dialogs; }
    double Rnd() const { return sv.random.Rnd(); }
    // Ends the program at once.
    void End();
    bool ended = false;
};

}  // namespace qelvo
