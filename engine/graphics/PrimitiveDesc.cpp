/*
 * Reduces mesh descriptions to a canonical form and hashes them, so equivalent ones can share a
 * cache entry.
 */
#include "engine/graphics/PrimitiveDesc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {
constexpr float kMinSize = 1e-4f;
constexpr int kMaxSegments = 128;
}  // namespace

PrimitiveDesc PrimitiveDesc::Normalised() const {
  PrimitiveDesc d = *this;
  for (int i = 0; i < 3; ++i) {
    // NaN and infinity become 1, and negative sizes lose their sign.
    const float s = std::isfinite(size[i]) ? std::abs(size[i]) : 1.0f;
    d.size[i] = std::max(s, kMinSize);
  }
  if (shape == PrimitiveShape::Plane) {
    // Height means nothing here; zeroing it makes planes differing only in y equal.
    d.size.y = 0;
    d.segments = std::clamp(segments <= 0 ? 1 : segments, 1, kMaxSegments);
  } else if (shape == PrimitiveShape::Box) {
    d.segments = 1;  // boxes have no round sides; one mesh whatever the field says
  } else {
    d.segments = std::clamp(segments <= 0 ? 16 : segments, 3, kMaxSegments);
  }
  return d;
}

size_t PrimitiveDescHash::operator()(const PrimitiveDesc& d) const {
  size_t h = std::hash<int>()(static_cast<int>(d.shape));
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  for (int i = 0; i < 3; ++i) {
    // Raw bits distinguish 0 from -0 although == does not, so keys should be normalised first.
    uint32_t bits = 0;
    std::memcpy(&bits, &d.size[i], sizeof bits);
    mix(bits);
  }
  mix(static_cast<size_t>(d.segments));
  return h;
}

}  // namespace engine
