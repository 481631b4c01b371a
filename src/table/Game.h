#pragma once
// The running program as the handlers see it: the runtime, the services and the table window, plus
// the other windows, created on first use. The handlers are connected by wireGame (program/).
#include <functional>
#include <memory>

#include "forms/Form.h"
#include "services/Services.h"
#include "table/Options.h"
#include "table/TableForm.h"

namespace qelvo {

// A call from the ground floor up into a subsystem that it may not include: the subsystem's wire
// function sets it; unset (in a game that was not wired) it does nothing.
template <class... Args>
class Hook {
  public:
    void set(std::function<void(Args...)> call) { call_ = std::move(call); }
    void operator()(Args... args) const {
        if (call_) call_(args...);
    }

  private:
    std::function<void(Args...)> call_;
};

struct Game {
    Game(Runtime& runtime, Services& services) : rt(runtime), sv(services), table(runtime) {}

    Runtime& rt;
    Services& sv;
    TableForm table;
    std::unique_ptr<Form> startDialog;    // Form2, loaded by Main
    std::unique_ptr<Form> optionsDialog;  // Form3, loaded anew at each opening from the game menu
    std::unique_ptr<Form> scoreboard;     // Form4, created on first use and kept for the whole run
    std::unique_ptr<Form> aboutBox;       // Form5, created on first use, loaded at every showing

    // What the ground floor asks of the subsystems above it, each set by the one named.
    struct Hooks {
        Hook<> loadPointsFile;    // scoring/: the first round start looks for the points file
        Hook<> coverBooked;       // human/: any seat's cover, counted towards the cover-all offer
        Hook<Seat> turnHandedOn;  // human/: any seat's turn handed on to the next, before the round end
        Hook<> humanToMove;       // human/: the turn reached the human and the round goes on
    } hooks;

    // The options, read and written by their typed keys (table/Options.h).
    Options options() const { return Options(sv.settings); }
    Dialogs& dialogs() const { return sv.dialogs; }
    double Rnd() const { return sv.random.Rnd(); }
    // Ends the program at once.
    void End();
    bool ended = false;
};

// Read where they are used, often (the animation mode at every tick of the suit wheel), so inline:
// the animation mode, and whether the pile counter is kept (animation off, or the option on).
inline double animationMode(const Game& g) { return g.options().get(option::animationMode); }
inline bool showPileCount(const Game& g) {
    return animationMode(g) == 3 || g.options().on(option::showPileCount);
}

}  // namespace qelvo
