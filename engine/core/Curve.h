#pragma once
#include <vector>

namespace engine {

// A designer curve: Hermite keys with in and out tangents. Outside its keys the
// curve holds the first or last key's value.
class Curve {
 public:
  struct Key {
    float time = 0;
    float value = 0;
    float in_tangent = 0;
    float out_tangent = 0;
  };

  Curve() = default;
  explicit Curve(std::vector<Key> keys);
  // A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);

  float Evaluate(float t) const;
  const std::vector<Key>& Keys() const { return keys_; }
  bool Empty() const { return keys_.empty(); }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
