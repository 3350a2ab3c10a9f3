// Test names for parameterised tests whose cases carry a `name`.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace fixtures {

// Pass as INSTANTIATE_TEST_SUITE_P's last argument: each case is named by its `name`.
struct CaseName {
    template <typename Case>
    std::string operator()(const testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

}  // namespace fixtures
