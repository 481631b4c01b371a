#pragma once
// The name generator of the parameterised tests: a case's `name` with every character that a test
// name may not hold turned into "_", so ctest names are stable, readable and can be picked with -R.
// Two cases whose names come out alike are refused by gtest when the tests are listed.
#include <gtest/gtest.h>

#include <string>

namespace qelvo::testing {

struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        std::string out;
        for (const char c : std::string(info.param.name))
            out += (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : '_';
        return out;
    }
};

}  // namespace qelvo::testing
