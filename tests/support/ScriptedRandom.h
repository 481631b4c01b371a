#pragma once
// A random-number generator for tests: scripted answers first, then a fixed-seed sequence. It ignores
// Randomize(), since the game re-seeds at every roulette step and the tests must stay repeatable.
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "services/Random.h"

namespace qelvo::testing {

class ScriptedRandom : public Random {
  public:
    // The sequence after the script is std::mt19937_64's from this seed, each draw's top 53 bits.
    explicit ScriptedRandom(quint64 seed = 20240601);

    // Queues answers of the next calls, in order, after those already queued. Each lies in [0, 1).
    void script(std::initializer_list<double> values);
    void script(double value, int times);

    double Rnd() override {
        ++calls_;
        if (!script_.empty()) return scripted();
        if (next_ == kStates) drawAhead();
        return ahead_[next_++];
    }
    void Randomize() override {}

    std::size_t scriptedLeft() const { return script_.size(); }
    int calls() const { return calls_; }

  private:
    double scripted();
    // The generator's next whole state at once, as std::mt19937_64 makes it draw by draw, and all its
    // draws as answers: a game draws thousands of numbers, and loops over the whole state, run in
    // vector registers, cost less than a call per draw.
    void drawAhead();
    static constexpr std::size_t kStates = 312;
    std::deque<double> script_;
    std::array<std::uint64_t, kStates> state_{};
    std::array<double, kStates> ahead_{};
    std::size_t next_ = kStates;
    int calls_ = 0;
};

}  // namespace qelvo::testing
