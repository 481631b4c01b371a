#pragma once
// Whole games on the virtual clock with a scripted human: he plays the first card he may play,
// names the first suit, and otherwise covers the first card he may cover; every message box is
// answered by its default and the scoreboard is closed with OK as soon as it shows.
#include <functional>

#include "support/GameFixture.h"
#include "support/HeadlessHost.h"

namespace qelvo {
class Scoreboard;
}

namespace qelvo::testing {

class AutoPlayer {
  public:
    // Starts the game on the fixture: the table loaded and the first round armed.
    explicit AutoPlayer(GameFixture& fx);

    // Runs after every timer tick and every move of the human.
    std::function<void()> afterEvent;
    // Runs while the scoreboard is open after a round, before its OK.
    std::function<void(Scoreboard&)> onScoreboard;
    // Takes the cover-all offer when it comes.
    bool takesCoverAll = false;

    // Plays until `games` more games have ended; false when a round did not end within `roundLimitMs`
    // of the virtual clock.
    bool playGames(int games, qint64 roundLimitMs = 30 * 60 * 1000);

    // The table's state in a line, for a failure message.
    QString describe() const;

    int gamesEnded() const { return games_; }
    int roundsEnded() const { return rounds_; }

  private:
    bool humanActs() const;
    // The end-of-round button waits for its press.
    bool endOfRoundButtonShown() const;
    // Nothing for the human to do after this event: no button to press, no pick, not his turn.
    // Asked after every tick: inline, the tests of endOfRoundButtonShown and humanActs written out,
    // the human's flag first, since most ticks leave him nothing to do.
    bool waits() const {
        const TableForm& f = fx_.table();
        const bool button = f.LblCXKS->Visible && !f.Timer6->Enabled();
        if (!f.HumanMayAct || button) return !button;
        // The suit chooser waits for the pick while the table stands still.
        if (f.Frame4->Visible) return false;
        return !(f.TableReady && f.lampLit(Seat::X) && !f.LblSYL->Visible);
    }
    // One move of the human, or the end-of-round button; true when the human moved.
    bool tryHumanMove();
    // The first slot whose card the play (pass 0) or the cover (pass 1) takes; -1 for none.
    int firstMovableSlot(int pass) const;
    // Selects the card in the slot and presses the pass's button if the selection made it active.
    bool tryCard(int pass, int slot);

    GameFixture& fx_;
    HeadlessHost host_;
    int games_ = 0, rounds_ = 0;
};

}  // namespace qelvo::testing
