#pragma once
// A random-number generator for tests: scripted answers first, then a fixed-seed sequence. It ignores
// Randomize(), since the game re-seeds at every roulette step and the tests must stay repeatable.
#include <QtGlobal>
#include <deque>
#include <initializer_list>
#include <random>

#include "services/Random.h"

namespace qelvo::testing {

class ScriptedRandom : public Random {
  public:
    explicit ScriptedRandom(quint64 seed = 20240601) : gen_(seed) {}

    // Queues answers of the next calls, in order, after those already queued. Each lies in [0, 1).
    void script(std::initializer_list<double> values);
    void script(double value, int times);

    double Rnd() override;
    void Randomize() override {}

    std::size_t scriptedLeft() const { return script_.size(); }
    int calls() const { return calls_; }

  private:
    std::deque<double> script_;
    std::mt19937_64 gen_;
    int calls_ = 0;
};

}  // namespace qelvo::testing
