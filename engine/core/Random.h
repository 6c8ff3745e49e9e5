#pragma once
// The seeded random service behind all game randomness. Its own generator and mappings (not the
// standard library's distributions) make a seed give the same run on every platform.
#include <cstdint>

namespace engine {

/// PCG32 generator with the ranges game code needs.
class Random {
 public:
  explicit Random(uint64_t seed = 1) { Seed(seed); }
  /// Restarts the sequence from `seed`.
  void Seed(uint64_t seed);
  /// A uniformly distributed 32-bit value.
  uint32_t NextU32();
  /// A float in [0, 1).
  float Value();
  /// An int in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  float Range(float minInclusive, float maxInclusive);
  /// True with probability `p` (0..1).
  bool Chance(float p) { return Value() < p; }

 private:
  uint64_t state_ = 0;
  uint64_t increment_ = 0;
};

}  // namespace engine
