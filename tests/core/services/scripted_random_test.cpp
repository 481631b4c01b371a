// The tests' random numbers: the scripted answers first, then the standard 64-bit Mersenne Twister's
// sequence from the seed, each draw's top 53 bits, so that games played in tests stay the same games.
#include <gtest/gtest.h>

#include <random>

#include "support/ScriptedRandom.h"

namespace qelvo::testing {
namespace {

TEST(ScriptedRandom, DrawsTheStandardSequenceAfterTheScript) {
    struct Case {
        quint64 seed;
        int scripted;  // answers queued before the draws
    };
    // The default seed, zero, a seed with every bit set; draws across several refills of the state.
    const Case cases[] = {{20240601, 0}, {0, 3}, {~quint64(0), 1}, {7, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        ScriptedRandom random(c.seed);
        std::mt19937_64 standard(c.seed);
        for (int i = 0; i < c.scripted; ++i) random.script({0.25 + 0.125 * i});
        for (int i = 0; i < c.scripted; ++i) ASSERT_EQ(random.Rnd(), 0.25 + 0.125 * i);
        for (int i = 0; i < 2000; ++i) {
            const double expected = double(standard() >> 11) * 0x1.0p-53;
            ASSERT_EQ(random.Rnd(), expected) << "draw " << i;
        }
        // An answer scripted between draws comes next, and the sequence goes on where it was.
        random.script({0.5});
        EXPECT_EQ(random.Rnd(), 0.5);
        EXPECT_EQ(random.Rnd(), double(standard() >> 11) * 0x1.0p-53);
        EXPECT_EQ(random.calls(), c.scripted + 2002);
        EXPECT_EQ(random.scriptedLeft(), 0u);
    }
}

}  // namespace
}  // namespace qelvo::testing
