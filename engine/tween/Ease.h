#pragma once
#include <string_view>

namespace engine {

// The easing curves of tweens: each maps a linear progress t in 0..1 to the
// eased progress (0 at t = 0 and 1 at t = 1; back and bounce leave 0..1 on
// the way). Stored as integers in templates, in this order.
enum class Ease : int {
  Linear = 0,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
  InSine,
  OutSine,
  InOutSine,
};
inline constexpr int kEaseCount = 19;

// The eased progress of t; t is clamped into 0..1 first. An unknown value
// eases linearly.
float EaseValue(Ease ease, float t);

}  // namespace engine
