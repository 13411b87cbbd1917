#pragma once

#include <gtest/gtest.h>

#include <string>

namespace rvh {

// Test names from the cases' own name field.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& param)
{
    return param.param.name;
}

}  // namespace rvh
