#include "engine/core/SettingLimits.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

namespace engine {

double TimeoutSetting(World& world, std::string_view key, double def) {
  const double value = world.settings().GetDouble(key, def);
  if (std::isfinite(value) && value >= 0 && value <= kMaxTimeoutSettingSeconds) return value;
  world.log().Error("setting " + std::string(key) + " is no time-out from 0 to " +
                    std::to_string(static_cast<int>(kMaxTimeoutSettingSeconds)) + " seconds; the default " +
                    std::to_string(def) + " is taken");
  return def;
}

std::int64_t ByteCountSetting(World& world, std::string_view key, std::int64_t def) {
  const double value = world.settings().GetDouble(key, static_cast<double>(def));
  // Every whole number below 2^53 is exact in a double.
  if (value >= 1 && value < 9007199254740992.0 && value == std::floor(value))
    return static_cast<std::int64_t>(value);
  world.log().Error("setting " + std::string(key) + " is no byte count of 1 or more; the default " +
                    std::to_string(def) + " is taken");
  return def;
}

}  // namespace engine
