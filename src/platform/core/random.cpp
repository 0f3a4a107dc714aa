/*
 * Draws floats and whole numbers from one seeded 64-bit generator; an empty range returns min
 * without drawing, so it leaves the sequence where it was.
 */
#include "platform/core/random.h"

#include <chrono>

namespace platform {

Random::Random() {
  Seed(static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

void Random::Seed(uint64_t seed) {
  seed_ = seed;
  generator_.seed(seed);
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  // 24 bits of the draw over 2^24 - 1, so both ends of the range can come up.
  constexpr uint64_t kSteps = (1u << 24) - 1;
  const float t = static_cast<float>(generator_() >> 40) / static_cast<float>(kSteps);
  const float value = min + (max - min) * t;
  return value > max ? max : value;
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened to 64 bits before subtracting, because a range from INT_MIN to INT_MAX spans more than
  // an int holds.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  return static_cast<int>(minInclusive + static_cast<int64_t>(generator_() % span));
}

}  // namespace platform
