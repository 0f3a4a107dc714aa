#pragma once
// The engine's random generator: every source of chance in the game draws
// from it, so a run with a given seed plays out the same every time.
// - Seeded from the wall clock when the engine is made; Seed(n) starts the
//   sequence again from n.
// - Range(min, max) on floats is uniform over the closed range [min, max];
//   Range on whole numbers gives min..max-1 (max excluded), min when max <= min.
// Main thread only.

#include <cstdint>
#include <random>

namespace platform {

class Random {
 public:
  Random();

  void Seed(uint64_t seed);
  uint64_t seed() const { return seed_; }

  float Range(float min, float max);
  int Range(int minInclusive, int maxExclusive);
  // Uniform over [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  uint64_t seed_ = 0;
  std::mt19937_64 generator_;
};

}  // namespace platform
