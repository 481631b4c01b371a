#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace qelvo::testing {

namespace {

// The 64-bit Mersenne Twister's constants, as the C++ standard names them.
constexpr std::size_t kShift = 156;  // m
constexpr std::uint64_t kTwist = 0xB5026F5AA96619E9ULL;
constexpr std::uint64_t kUpper = ~std::uint64_t(0) << 31, kLower = ~kUpper;
constexpr std::uint64_t kSeedFactor = 6364136223846793005ULL;

std::uint64_t twist(std::uint64_t high, std::uint64_t low, std::uint64_t far) {
    const std::uint64_t y = (high & kUpper) | (low & kLower);
    return far ^ (y >> 1) ^ (-(y & 1) & kTwist);  // no branch: the loops below run in vector registers
}

std::uint64_t temper(std::uint64_t z) {
    z ^= (z >> 29) & 0x5555555555555555ULL;
    z ^= (z << 17) & 0x71D67FFFEDA60000ULL;
    z ^= (z << 37) & 0xFFF7EEE000000000ULL;
    return z ^ (z >> 43);
}

}  // namespace

ScriptedRandom::ScriptedRandom(quint64 seed) {
    state_[0] = seed;
    for (std::size_t i = 1; i < kStates; ++i)
        state_[i] = kSeedFactor * (state_[i - 1] ^ (state_[i - 1] >> 62)) + i;
}

void ScriptedRandom::script(std::initializer_list<double> values) {
    for (double v : values) script(v, 1);
}

void ScriptedRandom::script(double value, int times) {
    EXPECT_TRUE(value >= 0 && value < 1) << "a scripted Rnd() answer must lie in [0, 1): " << value;
    for (int i = 0; i < times; ++i) script_.push_back(value);
}

double ScriptedRandom::scripted() {
    const double v = script_.front();
    script_.pop_front();
    return v;
}

void ScriptedRandom::drawAhead() {
    std::uint64_t* x = state_.data();
    for (std::size_t k = 0; k < kStates - kShift; ++k) x[k] = twist(x[k], x[k + 1], x[k + kShift]);
    for (std::size_t k = kStates - kShift; k < kStates - 1; ++k)
        x[k] = twist(x[k], x[k + 1], x[k + kShift - kStates]);
    x[kStates - 1] = twist(x[kStates - 1], x[0], x[kShift - 1]);
    // 53 random bits: the same sequence with every standard library, unlike the distributions. The
    // bits are taken first, then made numbers (a signed conversion: they fit), so that the first loop
    // runs in vector registers.
    std::array<std::uint64_t, kStates> bits;
    for (std::size_t k = 0; k < kStates; ++k) bits[k] = temper(x[k]) >> 11;
    for (std::size_t k = 0; k < kStates; ++k) ahead_[k] = double(std::int64_t(bits[k])) * 0x1.0p-53;
    next_ = 0;
}

}  // namespace qelvo::testing
