#include "services/Random.h"

#include <chrono>

namespace qelvo {

double MtRandom::Rnd() {
    // The top 53 bits make every double in [0, 1) on the 2^-53 grid equally likely, and never 1.
    return static_cast<double>(gen_() >> 11) * 0x1.0p-53;
}

void MtRandom::Randomize() {
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const auto tick = std::chrono::steady_clock::now().time_since_epoch();
    gen_.seed(
        static_cast<quint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()) ^
        (static_cast<quint64>(std::chrono::duration_cast<std::chrono::nanoseconds>(tick).count()) << 1));
}

}  // namespace qelvo
