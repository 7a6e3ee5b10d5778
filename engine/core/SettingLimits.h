#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

class World;

// Settings that bound something (a time-out, a byte count) read with a range
// check before any conversion, so that no value a settings file or the
// command line gives (1e300, -1, 2.5 bytes) reaches a cast it would overflow.
// A value out of range is logged naming the key (never the value, which a
// secret setting could hold) and gives def.

// The longest time-out a setting may name: a day.
inline constexpr double kMaxTimeoutSettingSeconds = 86400;

// Seconds from 0 to kMaxTimeoutSettingSeconds; def when the key is missing.
double TimeoutSetting(World& world, std::string_view key, double def);
// A whole count of 1 or more bytes (below 2^53); def when the key is missing.
std::int64_t ByteCountSetting(World& world, std::string_view key, std::int64_t def);

}  // namespace engine
