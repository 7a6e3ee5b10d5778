#include "engine/core/Curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

Curve::Curve(std::vector<Key> keys, Wrap pre_wrap, Wrap post_wrap)
    : keys_(std::move(keys)), pre_wrap_(pre_wrap), post_wrap_(post_wrap) {
  std::stable_sort(keys_.begin(), keys_.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

bool Curve::WrapOf(std::string_view name, Wrap& out) {
  if (name == "clamp") return out = Wrap::Clamp, true;
  if (name == "loop") return out = Wrap::Loop, true;
  if (name == "pingpong") return out = Wrap::PingPong, true;
  return false;
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  const float t0 = keys_.front().time;
  const float t1 = keys_.back().time;
  const float span = t1 - t0;
  const Wrap wrap = t < t0 ? pre_wrap_ : t > t1 ? post_wrap_ : Wrap::Clamp;
  if (wrap == Wrap::Clamp || !(span > 0.0f) || !std::isfinite(t)) return EvaluateInside(t);
  // The place inside the keys' span: the offset from the first key taken
  // modulo the span (always positive), mirrored on odd laps for PingPong.
  const float offset = t - t0;
  const float laps = std::floor(offset / span);
  float inside = offset - laps * span;
  if (inside >= span) inside = 0.0f;  // rounding at a lap's end
  if (wrap == Wrap::PingPong && std::fmod(std::fabs(laps), 2.0f) == 1.0f) inside = span - inside;
  return EvaluateInside(t0 + inside);
}

float Curve::EvaluateInside(float t) const {
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& k1 = *hi;
  const Key& k0 = *(hi - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2 * s3 - 3 * s2 + 1;
  const float h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.out_tangent + h01 * k1.value + h11 * dt * k1.in_tangent;
}

}  // namespace engine
