#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The one random source of a World: xoshiro256** seeded through splitmix64,
// with its own integer and real mappings, so a seed gives the same sequence on
// every platform and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0);
  void Seed(std::uint64_t seed);

  // Uniform in [min, max_exclusive), without modulo bias; min when max_exclusive <= min.
  int Range(int min, int max_exclusive);
  // Uniform in the closed range [min, max] (either order); both ends can occur.
  float Range(float min, float max);
  // Uniform in [0, 1), in steps of 2^-24.
  float Value();
  // The raw 64-bit output.
  std::uint64_t Next();

 private:
  std::array<std::uint64_t, 4> state_{};
};

}  // namespace engine
