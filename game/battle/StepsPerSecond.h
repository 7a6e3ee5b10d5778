#pragma once
#include "engine/core/Time.h"

namespace game {

// Fixed steps in one second of game time. The battle and the enemies count
// their clocks and durations in fixed steps; a time given in seconds (an
// area's limit, a rank time) becomes steps by this factor.
inline constexpr int kStepsPerSecond = static_cast<int>(1.0 / engine::Time::kFixedDelta + 0.5);
static_assert(1.0 / kStepsPerSecond == engine::Time::kFixedDelta, "the fixed step divides a second evenly");

}  // namespace game
