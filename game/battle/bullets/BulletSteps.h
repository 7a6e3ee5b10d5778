#pragma once
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Curve.h"

namespace game {

// Small shared helpers of the bullet kinds' steps.
namespace bullet_steps {

inline constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
inline constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// How far a phase of that length has run after count steps, divided as
// reals. A length of 0 or less counts its phase as done (1), so no designer
// value divides by zero.
inline float PhaseRatio(float count, float length) { return length > 0.0f ? count / length : 1.0f; }
inline float PhaseRatio(int count, int length) {
  return PhaseRatio(static_cast<float>(count), static_cast<float>(length));
}

// A designer curve's value used as a share of a way: clamped to 0..1.
inline float Share(const engine::Curve& curve, float t) { return std::clamp(curve.Evaluate(t), 0.0f, 1.0f); }

// The heading in degrees from (fx, fy) to (tx, ty); 0 when they coincide.
inline float DegreeTo(float fx, float fy, float tx, float ty) {
  return std::atan2(ty - fy, tx - fx) * kRadToDeg;
}

}  // namespace bullet_steps
}  // namespace game
