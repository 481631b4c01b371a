#pragma once
// The one random-number generator of the program.
#include <QtGlobal>
#include <random>

namespace qelvo {

class Random {
  public:
    virtual ~Random() = default;
    // A number in [0, 1).
    virtual double Rnd() = 0;
    // Seeds from the clock (the program); a test generator may ignore it.
    virtual void Randomize() {}
};

class MtRandom : public Random {
  public:
    explicit MtRandom(quint64 seed = 1) : gen_(seed) {}
    double Rnd() override;
    void Randomize() override;

  private:
    std::mt19937_64 gen_;
};

}  // namespace qelvo
