#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

#include "engine/core/Random.h"

namespace engine {
namespace {

TEST(Random, KnownSequenceForSeed) {
  // xoshiro256** seeded through splitmix64, computed independently of this code.
  const struct {
    std::uint64_t seed;
    std::uint64_t first[4];
  } kCases[] = {
      {0, {0x99ec5f36cb75f2b4ull, 0xbf6e1f784956452aull, 0x1a5f849d4933e6e0ull, 0x6aa594f1262d2d2cull}},
      {12345, {0xbe6a36374160d49bull, 0x214aaa0637a688c6ull, 0xf69d16de9954d388ull, 0x0c60048c4e96e033ull}},
  };
  for (const auto& c : kCases) {
    Random r(c.seed);
    for (std::uint64_t expected : c.first) EXPECT_EQ(r.Next(), expected) << c.seed;
  }
}

TEST(Random, SameSeedSameDrawsAndReseedRestarts) {
  Random a(42), b(42), other(43);
  std::vector<int> first;
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    first.push_back(a.Range(0, 1000));
    EXPECT_EQ(first.back(), b.Range(0, 1000));
    differ += first.back() != other.Range(0, 1000);
    EXPECT_EQ(a.Value(), b.Value());
    EXPECT_EQ(a.Range(-2.0f, 3.0f), b.Range(-2.0f, 3.0f));
  }
  EXPECT_GT(differ, 90);
  a.Seed(42);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a.Range(0, 1000), first[i]) << i;
    a.Value();
    a.Range(-2.0f, 3.0f);
  }
}

TEST(Random, IntRangeIsHalfOpenAndCoversEveryValue) {
  Random r(7);
  const struct { int min, max_exclusive; } kCases[] = {{0, 1}, {0, 2}, {-3, 4}, {10, 17}};
  for (const auto& c : kCases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int v = r.Range(c.min, c.max_exclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max_exclusive);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max_exclusive - c.min);
  }
}

TEST(Random, IntRangeEdges) {
  Random r(1);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  for (int i = 0; i < 1000; ++i) {
    const int full = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(full, INT_MAX);
    const int top = r.Range(INT_MAX - 1, INT_MAX);
    EXPECT_EQ(top, INT_MAX - 1);
  }
}

TEST(Random, ValueIsInUnitHalfOpenInterval) {
  Random r(3);
  float lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LT(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

TEST(Random, FloatRangeIsClosedAndStaysInside) {
  Random r(9);
  const struct { float min, max; } kCases[] = {{-0.1f, 0.3f}, {1.0f, 2.0f}, {5.0f, -5.0f}, {0.7f, 0.7f}};
  for (const auto& c : kCases) {
    const float lo = std::min(c.min, c.max), hi = std::max(c.min, c.max);
    for (int i = 0; i < 5000; ++i) {
      const float v = r.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
    }
  }
  EXPECT_EQ(r.Range(0.7f, 0.7f), 0.7f);
}

}  // namespace
}  // namespace engine
