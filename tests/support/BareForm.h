#pragma once
// One empty form on a virtual clock, with no window host: the runtime's own tests build on it.
#include "forms/Form.h"

namespace qelvo::testing {

struct BareForm {
    VirtualClock clock;
    Runtime rt{clock};
    Form form{rt, "F"};
};

}  // namespace qelvo::testing
