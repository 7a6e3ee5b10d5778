#pragma once
#include <gtest/gtest.h>

#include "engine/core/Json.h"

// GoogleTest's comparisons of a JSON value with a number, as
// EXPECT_EQ(row["mst_id"], 5) and EXPECT_GT(row["amount"], 0) make them:
// compiled once, in JsonAssertions.cpp, rather than in every test file that
// compares values of a parsed document.
extern template ::testing::AssertionResult testing::internal::CmpHelperEQ<nlohmann::json, int>(
    const char*, const char*, const nlohmann::json&, const int&);
extern template ::testing::AssertionResult testing::internal::CmpHelperEQ<nlohmann::json, double>(
    const char*, const char*, const nlohmann::json&, const double&);
extern template ::testing::AssertionResult testing::internal::CmpHelperGT<nlohmann::json, int>(
    const char*, const char*, const nlohmann::json&, const int&);
