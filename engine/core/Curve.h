#pragma once
#include <string_view>
#include <vector>

namespace engine {

// A designer curve: Hermite keys with in and out tangents. Before its first
// and past its last key the curve follows its wrap modes: Clamp holds that
// key's value, Loop repeats the keys' span, PingPong runs it back and forth.
class Curve {
 public:
  enum class Wrap : int { Clamp = 0, Loop = 1, PingPong = 2 };

  struct Key {
    float time = 0;
    float value = 0;
    float in_tangent = 0;
    float out_tangent = 0;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys, Wrap pre_wrap = Wrap::Clamp, Wrap post_wrap = Wrap::Clamp);
  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;
  const std::vector<Key>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }
  Wrap PreWrap() const { return pre_wrap_; }
  Wrap PostWrap() const { return post_wrap_; }
  // The wrap mode of a name ("clamp", "loop", "pingpong"); none for another.
  static bool WrapOf(std::string_view name, Wrap& out);

 private:
  float EvaluateInside(float t) const;

  std::vector<Key> keys_;
  Wrap pre_wrap_ = Wrap::Clamp;
  Wrap post_wrap_ = Wrap::Clamp;
};

}  // namespace engine
