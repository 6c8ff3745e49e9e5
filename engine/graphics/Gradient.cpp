/*
 * Finds the two keys around a time and blends their colours.
 */
#include "engine/graphics/Gradient.h"

#include <algorithm>
#include <cmath>

namespace engine {

Colour Gradient::Evaluate(float t) const {
  if (keys.empty()) return Colour::White();
  // A NaN would pass through the clamp and fail each comparison; infinities become 0 as well.
  if (!std::isfinite(t)) t = 0;
  t = std::clamp(t, 0.0f, 1.0f);
  if (t <= keys.front().time) return keys.front().colour;
  for (size_t i = 1; i < keys.size(); ++i) {
    const GradientKey& a = keys[i - 1];
    const GradientKey& b = keys[i];
    if (t <= b.time) {
      const float span = b.time - a.time;
      // Keys almost at the same time are not blended, which avoids dividing by nearly zero.
      return span > 1e-6f ? Lerp(a.colour, b.colour, (t - a.time) / span) : b.colour;
    }
  }
  return keys.back().colour;
}

}  // namespace engine
