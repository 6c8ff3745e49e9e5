#pragma once
// Random selection over the engine's one seeded random service: chances in percent, weighted
// choice, a pick from a list.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <vector>

#include "engine/core/Random.h"

namespace Tern_Library::Common {

class RandomMaster {
 public:
  /// True when a uniform draw in [0, 100) is below `rate` (a percentage).
  static bool RandomRate(float rate);
  /// Index of the weight (in percent) a uniform draw in [0, 100) falls in; the number of weights
  /// when they sum to less than the draw.
  static int RandomRate(std::span<const float> listRate);
  static int RandomRate(std::initializer_list<float> listRate) {
    return RandomRate(std::span<const float>(listRate.begin(), listRate.size()));
  }
  /// The index a given draw in [0, 100) picks: the first i with s_i <= draw < s_(i+1), where s
  /// are the running sums of the weights starting at 0.
  static int IndexOfDraw(std::span<const float> listRate, float draw);

  /// A uniformly chosen element; the type's default value for an empty list.
  template <class T>
  static T RandomInList(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<size_t>(Rng().Range(0, static_cast<int>(list.size())))];
  }
  template <class T, size_t N>
  static T RandomInList(const std::array<T, N>& list) {
    static_assert(N > 0, "an empty array has nothing to pick");
    return list[static_cast<size_t>(Rng().Range(0, static_cast<int>(N)))];
  }

  /// The running engine's random service.
  static engine::Random& Rng();
};

}  // namespace Tern_Library::Common
