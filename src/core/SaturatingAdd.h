#pragma once
// Integer counters (energy, experience, customers) that a long session or a broken save could
// push past the int range: adding saturates instead of overflowing.
#include <cstdint>
#include <limits>

namespace Game::Scripts {

inline int SaturatingAdd(int a, int64_t b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace Game::Scripts
