#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

namespace {

std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
  // splitmix64 never yields four zero words in a row, so the state is never all zero.
  for (auto& word : state_) word = SplitMix64(seed);
}

std::uint64_t Random::Next() {
  const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int Random::Range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  // Draws below 2^64 mod span would make the low values more likely; redraw them.
  const std::uint64_t reject_below = (0 - span) % span;
  std::uint64_t x = Next();
  while (x < reject_below) x = Next();
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

float Random::Range(float min, float max) {
  // 24 bits over 2^24 - 1 steps reach both 0 and 1 exactly; the clamp keeps a
  // rounded sum inside the range.
  const float t = static_cast<float>(Next() >> 40) / 16777215.0f;
  const float v = min + (max - min) * t;
  return std::clamp(v, std::min(min, max), std::max(min, max));
}

float Random::Value() { return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f); }

}  // namespace engine
