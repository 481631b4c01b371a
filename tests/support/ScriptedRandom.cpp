#include "support/ScriptedRandom.h"

#include <gtest/gtest.h>

namespace qelvo::testing {

void ScriptedRandom::script(std::initializer_list<double> values) {
    for (double v : values) script(v, 1);
}

void ScriptedRandom::script(double value, int times) {
    EXPECT_TRUE(value >= 0 && value < 1) << "a scripted Rnd() answer must lie in [0, 1): " << value;
    for (int i = 0; i < times; ++i) script_.push_back(value);
}

double ScriptedRandom::Rnd() {
    ++calls_;
    if (!script_.empty()) {
        const double v = script_.front();
        script_.pop_front();
        return v;
    }
    // 53 random bits: the same sequence with every standard library, unlike the distributions.
    return double(gen_() >> 11) * 0x1.0p-53;
}

}  // namespace qelvo::testing
