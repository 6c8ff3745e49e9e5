#pragma once
// The wait before an ad unit loads again: 2, 4, 8, 16, 32 seconds after one to five failed loads
// in a row, then 64 seconds for every further failure.
#include <algorithm>
#include <cmath>

namespace Tern_Library::NET {

inline float AdRetryDelay(int failures) {
  return std::pow(2.0f, static_cast<float>(std::clamp(failures, 0, 6)));
}

}  // namespace Tern_Library::NET
