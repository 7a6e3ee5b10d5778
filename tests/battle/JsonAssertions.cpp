#include "tests/battle/JsonAssertions.h"

template ::testing::AssertionResult testing::internal::CmpHelperEQ<nlohmann::json, int>(const char*,
                                                                                        const char*,
                                                                                        const nlohmann::json&,
                                                                                        const int&);
template ::testing::AssertionResult testing::internal::CmpHelperEQ<nlohmann::json, double>(
    const char*, const char*, const nlohmann::json&, const double&);
template ::testing::AssertionResult testing::internal::CmpHelperGT<nlohmann::json, int>(const char*,
                                                                                        const char*,
                                                                                        const nlohmann::json&,
                                                                                        const int&);
