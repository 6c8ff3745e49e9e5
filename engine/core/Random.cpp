/*
 * Produces a repeatable random sequence from a seed. Every mapping draws from NextU32, which
 * advances the state, so the order and number of calls decide later values.
 */
#include "engine/core/Random.h"

namespace engine {

void Random::Seed(uint64_t seed) {
  state_ = 0;
  // The low bit makes the increment odd, which the generator needs for its full period.
  increment_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + increment_;
  const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<uint32_t>(old >> 59u);
  // The mask avoids an undefined shift by 32 when rot is 0.
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float Random::Value() {
  // 24 random bits give every float in [0, 1) on an even grid.
  return static_cast<float>(NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection keeps the draw unbiased.
  const uint32_t limit = static_cast<uint32_t>(-span) % span;
  // For a span of 10 the limit is 4294967296 mod 10 = 6: draws 0 to 5 are repeated, leaving a
  // multiple of 10.
  uint32_t r;
  do {
    r = NextU32();
  } while (r < limit);
  return static_cast<int>(static_cast<int64_t>(minInclusive) + r % span);
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = static_cast<float>(NextU32()) * (1.0f / 4294967295.0f);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace engine
