#include <gtest/gtest.h>

#include <limits>

#include "engine/core/Json.h"
#include "engine/core/SettingLimits.h"
#include "engine/core/Settings.h"
#include "tests/support/TestWorld.h"

namespace engine {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Time-out and byte-count settings are range-checked before they convert:
// a value out of range is logged by its key and gives the default.
TEST(SettingLimits, OutOfRangeValuesGiveTheDefault) {
  testing_support::TestWorld w;
  const struct {
    nlohmann::json value;
    double seconds;  // the default is 5
  } kTimes[] = {{2.5, 2.5}, {0, 0},  {86400, 86400}, {86400.5, 5},
                {1e300, 5}, {-1, 5}, {kInfinity, 5}, {"10", 5}};
  for (const auto& c : kTimes) {
    SCOPED_TRACE(c.value.dump());
    w->settings().Set("net.some_timeout", c.value);
    EXPECT_EQ(TimeoutSetting(*w, "net.some_timeout", 5), c.seconds);
  }
  const struct {
    nlohmann::json value;
    std::int64_t bytes;  // the default is 7
  } kCounts[] = {{1, 1},
                 {16777216, 16777216},
                 {9007199254740991.0, 9007199254740991},
                 {9007199254740992.0, 7},
                 {0, 7},
                 {-5, 7},
                 {2.5, 7},
                 {1e300, 7},
                 {"3", 7}};
  for (const auto& c : kCounts) {
    SCOPED_TRACE(c.value.dump());
    w->settings().Set("net.some_bytes", c.value);
    EXPECT_EQ(ByteCountSetting(*w, "net.some_bytes", 7), c.bytes);
  }
  w.log.Clear();
  EXPECT_EQ(TimeoutSetting(*w, "net.missing", 3), 3);
  EXPECT_EQ(w.log.Errors(), 0) << "a missing setting is no fault";
  w->settings().Set("net.api_timeout", 1e300);
  EXPECT_EQ(TimeoutSetting(*w, "net.api_timeout", 5), 5);
  EXPECT_TRUE(w.log.Contains(LogLevel::Error, "setting net.api_timeout is no time-out"));
}

}  // namespace
}  // namespace engine
